/*
 * Chooses between the connecting, name and hub screens and signs the account in to the trading
 * service. The stored display name decides the screen, so a sign-in changes it by writing or
 * emptying that setting. First appearance, refresh and a typed name share connectTrading, where a
 * counter lets only the newest call report. syncHub then creates, updates or releases the hub
 * model to match the screen.
 */
#include "trading/entry/TradingEntryViewModel.h"

#include <QPointer>
#include <QQmlEngine>

#include "net/KeychainService.h"
#include "net/SignedInAccount.h"
#include "net/TradingGRPCService.h"
#include "platform/ReleasedModel.h"
#include "platform/Settings.h"
#include "players/AccountScope.h"
#include "players/TextHelpers.h"
#include "trading/common/ReactionLines.h"
#include "trading/common/TradingErrors.h"
#include "trading/common/TradingKeys.h"
#include "trading/hub/TradingMainMenuViewModel.h"
#include "trading/room/CardThumbnailLoader.h"

namespace ostrel {

TradingEntryViewModel::TradingEntryViewModel(TradingEnvironment environment, Callbacks callbacks,
                                             qint64 coins, QObject* parent)
    : QObject(parent),
      env_(std::move(environment)),
      callbacks_(std::move(callbacks)),
      coins_(coins) {
  // The thumbnails of the trading screens load through the same services.
  if (env_.images) setCardThumbnailServices({env_.images, env_.players, env_.settings});
  if (env_.settings) {
    connect(env_.settings, &Settings::valueChanged, this, &TradingEntryViewModel::onSettingChanged);
  }
  // With a display name already stored the hub exists from here on, before any sign-in has been
  // answered.
  syncHub();
}

TradingEntryViewModel::~TradingEntryViewModel() {
  // The life ends before the task and the hub go, so a sign-in still under way can tell that it
  // must write nothing more.
  life_.end();
  firstCheck_.reset();
  hub_.reset();
}

QString TradingEntryViewModel::stored(QLatin1StringView key) const {
  if (!env_.settings) return {};
  return env_.settings->stringValue(QString(key)).value_or(QString());
}

QString TradingEntryViewModel::signedInAccount() const {
  return env_.settings ? SignedInAccount::name(*env_.settings).value_or(QString()) : QString();
}

QString TradingEntryViewModel::screen() const {
  const bool hasName = !stored(TradingKeys::displayName).isEmpty();
  // The first check holds back only the name prompt: a stored name leads to the hub at once, and
  // without one the prompt waits until the check has ended.
  if (!didCheckExistingProfile_ && !hasName) return QStringLiteral("connecting");
  return hasName ? QStringLiteral("hub") : QStringLiteral("gate");
}

QString TradingEntryViewModel::suggestedUsername() const {
  const QString user = signedInAccount();
  const qsizetype at = user.indexOf(QLatin1Char('@'));
  // An account that begins with "@" gives an empty suggestion, as position 0 counts as found.
  return at >= 0 ? user.left(at) : user;
}

QObject* TradingEntryViewModel::hubViewModelObject() const {
  return hub_.get();
}

void TradingEntryViewModel::setCoins(qint64 coins) {
  if (coins_ == coins) return;
  coins_ = coins;
  syncHub();
}

void TradingEntryViewModel::appear() {
  // A finished check still fills firstCheck_, so appearing again does nothing until disappear()
  // has emptied it.
  if (firstCheck_) return;
  firstCheck_.emplace([this](std::stop_token) -> TaskBody {
    const std::shared_ptr<bool> alive = life_.flag();
    // An empty name is allowed here because the reply may bring the display name the server holds
    // for this account.
    co_await connectTrading(std::nullopt, false, true);
    // The model may be gone after the wait, so the flag is read before any member.
    if (!*alive) co_return;
    if (!didCheckExistingProfile_) {
      didCheckExistingProfile_ = true;
      Q_EMIT screenChanged();
      syncHub();
    }
  });
}

void TradingEntryViewModel::disappear() {
  firstCheck_.reset();
}

void TradingEntryViewModel::refresh() {
  life_.spawn(
      [this](std::stop_token) -> TaskBody { co_await connectTrading(std::nullopt, false, false); });
}

void TradingEntryViewModel::saveUsername(const QString& name) {
  life_.spawn(
      [this, name](std::stop_token) -> TaskBody { co_await connectTrading(name, true, false); });
}

void TradingEntryViewModel::submitDraft(const QString& draft) {
  const QString name = trimmedText(draft);
  if (!name.isEmpty()) saveUsername(name);
}

void TradingEntryViewModel::close() {
  if (callbacks_.onClose) callbacks_.onClose();
}

void TradingEntryViewModel::setErrorMessage(std::optional<QString> message) {
  if (errorMessage_ == message) return;
  errorMessage_ = std::move(message);
  Q_EMIT stateChanged();
}

void TradingEntryViewModel::storeDisplayName(const QString& name) {
  if (env_.settings) env_.settings->setValue(QString(TradingKeys::displayName), name);
  if (env_.keychain) env_.keychain->save(name, QString(TradingKeys::displayNameAccount));
}

void TradingEntryViewModel::dropDisplayName() {
  if (env_.settings) env_.settings->setValue(QString(TradingKeys::displayName), QString());
  if (env_.keychain) env_.keychain->remove(QString(TradingKeys::displayNameAccount));
}

QCoro::Task<void> TradingEntryViewModel::connectTrading(std::optional<QString> displayName,
                                                        bool storeTypedName, bool allowEmptyName) {
  const std::shared_ptr<bool> alive = life_.flag();
  // If call 1 is still waiting when call 2 starts, the counter stands at 2 and call 1 returns
  // without touching the state, loading flag included; call 2 settles that.
  const std::uint64_t signIn = ++newestSignIn_;
  setErrorMessage(std::nullopt);
  // An early stop is the newest sign-in too: it ends what an older one showed.
  const auto stopEarly = [this](std::optional<QString> error) {
    isLoading_ = false;
    errorMessage_ = std::move(error);
    Q_EMIT stateChanged();
    syncHub();
  };
  const QString user = signedInAccount();
  if (user.isEmpty()) {
    stopEarly(QString(TradingKeys::missingAccountUsername));
    co_return;
  }
  // No name passed in means signing in with the stored one; a typed name is used even when it is
  // blank, and is then refused below.
  const QString candidate =
      trimmedText(displayName ? *displayName : stored(TradingKeys::displayName));
  if (!allowEmptyName && candidate.isEmpty()) {
    stopEarly(QString(TradingKeys::chooseUsername));
    co_return;
  }
  if (!env_.tradingClient) {
    stopEarly(std::nullopt);
    co_return;
  }
  isLoading_ = true;
  Q_EMIT stateChanged();
  syncHub();

  // The account is captured before the wait, so that the check after it compares against the one
  // that asked.
  const std::optional<AccountScope> account =
      env_.settings ? std::optional<AccountScope>(AccountScope(*env_.settings, env_.gameClient))
                    : std::nullopt;
  std::optional<trading::Profile> reply;
  std::optional<QString> failure;
  try {
    reply = co_await env_.tradingClient->login(user, candidate, stored(TradingKeys::statusMessage));
  } catch (const std::exception& error) {
    failure = maskedFailureText(error);
  }
  // Only the newest sign-in speaks: an older one that ends later writes nothing.
  if (!*alive || signIn != newestSignIn_) co_return;
  // Nor does one answered after its account signed out: the profile is nobody's now.
  if (account && !account->isUnchanged()) {
    stopEarly(std::nullopt);
    co_return;
  }

  if (reply) {
    profile_ = *reply;
    const QString name = trimmedText(QString::fromStdString(reply->display_name()));
    // The server's spelling wins over the typed one, which is stored only when the reply carries
    // no name.
    if (!name.isEmpty()) {
      storeDisplayName(name);
    } else if (storeTypedName) {
      storeDisplayName(candidate);
    }
    if (env_.settings) {
      // The stored status is sent with the next login, so reaction lines left in it would go back
      // to the server.
      env_.settings->setValue(QString(TradingKeys::statusMessage),
                              stripReactionLines(QString::fromStdString(reply->status_message())));
    }
  } else if (failure) {
    errorMessage_ = *failure;
    // The known refusal texts are in lower case, so the failure is lowered before the search.
    const QString lower = failure->toLower();
    if (lower.contains(TradingKeys::displayNameLocked) ||
        lower.contains(TradingKeys::displayNameAlreadyUsed)) {
      // Emptying the stored name takes the screen off the hub, so that another name can be chosen.
      dropDisplayName();
    }
  }
  // Storing the name above may already have created the hub in its loading state, so the syncHub()
  // below has to follow this reset.
  isLoading_ = false;
  Q_EMIT stateChanged();
  syncHub();
}

void TradingEntryViewModel::onSettingChanged(const QString& key) {
  if (key == TradingKeys::displayName || key == TradingKeys::signedInAccount) {
    Q_EMIT screenChanged();
    syncHub();
  }
}

void TradingEntryViewModel::syncHub() {
  const bool showsHub = screen() == QLatin1String("hub");
  if (!showsHub) {
    // The signal is sent only when there was a hub to leave, so repeated calls on the other
    // screens stay silent.
    if (hub_) {
      const ReleasedModel leaving(hub_);
      Q_EMIT hubViewModelChanged();
    }
    return;
  }
  if (hub_) {
    // The existing hub is updated in place, so the interface keeps its object and whatever state
    // that holds.
    hub_->setEntryState(profile_, coins_, isLoading_, errorMessage_);
    return;
  }
  // The hub's callbacks hold a guarded pointer, so one that runs after this model is gone does
  // nothing.
  const QPointer<TradingEntryViewModel> self(this);
  TradingMainMenuViewModel::Inputs inputs;
  inputs.profile = profile_;
  inputs.coins = coins_;
  inputs.isLoading = isLoading_;
  inputs.errorMessage = errorMessage_;
  inputs.onClose = [self] {
    if (self) self->close();
  };
  inputs.onCollectionNeedsRefresh = callbacks_.onCollectionNeedsRefresh;
  inputs.onStatsNeedsRefresh = callbacks_.onStatsNeedsRefresh;
  inputs.onRefresh = [self] {
    if (self) self->refresh();
  };
  hub_ = std::make_unique<TradingMainMenuViewModel>(env_, std::move(inputs));
  // hub_ owns the object; the explicit C++ ownership keeps the QML engine from deleting it as
  // well.
  QQmlEngine::setObjectOwnership(hub_.get(), QQmlEngine::CppOwnership);
  Q_EMIT hubViewModelChanged();
}

}  // namespace ostrel
