#pragma once

#include <qcoro/qcorotask.h>

#include <QtQml/qqmlregistration.h>

#include <QObject>
#include <QString>
#include <QVariantList>
#include <functional>
#include <list>
#include <optional>

#include "cards/PackImageLoader.h"
#include "messages/GameRecords.h"
#include "packs/PackCatalogue.h"
#include "platform/CancellableTask.h"
#include "platform/ScreenLife.h"

namespace ostrel {

class AdsProvider;
class RewardedAdManager;

// The daily login reward sheet's state and actions: the seven-day strip, the current day's reward
// with its pack's catalogue name, and the claim, plain or tripled after a rewarded ad. The root
// view makes one while it presents the sheet, passes in its claim operation, its completion and
// the catalogue call, and gives it each new status (the sheet's own state survives that). Main
// thread only.
class DailyLoginRewardSheetModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("The root view makes the daily reward sheet's model")
  Q_PROPERTY(QString dayText READ dayText NOTIFY statusChanged)
  Q_PROPERTY(QString streakText READ streakText NOTIFY statusChanged)
  Q_PROPERTY(QString rewardHeadline READ rewardHeadline NOTIFY rewardChanged)
  Q_PROPERTY(QString rewardSubline READ rewardSubline NOTIFY rewardChanged)
  Q_PROPERTY(QString packRewardLabel READ packRewardLabel NOTIFY rewardChanged)
  // The current reward's coins with digit grouping; empty below 1.
  Q_PROPERTY(QString coinsText READ coinsText NOTIFY statusChanged)
  // Days 1 to 7: {day, coins, hasPack, isCurrent, isPast, amountText}.
  Q_PROPERTY(QVariantList dayTiles READ dayTiles NOTIFY statusChanged)
  Q_PROPERTY(QString claimButtonText READ claimButtonText NOTIFY statusChanged)
  // The chip shown when today's reward has neither coins nor a pack.
  Q_PROPERTY(QString stateChipText READ stateChipText NOTIFY statusChanged)
  Q_PROPERTY(bool claimedToday READ claimedToday NOTIFY statusChanged)
  Q_PROPERTY(bool canClaim READ canClaim NOTIFY statusChanged)
  Q_PROPERTY(bool adTripleEnabled READ adTripleEnabled NOTIFY statusChanged)
  Q_PROPERTY(bool isAdReady READ isAdReady NOTIFY stateChanged)
  Q_PROPERTY(bool isClaiming READ isClaiming NOTIFY stateChanged)
  Q_PROPERTY(QString errorMessage READ errorMessageText NOTIFY stateChanged)
  // A claim failed: the sheet offers its close button, so a claim that keeps failing cannot hold
  // the player.
  Q_PROPERTY(bool canClose READ canClose NOTIFY stateChanged)
  Q_PROPERTY(bool appeared READ appeared NOTIFY appearedChanged)

public:
  // No result, or an empty one, is success; otherwise the message to show.
  using Claim = std::function<QCoro::Task<std::optional<QString>>(bool tripleWithAd)>;

  // A null `getPacks` leaves every pack under the reward's own name.
  DailyLoginRewardSheetModel(game::GetDailyLoginStatusResponse status, Claim onClaim,
                             std::function<void()> onCompleted, AdsProvider* ads,
                             QString rewardedAdUnitID, PackCatalogueFetch getPacks,
                             QObject* parent = nullptr);
  ~DailyLoginRewardSheetModel() override;

  const game::GetDailyLoginStatusResponse& status() const { return status_; }
  void setStatus(const game::GetDailyLoginStatusResponse& status);

  bool canClaim() const;
  bool claimedToday() const { return status_.claimed_today(); }
  bool adTripleEnabled() const { return status_.ad_triple_enabled(); }
  int currentDay() const;
  const game::DailyLoginDayReward* currentReward() const;
  // The current reward's pack id, trimmed; empty without one.
  QString currentPackID() const;
  const std::optional<PackDefinition>& resolvedPack() const { return resolvedPack_; }
  QString packRewardLabel() const;
  QString coinsText() const;
  QVariantList dayTiles() const;
  QString dayText() const;
  QString streakText() const;
  QString rewardHeadline() const;
  QString rewardSubline() const;
  QString claimButtonText() const;
  QString stateChipText() const;
  bool isAdReady() const;
  bool isClaiming() const { return isClaiming_; }
  const std::optional<QString>& errorMessage() const { return errorMessage_; }
  QString errorMessageText() const { return errorMessage_.value_or(QString()); }
  bool canClose() const { return claimFailed_ && !isClaiming_; }
  RewardedAdManager& rewardedManager() { return *rewardedManager_; }
  bool appeared() const { return appeared_; }

  // The sheet is shown (again): starts the entry animation once, fetches an ad for the tripled
  // claim and looks the current pack up in the catalogue.
  Q_INVOKABLE void appear();
  // The sheet went away: its catalogue lookup is dropped.
  Q_INVOKABLE void disappear();
  // The claim button and the ad button.
  Q_INVOKABLE void claim();
  Q_INVOKABLE void claimTripleWithAd();
  // The close button: the sheet goes as after a claim, through `onCompleted`.
  Q_INVOKABLE void close();

Q_SIGNALS:
  void statusChanged();
  // The reward's texts: a new status or a new catalogue entry.
  void rewardChanged();
  void stateChanged();
  void appearedChanged();
  void resolvedPackChanged();

private:
  QCoro::Task<void> runClaim(bool tripleWithAd);
  QCoro::Task<void> runTripleClaim();
  QCoro::Task<void> finishClaim(bool tripleWithAd);
  void startPackResolution();
  TaskBody resolvePack(QString packID, std::stop_token stop);
  void setResolvedPack(std::optional<PackDefinition> pack);
  void setErrorMessage(std::optional<QString> message);

  game::GetDailyLoginStatusResponse status_;
  Claim onClaim_;
  std::function<void()> onCompleted_;
  RewardedAdManager* rewardedManager_;
  PackCatalogueFetch getPacks_;
  bool isClaiming_ = false;
  bool claimFailed_ = false;
  bool appeared_ = false;
  bool isShown_ = false;
  std::optional<QString> errorMessage_;
  std::optional<PackDefinition> resolvedPack_;
  // The catalogue lookup of the shown pack id; a newer one replaces (and cancels) it.
  CancellableTask packResolution_;
  ScreenLife life_;  // last: it ends first
};

}  // namespace ostrel
