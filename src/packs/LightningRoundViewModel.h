#pragma once

#include <qcoro/qcorotask.h>

#include <QtQml/qqmlregistration.h>

#include <QByteArray>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "cards/PlayerFaceItem.h"
#include "messages/GameRecords.h"
#include "packs/PackCardDisplay.h"
#include "packs/results/PackResultsViewModel.h"
#include "packs/reveal/PackOpeningCinematicViewModel.h"
#include "platform/CancellableTask.h"
#include "players/NewCardCache.h"
#include "players/PlayerLookup.h"

namespace ostrel {

class CardImageLoader;
class Clock;
class GRPCLoginService;
class GamesGRPCService;
class PlayerDatabase;
class ScenePhaseSource;

// The lightning round screen: the round status it was handed and keeps fresh (every 5 s while
// the app is active, nothing in the background), its local clock (a 1 s tick, never behind the
// server's time of the last reply), the selected offer and the open and save flow with its
// covers (the best card's reveal, then the results).
//
// An opening or a save outlives the screen: the flow keeps what it needs (the services, the
// owned-card file, the callbacks), writes the screen's state only while the screen exists, and
// always calls the callbacks. Main thread only.
class LightningRoundViewModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("The main menu makes the lightning round's model")
  Q_PROPERTY(bool hasStatus READ hasStatus NOTIFY roundChanged)
  Q_PROPERTY(bool isRoundLive READ isRoundLive NOTIFY roundChanged)
  Q_PROPERTY(QString roundStatusLine READ roundStatusLine NOTIFY roundChanged)
  Q_PROPERTY(bool canOpenSelectedPack READ canOpenSelectedPack NOTIFY roundChanged)
  Q_PROPERTY(QString openTitle READ openTitle NOTIFY roundChanged)
  Q_PROPERTY(QString saveTitle READ saveTitle NOTIFY roundChanged)
  Q_PROPERTY(double stockFraction READ stockFraction NOTIFY roundChanged)
  Q_PROPERTY(QString stockText READ stockText NOTIFY roundChanged)
  Q_PROPERTY(bool isOpening READ isOpening NOTIFY roundChanged)
  Q_PROPERTY(bool isRefreshing READ isRefreshing NOTIFY refreshingChanged)
  Q_PROPERTY(
      int selectedPackIndex READ selectedPackIndex WRITE setSelectedPackIndex NOTIFY roundChanged)
  // One map per offer shown, the first 1,000 of the reply: packID, name, imageURL, countText,
  // costText.
  Q_PROPERTY(QVariantList offers READ offers NOTIFY offersChanged)
  Q_PROPERTY(qint64 coins READ coins WRITE setCoins NOTIFY coinsChanged)
  Q_PROPERTY(QString coinsText READ coinsText NOTIFY coinsChanged)
  // The balance shortened whole ("2.1B"), for a pill too narrow for its digits.
  Q_PROPERTY(QString coinsShortText READ coinsShortText NOTIFY coinsChanged)
  Q_PROPERTY(QString errorMessage READ errorMessageText NOTIFY messagesChanged)
  Q_PROPERTY(QString infoMessage READ infoMessageText NOTIFY messagesChanged)
  // The results screen of the last opening while it is shown, else null.
  Q_PROPERTY(QObject* resultsViewModel READ resultsViewModelObject NOTIFY resultsViewModelChanged)
  Q_PROPERTY(bool showResults READ showResults NOTIFY presentationChanged)
  Q_PROPERTY(bool showCinematic READ showCinematic NOTIFY presentationChanged)
  Q_PROPERTY(bool hasCinematicItem READ hasCinematicItem NOTIFY presentationChanged)
  Q_PROPERTY(QVariantMap cinematicItem READ cinematicItemVariant NOTIFY presentationChanged)
  Q_PROPERTY(QVariant cinematicFaceData READ cinematicFaceDataVariant NOTIFY presentationChanged)
  Q_PROPERTY(int cinematicRating READ cinematicRatingValue NOTIFY presentationChanged)
  // The reveal of the best card while the cinematic cover shows; null before.
  Q_PROPERTY(QObject* cinematicViewModel READ cinematicViewModel NOTIFY cinematicViewModelChanged)

public:
  struct Environment {
    GRPCLoginService* gameClient = nullptr;  // none: no requests, and every action fails
    // Where an opening is reported for the packs board; none: the app's.
    GamesGRPCService* gamesClient = nullptr;
    PlayerDatabase* players = nullptr;
    CardImageLoader* images = nullptr;  // none: the reveal has no face
    Clock* clock = nullptr;
    ScenePhaseSource* scenePhase = nullptr;  // none: always active
    // The owned-card file of the new-card check; none: the app's.
    std::optional<NewCardCache> newCardCache;
    // The collection's cache of owned cards, given an opening's cards; empty: nothing to update.
    std::function<void(QStringList cardIds, const PlayerLookup& lookup)> addOpenedCards;
    // The collection image prefetcher's owned ids, given every id owned after an opening.
    std::function<QCoro::Task<void>(QSet<QString> ownedCardIds)> recordCollectionImageIds;
    // The reveal's services; its clock is this one's unless set.
    PackOpeningCinematicViewModel::Environment cinematic;
  };

  // What the presenter hands over; the callbacks may be empty.
  struct Inputs {
    std::optional<game::GetLightningRoundStatusResponse> initialStatus;
    qint64 coins = 0;
    std::function<void()> onClose;
    std::function<void()> onCollectionNeedsRefresh;
    std::function<void()> onStatsNeedsRefresh;
  };

