#include "testing/standalone/GameWorld.h"

#include <QCryptographicHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QStringList>
#include <algorithm>
#include <limits>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>

#include "messages/game.pb.h"
#include "platform/Clock.h"
#include "platform/Console.h"
#include "platform/JsonWebToken.h"
#include "platform/Random.h"
#include "testing/ScriptedGrpcServer.h"

namespace ostrel::testing {
namespace {

using Reply = ScriptedGrpcServer::Reply;
using State = GameWorld::State;

const QString kTypeName = QStringLiteral("TestGameServer");
constexpr qint64 kDayMs = 24LL * 60 * 60 * 1000;
constexpr int kCycleDays = static_cast<int>(std::size(GameWorld::kDailyRewardCoins));

struct Account {
  QString key;
  QString email;     // normalised; empty for a provider account that came without one
  QString provider;  // empty for an e-mail account, else "google" or "apple"
  QByteArray passwordSalt;
  QByteArray passwordHash;

  bool verified = false;
  QString verifiedEmail;
  QString pendingEmail;
  QString code;
  qint64 codeExpiresAtMs = 0;
  qint64 resendAvailableAtMs = 0;
  int attemptsRemaining = 0;

  qint64 coins = GameWorld::kStartingCoins;
  qint64 totalXp = 0;

  qint64 lastClaimDay = -1;  // UTC day number of the last daily claim
  int claimedCycleDay = 0;   // the cycle day claimed then
  int streak = 0;            // consecutive days claimed up to the last claim

  QString tradingDisplayName;
  bool traded = false;
  qint64 tradingProfit = 0;

  QString displayName() const {
    return email.isEmpty() ? provider + QStringLiteral(" account") : email;
  }

