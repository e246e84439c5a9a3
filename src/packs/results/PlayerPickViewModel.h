#pragma once

#include <qcoro/qcorotask.h>

#include <QtQml/qqmlregistration.h>

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <chrono>
#include <functional>
#include <list>
#include <optional>
#include <set>
#include <stop_token>
#include <vector>

#include "packs/PackCardDisplay.h"
#include "platform/CancellableTask.h"
#include "platform/ScreenLife.h"
#include "players/AccountScope.h"

namespace ostrel {

class Clock;
class GRPCLoginService;
class Settings;

// The player pick screen: the candidates of a pick session turn face up one after another on
// the clock, the player selects one and confirms it with the game server, and "CONTINUE" hands
// the confirmed card to the presenter, which closes the screen. The candidates' card images
// load in parallel with the reveal and arrive all at once. The presenter makes one per
// presentation. Main thread only.
//
// Steps and calls that end after the screen went write nothing. While a confirmation is in
// flight the selection cannot change, so the card shown as added and handed on is the one the
// server confirmed. Without candidates the screen offers "CONTINUE" at once.
class PlayerPickViewModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("The pack opener makes the pick's model")
  Q_PROPERTY(QString packName READ packName CONSTANT)
  Q_PROPERTY(int phase READ phaseValue NOTIFY phaseChanged)
  Q_PROPERTY(QString title READ title NOTIFY phaseChanged)
  // The phases QML tests (its enum names must start upper case, these do not).
  Q_PROPERTY(bool isChoosing READ isChoosing NOTIFY phaseChanged)
  Q_PROPERTY(bool isConfirmed READ isConfirmed NOTIFY phaseChanged)
  // Every title the screen can show, so that one fades into the next.
  Q_PROPERTY(QStringList titles READ titles CONSTANT)
  // Per candidate, list order: {id, rating, isNew, hasItem, reviewRating, reviewPosition,
  // reviewName, reviewStats: [{id, label, valueText}]}.
  Q_PROPERTY(QVariantList candidates READ candidateRows CONSTANT)
  Q_PROPERTY(int candidateCount READ candidateCount CONSTANT)
  // The candidates' indexes by grid row.
  Q_PROPERTY(QVariantList rows READ rowsVariant CONSTANT)
  Q_PROPERTY(QVariantList revealedIndices READ revealedIndicesVariant NOTIFY revealedChanged)
  // -1 without a selection.
  Q_PROPERTY(int selectedIndex READ selectedIndexValue NOTIFY selectionChanged)
  // The selected index while the pick is confirmed, else -1.
  Q_PROPERTY(int confirmedIndex READ confirmedIndex NOTIFY confirmedIndexChanged)
  Q_PROPERTY(bool isConfirming READ isConfirming NOTIFY confirmingChanged)
  Q_PROPERTY(bool canConfirm READ canConfirm NOTIFY canConfirmChanged)
  Q_PROPERTY(QString chooseButtonText READ chooseButtonText NOTIFY selectionChanged)
  Q_PROPERTY(QString confirmError READ confirmErrorText NOTIFY confirmErrorChanged)
  Q_PROPERTY(bool hasConfirmError READ hasConfirmError NOTIFY confirmErrorChanged)
  Q_PROPERTY(bool showsChooseButton READ showsChooseButton NOTIFY phaseChanged)
  Q_PROPERTY(bool showsContinueButton READ showsContinueButton NOTIFY phaseChanged)
  // Decoded card images by candidate id; empty until every load has ended.
  Q_PROPERTY(QVariantMap cardImages READ cardImagesVariant NOTIFY cardImagesChanged)
  Q_PROPERTY(
      bool reviewPlaceholderMode READ reviewPlaceholderMode NOTIFY reviewPlaceholderModeChanged)
  Q_PROPERTY(bool reduceEffects READ reduceEffects CONSTANT)
  Q_PROPERTY(double flipDuration READ flipDurationSeconds CONSTANT)
  // The buttons' and badges' own texts: continueTitle, newBadge.
  Q_PROPERTY(QVariantMap texts READ texts CONSTANT)

public:
  enum PickPhase { faceDown, revealing, choosing, confirmed };
  Q_ENUM(PickPhase)

  using CardImageLoad = std::function<QCoro::Task<QByteArray>(QString cardId)>;

  // Null pointers and empty functions take the shared instances.
  struct Environment {
    GRPCLoginService* gameClient = nullptr;
    Clock* clock = nullptr;
    Settings* settings = nullptr;
    CardImageLoad loadCardImage;
    std::function<bool()> reduceEffects;
  };

  struct Callbacks {
    // The confirmed card, or none when there was nothing to pick.
    std::function<void(std::optional<PackCardDisplay>)> onComplete;
  };

