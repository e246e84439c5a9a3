#pragma once

#include <qcoro/qcorotask.h>

#include <QtQml/qqmlregistration.h>

#include <QObject>
#include <QString>
#include <functional>
#include <list>
#include <optional>

#include "messages/GameRecords.h"
#include "platform/CancellableTask.h"

namespace ostrel {

class AdsProvider;
class RewardedAdManager;

// The daily login reward sheet's state and actions: the current day's reward and the claim,
// plain or tripled after a rewarded ad. The root view makes one while it presents the sheet,
// passes in its claim operation and completion, and gives it each new status (the sheet's own
// state survives that). Main thread only.
class DailyLoginRewardSheetModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("The root view makes the daily reward sheet's model")
  Q_PROPERTY(QString dayText READ dayText NOTIFY statusChanged)
  Q_PROPERTY(QString streakText READ streakText NOTIFY statusChanged)
  Q_PROPERTY(QString rewardHeadline READ rewardHeadline NOTIFY statusChanged)
  Q_PROPERTY(QString rewardSubline READ rewardSubline NOTIFY statusChanged)
  Q_PROPERTY(QString claimButtonText READ claimButtonText NOTIFY statusChanged)
  Q_PROPERTY(bool claimedToday READ claimedToday NOTIFY statusChanged)
  Q_PROPERTY(bool canClaim READ canClaim NOTIFY statusChanged)
  Q_PROPERTY(bool adTripleEnabled READ adTripleEnabled NOTIFY statusChanged)
  Q_PROPERTY(bool isAdReady READ isAdReady NOTIFY stateChanged)
  Q_PROPERTY(bool isClaiming READ isClaiming NOTIFY stateChanged)
  Q_PROPERTY(QString errorMessage READ errorMessageText NOTIFY stateChanged)

public:
  // No result, or an empty one, is success; otherwise the message to show.
  using Claim = std::function<QCoro::Task<std::optional<QString>>(bool tripleWithAd)>;

  DailyLoginRewardSheetModel(game::GetDailyLoginStatusResponse status, Claim onClaim,
                             std::function<void()> onCompleted, AdsProvider* ads,
                             QString rewardedAdUnitID, QObject* parent = nullptr);
  ~DailyLoginRewardSheetModel() override;

  const game::GetDailyLoginStatusResponse& status() const { return status_; }
  void setStatus(const game::GetDailyLoginStatusResponse& status);

  bool canClaim() const;
  bool claimedToday() const { return status_.claimed_today(); }
  bool adTripleEnabled() const { return status_.ad_triple_enabled(); }
  int currentDay() const;
  const game::DailyLoginDayReward* currentReward() const;
  QString packRewardLabel() const;
  QString dayText() const;
  QString streakText() const;
  QString rewardHeadline() const;
  QString rewardSubline() const;
  QString claimButtonText() const;
  bool isAdReady() const;
  bool isClaiming() const { return isClaiming_; }
  const std::optional<QString>& errorMessage() const { return errorMessage_; }
  QString errorMessageText() const { return errorMessage_.value_or(QString()); }
  RewardedAdManager& rewardedManager() { return *rewardedManager_; }

  // The sheet appeared: fetches an ad for the tripled claim.
  Q_INVOKABLE void appear();
  // The claim button and the ad button.
  Q_INVOKABLE void claim();
  Q_INVOKABLE void claimTripleWithAd();

Q_SIGNALS:
  void statusChanged();
  void stateChanged();

private:
  QCoro::Task<void> runClaim(bool tripleWithAd);
  QCoro::Task<void> runTripleClaim();
  QCoro::Task<void> finishClaim(bool tripleWithAd);
  void setErrorMessage(std::optional<QString> message);
  template <typename Body>
  void spawn(Body body);

  game::GetDailyLoginStatusResponse status_;
  Claim onClaim_;
  std::function<void()> onCompleted_;
  RewardedAdManager* rewardedManager_;
  bool isClaiming_ = false;
  std::optional<QString> errorMessage_;
  std::list<CancellableTask> tasks_;
};

}  // namespace ostrel
