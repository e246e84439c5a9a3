/*
 * Takes a username from draft to stored name. `saveUsername` checks the draft on the spot and
 * starts `runSaveTask`, which suspends in the trading login and writes the settings and keychain
 * only after that login succeeds. While it is suspended the model may be destroyed or its
 * presentation ended, so the coroutine holds the shared `Presence` and checks it before it stores
 * anything or touches the model. The setters emit only on a real change.
 */
#include "app/UsernameSetupViewModel.h"

#include <unicode/uchar.h>

#include <QStringView>

#include "app/UsernameSetupKeys.h"
#include "net/CallFailureText.h"
#include "net/GameClientKeys.h"
#include "net/KeychainService.h"
#include "net/SignedInAccount.h"
#include "net/TradingGRPCService.h"
#include "platform/Settings.h"
#include "players/ProfanityFilter.h"
#include "players/UnicodeText.h"

namespace ostrel {

namespace {

// Goes by Unicode category, not by ASCII: `U_MASK` turns the category into one bit, tested against
// letters, marks and numbers. "é" passes, also as "e" plus a combining accent, while a space or
// "-" fails.
bool isUsernameScalar(char32_t scalar) {
  if (scalar == U'_') return true;
  const auto category = U_MASK(u_charType(UChar32(scalar)));
  return (category & (U_GC_L_MASK | U_GC_M_MASK | U_GC_N_MASK)) != 0;
}

}  // namespace

std::optional<QString> usernameSetupError(const QString& name) {
  const QByteArray utf8 = name.toUtf8();
  // Counts grapheme clusters, not UTF-16 units: "José" with a separate combining accent has five
  // scalars but four clusters, so it is too short.
  const std::size_t length =
      unicode::graphemeClusters(std::string_view(utf8.constData(), std::size_t(utf8.size())))
          .size();
  if (length < std::size_t(kUsernameMinimumLength)) return QString(UsernameSetupText::tooShort);
  // UCS-4 joins surrogate pairs; taken one by one, the halves of a letter beyond the basic plane
  // would be refused.
  for (char32_t scalar : name.toUcs4()) {
    if (!isUsernameScalar(scalar)) return QString(UsernameSetupText::disallowedCharacters);
  }
  if (isProfaneText(name)) return QString(UsernameSetupText::profane);
  return std::nullopt;
}

UsernameSetupViewModel::UsernameSetupViewModel(Environment environment, QObject* parent)
    : QObject(parent), env_(environment) {}

UsernameSetupViewModel::~UsernameSetupViewModel() {
  // A save still in flight ends without touching this model.
  presence_->alive = false;
}

void UsernameSetupViewModel::setDraft(const QString& draft) {
  if (draft_ == draft) return;
  draft_ = draft;
  Q_EMIT draftChanged();
}

QString UsernameSetupViewModel::title() const {
  return QString(UsernameSetupText::title);
}

QString UsernameSetupViewModel::subtitle() const {
  return QString(UsernameSetupText::subtitle);
}

QString UsernameSetupViewModel::placeholder() const {
  return QString(UsernameSetupText::placeholder);
}

QString UsernameSetupViewModel::saveTitle() const {
  return QString(UsernameSetupText::save);
}

QString UsernameSetupViewModel::savingTitle() const {
  return QString(UsernameSetupText::saving);
}

// A draft that already holds text is kept, so showing the screen again does not overwrite typing.
void UsernameSetupViewModel::prefillDraft() {
  if (!draft_.isEmpty()) return;
  setDraft(
      env_.settings->stringValue(QString(GameSettingsKey::tradingDisplayName)).value_or(QString()));
}

void UsernameSetupViewModel::saveUsername() {
  if (isSaving_) return;
  // The trimmed copy is what gets checked, registered and stored; the draft keeps its outer
  // spaces.
  const QString name = draft_.trimmed();
  if (std::optional<QString> error = usernameSetupError(name)) {
    setErrorMessage(std::move(error));
    return;
  }
  setSaving(true);
  setErrorMessage(std::nullopt);
  // The body ignores its stop token, so replacing `saveTask_` is not what drops a late answer; the
  // presentation number is.
  saveTask_ =
      CancellableTask([this, name](std::stop_token) -> TaskBody { co_await runSaveTask(name); });
}

void UsernameSetupViewModel::endPresentation() {
  // A save begun at presentation 0 now finds 1 and returns before storing. It then leaves
  // `isSaving_` alone too, which is why that is cleared below.
  ++presence_->presentation;
  saveTask_ = CancellableTask();
  setDraft(QString());
  setErrorMessage(std::nullopt);
  setSaving(false);
}

QCoro::Task<void> UsernameSetupViewModel::runSaveTask(QString name) {
  // The stores are the app's and outlive this model: a name the server has taken is stored
  // even when the model went away meanwhile, but not once its presentation has ended (the
  // account may be another one by then).
  const std::shared_ptr<Presence> presence = presence_;
  const quint64 presentation = presence->presentation;
  // Copied before the first suspension, because `env_` goes with the model while the task may go
  // on.
  const Environment env = env_;
  const QString userID = SignedInAccount::name(*env.settings).value_or(QString());
  // `displayName` is moved into the login; `name` stays whole for the stores below.
  std::optional<QString> displayName = name;
  std::optional<QString> noStatusMessage;
  std::optional<QString> failure;
  try {
    co_await env.tradingClient->login(userID, std::move(displayName), std::move(noStatusMessage));
  } catch (const std::exception& error) {
    failure = callFailureText(error);
  }
  if (presence->presentation != presentation) co_return;
  if (!failure) {
    env.settings->setValue(QString(GameSettingsKey::tradingDisplayName), name);
    env.keychain->save(name, QString(KeychainAccount::tradingDisplayName));
    env.settings->setValue(QString(GameSettingsKey::hasSetUsername), true);
  }
  // Up to here only locals were used after the login. What follows touches members, so it needs a
  // living model.
  if (!presence->alive) co_return;
  if (failure) {
    setErrorMessage(std::move(failure));
    setSaving(false);
    co_return;
  }
  setSaving(false);
  // Comes last, so a handler that calls `endPresentation` finds the save already over.
  Q_EMIT complete();
}

void UsernameSetupViewModel::setErrorMessage(std::optional<QString> message) {
  if (errorMessage_ == message) return;
  errorMessage_ = std::move(message);
  Q_EMIT errorMessageChanged();
}

void UsernameSetupViewModel::setSaving(bool saving) {
  if (isSaving_ == saving) return;
  isSaving_ = saving;
  Q_EMIT isSavingChanged();
}

}  // namespace ostrel
