// The root view's app-wide overlays, prompts and the daily reward.

#include <QPointer>
#include <algorithm>

#include "app/ContentViewModel.h"
#include "app/OverlayKeys.h"
#include "app/RootViewKeys.h"
#include "menu/DailyLoginRewardSheetModel.h"
#include "net/AppNotifications.h"
#include "net/CallFailureText.h"
#include "net/GRPCLoginService.h"
#include "net/GameClientKeys.h"
#include "net/TradingGRPCService.h"
#include "platform/AdsProvider.h"
#include "platform/OperationTimeout.h"
#include "platform/ReleasedModel.h"
#include "platform/ScreenLife.h"
#include "platform/Settings.h"
#include "players/AccountScope.h"
#include "players/PlayersUpdateMonitor.h"
#include "trading/common/TradingErrors.h"
#include "trading/common/TradingHelpers.h"
#include "trading/room/TradingRoomViewModel.h"

namespace ostrel {

QString ContentViewModel::inviterName() const {
  return pendingInvite_
             ? cappedName(inviteCounterpartName(*pendingInvite_, false), kMaxShownNameLength)
             : QString();
}

// Closes the prompt first, then sends the answer and, if the reply names a room, stores its id in
// activeTradeRoomId_, from which syncTradeRoomViewModel makes the room's model. The invite comes
// by value because pendingInvite_ is reset before the first wait.
QCoro::Task<void> ContentViewModel::acceptInvite(trading::Invite invite) {
  const Lifetime life = lifetime();
  showInvitePrompt_ = false;
  pendingInvite_.reset();
  Q_EMIT stateChanged();
  if (!env_.tradingClient) co_return;
  const QString inviteID = QString::fromStdString(invite.invite_id());
  const QString response(OverlayText::inviteAccepted);
  // Taken before the wait, so that isCurrent() afterwards compares with the account that answered
  // and not with one signed in meanwhile.
  const AccountScope account(*env_.settings, env_.gameClient);
  std::optional<trading::Invite> updated;
  std::optional<QString> failure;
  try {
    updated = co_await env_.tradingClient->respondInvite(inviteID, response);
  } catch (const std::exception& error) {
    failure = maskedFailureText(error);
  }
  // A reply that comes back after sign-out opens nothing, over the sign-in screen or over the
  // next account's menu.
  if (gone(life) || !isLoggedIn_ || !account.isCurrent()) co_return;
  // A failed accept is said, not dropped: the inviter waits for an answer.
  if (failure) showTradingWarningToast(*failure);
  if (!updated) co_return;
  const QString roomID = QString::fromStdString(updated->room_id());
  // A reply without a room id leaves activeTradeRoomId_ alone: an empty id stored there would
  // count as an active room, since the optional would hold a value.
  if (roomID.isEmpty()) co_return;
  activeTradeRoomId_ = roomID;
  Q_EMIT stateChanged();
}

// Like acceptInvite up to the reply, but the returned invite is not used. Without a trading client
// the prompt still closes and nothing is sent.
QCoro::Task<void> ContentViewModel::declineInvite(trading::Invite invite) {
  showInvitePrompt_ = false;
  pendingInvite_.reset();
  Q_EMIT stateChanged();
  if (!env_.tradingClient) co_return;
  const QString inviteID = QString::fromStdString(invite.invite_id());
  const QString response(OverlayText::inviteDeclined);
  const Lifetime life = lifetime();
  const AccountScope account(*env_.settings, env_.gameClient);
  std::optional<QString> failure;
  try {
    co_await env_.tradingClient->respondInvite(inviteID, response);
  } catch (const std::exception& error) {
    failure = maskedFailureText(error);
  }
  // A refusal is said, as for an accept; the prompt has closed already and does not come back.
  if (failure && !gone(life) && isLoggedIn_ && account.isCurrent()) {
    showTradingWarningToast(*failure);
  }
}

// The invite is copied into the task, since acceptInvite resets pendingInvite_ while the answer is
// still to be sent. A call after that reset finds no invite and does nothing.
void ContentViewModel::acceptPendingInvite() {
  if (!pendingInvite_) return;
  spawn([this, invite = *pendingInvite_](std::stop_token) -> TaskBody {
    co_await acceptInvite(invite);
  });
}

void ContentViewModel::declinePendingInvite() {
  if (!pendingInvite_) return;
  spawn([this, invite = *pendingInvite_](std::stop_token) -> TaskBody {
    co_await declineInvite(invite);
  });
}

void ContentViewModel::showTradingWarningToast(const QString& message) {
  tradingWarningToast_ = message;
  Q_EMIT stateChanged();
  spawn([this, message](std::stop_token stop) -> TaskBody {
    const Lifetime life = lifetime();
    co_await pause(RootTiming::tradingWarningToastDuration, stop);
    // The text tells whose turn it is to close: if message A is replaced by B before A's pause
    // ends, A's task finds B here and leaves it to B's own task.
    if (gone(life) || tradingWarningToast_ != message) co_return;
    tradingWarningToast_.reset();
    Q_EMIT stateChanged();
  });
}

// Drops only the room's id; the model is released in syncTradeRoomViewModel. With no active room
// there is no signal.
void ContentViewModel::closeTradeRoom() {
  if (!activeTradeRoomId_) return;
  activeTradeRoomId_.reset();
  Q_EMIT stateChanged();
}

QObject* ContentViewModel::tradeRoomViewModelObject() const {
  return tradeRoomViewModel_.get();
}

// Brings the model into line with activeTradeRoomId_. From room A to room B both blocks below run,
// leaving A and then making B; with no id only the first runs, with no model yet only the second.
// A repeated call for the room already shown changes nothing.
void ContentViewModel::syncTradeRoomViewModel() {
  const bool shown = tradeRoomViewModel_ && activeTradeRoomId_ &&
                     tradeRoomViewModel_->roomId() == *activeTradeRoomId_;
  if (shown || (!tradeRoomViewModel_ && !activeTradeRoomId_)) return;
  if (tradeRoomViewModel_) {
    // Its view may be gone already, so the room is left from here (a no-op after a trade).
    tradeRoomViewModel_->disappear();
    // Declared inside the block, so it lives until after the signal below: listeners hear of the
    // change before it is destroyed.
    const ReleasedModel leaving(tradeRoomViewModel_);
    // The view of the next room is a new one, which appears by itself.
    Q_EMIT tradeRoomViewModelChanged();
  }
  if (activeTradeRoomId_ && env_.tradingClient) {
    // The callbacks hold a QPointer, which turns null when this object is destroyed, so a late
    // call from the room does nothing.
    const QPointer<ContentViewModel> self(this);
    TradingRoomViewModel::Inputs inputs;
    inputs.roomId = *activeTradeRoomId_;
    inputs.onCollectionNeedsRefresh = [self] {
      if (self) self->collectionNeedsRefresh();
    };
    inputs.onStatsNeedsRefresh = [self] {
      if (self) self->statsNeedsRefresh();
    };
    inputs.onClose = [self] {
      if (self) self->closeTradeRoom();
    };
    tradeRoomViewModel_ =
        std::make_unique<TradingRoomViewModel>(tradingEnvironment(), std::move(inputs));
    Q_EMIT tradeRoomViewModelChanged();
  }
}

// Turns a level-reward notification into a toast, a stored level and a fresh read of the stats.
// Nothing happens when signed out, or when the grants are missing or of another type.
void ContentViewModel::handleLevelRewards(const QVariantMap& userInfo) {
  if (!isLoggedIn_) return;
  const QVariant value = userInfo.value(QString(NotificationKey::grants));
  if (value.metaType() != QMetaType::fromType<LevelRewardGrants>()) return;
  const LevelUpToastPayload payload =
      makeLevelUpToastPayload(value.value<LevelRewardGrants>(), progressStats_);
  if (payload.level < 1) return;
  const QString levelKey(RootSettingsKey::lastSeenLevel);
  const qint64 seen = env_.settings->integerValue(levelKey).value_or(0);
  // The stored level never goes down here: with 12 stored, a late notice for level 11 keeps 12,
  // and one for 13 stores 13. The toast is shown in either case.
  env_.settings->setValue(levelKey, std::max(seen, payload.level));
  showLevelUpToast(payload);
  spawn([this](std::stop_token stop) -> TaskBody { co_await refreshUserStats(false, stop); });
}

// Fetches the status and lets updateDailyLoginSheetVisibility decide on the sheet. A failed or
// timed-out call keeps the status held before and leaves the sheet as it is.
QCoro::Task<void> ContentViewModel::refreshDailyLoginStatus() {
  const Lifetime life = lifetime();
  if (!isLoggedIn_) {
    showDailyLoginRewardSheet_ = false;
    syncDailyLoginRewardSheet();
    Q_EMIT stateChanged();
    co_return;
  }
  GRPCLoginService& game = *env_.gameClient;
  const AccountScope account(*env_.settings, env_.gameClient);
  std::optional<game::GetDailyLoginStatusResponse> status;
  try {
    auto fetch = [&game](std::stop_token token) {
      return game.getDailyLoginStatus(std::move(token));
    };
    status = co_await withTimeout(*env_.clock, RootTiming::statusTimeoutSeconds, std::move(fetch));
  } catch (const std::exception&) {
  }
  // A status that arrives after sign-out belongs to the account that has gone.
  if (gone(life) || !status || !isLoggedIn_ || !account.isCurrent()) co_return;
  dailyLoginStatus_ = std::move(status);
  updateDailyLoginSheetVisibility();
}

void ContentViewModel::updateDailyLoginSheetVisibility() {
  // A player who must still choose a username does that first; the sheet follows.
  const bool show = shouldShowDailyLoginRewardSheet(isLoggedIn_, isAppReady_,
                                                    isPreparingPostLoginUI_, dailyLoginStatus_) &&
                    !showsUsernameSetup();
  // Stored before the sync and signalled after it, so that listeners find the flag and the sheet
  // object already in step.
  showDailyLoginRewardSheet_ = show;
  syncDailyLoginRewardSheet();
  Q_EMIT stateChanged();
}

// Makes, updates or drops the sheet's model to match showsDailyLoginRewardSheet(). That must be
// true only while dailyLoginStatus_ holds a value, as both the update and the making dereference
// it.
void ContentViewModel::syncDailyLoginRewardSheet() {
  if (!showsDailyLoginRewardSheet()) {
    if (dailyLoginRewardSheet_) {
      // Its own claim may be what closes it: let that finish first.
      dailyLoginRewardSheet_->deleteLater();
      // Cleared at once, although the object lives on until the event loop deletes it: the next
      // sync then makes a new model instead of updating the one that is going.
      dailyLoginRewardSheet_ = nullptr;
    }
    return;
  }
  if (dailyLoginRewardSheet_) {
    dailyLoginRewardSheet_->setStatus(*dailyLoginStatus_);
    return;
  }
  PackCatalogueFetch getPacks;
  if (GRPCLoginService* game = env_.gameClient) getPacks = [game] { return game->getPacks(); };
  dailyLoginRewardSheet_ = new DailyLoginRewardSheetModel(
      *dailyLoginStatus_, [this](bool tripleWithAd) { return claimDailyLoginReward(tripleWithAd); },
      [this] { completeDailyLoginReward(); }, env_.ads, env_.rewardedAdUnitID, std::move(getPacks),
      this);
}

QObject* ContentViewModel::dailyLoginRewardSheetObject() const {
  return dailyLoginRewardSheet_;
}

// The result is the text of a failure; nullopt means that the claim counts as done, or that the
// account or this object has gone. A reply that says already claimed counts as done too, so
// repeating a claim is no error.
QCoro::Task<std::optional<QString>> ContentViewModel::claimDailyLoginReward(bool tripleWithAd) {
  const Lifetime life = lifetime();
  const QString placement(OverlayText::dailyLoginPlacement);
  const AccountScope account(*env_.settings, env_.gameClient);
  const auto left = [&] { return gone(life) || !account.isCurrent(); };
  game::ClaimDailyLoginRewardResponse reply;
  GRPCLoginService& game = *env_.gameClient;
  std::optional<QString> failure;
  bool mayHaveGoneThrough = false;
  try {
    auto claim = [&game, tripleWithAd, placement](std::stop_token stop) {
      return game.claimDailyLoginReward(tripleWithAd, placement, std::move(stop));
    };
    reply = co_await withTimeout(*env_.clock, RootTiming::claimTimeoutSeconds, std::move(claim));
  } catch (const std::exception& error) {
    failure = callFailureText(error);
    // A broken connection can hide a claim that the server has already carried out, so such a
    // failure is not reported yet: the status read below decides.
    mayHaveGoneThrough = isTransportFailure(error);
  }
  if (left()) co_return std::nullopt;
  if (failure && !mayHaveGoneThrough) co_return failure;
  if (!failure && !reply.ok() && !reply.already_claimed()) {
    co_return dailyLoginClaimFailureText(reply);
  }
  // The coins shown are read again (that read ends at its call's deadline); a claim that went
  // through but whose coins could not be read says so, and the sheet can then be closed.
  std::optional<QString> unread = co_await readUserStats(true);
  if (left()) co_return std::nullopt;
  co_await refreshDailyLoginStatus();
  if (left()) co_return std::nullopt;
  // No answer is no refusal: the claim's status says whether it went through.
  const bool claimed = dailyLoginStatus_ && dailyLoginStatus_->claimed_today();
  // If the reply was lost but the status says claimed today, the failure is dropped and only a
  // failed coin read is reported. With claimed false, the first failure is returned.
  if (failure && !claimed) co_return failure;
  co_return unread;
}

// Hides the sheet without waiting for a new status; a later updateDailyLoginSheetVisibility works
// the flag out afresh from the status then held.
void ContentViewModel::completeDailyLoginReward() {
  showDailyLoginRewardSheet_ = false;
  syncDailyLoginRewardSheet();
  Q_EMIT stateChanged();
}

bool ContentViewModel::showsPlayersUpdateToast() const {
  return env_.playersUpdateMonitor && env_.playersUpdateMonitor->showToast();
}

QVariantList ContentViewModel::playersUpdateToastPlayers() const {
  QVariantList players;
  if (!env_.playersUpdateMonitor) return players;
  for (const PlayerRecord& player : env_.playersUpdateMonitor->toastPlayers()) {
    QVariantMap map{{QStringLiteral("id"), QString::fromStdString(player.id)}};
    // Optional fields are left out of the map, not set to an empty text, so a reader can tell a
    // missing name or picture by its missing key.
    if (player.name) map.insert(QStringLiteral("name"), QString::fromStdString(*player.name));
    if (player.cardImage) {
      map.insert(QStringLiteral("cardImage"), QString::fromStdString(*player.cardImage));
    }
    players.append(map);
  }
  return players;
}

QObject* ContentViewModel::adsPresenter() const {
  // A cast across to QObject, as the ads interface need not derive from it. The result is null
  // when there is no provider or when its class is not a QObject.
  return dynamic_cast<QObject*>(env_.ads);
}

}  // namespace ostrel