  static constexpr std::chrono::milliseconds kRevealDelay{600};
  static constexpr std::chrono::milliseconds kFlipDuration{450};
  static constexpr std::chrono::milliseconds kFlipStagger{220};
  static constexpr std::chrono::milliseconds kChoosingDelay{150};

  PlayerPickViewModel(QString packName, QString pickSessionId,
                      std::vector<PackCardDisplay> candidates, Environment environment,
                      Callbacks callbacks, QObject* parent = nullptr);
  ~PlayerPickViewModel() override;

  const QString& packName() const { return packName_; }
  const QString& pickSessionId() const { return pickSessionId_; }
  const std::vector<PackCardDisplay>& candidates() const { return candidates_; }
  int candidateCount() const { return static_cast<int>(candidates_.size()); }
  PickPhase phase() const { return phase_; }
  bool isChoosing() const { return phase_ == choosing; }
  bool isConfirmed() const { return phase_ == confirmed; }
  QString title() const;
  static QStringList titles();
  static QVariantMap texts();
  const std::set<int>& revealedIndices() const { return revealed_; }
  const std::optional<int>& selectedIndex() const { return selectedIndex_; }
  int confirmedIndex() const;
  bool isConfirming() const { return isConfirming_; }
  bool canConfirm() const;
  QString chooseButtonText() const;
  const std::optional<QString>& confirmError() const { return confirmError_; }
  bool hasConfirmError() const { return confirmError_.has_value(); }
  bool showsChooseButton() const { return phase_ == choosing && !candidates_.empty(); }
  bool showsContinueButton() const { return phase_ == confirmed || candidates_.empty(); }
  // The encoded images as loaded, by candidate id.
  const QHash<QString, QByteArray>& cardImageData() const { return cardImageData_; }
  bool reviewPlaceholderMode() const { return reviewPlaceholderMode_; }
  bool reduceEffects() const { return reduceEffects_; }
  double flipDurationSeconds() const { return kFlipDuration.count() / 1000.0; }

  QVariantList candidateRows() const;
  QVariantList rowsVariant() const;
  QVariantList revealedIndicesVariant() const;
  QVariantMap cardImagesVariant() const;

  // {width, height, gridHeight, confirmedScale} for a geometry area `width` points wide.
  Q_INVOKABLE static QVariantMap cardMetrics(double width);

  // The screen's appearance: starts the image loads and the reveal, once.
  Q_INVOKABLE void appear();
  Q_INVOKABLE void toggleSelection(int index);
  Q_INVOKABLE void confirmSelection();
  // "CONTINUE".
  Q_INVOKABLE void complete();

  // The image loads themselves, for tests; `appear` starts them.
  QCoro::Task<void> loadCardImages();

Q_SIGNALS:
  void phaseChanged();
  void revealedChanged();
  void selectionChanged();
  void confirmedIndexChanged();
  void confirmingChanged();
  void canConfirmChanged();
  void confirmErrorChanged();
  void cardImagesChanged();
  void reviewPlaceholderModeChanged();

private:
  int phaseValue() const { return phase_; }
  int selectedIndexValue() const { return selectedIndex_.value_or(-1); }
  QString confirmErrorText() const { return confirmError_.value_or(QString()); }
  Clock& clock() const;

  void startReveal();
  TaskBody runReveal(std::stop_token stop);
  void flipCard(int index);
  void revealAll();
  void setPhase(PickPhase phase);
  void setSelectedIndex(std::optional<int> index);
  void setConfirming(bool confirming);
  void setConfirmError(std::optional<QString> error);
  void finishConfirmation(const std::optional<bool>& accepted, const QString& error);
  void setCardImages(QHash<QString, QByteArray> data, QHash<QString, QImage> images);
  static QCoro::Task<void> runConfirmation(QPointer<PlayerPickViewModel> model,
                                           GRPCLoginService* client, AccountScope account,
                                           QString pickSessionId, QString cardId);

  QString packName_;
  QString pickSessionId_;
  std::vector<PackCardDisplay> candidates_;
  Environment env_;
  Callbacks callbacks_;
  PickPhase phase_ = faceDown;
  std::set<int> revealed_;
  std::optional<int> selectedIndex_;
  bool isConfirming_ = false;
  std::optional<QString> confirmError_;
  QHash<QString, QByteArray> cardImageData_;
  QHash<QString, QImage> cardImages_;
  bool reviewPlaceholderMode_ = false;
  bool reduceEffects_ = false;
  bool appeared_ = false;
  CancellableTask reveal_;
  ScreenLife life_;  // last: it ends first
};

}  // namespace ostrel