  LightningRoundViewModel(Environment environment, Inputs inputs, QObject* parent = nullptr);
  ~LightningRoundViewModel() override;

  // The screen was shown / hidden: polling and the tick start and stop.
  Q_INVOKABLE void appear();
  Q_INVOKABLE void disappear();
  Q_INVOKABLE void close();
  // The open (false) and save (true) buttons.
  Q_INVOKABLE void buyLightningPack(bool saveForLater);
  // The covers' ways out.
  Q_INVOKABLE void finishCinematic();
  Q_INVOKABLE void closeResults();

  const std::optional<game::GetLightningRoundStatusResponse>& status() const { return status_; }
  bool hasStatus() const { return status_.has_value(); }
  std::int64_t displayNowMs() const { return displayNowMs_; }
  bool isRoundLive() const;
  std::optional<game::PackSnapshot> selectedPackSnapshot() const;
  bool canOpenSelectedPack() const;
  QString roundStatusLine() const;
  QString openTitle() const;
  QString saveTitle() const;
  double stockFraction() const;
  QString stockText() const;
  bool isOpening() const { return isOpening_; }
  bool isRefreshing() const { return isRefreshing_; }
  int selectedPackIndex() const { return selectedPackIndex_; }
  void setSelectedPackIndex(int index);
  const QVariantList& offers() const { return offers_; }
  qint64 coins() const { return coins_; }
  void setCoins(qint64 coins);
  QString coinsText() const;
  QString coinsShortText() const;
  const std::optional<QString>& errorMessage() const { return errorMessage_; }
  const std::optional<QString>& infoMessage() const { return infoMessage_; }
  const std::vector<PackCardDisplay>& openedCards() const { return openedCards_; }
  bool showResults() const { return showResults_; }
  PackResultsViewModel* resultsViewModel() const { return resultsViewModel_.get(); }
  bool showCinematic() const { return showCinematic_; }
  const std::optional<PlayerFaceItem>& cinematicItem() const { return cinematicItem_; }
  const std::optional<QByteArray>& cinematicFaceData() const { return cinematicFaceData_; }
  const std::optional<std::int64_t>& cinematicRating() const { return cinematicRating_; }
  PackOpeningCinematicViewModel* cinematicViewModel() const { return cinematic_.get(); }
  bool isPolling() const { return refreshTask_.has_value(); }

  // One status request unless one is in flight; a failure keeps the last status.
  QCoro::Task<void> refreshRoundStatus();
  void applyRoundStatus(const game::GetLightningRoundStatusResponse& reply);
  // One firing of the 1 s tick.
  void onTick();

Q_SIGNALS:
  void roundChanged();
  void offersChanged();
  void refreshingChanged();
  void coinsChanged();
  void messagesChanged();
  void presentationChanged();
  void cinematicViewModelChanged();
  void resultsViewModelChanged();

private:
  struct OpeningFlow;
  static QCoro::Task<void> openLightningOffer(std::shared_ptr<OpeningFlow> flow,
                                              std::int64_t roundId, QString packId,
                                              bool saveForLater);
  TaskBody pollRoundStatus(std::stop_token stop);
  TaskBody tickLoop(std::stop_token stop);
  std::int64_t deviceNowMs() const;
  bool isSceneActive() const;
  void setErrorMessage(std::optional<QString> message);
  void setInfoMessage(std::optional<QString> message);
  // The resets of the busy flags, run after the work that set them has ended.
  void scheduleRefreshingReset();
  void scheduleOpeningReset();
  void presentCinematic();
  // The offers the pager pages through: the reply's first ones, up to the shown list's limit.
  int shownOfferCount() const;
  QVariantList offerPages() const;

  QString errorMessageText() const { return errorMessage_.value_or(QString()); }
  QString infoMessageText() const { return infoMessage_.value_or(QString()); }
  void presentResults();
  QObject* resultsViewModelObject() const { return resultsViewModel_.get(); }
  bool hasCinematicItem() const { return cinematicItem_.has_value(); }
  QVariantMap cinematicItemVariant() const;
  QVariant cinematicFaceDataVariant() const;
  int cinematicRatingValue() const { return static_cast<int>(cinematicRating_.value_or(0)); }

  Environment env_;
  Inputs inputs_;
  std::optional<game::GetLightningRoundStatusResponse> status_;
  QVariantList offers_;
  int selectedPackIndex_ = 0;
  bool isRefreshing_ = false;
  bool isOpening_ = false;
  qint64 coins_ = 0;
  std::optional<QString> errorMessage_;
  std::optional<QString> infoMessage_;
  std::vector<PackCardDisplay> openedCards_;
  bool showResults_ = false;
  // Also a child of this object, so that a results screen closed but not yet deleted goes with it.
  std::unique_ptr<PackResultsViewModel> resultsViewModel_;
  bool showCinematic_ = false;
  std::optional<PlayerFaceItem> cinematicItem_;
  std::optional<QByteArray> cinematicFaceData_;
  std::optional<std::int64_t> cinematicRating_;
  std::unique_ptr<PackOpeningCinematicViewModel> cinematic_;
  std::int64_t displayNowMs_ = 0;
  std::optional<CancellableTask> refreshTask_;
  std::optional<CancellableTask> tickTask_;
  std::optional<CancellableTask> firstRefresh_;
};

}  // namespace ostrel