  // The user name that the other services know the account by. A provider account without an
  // address gets a stand-in derived from its key, which never shows the identity token.
  QString userId() const {
    if (!email.isEmpty()) return email;
    const QByteArray digest =
        QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha256).toHex().left(12);
    return provider + QLatin1Char('-') + QString::fromLatin1(digest);
  }
};

QString normalizedEmail(const std::string& text) {
  return QString::fromStdString(text).trimmed().toLower();
}

bool looksLikeEmail(const QString& text) {
  static const QRegularExpression shape(QStringLiteral("^[^@\\s]+@[^@\\s.]+(\\.[^@\\s.]+)+$"));
  return shape.match(text).hasMatch();
}

QByteArray passwordDigest(const QByteArray& salt, const std::string& password) {
  return QCryptographicHash::hash(salt + QByteArray::fromStdString(password),
                                  QCryptographicHash::Sha256);
}

// The `sub` claim of a JWT's payload, read without checking the signature; none when the token
// is not a JWT or names no subject.
std::optional<QString> jwtSubject(const std::string& token) {
  const std::optional<QJsonObject> claims =
      unverifiedTokenClaims(QByteArrayView(token.data(), qsizetype(token.size())));
  if (!claims) return std::nullopt;
  const QString subject = claims->value(QStringLiteral("sub")).toString();
  if (subject.isEmpty()) return std::nullopt;
  return subject;
}

int clampedToInt(qint64 value) {
  return static_cast<int>(
      std::clamp<qint64>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace

struct GameWorld::State {
  State(Clock& clock, RandomSource& random, QByteArray players)
      : clock(clock), random(random), players(std::move(players)) {}

  Clock& clock;
  RandomSource& random;
  const QByteArray players;

  std::mutex mutex;  // guards everything below
  std::map<QString, Account> accounts;
  std::map<std::string, QString> sessions;  // token -> account key
  std::set<QString> blockedEmails;

  qint64 nowMs() const { return clock.now().toMSecsSinceEpoch(); }

  std::string newSession(const Account& account) {
    std::string token = random.bytes(32).toHex().toStdString();
    sessions[token] = account.key;
    return token;
  }

  Account* accountOf(const std::string& token) {
    const auto session = sessions.find(token);
    if (session == sessions.end()) return nullptr;
    const auto account = accounts.find(session->second);
    return account == accounts.end() ? nullptr : &account->second;
  }

  // Six decimal digits, uniformly drawn.
  QString newCode() {
    constexpr quint32 kLimit = 4294000000u;  // the largest multiple of 10^6 below 2^32
    quint32 value = 0;
    do {
      random.fill(reinterpret_cast<char*>(&value), sizeof value);
    } while (value >= kLimit);
    return QStringLiteral("%1").arg(value % 1000000u, 6, 10, QLatin1Char('0'));
  }

  void issueCode(Account& account, const QString& email) {
    const qint64 now = nowMs();
    account.pendingEmail = email;
    account.code = newCode();
    account.codeExpiresAtMs = now + kCodeLifetimeMs;
    account.resendAvailableAtMs = now + kResendDelayMs;
    account.attemptsRemaining = kCodeAttempts;
    consoleLine(kTypeName, QStringLiteral("Verification code for ") + email + QStringLiteral(": ") +
                               account.code);
  }

  // The refusal while the last code is too recent for another one.
  std::optional<std::string> resendRefusal(const Account& account) const {
    const qint64 wait = account.resendAvailableAtMs - nowMs();
    if (wait <= 0) return std::nullopt;
    const qint64 seconds = (wait + 999) / 1000;
    return QStringLiteral("Please wait %1 s before requesting another code.")
        .arg(seconds)
        .toStdString();
  }
};

namespace {

game::LoginResponse refusedLogin(const QString& who, const QString& why) {
  consoleLine(kTypeName, QStringLiteral("Refused sign-in of ") + who + QStringLiteral(": ") + why);
  return {};
}

game::LoginResponse signedIn(State& state, const Account& account) {
  game::LoginResponse reply;
  reply.set_session_token(state.newSession(account));
  reply.set_trading_display_name(account.tradingDisplayName.toStdString());
  consoleLine(kTypeName, QStringLiteral("Signed in ") + account.displayName());
  return reply;
}

game::LoginResponse providerLogin(State& state, const QString& provider, const QString& email,
                                  const std::string& token) {
  const QString who = email.isEmpty() ? provider + QStringLiteral(" account") : email;
  if (token.empty()) return refusedLogin(who, QStringLiteral("empty identity token"));
  if (!email.isEmpty() && state.blockedEmails.count(email)) {
    return refusedLogin(who, QStringLiteral("the address belongs to a deleted account"));
  }
  // Without an address the account is the token's subject: a provider issues a new token on
  // every sign-in. A token that is no JWT is all there is to tell accounts apart.
  QString key = provider + QLatin1Char(':');
  if (!email.isEmpty()) {
    key += email;
  } else if (const std::optional<QString> subject = jwtSubject(token)) {
    key += QStringLiteral("sub:") + *subject;
  } else {
    key += QStringLiteral("token:") + QString::fromStdString(token);
  }
  auto [found, created] = state.accounts.try_emplace(key);
  Account& account = found->second;
  if (created) {
    account.key = key;
    account.email = email;
    account.provider = provider;
    account.verified = true;
    account.verifiedEmail = email;
    consoleLine(kTypeName, QStringLiteral("Registered ") + who + QStringLiteral(" (") + provider +
                               QStringLiteral(")"));
  }
  return signedIn(state, account);
}

game::LoginResponse login(State& state, const game::LoginRequest& request) {
  const QString email = normalizedEmail(request.username());
  const std::string& password = request.password();
  for (const char* provider : {"google", "apple"}) {
    const std::string prefix = std::string(provider) + ":";
    if (password.compare(0, prefix.size(), prefix) == 0) {
      return providerLogin(state, QString::fromLatin1(provider), email,
                           password.substr(prefix.size()));
    }
  }
  if (email.isEmpty() || password.empty()) {
    return refusedLogin(email, QStringLiteral("empty e-mail or password"));
  }
  const QString key = QStringLiteral("email:") + email;
  const auto found = state.accounts.find(key);
  if (found != state.accounts.end()) {
    const Account& account = found->second;
    if (passwordDigest(account.passwordSalt, password) != account.passwordHash) {
      return refusedLogin(email, QStringLiteral("wrong password"));
    }
    return signedIn(state, account);
  }
  if (state.blockedEmails.count(email)) {
    return refusedLogin(email, QStringLiteral("the address belongs to a deleted account"));
  }
  if (!looksLikeEmail(email)) return refusedLogin(email, QStringLiteral("not an e-mail address"));
  if (QString::fromStdString(password).toUcs4().size() < GameWorld::kMinimumPasswordLength) {
    return refusedLogin(email, QStringLiteral("password too short"));
  }
  Account& account = state.accounts[key];
  account.key = key;
  account.email = email;
  account.passwordSalt = state.random.bytes(16);
  account.passwordHash = passwordDigest(account.passwordSalt, password);
  consoleLine(kTypeName, QStringLiteral("Registered ") + email);
  return signedIn(state, account);
}

game::CheckSessionResponse checkSession(State& state, const game::CheckSessionRequest& request) {
  game::CheckSessionResponse reply;
  const Account* account =
      request.has_session() ? state.accountOf(request.session().session_token()) : nullptr;
  if (!account) return reply;
  reply.set_valid(true);
  reply.set_username(account->email.toStdString());
  reply.set_trading_display_name(account->tradingDisplayName.toStdString());
  return reply;
}

game::GetEmailVerificationStatusResponse verificationStatus(
    State& state, Account& account, const game::GetEmailVerificationStatusRequest&) {
  game::GetEmailVerificationStatusResponse reply;
  reply.set_verified(account.verified);
  reply.set_verified_email(account.verifiedEmail.toStdString());
  reply.set_pending_email(account.pendingEmail.toStdString());
  reply.set_server_time_ms(state.nowMs());
  reply.set_otp_expires_at_ms(account.codeExpiresAtMs);
  reply.set_resend_available_at_ms(account.resendAvailableAtMs);
  reply.set_attempts_remaining(account.attemptsRemaining);
  return reply;
}

const std::string kAlreadyVerified = "This email address is already verified.";
const std::string kNothingPending = "No verification is in progress.";

game::StartEmailVerificationResponse startVerification(
    State& state, Account& account, const game::StartEmailVerificationRequest& request) {
  game::StartEmailVerificationResponse reply;
  const QString email = normalizedEmail(request.email());
  if (account.verified) {
    reply.set_error(kAlreadyVerified);
    return reply;
  }
  if (!looksLikeEmail(email)) {
    reply.set_error("Enter a valid email address.");
    return reply;
  }
  if (email == account.pendingEmail) {
    if (const auto refusal = state.resendRefusal(account)) {
      reply.set_error(*refusal);
      return reply;
    }
  }
  state.issueCode(account, email);
  reply.set_ok(true);
  reply.set_sent(true);
  reply.set_normalized_email(email.toStdString());
  reply.set_otp_expires_at_ms(account.codeExpiresAtMs);
  reply.set_resend_available_at_ms(account.resendAvailableAtMs);
  return reply;
}

game::ResendEmailVerificationCodeResponse resendCode(
    State& state, Account& account, const game::ResendEmailVerificationCodeRequest&) {
  game::ResendEmailVerificationCodeResponse reply;
  if (account.verified) {
    reply.set_error(kAlreadyVerified);
    return reply;
  }
  if (account.pendingEmail.isEmpty()) {
    reply.set_error(kNothingPending);
    return reply;
  }
  if (const auto refusal = state.resendRefusal(account)) {
    reply.set_error(*refusal);
    return reply;
  }
  state.issueCode(account, account.pendingEmail);
  reply.set_ok(true);
  reply.set_sent(true);
  reply.set_otp_expires_at_ms(account.codeExpiresAtMs);
  reply.set_resend_available_at_ms(account.resendAvailableAtMs);
  return reply;
}

game::VerifyEmailCodeResponse verifyCode(State& state, Account& account,
                                         const game::VerifyEmailCodeRequest& request) {
  game::VerifyEmailCodeResponse reply;
  if (account.verified) {
    reply.set_ok(true);
    reply.set_verified(true);
    reply.set_verified_email(account.verifiedEmail.toStdString());
    return reply;
  }
  if (account.pendingEmail.isEmpty()) {
    reply.set_error(kNothingPending);
    return reply;
  }
  reply.set_ok(true);
  if (account.attemptsRemaining <= 0) {
    reply.set_error("Too many attempts. Request a new code.");
    return reply;
  }
  if (state.nowMs() >= account.codeExpiresAtMs) {
    reply.set_error("This code has expired. Request a new one.");
    return reply;
  }
  if (QString::fromStdString(request.code()).trimmed() != account.code) {
    --account.attemptsRemaining;
    reply.set_error(account.attemptsRemaining > 0
                        ? QStringLiteral("Incorrect code. %1 attempts left.")
                              .arg(account.attemptsRemaining)
                              .toStdString()
                        : "Incorrect code. Request a new code.");
    return reply;
  }
  account.verified = true;
  account.verifiedEmail = account.pendingEmail;
  account.pendingEmail.clear();
  account.code.clear();
  account.codeExpiresAtMs = 0;
  account.resendAvailableAtMs = 0;
  account.attemptsRemaining = 0;
  consoleLine(kTypeName, QStringLiteral("Verified ") + account.verifiedEmail);
  reply.set_verified(true);
  reply.set_verified_email(account.verifiedEmail.toStdString());
  return reply;
}

game::DeleteAccountResponse deleteAccount(State& state, Account& account,
                                          const game::DeleteAccountRequest&) {
  game::DeleteAccountResponse reply;
  reply.set_ok(true);
  reply.set_deleted_at_ms(state.nowMs());
  QStringList blocked;
  for (const QString& email : {account.email, account.verifiedEmail}) {
    if (!email.isEmpty() && !blocked.contains(email)) blocked.append(email);
  }
  for (const QString& email : blocked) {
    state.blockedEmails.insert(email);
    reply.add_blocked_emails(email.toStdString());
  }
  consoleLine(kTypeName, QStringLiteral("Deleted ") + account.displayName());
  const QString key = account.key;
  std::erase_if(state.sessions, [&](const auto& session) { return session.second == key; });
  state.accounts.erase(key);  // `account` is gone from here on
  return reply;
}

game::GetUserStatsResponse userStats(State&, Account& account, const game::GetUserStatsRequest&) {
  game::GetUserStatsResponse reply;
  reply.set_coins(clampedToInt(account.coins));
  reply.set_xp(clampedToInt(account.totalXp));
  reply.set_total_xp(clampedToInt(account.totalXp));
  reply.set_max_level(100);
  return reply;
}

// Where the account stands in the daily cycle today.
struct DailyPosition {
  int day;
  int streak;
  bool claimedToday;
};

DailyPosition dailyPosition(const Account& account, qint64 today) {
  if (account.lastClaimDay == today) return {account.claimedCycleDay, account.streak, true};
  if (account.lastClaimDay == today - 1) {
    return {account.claimedCycleDay % kCycleDays + 1, account.streak, false};
  }
  return {1, 0, false};
}

qint64 dayNumber(qint64 ms) {
  return ms >= 0 ? ms / kDayMs : (ms - kDayMs + 1) / kDayMs;
}

game::GetDailyLoginStatusResponse dailyLoginStatus(State& state, Account& account,
                                                   const game::GetDailyLoginStatusRequest&) {
  const qint64 now = state.nowMs();
  const qint64 today = dayNumber(now);
  const DailyPosition position = dailyPosition(account, today);
  game::GetDailyLoginStatusResponse reply;
  reply.set_enabled(true);
  reply.set_claimable(!position.claimedToday);
  reply.set_claimed_today(position.claimedToday);
  reply.set_day(position.day);
  reply.set_streak_day(position.streak);
  reply.set_server_time_ms(now);
  reply.set_next_reset_time_ms((today + 1) * kDayMs);
  for (int day = 1; day <= kCycleDays; ++day) {
    game::DailyLoginDayReward* reward = reply.add_rewards();
    reward->set_day(day);
    reward->set_coins(GameWorld::kDailyRewardCoins[day - 1]);
  }
  return reply;
}

game::ClaimDailyLoginRewardResponse claimDailyReward(State& state, Account& account,
                                                     const game::ClaimDailyLoginRewardRequest&) {
  const qint64 today = dayNumber(state.nowMs());
  const DailyPosition position = dailyPosition(account, today);
  game::ClaimDailyLoginRewardResponse reply;
  reply.set_ok(true);
  reply.set_day(position.day);
  reply.set_multiplier(1);  // tripling needs a rewarded ad, which the local set-up has not
  if (position.claimedToday) {
    reply.set_already_claimed(true);
  } else {
    const int coins = GameWorld::kDailyRewardCoins[position.day - 1];
    account.coins += coins;
    account.lastClaimDay = today;
    account.claimedCycleDay = position.day;
    account.streak = position.streak + 1;
    reply.set_coins_awarded(coins);
  }
  reply.set_coins_balance(clampedToInt(account.coins));
  return reply;
}

game::GetAppConfigResponse appConfig(State&, const game::GetAppConfigRequest&) {
  game::GetAppConfigResponse reply;
  reply.set_payload(GameWorld::appConfigDocument().toStdString());
  return reply;
}

game::GetPlayersFullResponse playersFull(State& state, Account&,
                                         const game::GetPlayersFullRequest&) {
  game::GetPlayersFullResponse reply;
  reply.set_payload(state.players.toStdString());
  return reply;
}

std::string methodPath(const char* method) {
  return std::string("/game.GameService/") + method;
}

// A method open to everybody.
template <class Request, class Response>
void serve(ScriptedGrpcServer& server, const char* method, const std::shared_ptr<State>& state,
           Response (*rule)(State&, const Request&)) {
  server.onUnary(methodPath(method), [state, rule](const ScriptedGrpcServer::ReceivedCall& call) {
    Request request;
    if (!request.ParseFromString(call.request)) {
      return std::optional(
          Reply::failure(grpc::StatusCode::INVALID_ARGUMENT, "undecodable request"));
    }
    std::lock_guard lock(state->mutex);
    return std::optional(Reply::ok(rule(*state, request).SerializeAsString()));
  });
}

// A method for a signed-in account: the request's session must hold a token of this world.
template <class Request, class Response>
void serveSignedIn(ScriptedGrpcServer& server, const char* method,
                   const std::shared_ptr<State>& state,
                   Response (*rule)(State&, Account&, const Request&)) {
  server.onUnary(methodPath(method), [state, rule](const ScriptedGrpcServer::ReceivedCall& call) {
    Request request;
    if (!request.ParseFromString(call.request)) {
      return std::optional(
          Reply::failure(grpc::StatusCode::INVALID_ARGUMENT, "undecodable request"));
    }
    if (!request.has_session()) {
      return std::optional(Reply::failure(grpc::StatusCode::UNAUTHENTICATED, "Missing session"));
    }
    std::lock_guard lock(state->mutex);
    Account* account = state->accountOf(request.session().session_token());
    if (!account) {
      return std::optional(Reply::failure(grpc::StatusCode::UNAUTHENTICATED, "Invalid session"));
    }
    return std::optional(Reply::ok(rule(*state, *account, request).SerializeAsString()));
  });
}

}  // namespace

GameWorld::GameWorld(Clock& clock, RandomSource& random, QByteArray playersDocument)
    : state_(std::make_shared<State>(
          clock, random,
          playersDocument.isEmpty() ? builtInPlayersDocument() : std::move(playersDocument))) {}

GameWorld::~GameWorld() = default;

void GameWorld::serveOn(ScriptedGrpcServer& server) const {
  serve(server, "Login", state_, &login);
  serve(server, "CheckSession", state_, &checkSession);
  serve(server, "GetAppConfig", state_, &appConfig);
  serveSignedIn(server, "GetEmailVerificationStatus", state_, &verificationStatus);
  serveSignedIn(server, "StartEmailVerification", state_, &startVerification);
  serveSignedIn(server, "ResendEmailVerificationCode", state_, &resendCode);
  serveSignedIn(server, "VerifyEmailCode", state_, &verifyCode);
  serveSignedIn(server, "DeleteAccount", state_, &deleteAccount);
  serveSignedIn(server, "GetUserStats", state_, &userStats);
  serveSignedIn(server, "GetDailyLoginStatus", state_, &dailyLoginStatus);
  serveSignedIn(server, "ClaimDailyLoginReward", state_, &claimDailyReward);
  serveSignedIn(server, "GetPlayersFull", state_, &playersFull);
}

std::optional<GameWorld::User> GameWorld::userForSession(const std::string& token) const {
  std::lock_guard lock(state_->mutex);
  const Account* account = state_->accountOf(token);
  if (!account) return std::nullopt;
  return User{account->key, account->userId(), account->tradingDisplayName};
}

bool GameWorld::hasAccount(const QString& accountKey) const {
  std::lock_guard lock(state_->mutex);
  return state_->accounts.count(accountKey) > 0;
}

bool GameWorld::knowsUser(const QString& userId) const {
  std::lock_guard lock(state_->mutex);
  return std::any_of(state_->accounts.begin(), state_->accounts.end(),
                     [&](const auto& entry) { return entry.second.userId() == userId; });
}

std::optional<qint64> GameWorld::coins(const QString& accountKey) const {
  std::lock_guard lock(state_->mutex);
  const auto found = state_->accounts.find(accountKey);
  if (found == state_->accounts.end()) return std::nullopt;
  return found->second.coins;
}

bool GameWorld::applyTradeCoins(const std::vector<CoinChange>& changes) {
  std::lock_guard lock(state_->mutex);
  std::map<QString, qint64> balances;
  for (const CoinChange& change : changes) {
    const auto found = state_->accounts.find(change.accountKey);
    if (found == state_->accounts.end()) return false;
    balances.try_emplace(change.accountKey, found->second.coins).first->second += change.delta;
  }
  for (const auto& [key, balance] : balances) {
    if (balance < 0 || balance > std::numeric_limits<int>::max()) return false;
  }
  for (const CoinChange& change : changes) {
    Account& account = state_->accounts.at(change.accountKey);
    account.coins += change.delta;
    account.tradingProfit += change.delta;
    account.traded = true;
  }
  return true;
}

std::vector<GameWorld::TradingProfit> GameWorld::tradingProfits() const {
  std::lock_guard lock(state_->mutex);
  std::vector<TradingProfit> profits;
  for (const auto& [key, account] : state_->accounts) {
    if (account.traded) {
      profits.push_back({account.userId(), account.tradingDisplayName, account.tradingProfit});
    }
  }
  return profits;
}

void GameWorld::setTradingDisplayName(const QString& accountKey, const QString& name) {
  std::lock_guard lock(state_->mutex);
  const auto found = state_->accounts.find(accountKey);
  if (found != state_->accounts.end()) found->second.tradingDisplayName = name;
}

QByteArray GameWorld::builtInPlayersDocument() {
  return QByteArrayLiteral(R"({
  "config_version": 1,
  "players": [
    {"id": "100001", "color": "gold", "cardImage": "100001", "baseId": "100001",
     "date": 1735689600, "name": "Tomas Verlaan", "rating": 86, "position": "ST",
     "pac": 89, "sho": 87, "pas": 74, "dri": 84, "def": 39, "phy": 80,
     "clubId": 1, "leagueId": 1, "nationId": 1, "altPositions": "CF",
     "isSbc": false, "sbcOnly": false},
    {"id": "100002", "color": "rare_gold", "cardImage": "100002", "baseId": "100002",
     "date": 1735689600, "name": "Iker Salvat", "rating": 81, "position": "CM",
     "pac": 72, "sho": 70, "pas": 84, "dri": 80, "def": 68, "phy": 74,
     "clubId": 2, "leagueId": 1, "nationId": 2, "altPositions": "CDM,CAM",
     "isSbc": false, "sbcOnly": false},
    {"id": "100003", "color": "silver", "cardImage": "100003", "baseId": "100003",
     "date": 1735689600, "name": "Ruben Ostergaard", "rating": 72, "position": "GK",
     "pac": 70, "sho": 68, "pas": 66, "dri": 71, "def": 48, "phy": 73,
     "clubId": 3, "leagueId": 2, "nationId": 3,
     "isSbc": false, "sbcOnly": false}
  ]
}
)");
}

QByteArray GameWorld::appConfigDocument() {
  return QByteArrayLiteral(
      R"({"hide_player_faces": false, "review_placeholder_mode": false, )"
      R"("review_placeholder_email_gate_enabled": false, "review_placeholder_email_hashes": []})");
}

}  // namespace ostrel::testing
