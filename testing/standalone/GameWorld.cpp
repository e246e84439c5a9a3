/*
 * Runs an in-memory game server whose rules answer the methods of `/game.GameService/` on a
 * scripted gRPC server. A request comes in through `serve` or `serveSignedIn`, which takes the
 * world's lock, finds the account where a session is needed, runs one rule on the shared `State`
 * and tells the change listener once the lock is released. Coins, XP, cards and packs live in the
 * ledger, so a rule that pays or takes something builds one transfer, has the ledger accept it,
 * and only then records its own side effects such as completions, sold stock or used nonces.
 * `GameOffers` supplies the catalogue, draws, swaps and SBC sets, while accounts, sessions and
 * blocked addresses are kept here. The `GameWorld` methods at the end give direct access to the
 * same state and cover saving and restoring it.
 */
#include "testing/standalone/GameWorld.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageAuthenticationCode>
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
#include "platform/AppError.h"
#include "platform/Clock.h"
#include "platform/Console.h"
#include "platform/JsonWebToken.h"
#include "platform/Random.h"
#include "players/CardKeys.h"
#include "players/PlayerLookup.h"
#include "players/PlayersFullPayload.h"
#include "sbc/rules/SBCAutoBuilder.h"
#include "sbc/rules/SBCChemistryCalculator.h"
#include "sbc/rules/SbcEvaluation.h"
#include "sbc/rules/SbcPitch.h"
#include "testing/ScriptedGrpcServer.h"
#include "testing/standalone/WorldCalls.h"

namespace ostrel::testing {
namespace {

using State = GameWorld::State;

const QString kTypeName = QStringLiteral("TestGameServer");
constexpr qint64 kDayMs = 24LL * 60 * 60 * 1000;
// The cycle length follows the reward table, so adding or removing an amount there changes the
// wrap in `dailyPosition` and the list in `dailyLoginStatus` with it.
constexpr int kCycleDays = static_cast<int>(std::size(GameWorld::kDailyRewardCoins));

using Account = GameAccount;
using Asset = Ledger::Asset;

QString normalizedEmail(const std::string& text) {
  return QString::fromStdString(text).trimmed().toLower();
}

bool looksLikeEmail(const QString& text) {
  static const QRegularExpression shape(QStringLiteral("^[^@\\s]+@[^@\\s.]+(\\.[^@\\s.]+)+$"));
  return shape.match(text).hasMatch();
}

// The salt comes first, then the UTF-8 bytes of the password. Registration and sign-in must build
// the digest alike, and it is saved with the account, so a change here would shut out every
// restored password account.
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
  // A `sub` that is missing or not a string reads as an empty string, so both cases end in the
  // same "no subject" answer.
  const QString subject = claims->value(QStringLiteral("sub")).toString();
  if (subject.isEmpty()) return std::nullopt;
  return subject;
}

// The ledger counts in 64 bits and the reply fields filled through this take an int. Clamping
// keeps the sign and the order of magnitude: 3,000,000,000 becomes 2,147,483,647 where a plain
// cast could turn negative.
int clampedToInt(qint64 value) {
  return static_cast<int>(
      std::clamp<qint64>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// One card of the served list: its id and its collection group.
struct ServedCard {
  std::string id;
  QString group;
  std::string position;  // upper case
};

// The collection group of a card colour, as the app's collection folds it.
QString collectionGroupOf(const QString& color) {
  return QString::fromStdString(collectionGroupName(color.toStdString()));
}

// The player list document decoded; an empty list when it does not decode.
PlayersFullPayload decodedOrEmpty(const QByteArray& players) {
  try {
    return decodePlayersFullPayload(QByteArrayView(players));
  } catch (const AppError& error) {
    // Only the decoding failure is absorbed. The world still starts, with no served cards, and
    // `State::players` keeps the original bytes for `GetPlayersFull`.
    consoleLine(kTypeName, QStringLiteral("The player list does not decode, so no card can be "
                                          "owned: ") +
                               error.message());
    return {};
  }
}

// The cards of the player list in its order, each id once.
std::vector<ServedCard> servedCards(const PlayersFullPayload& payload) {
  std::vector<ServedCard> cards;
  std::set<std::string> seen;
  for (const PlayerRecord& record : payload.players) {
    // The first record of an id wins; later ones and records without an id are dropped.
    if (record.id.empty() || !seen.insert(record.id).second) continue;
    cards.push_back(
        {record.id, collectionGroupOf(QString::fromStdString(record.color.value_or(std::string()))),
         QString::fromStdString(record.position.value_or(std::string()))
             .trimmed()
             .toUpper()
             .toStdString()});
  }
  return cards;
}

// The cards that swaps and SBC sets take and give, in the list's order.
std::vector<GameOffers::Card> offeredCards(const PlayersFullPayload& payload) {
  std::vector<GameOffers::Card> cards;
  std::set<std::string> seen;
  for (const PlayerRecord& record : payload.players) {
    // The same skip rule as in `servedCards`, so the offers and the ledger are built from the same
    // set of ids in the same order.
    if (record.id.empty() || !seen.insert(record.id).second) continue;
    cards.push_back({record.id, record.rating.value_or(0), record.color.value_or(std::string())});
  }
  return cards;
}

std::set<std::string> idsOf(const std::vector<ServedCard>& cards) {
  std::set<std::string> ids;
  for (const ServedCard& card : cards) ids.insert(card.id);
  return ids;
}

// What a new account is given.
Ledger::Holdings starterHoldings(const std::vector<ServedCard>& cards) {
  // Copies of the first five served cards. The cards with two copies give a new account one spare
  // each, which matters because swaps leave one copy behind. A list shorter than five simply ends
  // the loop early.
  constexpr int kCopies[] = {2, 1, 2, 1, 1};
  Ledger::Holdings start;
  start.coins = GameWorld::kStartingCoins;
  for (std::size_t i = 0; i < std::size(kCopies) && i < cards.size(); ++i) {
    start.cards[cards[i].id] = kCopies[i];
  }
  // Enough cards of each position to fill any of the five formations with cards of the slots'
  // own positions (the LAM and RAM slots take the LM and RM cards).
  std::map<std::string, int> wanted{{"GK", 1}, {"LB", 1}, {"CB", 3},  {"RB", 1},
                                    {"LM", 1}, {"CM", 3}, {"CDM", 2}, {"CAM", 1},
                                    {"RM", 1}, {"LW", 1}, {"RW", 1},  {"ST", 2}};
  // Cards handed out above count towards the positions. If two of the first five are "CM", the
  // need for CM drops from 3 to 1. A position outside the table gets an entry below zero, which
  // the next loop skips like a need already met.
  for (const ServedCard& card : cards) {
    if (start.cards.contains(card.id)) --wanted[card.position];
  }
  // Walks the list in order and gives one copy of each card whose position is still short. When
  // the list has too few cards of a position the need stays open and the account starts without
  // them.
  for (const ServedCard& card : cards) {
    const auto need = wanted.find(card.position);
    if (need == wanted.end() || need->second <= 0 || start.cards.contains(card.id)) continue;
    start.cards[card.id] = 1;
    --need->second;
  }
  start.packs[GameWorld::kStarterPackId] = 1;
  return start;
}

// Sessions are stored under this hex digest, so the map, and whatever is saved from it, holds no
// token that could be presented as it stands. Lookup hashes the presented token the same way.
std::string sessionDigest(const std::string& token) {
  return QCryptographicHash::hash(QByteArray::fromStdString(token), QCryptographicHash::Sha256)
      .toHex()
      .toStdString();
}

}  // namespace

// Everything the rules share. The served methods hold it through a shared pointer, so it outlives
// the `GameWorld` object for as long as a registered handler exists.
struct GameWorld::State {
  // Decodes the document once and hands the result to the other constructor, which needs it for
  // three members. The document is copied here, not moved, because the order in which the
  // arguments are evaluated is not fixed and the decoder reads the same bytes.
  State(Clock& clock, RandomSource& random, QByteArray playersDocument,
        GameOffers::Options offerOptions)
      : State(clock, random, playersDocument, decodedOrEmpty(playersDocument), offerOptions) {}

  // Members are initialised in the order of their declaration, not of this list. `ledger` reads
  // the member `cards`, and `preRollKey` draws from the member `random`, so both sources must stay
  // declared above their users.
  State(Clock& clock, RandomSource& random, QByteArray playersDocument,
        const PlayersFullPayload& payload, GameOffers::Options offerOptions)
      : clock(clock),
        random(random),
        players(std::move(playersDocument)),
        cards(servedCards(payload)),
        offers(offeredCards(payload), offerOptions),
        ledger(idsOf(cards), GameOffers::packIds()),
        lookup(buildPlayerLookup(payload.players)) {
    for (const ServedCard& card : cards) groups.emplace(card.id, card.group);
  }

  Clock& clock;
  RandomSource& random;
  // Kept as received and sent out byte for byte, even when it did not decode.
  const QByteArray players;
  const std::vector<ServedCard> cards;
  const GameOffers offers;                // not changed after start
  std::map<std::string, QString> groups;  // card id -> collection group; not changed after start
  Ledger ledger;
  const PlayerLookup lookup;      // the served list's cards, for judging SBC squads
  // Read without the mutex by `noteChange`, which is why it has to be in place before the first
  // call is served.
  std::function<void()> changed;  // set before serving

  // Rules call the ledger while holding this mutex. Code that took the ledger's lock first and
  // then this one could deadlock with them.
  std::mutex mutex;  // guards everything below; taken before the ledger's
  std::map<QString, Account> accounts;
  std::map<std::string, QString> sessions;  // token digest -> account key
  std::set<QString> blockedEmails;
  // A new round has a new id and so no entry yet, which gives it the full stock without any reset.
  std::map<qint64, int> lightningSold;  // round id -> packs sold from its shared stock
  // Pre-rolled packs: signed with a key made at start, each opened once (by its nonce).
  const QByteArray preRollKey = random.bytes(32);
  // Holds nonces of this run only. The signing key is drawn anew at each start, so packs signed by
  // an earlier run fail the signature check before their nonce would matter.
  std::set<std::string> openedPreRolls;
  // The cards offered by a paid pick and the account they were offered to. The entry is written by
  // `requestPlayerPick` and removed by `confirmPlayerPick` once the chosen card is booked.
  struct PickSession {
    QString accountKey;
    std::vector<std::string> candidates;
  };
  std::map<std::string, PickSession> pickSessions;  // open pick sessions by id

  // To be called with the mutex released: a listener that calls back into the world, for example
  // `saved()`, would otherwise wait for a lock its own thread holds.
  void noteChange() const {
    if (changed) changed();
  }

  // A new account with its starting holdings.
  Account& addAccount(const QString& key) {
    // The caller holds the mutex and fills in the address, provider or password afterwards. The
    // returned reference stays valid while other accounts are added, since map nodes do not move.
    Account& account = accounts[key];
    account.key = key;
    ledger.close(key);  // nothing of an earlier account of this key is left
    ledger.open(key, starterHoldings(cards));
    // The completions a new account starts with. They must use the ids that `GameOffers` builds
    // its swaps and sets with, or the completed and half-completed examples would show as
    // untouched.
    account.swapCompletions[GameOffers::kCompletedSwapId] = 1;
    account.sbcCompletions[GameOffers::sbcSquadKey(GameOffers::kCompletedSbcSetId,
                                                   GameOffers::kCompletedSbcSquadId)] = 1;
    account.sbcCompletions[GameOffers::sbcSquadKey(GameOffers::kHalfwaySbcSetId,
                                                   GameOffers::kHalfwayDoneSquadId)] = 1;
    return account;
  }

  // A copy taken at this moment, empty when the ledger has no such account. Rules that need the
  // balance after a transfer call it again, and rules that need the earlier state keep the old
  // copy.
  Ledger::Holdings holdingsOf(const Account& account) const {
    return ledger.holdings(account.key).value_or(Ledger::Holdings{});
  }

  qint64 nowMs() const { return clock.now().toMSecsSinceEpoch(); }

  // Makes a 64-digit hex token from 32 random bytes. The caller gets the one plain copy, and
  // earlier sessions of the account stay open beside the new one.
  std::string newSession(const Account& account) {
    std::string token = random.bytes(32).toHex().toStdString();
    sessions[sessionDigest(token)] = account.key;
    return token;
  }

  // Returns null for an unknown token and for a session whose account is gone. The pointer leads
  // into `accounts`, so it holds only while the mutex is held and the account is not erased.
  Account* accountOf(const std::string& token) {
    const auto session = sessions.find(sessionDigest(token));
    if (session == sessions.end()) return nullptr;
    const auto account = accounts.find(session->second);
    return account == accounts.end() ? nullptr : &account->second;
  }

  // Six decimal digits, uniformly drawn.
  QString newCode() {
    // Values at or above the limit are drawn again. 2^32 is 4,294,967,296, so without this the
    // remainders 0 to 967,295 would come up slightly more often than the rest.
    constexpr quint32 kLimit = 4294000000u;  // the largest multiple of 10^6 below 2^32
    quint32 value = 0;
    do {
      random.fill(reinterpret_cast<char*>(&value), sizeof value);
    } while (value >= kLimit);
    // Padded with zeros to six places, so a remainder of 42 gives "000042". The code is compared
    // as text, which makes the leading zeros part of it.
    return QStringLiteral("%1").arg(value % 1000000u, 6, 10, QLatin1Char('0'));
  }

  // Replaces whatever was pending: the former code stops working, the pending address becomes
  // `email`, and the full number of attempts is restored. The console line is how the user of the
  // local server gets the code.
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
    // Rounds up so that the message does not name a wait of 0 s: 1 ms left gives 1, and 1,500 ms
    // left gives (1500 + 999) / 1000 = 2.
    const qint64 seconds = (wait + 999) / 1000;
    return QStringLiteral("Please wait %1 s before requesting another code.")
        .arg(seconds)
        .toStdString();
  }
};

namespace {

// The caller gets an empty reply, without a session token or a reason; the reason goes to the
// console alone.
game::LoginResponse refusedLogin(const QString& who, const QString& why) {
  consoleLine(kTypeName, QStringLiteral("Refused sign-in of ") + who + QStringLiteral(": ") + why);
  return {};
}

// The last step of both a first and a later sign-in. It opens a new session, so it changes the
// state even for an account that already exists.
game::LoginResponse signedIn(State& state, const Account& account) {
  game::LoginResponse reply;
  reply.set_session_token(state.newSession(account));
  reply.set_trading_display_name(account.tradingDisplayName.toStdString());
  consoleLine(kTypeName, QStringLiteral("Signed in ") + account.displayName());
  return reply;
}

// Signs in with an identity token, creating the account on its first use. The token is not checked
// with the provider; it only has to be non-empty, and it picks the account when no address came
// with it.
game::LoginResponse providerLogin(State& state, const QString& provider, const QString& email,
                                  const std::string& token) {
  const QString who = email.isEmpty() ? provider + QStringLiteral(" account") : email;
  if (token.empty()) return refusedLogin(who, QStringLiteral("empty identity token"));
  // Tested before the account is looked up, so a blocked address is refused here even if a
  // provider account under it still exists.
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
  const auto found = state.accounts.find(key);
  const bool created = found == state.accounts.end();
  Account& account = created ? state.addAccount(key) : found->second;
  // Only the first sign-in fills these fields; later ones leave the account as it is. Provider
  // accounts count as verified from the start and so get no code.
  if (created) {
    account.email = email;
    account.provider = provider;
    account.verified = true;
    account.verifiedEmail = email;
    consoleLine(kTypeName, QStringLiteral("Registered ") + who + QStringLiteral(" (") + provider +
                               QStringLiteral(")"));
  }
  return signedIn(state, account);
}

// One method serves both kinds of sign-in. A password that starts with "google:" or "apple:"
// carries an identity token after the prefix; anything else is a real password, and an unknown
// address with one is registered on the spot.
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
  // An existing account is judged by its password alone. The blocked list, the shape of the
  // address and the minimum length are conditions for registering, so they are tested only further
  // down.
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
  // Counts Unicode code points, not bytes or UTF-16 units, so an emoji of one code point adds one
  // to the length although it takes four bytes in UTF-8.
  if (QString::fromStdString(password).toUcs4().size() < GameWorld::kMinimumPasswordLength) {
    return refusedLogin(email, QStringLiteral("password too short"));
  }
  // The account is created only after all refusals above, so a rejected registration leaves no
  // trace in the accounts or the ledger. Unlike a provider account it starts unverified.
  Account& account = state.addAccount(key);
  account.email = email;
  account.passwordSalt = state.random.bytes(16);
  account.passwordHash = passwordDigest(account.passwordSalt, password);
  consoleLine(kTypeName, QStringLiteral("Registered ") + email);
  return signedIn(state, account);
}

// Served without the session check of `serveSignedIn`, because a missing or unknown session is a
// normal answer here: `valid` stays false and no error is raised.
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

// Reports the stored times together with the server's own time, so the app can work out the
// remaining waits without relying on its clock.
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
  // The wait applies to the address that already has a code. Someone who mistyped the address can
  // enter another one and get a code at once.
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

// Works on the pending address only. With none pending there is nowhere to send a code, so the
// call is refused and `startVerification` has to come first.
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

// Checks in a fixed order: already verified, nothing pending, attempts used up, expired, wrong
// code. Only a wrong code costs an attempt, so trying an expired one leaves the count alone.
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
  // From here on `ok` says that the code was judged, not that it was right. A wrong or expired
  // code comes back as `ok` with an error text and `verified` unset.
  reply.set_ok(true);
  if (account.attemptsRemaining <= 0) {
    reply.set_error("Too many attempts. Request a new code.");
    return reply;
  }
  // The expiry moment itself no longer counts as valid. A restored account has an empty code and
  // an expiry of 0, so it stops here and does not reach the comparison.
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
  // The pending address moves to the verified one before it is cleared. Everything that belonged
  // to the code is reset, so the status call then reports no pending address, no times and no
  // attempts.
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

// Blocks the account's addresses, ends all its sessions, closes its ledger entry and erases it.
// The blocked addresses are returned and keep later registrations under them from succeeding.
game::DeleteAccountResponse deleteAccount(State& state, Account& account,
                                          const game::DeleteAccountRequest&) {
  game::DeleteAccountResponse reply;
  reply.set_ok(true);
  reply.set_deleted_at_ms(state.nowMs());
  QStringList blocked;
  for (const QString& email : {account.email, account.verifiedEmail}) {
    // The sign-in address and the verified one are often the same, and an account without an
    // address has them empty, so the list leaves out repeats and empty entries.
    if (!email.isEmpty() && !blocked.contains(email)) blocked.append(email);
  }
  for (const QString& email : blocked) {
    state.blockedEmails.insert(email);
    reply.add_blocked_emails(email.toStdString());
  }
  consoleLine(kTypeName, QStringLiteral("Deleted ") + account.displayName());
  // A copy is needed because `account.key` is part of the entry erased below, while the key is
  // still in use during the erase.
  const QString key = account.key;
  std::erase_if(state.sessions, [&](const auto& session) { return session.second == key; });
  state.ledger.close(key);
  state.accounts.erase(key);  // `account` is gone from here on
  return reply;
}

// `xp` and `total_xp` carry the same ledger amount; no level is worked out here.
game::GetUserStatsResponse userStats(State& state, Account& account,
                                     const game::GetUserStatsRequest&) {
  const Ledger::Holdings holdings = state.holdingsOf(account);
  game::GetUserStatsResponse reply;
  reply.set_coins(clampedToInt(holdings.coins));
  reply.set_xp(clampedToInt(holdings.xp));
  reply.set_total_xp(clampedToInt(holdings.xp));
  reply.set_max_level(100);
  return reply;
}

// The ids and counts are two parallel lists: entry i of one belongs to entry i of the other, so
// both must be added to in the same step.
game::GetOwnedCardsResponse ownedCards(State& state, Account& account,
                                       const game::GetOwnedCardsRequest&) {
  game::GetOwnedCardsResponse reply;
  for (const auto& [cardId, count] : state.holdingsOf(account).cards) {
    reply.add_card_ids(cardId);
    reply.add_counts(clampedToInt(count));
  }
  return reply;
}

// One entry per kind of saved pack: the ledger counts packs by id, so the id names the entry.
game::GetOwnedPacksResponse ownedPacks(State& state, Account& account,
                                       const game::GetOwnedPacksRequest&) {
  game::GetOwnedPacksResponse reply;
  for (const auto& [packId, count] : state.holdingsOf(account).packs) {
    game::OwnedPack* owned = reply.add_packs();
    owned->set_owned_id(packId);
    // An id without a catalogue entry is still listed with its quantity, but without pack details.
    if (auto snapshot = state.offers.packSnapshot(packId, state.nowMs())) {
      *owned->mutable_pack() = *snapshot;
    }
    owned->set_quantity(clampedToInt(count));
  }
  return reply;
}

game::GetCollectionCardsResponse collectionCards(State& state, Account& account,
                                                 const game::GetCollectionCardsRequest& request) {
  // The requested colour is folded like the colours of the served cards, so asking for any colour
  // of a group returns the whole group.
  const QString group = collectionGroupOf(QString::fromStdString(request.color()));
  game::GetCollectionCardsResponse reply;
  for (const auto& [cardId, count] : state.holdingsOf(account).cards) {
    const auto served = state.groups.find(cardId);
    // A held card that the served list does not contain has no group and is left out.
    if (served == state.groups.end() || served->second != group) continue;
    reply.add_card_ids(cardId);
    reply.add_counts(clampedToInt(count));
  }
  return reply;
}

game::GetCollectionProgressResponse collectionProgress(State& state, Account& account,
                                                       const game::GetCollectionProgressRequest&) {
  // Counts different cards, not copies: three copies of one card add one to the owned count. Held
  // cards outside the served list are not counted, which keeps the count within the total.
  const Ledger::Holdings holdings = state.holdingsOf(account);
  game::GetCollectionProgressResponse reply;
  reply.set_owned_count(clampedToInt(static_cast<qint64>(
      std::count_if(holdings.cards.begin(), holdings.cards.end(),
                    [&](const auto& card) { return state.groups.count(card.first) > 0; }))));
  reply.set_total_count(clampedToInt(static_cast<qint64>(state.cards.size())));
  return reply;
}

// Where the account stands in the daily cycle today.
struct DailyPosition {
  // The cycle day, starting at 1: the one claimed today, or else the one the next claim pays.
  int day;
  // Consecutive days claimed so far. Today is included only when it has been claimed, and unlike
  // the cycle day the number does not wrap.
  int streak;
  bool claimedToday;
};

// Works only from the last claimed day, so nothing has to run at midnight. A claim yesterday
// continues the cycle, and any longer gap starts again at day 1 with no streak.
DailyPosition dailyPosition(const Account& account, qint64 today) {
  if (account.lastClaimDay == today) return {account.claimedCycleDay, account.streak, true};
  if (account.lastClaimDay == today - 1) {
    // The last cycle day n gives n % n + 1 = 1 and an earlier day d gives d + 1, so the result
    // stays within 1 to `kCycleDays` and can index the reward table.
    return {account.claimedCycleDay % kCycleDays + 1, account.streak, false};
  }
  return {1, 0, false};
}

// Rounds down also before 1970. -1 ms gives (-1 - 86,400,000 + 1) / 86,400,000 = -1, whereas plain
// division would give 0 and merge two days into one.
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
  // The next midnight in UTC, since the day numbers count whole days from the epoch.
  reply.set_next_reset_time_ms((today + 1) * kDayMs);
  reply.set_ad_triple_enabled(true);
  for (int day = 1; day <= kCycleDays; ++day) {
    game::DailyLoginDayReward* reward = reply.add_rewards();
    reward->set_day(day);
    reward->set_coins(GameWorld::kDailyRewardCoins[day - 1]);
    // The pack day shows the pack in addition to its coins. Name and picture are filled only when
    // the catalogue can describe the pack; id and quantity are set either way.
    if (day == GameWorld::kDailyPackDay) {
      const std::optional<game::PackSnapshot> pack =
          state.offers.packSnapshot(GameOffers::kDailyRewardPackId, now);
      reward->set_pack_id(GameOffers::kDailyRewardPackId);
      reward->set_pack_qty(1);
      if (pack) {
        reward->set_pack_name(pack->name());
        reward->set_pack_image_url(pack->image_url());
      }
    }
  }
  return reply;
}

// A second claim on the same day is not an error: the reply is `ok` with `already_claimed`, and
// only the balance is filled in besides the day and the multiplier.
game::ClaimDailyLoginRewardResponse claimDailyReward(
    State& state, Account& account, const game::ClaimDailyLoginRewardRequest& request) {
  const qint64 today = dayNumber(state.nowMs());
  const DailyPosition position = dailyPosition(account, today);
  // The app asks for the triple only after its rewarded ad has paid out.
  const int multiplier = request.triple_with_ad() ? 3 : 1;
  game::ClaimDailyLoginRewardResponse reply;
  reply.set_ok(true);
  reply.set_day(position.day);
  reply.set_multiplier(multiplier);
  if (position.claimedToday) {
    reply.set_already_claimed(true);
  } else {
    const int coins = GameWorld::kDailyRewardCoins[position.day - 1] * multiplier;
    // The operation id names the account and the day, so a repeated claim would carry the same id
    // to the ledger. In a move the last two values are the giver and the receiver: an empty giver
    // means the world pays, an empty receiver means the asset leaves play.
    Ledger::Transfer reward{"daily:" + account.key.toStdString() + ":" + std::to_string(today),
                            {{Asset::coins, {}, coins, {}, account.key}}};
    // The pack is not tripled by the ad.
    const bool packDay = position.day == GameWorld::kDailyPackDay;
    if (packDay) {
      reward.moves.push_back({Asset::pack, GameOffers::kDailyRewardPackId, 1, {}, account.key});
    }
    const Ledger::Outcome given = state.ledger.transfer(reward);
    // The rest of the rule runs only after the transfer was accepted. `world::refuse` is relied on
    // not to return, here and in the other rules that use it.
    if (!given.ok()) world::refuse(given.code, given.message);
    if (packDay) {
      reply.set_pack_id(GameOffers::kDailyRewardPackId);
      reply.set_pack_qty_awarded(1);
    }
    // Written after the ledger has paid. Noting the day first would make a failed payment count as
    // claimed and cost the player the reward.
    account.lastClaimDay = today;
    account.claimedCycleDay = position.day;
    account.streak = position.streak + 1;
    reply.set_coins_awarded(coins);
  }
  reply.set_coins_balance(clampedToInt(state.holdingsOf(account).coins));
  return reply;
}

// The cards of `packs` packs of `packId` and the ledger moves that give them to `account`.
struct DrawnCards {
  // In the order drawn, with repeats, for showing to the player.
  std::vector<std::string> cards;
  // One move per different card, with its copies added up. Drawing A, B, A gives three `cards` but
  // two moves: A twice and B once.
  std::vector<Ledger::Move> moves;
};

// Only draws; nothing is booked until the caller puts the moves into a transfer. An unknown pack
// yields no cards and no moves.
DrawnCards drawCards(State& state, const Account& account, const std::string& packId,
                     qint64 packs) {
  DrawnCards drawn;
  std::map<std::string, qint64> counts;
  for (qint64 i = 0; i < packs; ++i) {
    for (std::string& card : state.offers.drawPack(packId, state.random, state.nowMs())) {
      // The count comes before the move, since `card` no longer has a dependable value once it has
      // been moved from.
      ++counts[card];
      drawn.cards.push_back(std::move(card));
    }
  }
  for (const auto& [card, count] : counts) {
    drawn.moves.push_back({Asset::card, card, count, {}, account.key});
  }
  return drawn;
}

// Works for any reply type that has `ok` and `error`. Rules use it for answers the player should
// read, and `world::refuse` where the call itself fails.
template <class Reply>
Reply refusal(const std::string& message) {
  Reply reply;
  reply.set_ok(false);
  reply.set_error(message);
  return reply;
}

// The account's saved packs of one kind as one entry; its owned id is the pack id, since the
// ledger keeps packs by kind.
std::optional<game::OwnedPack> ownedPackOf(State& state, const Account& account,
                                           const std::string& packId) {
  // No entry in the holdings means no such pack, and callers use that both as the ownership test
  // and to see whether any are left.
  const Ledger::Holdings holdings = state.holdingsOf(account);
  const auto held = holdings.packs.find(packId);
  if (held == holdings.packs.end()) return std::nullopt;
  game::OwnedPack owned;
  owned.set_owned_id(packId);
  owned.set_quantity(clampedToInt(held->second));
  if (auto snapshot = state.offers.packSnapshot(packId, state.nowMs())) {
    *owned.mutable_pack() = std::move(*snapshot);
  } else {
    owned.mutable_pack()->set_pack_id(packId);
  }
  return owned;
}

// Buys one or more catalogue packs and either opens them at once or saves them. Payment and goods
// go into one transfer, so the account cannot pay without receiving or receive without paying.
game::PurchasePackResponse purchasePack(State& state, Account& account,
                                        const game::PurchasePackRequest& request) {
  using Reply = game::PurchasePackResponse;
  const std::string& packId = request.pack_id();
  const qint64 now = state.nowMs();
  // This also guarantees that `packSnapshot` below has a value, which is read without another
  // test.
  if (!state.offers.isOnSale(packId, now)) return refusal<Reply>("This pack is not on sale.");
  // A quantity of zero or less is taken as one. The upper limit is tested before the total is
  // worked out or any pack is drawn.
  const qint64 quantity = std::max<qint64>(1, request.quantity());
  if (quantity > GameWorld::kMaxPacksPerPurchase) {
    return refusal<Reply>("At most " + std::to_string(GameWorld::kMaxPacksPerPurchase) +
                          " packs can be bought at once.");
  }
  const qint64 price = std::max<qint64>(0, state.offers.packSnapshot(packId, now)->price());
  const qint64 total = price * quantity;
  const qint64 balance = state.holdingsOf(account).coins;
  Ledger::Transfer purchase;
  if (total > 0) purchase.moves.push_back({Asset::coins, {}, total, account.key, {}});
  DrawnCards drawn;
  if (request.save_for_later()) {
    // Example for a pack of 500 bought twice: the total is 1,000, saving needs 2,000 in hand, and
    // 1,000 is taken. A free pack would make that rule empty, so it can only be opened.
    if (price < 1) return refusal<Reply>("Free packs can't be saved. Open them directly.");
    // Saving asks for twice the price in hand; only the price is taken.
    if (balance < 2 * total) return refusal<Reply>("Saving a pack needs twice its price in coins.");
    purchase.moves.push_back({Asset::pack, packId, quantity, {}, account.key});
  } else {
    if (balance < total) return refusal<Reply>("Not enough coins.");
    // The cards are drawn before the payment is booked. If the ledger refuses, they are dropped
    // together with the transfer and the player does not see them.
    drawn = drawCards(state, account, packId, quantity);
    purchase.moves.insert(purchase.moves.end(), drawn.moves.begin(), drawn.moves.end());
  }
  // A free pack that draws no cards leaves no moves, and then no transfer is sent.
  if (!purchase.moves.empty()) {
    const Ledger::Outcome outcome = state.ledger.transfer(purchase);
    if (!outcome.ok()) return refusal<Reply>(outcome.message);
  }
  Reply reply;
  reply.set_ok(true);
  reply.set_coins(clampedToInt(state.holdingsOf(account).coins));
  if (request.save_for_later()) {
    if (auto owned = ownedPackOf(state, account, packId)) *reply.mutable_pack() = *owned;
  }
  for (const std::string& card : drawn.cards) {
    reply.add_opened_cards(card);
    reply.add_opened_card_ratings(clampedToInt(state.offers.ratingOf(card)));
  }
  // The balance in the reply was read after the transfer, so it already includes the price.
  return reply;
}

game::OpenOwnedPackResponse openOwnedPack(State& state, Account& account,
                                          const game::OpenOwnedPackRequest& request) {
  using Reply = game::OpenOwnedPackResponse;
  const std::string& packId = request.owned_pack_id();
  // The owned id is the pack id, as `ownedPackOf` sets it. No sale check follows, so a saved pack
  // can be opened after its sale has ended.
  if (!ownedPackOf(state, account, packId)) return refusal<Reply>("You have no such pack.");
  DrawnCards drawn = drawCards(state, account, packId, 1);
  // The pack is given up and its cards are received in the same transfer, so a refusal leaves the
  // pack unopened.
  Ledger::Transfer opening{{}, {{Asset::pack, packId, 1, account.key, {}}}};
  opening.moves.insert(opening.moves.end(), drawn.moves.begin(), drawn.moves.end());
  const Ledger::Outcome outcome = state.ledger.transfer(opening);
  if (!outcome.ok()) return refusal<Reply>(outcome.message);
  Reply reply;
  reply.set_ok(true);
  for (const std::string& card : drawn.cards) {
    reply.add_cards(card);
    reply.add_card_ratings(clampedToInt(state.offers.ratingOf(card)));
  }
  // Left unset when the last pack of this kind was opened, which tells the app to drop the entry.
  if (auto remaining = ownedPackOf(state, account, packId)) {
    *reply.mutable_remaining_pack() = *remaining;
  }
  return reply;
}

// The text a pre-rolled pack's signature covers: every field, each on its own line.
QByteArray preRollSigningText(const std::string& packId, const std::vector<std::string>& cards,
                              const std::vector<qint64>& ratings, qint64 issuedAt,
                              const std::string& nonce) {
  // Pack "p" with cards a and b, ratings 80 and 75, time 5 and nonce n gives the lines "p",
  // "a,b,", "80,75,", "5" and "n". Signing and checking both build the text here, so the order and
  // separators may only change in one step for both.
  QByteArray text = QByteArray::fromStdString(packId) + '\n';
  for (const std::string& card : cards) text += QByteArray::fromStdString(card) + ',';
  text += '\n';
  for (const qint64 rating : ratings) text += QByteArray::number(rating) + ',';
  text += '\n' + QByteArray::number(issuedAt) + '\n' + QByteArray::fromStdString(nonce);
  return text;
}

// A keyed SHA-256 digest in lower-case hex. The key exists only in this `State`, so a pack
// verifies only in the run that signed it.
QByteArray preRollSignature(const State& state, const QByteArray& signingText) {
  return QMessageAuthenticationCode::hash(signingText, state.preRollKey, QCryptographicHash::Sha256)
      .toHex();
}

// Prepares packs the app can show without waiting. Nothing is charged or given here: the cards
// become the player's when `openPreRolledPack` gets the pack back with a valid signature. A pack
// that is not on sale gives an empty list.
game::GetPreloadedPacksResponse preloadedPacks(State& state,
                                               const game::GetPreloadedPacksRequest& request) {
  const std::string& packId = request.pack_id();
  const qint64 now = state.nowMs();
  QJsonArray packs;
  if (state.offers.isOnSale(packId, now)) {
    for (int i = 0; i < GameWorld::kPreRolledPacksPerReply; ++i) {
      const std::vector<std::string> cards = state.offers.drawPack(packId, state.random, now);
      std::vector<qint64> ratings;
      QJsonArray cardList;
      QJsonArray ratingList;
      for (const std::string& card : cards) {
        ratings.push_back(state.offers.ratingOf(card));
        cardList.append(QString::fromStdString(card));
        ratingList.append(ratings.back());
      }
      // Tells apart two packs that happen to hold the same cards and were made in the same
      // millisecond, so that opening one does not mark the other as opened.
      const std::string nonce = state.random.bytes(16).toHex().toStdString();
      const QByteArray signature =
          preRollSignature(state, preRollSigningText(packId, cards, ratings, now, nonce));
      packs.append(QJsonObject{{"cards", cardList},
                               {"ratings", ratingList},
                               {"issuedAt", now},
                               {"nonce", QString::fromStdString(nonce)},
                               {"signature", QString::fromLatin1(signature)}});
    }
  }
  game::GetPreloadedPacksResponse reply;
  reply.set_payload(
      QJsonDocument(QJsonObject{{"packs", packs}}).toJson(QJsonDocument::Compact).toStdString());
  return reply;
}

// The pre-rolled pack inside an OpenPack token, when the world signed it for that pack id.
struct PreRoll {
  std::string packId;
  std::vector<std::string> cards;
  std::vector<qint64> ratings;
  std::string nonce;
};

// Reads a token of the form "<pack id>::prefetch::<base64url of a JSON object>". Any flaw in form
// or signature gives none, without saying which, and the caller turns that into one refusal.
std::optional<PreRoll> verifiedPreRoll(const State& state, const std::string& token) {
  static const std::string delimiter = "::prefetch::";
  const std::size_t at = token.find(delimiter);
  if (at == std::string::npos) return std::nullopt;
  const QByteArray encoded = QByteArray::fromStdString(token.substr(at + delimiter.size()));
  const auto decoded = QByteArray::fromBase64Encoding(
      encoded, QByteArray::Base64UrlEncoding | QByteArray::AbortOnBase64DecodingErrors);
  if (!decoded) return std::nullopt;
  const QJsonDocument document = QJsonDocument::fromJson(*decoded);
  if (!document.isObject()) return std::nullopt;
  const QJsonObject payload = document.object();
  PreRoll preRoll;
  preRoll.packId = payload.value("packId").toString().toStdString();
  // The pack id stands in the token twice, in front of the delimiter and inside the signed data,
  // and both must agree.
  if (preRoll.packId != token.substr(0, at)) return std::nullopt;
  for (const QJsonValue card : payload.value("cards").toArray()) {
    preRoll.cards.push_back(card.toString().toStdString());
  }
  for (const QJsonValue rating : payload.value("ratings").toArray()) {
    preRoll.ratings.push_back(rating.toInteger());
  }
  // Missing or mistyped fields read as 0, an empty text or an empty list. They need no tests of
  // their own, because the text rebuilt from them then differs from the signed one.
  const qint64 issuedAt = payload.value("issuedAt").toInteger();
  preRoll.nonce = payload.value("nonce").toString().toStdString();
  const QByteArray expected = preRollSignature(
      state,
      preRollSigningText(preRoll.packId, preRoll.cards, preRoll.ratings, issuedAt, preRoll.nonce));
  const QByteArray given = payload.value("signature").toString().toLatin1();
  // The loop below indexes both texts by the expected length, so a shorter signature has to be
  // turned away first.
  if (given.size() != expected.size()) return std::nullopt;
  // Collects the differing bits of all positions. One differing byte is enough to leave it
  // non-zero, and the loop runs to the end wherever that byte is.
  char difference = 0;  // compared in constant time
  for (qsizetype i = 0; i < expected.size(); ++i) difference |= char(given[i] ^ expected[i]);
  if (difference != 0) return std::nullopt;
  return preRoll;
}

// Books a pack made by `preloadedPacks`. The cards are taken from the signed data and not drawn
// again, so the player gets the ones already shown.
game::OpenPackResponse openPreRolledPack(State& state, Account& account,
                                         const game::OpenPackRequest& request) {
  const std::optional<PreRoll> preRoll = verifiedPreRoll(state, request.pack_id());
  if (!preRoll) {
    world::refuse(grpc::StatusCode::INVALID_ARGUMENT, "This pack was not prepared by the server.");
  }
  if (state.openedPreRolls.count(preRoll->nonce)) {
    world::refuse(grpc::StatusCode::FAILED_PRECONDITION, "This pack has already been opened.");
  }
  const qint64 now = state.nowMs();
  if (!state.offers.isOnSale(preRoll->packId, now)) {
    world::refuse(grpc::StatusCode::FAILED_PRECONDITION, "This pack is not on sale.");
  }
  // The price is the one at the time of opening; the signed data carries none.
  const qint64 price =
      std::max<qint64>(0, state.offers.packSnapshot(preRoll->packId, now)->price());
  Ledger::Transfer opening;
  if (price > 0) opening.moves.push_back({Asset::coins, {}, price, account.key, {}});
  std::map<std::string, qint64> counts;
  for (const std::string& card : preRoll->cards) ++counts[card];
  for (const auto& [card, count] : counts) {
    opening.moves.push_back({Asset::card, card, count, {}, account.key});
  }
  // Payment and cards are one transfer, so a player who cannot pay gets a refusal and no cards.
  if (!opening.moves.empty()) {
    const Ledger::Outcome outcome = state.ledger.transfer(opening);
    if (!outcome.ok()) world::refuse(outcome.code, outcome.message);
  }
  // Marked as opened only after the ledger accepted it. After a refusal, for example for lack of
  // coins, the same pack can still be opened later.
  state.openedPreRolls.insert(preRoll->nonce);
  game::OpenPackResponse reply;
  reply.set_coins_delta(clampedToInt(-price));
  for (std::size_t i = 0; i < preRoll->cards.size(); ++i) {
    reply.add_cards(preRoll->cards[i]);
    // Ratings pair with cards by position, and a card without a rating counts as 0.
    reply.add_card_ratings(clampedToInt(i < preRoll->ratings.size() ? preRoll->ratings[i] : 0));
  }
  return reply;
}

game::GrantAdRewardResponse grantAdReward(State& state, Account& account,
                                          const game::GrantAdRewardRequest&) {
  // The reward is the world's, whatever amount the request names.
  const Ledger::Outcome outcome =
      state.ledger.transfer({{}, {{Asset::coins, {}, GameWorld::kAdRewardCoins, {}, account.key}}});
  if (!outcome.ok()) return refusal<game::GrantAdRewardResponse>(outcome.message);
  game::GrantAdRewardResponse reply;
  reply.set_ok(true);
  reply.set_coins(clampedToInt(state.holdingsOf(account).coins));
  return reply;
}

// First half of a pick: charges the price, draws the candidates and opens a session. The cards are
// only offered here, and the second half books the chosen one.
game::RequestPlayerPickResponse requestPlayerPick(State& state, Account& account,
                                                  const game::RequestPlayerPickRequest& request) {
  using Reply = game::RequestPlayerPickResponse;
  const std::string& packId = request.pack_id();
  const qint64 now = state.nowMs();
  const std::optional<game::PackSnapshot> snapshot = state.offers.packSnapshot(packId, now);
  if (!snapshot || snapshot->pick_count() < 1) return refusal<Reply>("This pack is not a pick.");
  const qint64 price = std::max<qint64>(0, snapshot->price());
  if (state.holdingsOf(account).coins < price) return refusal<Reply>("Not enough coins.");
  std::vector<std::string> candidates = state.offers.drawPack(packId, state.random, now);
  // Tested before the charge, so nobody pays for a pick without candidates.
  if (candidates.empty()) return refusal<Reply>("No player can be offered.");
  if (price > 0) {
    const Ledger::Outcome outcome =
        state.ledger.transfer({{}, {{Asset::coins, {}, price, account.key, {}}}});
    if (!outcome.ok()) return refusal<Reply>(outcome.message);
  }
  const std::string sessionId = state.random.bytes(16).toHex().toStdString();
  Reply reply;
  reply.set_ok(true);
  reply.set_pick_session_id(sessionId);
  for (const std::string& card : candidates) {
    reply.add_card_ids(card);
    reply.add_card_ratings(clampedToInt(state.offers.ratingOf(card)));
  }
  reply.set_coins(clampedToInt(state.holdingsOf(account).coins));
  // The list is moved into the session, so this has to come after the loop that copies it into the
  // reply.
  state.pickSessions[sessionId] = {account.key, std::move(candidates)};
  return reply;
}

// Second half of a pick: books one copy of the chosen card. The price was taken when the pick was
// requested, so this transfer holds the card alone.
game::ConfirmPlayerPickResponse confirmPlayerPick(State& state, Account& account,
                                                  const game::ConfirmPlayerPickRequest& request) {
  using Reply = game::ConfirmPlayerPickResponse;
  const auto session = state.pickSessions.find(request.pick_session_id());
  // The session of another account gets the same answer as an unknown id.
  if (session == state.pickSessions.end() || session->second.accountKey != account.key) {
    return refusal<Reply>("This pick is not open.");
  }
  const std::vector<std::string>& candidates = session->second.candidates;
  if (std::find(candidates.begin(), candidates.end(), request.chosen_card_id()) ==
      candidates.end()) {
    return refusal<Reply>("That player was not offered.");
  }
  // Must be read before the transfer, after which the card is held in any case and would not look
  // new.
  const bool isNew = state.holdingsOf(account).cards.count(request.chosen_card_id()) == 0;
  const Ledger::Outcome outcome =
      state.ledger.transfer({{}, {{Asset::card, request.chosen_card_id(), 1, {}, account.key}}});
  if (!outcome.ok()) return refusal<Reply>(outcome.message);
  // Closing the session is what limits a pick to one card. It waits for the ledger's consent, so a
  // refused transfer leaves the pick open. `candidates` refers into the session and must not be
  // used after this line.
  state.pickSessions.erase(session);
  Reply reply;
  reply.set_ok(true);
  reply.set_is_new(isNew);
  reply.set_coins(clampedToInt(state.holdingsOf(account).coins));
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

game::GetPacksResponse packs(State& state, const game::GetPacksRequest&) {
  game::GetPacksResponse reply;
  reply.set_payload(state.offers.catalogueDocument(state.nowMs()).toStdString());
  return reply;
}

game::GetPackImageResponse packImage(State& state, const game::GetPackImageRequest& request) {
  const std::optional<QByteArray> image = state.offers.packImage(request.path());
  if (!image) world::refuse(grpc::StatusCode::NOT_FOUND, "There is no pack image at that path.");
  game::GetPackImageResponse reply;
  reply.set_image(image->toStdString());
  reply.set_mime_type("image/png");
  return reply;
}

// `GameOffers` reports the round with its whole stock, and the sales counted here are taken off:
// with 50 in stock and 3 sold, 47 remain. The stock is shared by all accounts, so one player's
// purchase shows in everybody's status.
game::GetLightningRoundStatusResponse lightningStatusAt(const State& state, qint64 nowMs) {
  game::GetLightningRoundStatusResponse reply = state.offers.lightningStatus(nowMs);
  const auto sold = state.lightningSold.find(reply.round_id());
  const int remaining =
      std::max(0, reply.total_stock() - (sold == state.lightningSold.end() ? 0 : sold->second));
  reply.set_remaining_stock(remaining);
  reply.set_sold_out(remaining == 0);
  return reply;
}

game::GetLightningRoundStatusResponse lightningStatus(State& state, Account&,
                                                      const game::GetLightningRoundStatusRequest&) {
  return lightningStatusAt(state, state.nowMs());
}

// Refusals carry the round's stock, id and end as well, so the app can correct its display without
// another call.
game::OpenLightningPackResponse refusedLightningPack(
    const game::GetLightningRoundStatusResponse& status, const std::string& why) {
  game::OpenLightningPackResponse reply;
  reply.set_ok(false);
  reply.set_error(why);
  reply.set_remaining_stock(status.remaining_stock());
  reply.set_round_id(status.round_id());
  reply.set_round_end_time_ms(status.round_end_time_ms());
  return reply;
}

// One pack of the running round from its shared stock, opened at once (its cards drawn like a
// catalogue pack's) or saved for twice its price; refusals come in the reply.
game::OpenLightningPackResponse openLightningPack(State& state, Account& account,
                                                  const game::OpenLightningPackRequest& request) {
  const qint64 now = state.nowMs();
  const game::GetLightningRoundStatusResponse status = lightningStatusAt(state, now);
  // When no round is running the status describes the next one, so the start time has to be tested
  // too and not just the end. The end moment itself is already outside.
  const bool running =
      status.active() && status.round_start_time_ms() <= now && now < status.round_end_time_ms();
  // The id ties the request to the round the player saw. Without it, a tap just before the end
  // could buy from the following round.
  if (!running || request.round_id() != status.round_id()) {
    game::OpenLightningPackResponse reply =
        refusedLightningPack(status, "This lightning round is not running.");
    reply.set_inactive(true);
    return reply;
  }
  const auto offer = std::find_if(
      status.packs().begin(), status.packs().end(),
      [&](const game::LightningPackOffer& o) { return o.pack().pack_id() == request.pack_id(); });
  if (request.pack_id().empty() || offer == status.packs().end()) {
    return refusedLightningPack(status, "That pack is not offered in this round.");
  }
  if (status.sold_out()) {
    game::OpenLightningPackResponse reply =
        refusedLightningPack(status, "This lightning round is sold out.");
    reply.set_sold_out(true);
    return reply;
  }
  // Saving really costs double here, unlike in `purchasePack`, where double is only asked for in
  // hand: a pack priced 300 costs 300 opened and 600 saved. The widening to 64 bits comes before
  // the doubling, so it cannot overflow.
  const qint64 price =
      qint64(std::max(0, offer->pack().price())) * (request.save_for_later() ? 2 : 1);
  Ledger::Transfer transfer;
  if (price > 0) transfer.moves.push_back({Asset::coins, {}, price, account.key, {}});
  std::vector<std::string> drawn;
  if (request.save_for_later()) {
    transfer.moves.push_back({Asset::pack, request.pack_id(), 1, {}, account.key});
  } else {
    drawn = state.offers.drawPack(request.pack_id(), state.random, now);
    std::map<std::string, qint64> counts;
    for (const std::string& card : drawn) ++counts[card];
    for (const auto& [card, count] : counts) {
      transfer.moves.push_back({Asset::card, card, count, {}, account.key});
    }
  }
  // Taken before the cards are booked, because the list of new cards below compares against what
  // was held earlier.
  const Ledger::Holdings before = state.holdingsOf(account);
  if (!transfer.moves.empty()) {
    const Ledger::Outcome outcome = state.ledger.transfer(transfer);
    if (!outcome.ok()) return refusedLightningPack(status, outcome.message);
  }
  // Only an accepted transfer uses up stock. Check and count happen under the same lock, so two
  // players cannot both get the last pack.
  ++state.lightningSold[status.round_id()];
  game::OpenLightningPackResponse reply;
  reply.set_ok(true);
  reply.set_coins(clampedToInt(state.holdingsOf(account).coins));
  reply.set_price_charged(static_cast<int>(std::min<qint64>(price, Ledger::kMaxHolding)));
  // `status` was read before this sale, hence the one taken off.
  reply.set_remaining_stock(std::max(0, status.remaining_stock() - 1));
  reply.set_round_id(status.round_id());
  reply.set_round_end_time_ms(status.round_end_time_ms());
  for (const std::string& card : drawn) {
    reply.add_opened_cards(card);
    reply.add_opened_card_ratings(static_cast<int>(state.offers.ratingOf(card)));
    if (before.cards.count(card) == 0) reply.add_opened_new_card_ids(card);
  }
  return reply;
}

game::GetSwapsResponse swaps(State& state, Account& account, const game::GetSwapsRequest&) {
  return state.offers.swaps(state.nowMs(), account.swapCompletions);
}

game::ApplySwapResponse refusedSwap(const std::string& why) {
  game::ApplySwapResponse reply;
  reply.set_ok(false);
  reply.set_error(why);
  return reply;
}

// Hands in the copies the swap takes and pays its rewards, as one transfer. Each card is judged
// by the sum of the copies its requirements take, and one copy of it always stays.
game::ApplySwapResponse applySwap(State& state, Account& account,
                                  const game::ApplySwapRequest& request) {
  const qint64 now = state.nowMs();
  // The swaps are built anew for this account and moment. `found` and `swap` refer into this
  // reply, so it has to live until the end of the rule.
  const game::GetSwapsResponse offered = state.offers.swaps(now, account.swapCompletions);
  const auto found = std::find_if(
      offered.swaps().begin(), offered.swaps().end(),
      [&](const game::SwapDefinition& swap) { return swap.id() == request.swap_id(); });
  if (found == offered.swaps().end()) return refusedSwap("There is no such swap.");
  const game::SwapDefinition& swap = *found;
  // An expiry of 0 or less means no end, and a swap is over from its expiry moment on.
  if (swap.expires_at() > 0 && swap.expires_at() <= now) return refusedSwap("This swap has ended.");
  const qint64 completions = account.swapCompletions[swap.id()];
  // A limit of 0 or less means no limit. With a limit of 1, an account that has completed the swap
  // once is refused here.
  if (swap.max_completions_per_user() > 0 && completions >= swap.max_completions_per_user()) {
    return refusedSwap("You have completed this swap as often as it allows.");
  }
  if (swap.required_cards().empty()) return refusedSwap("This swap takes no cards.");

  std::map<std::string, qint64> taken;
  for (const game::SwapCardRequirement& requirement : swap.required_cards()) {
    // Requirements that name the same card are added up. Two rows of one copy each take 2, which
    // needs 3 copies in hand; judged row by row, 2 copies would wrongly seem enough.
    taken[requirement.card_id()] += std::max<qint64>(requirement.count(), 0);
  }
  const Ledger::Holdings before = state.holdingsOf(account);
  for (const auto& [cardId, count] : taken) {
    const auto owned = before.cards.find(cardId);
    const qint64 extras = owned == before.cards.end() ? 0 : std::max<qint64>(owned->second - 1, 0);
    if (extras < count) return refusedSwap("You do not have enough extra copies for this swap.");
  }

  Ledger::Transfer transfer;
  // Numbers the completion: the third one of a swap ends in ":3". Each completion thus has its own
  // id, while an attempt that was not counted keeps its number when tried again.
  transfer.operationId =
      "swap:" + account.key.toStdString() + ":" + swap.id() + ":" + std::to_string(completions + 1);
  for (const auto& [cardId, count] : taken) {
    if (count > 0) transfer.moves.push_back({Asset::card, cardId, count, account.key, {}});
  }
  const game::SwapRewards& rewards = swap.rewards();
  if (rewards.coins() > 0)
    transfer.moves.push_back({Asset::coins, {}, rewards.coins(), {}, account.key});
  if (rewards.xp() > 0) transfer.moves.push_back({Asset::xp, {}, rewards.xp(), {}, account.key});
  game::ApplySwapResponse reply;
  std::vector<std::string> received;
  // Reward packs are opened at once, so the player receives cards and not saved packs. The reply
  // is filled along the way and simply dropped if the transfer is refused below.
  for (const game::SwapPackReward& pack : rewards.packs()) {
    for (qint32 i = 0; i < pack.count(); ++i) {
      game::SwapRewardPackResult* opened = reply.add_reward_packs();
      opened->set_pack_id(pack.pack_id());
      for (const std::string& cardId : state.offers.drawPack(pack.pack_id(), state.random, now)) {
        opened->add_card_ids(cardId);
        opened->add_card_ratings(static_cast<qint32>(state.offers.ratingOf(cardId)));
        transfer.moves.push_back({Asset::card, cardId, 1, {}, account.key});
        received.push_back(cardId);
      }
    }
  }
  for (const game::SwapPlayerReward& player : rewards.players()) {
    if (player.count() <= 0) continue;
    transfer.moves.push_back({Asset::card, player.card_id(), player.count(), {}, account.key});
    received.push_back(player.card_id());
  }
  const Ledger::Outcome outcome = state.ledger.transfer(transfer);
  if (!outcome.ok()) return refusedSwap(outcome.message);

  // Counted only after the ledger has moved the cards. This number feeds both the limit and the
  // next operation id.
  account.swapCompletions[swap.id()] = completions + 1;
  reply.set_ok(true);
  reply.set_coins_delta(std::max(rewards.coins(), 0));
  reply.set_xp_delta(std::max(rewards.xp(), 0));
  std::set<std::string> added;
  for (const std::string& cardId : received) {
    // A card is new when none was held before the swap, and it is listed once even if several
    // copies came in.
    if (before.cards.contains(cardId) || !added.insert(cardId).second) continue;
    reply.add_new_card_ids(cardId);
  }
  return reply;
}

game::GetSbcSetsResponse sbcSets(State& state, Account& account, const game::GetSbcSetsRequest&) {
  return state.offers.sbcSets(state.nowMs(), account.sbcCompletions);
}

game::ApplySbcSquadResponse refusedSbc(const std::string& why) {
  game::ApplySbcSquadResponse reply;
  reply.set_ok(false);
  reply.set_error(why);
  return reply;
}

// Why the squad does not meet its requirements, or none when it does: the size, the copies it
// takes, one copy of a player per squad and every requirement row.
std::optional<std::string> sbcSquadFault(const State& state, const Ledger::Holdings& before,
                                         const SbcConstraints& requirements,
                                         const std::vector<std::string>& cardIds) {
  // The tests run from cheap to costly and the first failure is reported. Nothing is changed here,
  // so the caller can refuse without undoing anything.
  const std::int64_t n = requirements.effectiveSquadSize();
  if (static_cast<std::int64_t>(cardIds.size()) != n) {
    return "The squad needs " + std::to_string(n) + " cards.";
  }
  const bool lastCopy = requirements.allowConsumeLastCopy.value_or(false);
  std::map<std::string, qint64> taken;
  for (const std::string& id : cardIds) ++taken[id];
  for (const auto& [id, count] : taken) {
    const auto owned = before.cards.find(id);
    const qint64 copies = owned == before.cards.end() ? 0 : owned->second;
    // Normally one copy must stay: with 1 copy the card cannot be used, with 2 it can. When the
    // squad allows the last copy to go, 1 is enough.
    if (count > (lastCopy ? copies : copies - 1))
      return "You do not have enough copies of " + id + ".";
  }
  std::vector<const PlayerRecord*> records;
  std::set<std::string> players;
  for (const std::string& id : cardIds) {
    const PlayerRecord* record = state.lookup.resolve(id);
    if (!record) return "There is no card " + id + ".";
    const std::string base = normalizedBaseId(record->baseId);
    // Different cards of one player share a base id and so may not stand in the same squad. A card
    // without a base id is known by its own id, with a prefix, so that two such cards do not count
    // as one player.
    if (!players.insert(base.empty() ? "card:" + id : base).second) {
      return "Duplicate players are not allowed.";
    }
    records.push_back(record);
  }
  std::vector<std::optional<std::string>> positions(cardIds.size());
  // Only a squad that fills the whole pitch gets slot positions, and then card i stands in slot i,
  // so the order of the ids in the request matters. In other squads the positions stay empty. A
  // stated size that differs from the effective one also gets none.
  if (n == kSbcPitchSlotCount && (!requirements.squadSize || *requirements.squadSize == n)) {
    for (std::size_t i = 0; i < positions.size(); ++i) {
      positions[i] = std::string(kSbcPitchSlots[i].position);
    }
  }
  const std::vector<int> chemistry = SBCChemistryCalculator::chemistryBySlot(records, positions);
  // Uses the same evaluation types the SBC rules provide, one status row per requirement. The
  // title of the first failed row goes into the message.
  for (const SBCConstraintStatus& row :
       SbcEvaluation::evaluate(records, requirements, n, chemistry)) {
    if (!row.passes) return "The squad does not meet \"" + row.title + "\".";
  }
  return std::nullopt;
}

// Adds the moves, the opened packs and the received ids to the caller's objects and books nothing
// itself. Amounts and counts of zero or less add nothing.
void addRewardMoves(State& state, const QString& to, const game::SwapRewards& rewards, qint64 now,
                    Ledger::Transfer& transfer, game::ApplySbcSquadResponse& reply,
                    std::vector<std::string>& received) {
  if (rewards.coins() > 0) transfer.moves.push_back({Asset::coins, {}, rewards.coins(), {}, to});
  if (rewards.xp() > 0) transfer.moves.push_back({Asset::xp, {}, rewards.xp(), {}, to});
  for (const game::SwapPackReward& pack : rewards.packs()) {
    for (qint32 i = 0; i < pack.count(); ++i) {
      game::SwapRewardPackResult* opened = reply.add_reward_packs();
      opened->set_pack_id(pack.pack_id());
      for (const std::string& cardId : state.offers.drawPack(pack.pack_id(), state.random, now)) {
        opened->add_card_ids(cardId);
        opened->add_card_ratings(static_cast<qint32>(state.offers.ratingOf(cardId)));
        transfer.moves.push_back({Asset::card, cardId, 1, {}, to});
        received.push_back(cardId);
      }
    }
  }
  for (const game::SwapPlayerReward& player : rewards.players()) {
    if (player.count() <= 0) continue;
    transfer.moves.push_back({Asset::card, player.card_id(), player.count(), {}, to});
    received.push_back(player.card_id());
  }
}

// Takes the squad's cards and pays its rewards (and the set's, when this squad completes the
// set) as one transfer; the reward packs are opened into the inventory.
game::ApplySbcSquadResponse applySbcSquad(State& state, Account& account,
                                          const game::ApplySbcSquadRequest& request) {
  const qint64 now = state.nowMs();
  const game::GetSbcSetsResponse offered = state.offers.sbcSets(now, account.sbcCompletions);
  const auto set = std::find_if(offered.sets().begin(), offered.sets().end(),
                                [&](const auto& entry) { return entry.id() == request.set_id(); });
  if (set == offered.sets().end()) return refusedSbc("There is no such SBC.");
  if (set->expires_at() > 0 && set->expires_at() <= now) return refusedSbc("This SBC has ended.");
  const auto squad =
      std::find_if(set->squads().begin(), set->squads().end(),
                   [&](const auto& entry) { return entry.id() == request.squad_id(); });
  if (squad == set->squads().end()) return refusedSbc("There is no such SBC squad.");
  // The offered sets already reflect the account's completions, so this flag is enough to keep a
  // squad from being paid twice.
  if (squad->user_completed()) return refusedSbc("You have completed this SBC squad.");

  const SbcConstraints requirements = SbcConstraints::decode(squad->constraints_json());
  const std::vector<std::string> cardIds(request.card_ids().begin(), request.card_ids().end());
  const Ledger::Holdings before = state.holdingsOf(account);
  if (const auto fault = sbcSquadFault(state, before, requirements, cardIds)) {
    return refusedSbc(*fault);
  }
  // True when the other squads are all done, with the present one counted as done. In a set of two
  // with the first completed, handing in the second completes the set.
  const bool setCompleted = std::all_of(
      set->squads().begin(), set->squads().end(),
      [&](const auto& entry) { return entry.id() == squad->id() || entry.user_completed(); });

  Ledger::Transfer transfer;
  // Without a counter, unlike a swap's id, because a squad can be completed only once per account.
  transfer.operationId =
      "sbc:" + account.key.toStdString() + ":" + GameOffers::sbcSquadKey(set->id(), squad->id());
  std::map<std::string, qint64> taken;
  for (const std::string& id : cardIds) ++taken[id];
  for (const auto& [id, count] : taken) {
    transfer.moves.push_back({Asset::card, id, count, account.key, {}});
  }
  game::ApplySbcSquadResponse reply;
  std::vector<std::string> received;
  // A copy, so that the set's reward can be merged in and both are paid by the same code below.
  game::SwapRewards rewards = squad->rewards();
  if (setCompleted) {
    // A negative amount in the set's reward is treated as 0, so it cannot reduce what the squad
    // itself pays.
    rewards.set_coins(rewards.coins() + std::max(set->set_reward().coins(), 0));
    rewards.set_xp(rewards.xp() + std::max(set->set_reward().xp(), 0));
    rewards.mutable_packs()->MergeFrom(set->set_reward().packs());
    rewards.mutable_players()->MergeFrom(set->set_reward().players());
  }
  addRewardMoves(state, account.key, rewards, now, transfer, reply, received);
  const Ledger::Outcome outcome = state.ledger.transfer(transfer);
  if (!outcome.ok()) return refusedSbc(outcome.message);

  // Recorded after the ledger accepted the transfer. The next `sbcSets` call reads it to mark the
  // squad as completed.
  account.sbcCompletions[GameOffers::sbcSquadKey(set->id(), squad->id())] = 1;
  reply.set_ok(true);
  reply.set_coins_delta(std::max(rewards.coins(), 0));
  reply.set_xp_delta(std::max(rewards.xp(), 0));
  reply.set_set_completed(setCompleted);
  std::set<std::string> added;
  for (const std::string& cardId : received) {
    if (before.cards.contains(cardId) || !added.insert(cardId).second) continue;
    reply.add_new_card_ids(cardId);
  }
  return reply;
}

std::string methodPath(const char* method) {
  return std::string("/game.GameService/") + method;
}

// A method open to everybody.
template <class Request, class Response>
void serve(ScriptedGrpcServer& server, const char* method, const std::shared_ptr<State>& state,
           Response (*rule)(State&, const Request&)) {
  // The handler owns a share of the state and a plain function pointer to the rule, so it does not
  // depend on the `GameWorld` object still existing.
  world::serveUnary<Request, Response>(
      server, methodPath(method),
      [state, rule](const ScriptedGrpcServer::ReceivedCall&, const Request& request) {
        Response reply;
        {
          // Held for the whole rule, which makes each call one step: rules may read, check and
          // write without another call coming in between.
          std::lock_guard lock(state->mutex);
          reply = rule(*state, request);
        }
        // Runs after the lock's scope has ended and also after calls that only read. A rule that
        // leaves through an exception does not get here.
        state->noteChange();
        return reply;
      });
}

// A method for a signed-in account: the request's session must hold a token of this world.
template <class Request, class Response>
void serveSignedIn(ScriptedGrpcServer& server, const char* method,
                   const std::shared_ptr<State>& state,
                   Response (*rule)(State&, Account&, const Request&)) {
  world::serveUnary<Request, Response>(
      server, methodPath(method),
      [state, rule](const ScriptedGrpcServer::ReceivedCall&, const Request& request) {
        if (!request.has_session()) world::refuseMissingSession();
        Response reply;
        {
          std::lock_guard lock(state->mutex);
          // The account is found under the same lock hold in which the rule runs, so no other call
          // can delete it in between. The pointer is not used after the rule, which matters for
          // `deleteAccount`.
          Account* account = state->accountOf(request.session().session_token());
          if (!account) world::refuseInvalidSession();
          reply = rule(*state, *account, request);
        }
        state->noteChange();
        return reply;
      });
}

}  // namespace

// An empty document selects the built-in one. The clock and the random source are kept as
// references and have to outlive the state.
GameWorld::GameWorld(Clock& clock, RandomSource& random, QByteArray playersDocument,
                     GameOffers::Options offers)
    : state_(std::make_shared<State>(
          clock, random,
          playersDocument.isEmpty() ? builtInPlayersDocument() : std::move(playersDocument),
          offers)) {}

GameWorld::~GameWorld() = default;

// Request and reply types are deduced from each rule's signature, so only the method name is
// written out and must match the service. `serve` is for methods that work before sign-in,
// `serveSignedIn` for those whose rule needs an account.
void GameWorld::serveOn(ScriptedGrpcServer& server) const {
  serve(server, "Login", state_, &login);
  serve(server, "CheckSession", state_, &checkSession);
  serve(server, "GetAppConfig", state_, &appConfig);
  serve(server, "GetPacks", state_, &packs);
  serve(server, "GetPackImage", state_, &packImage);
  serveSignedIn(server, "GetEmailVerificationStatus", state_, &verificationStatus);
  serveSignedIn(server, "StartEmailVerification", state_, &startVerification);
  serveSignedIn(server, "ResendEmailVerificationCode", state_, &resendCode);
  serveSignedIn(server, "VerifyEmailCode", state_, &verifyCode);
  serveSignedIn(server, "DeleteAccount", state_, &deleteAccount);
  serveSignedIn(server, "GetUserStats", state_, &userStats);
  serveSignedIn(server, "GetDailyLoginStatus", state_, &dailyLoginStatus);
  serveSignedIn(server, "ClaimDailyLoginReward", state_, &claimDailyReward);
  serveSignedIn(server, "GetPlayersFull", state_, &playersFull);
  serveSignedIn(server, "GetOwnedCards", state_, &ownedCards);
  serveSignedIn(server, "GetOwnedPacks", state_, &ownedPacks);
  serveSignedIn(server, "GetCollectionCards", state_, &collectionCards);
  serveSignedIn(server, "GetCollectionProgress", state_, &collectionProgress);
  serveSignedIn(server, "GetLightningRoundStatus", state_, &lightningStatus);
  serveSignedIn(server, "OpenLightningPack", state_, &openLightningPack);
  serveSignedIn(server, "PurchasePack", state_, &purchasePack);
  serveSignedIn(server, "OpenOwnedPack", state_, &openOwnedPack);
  serve(server, "GetPreloadedPacks", state_, &preloadedPacks);
  serveSignedIn(server, "OpenPack", state_, &openPreRolledPack);
  serveSignedIn(server, "GrantAdReward", state_, &grantAdReward);
  serveSignedIn(server, "RequestPlayerPick", state_, &requestPlayerPick);
  serveSignedIn(server, "ConfirmPlayerPick", state_, &confirmPlayerPick);
  serveSignedIn(server, "GetSwaps", state_, &swaps);
  serveSignedIn(server, "ApplySwap", state_, &applySwap);
  serveSignedIn(server, "GetSbcSets", state_, &sbcSets);
  serveSignedIn(server, "ApplySbcSquad", state_, &applySbcSquad);
}

// Takes no lock, so it belongs before `serveOn` and not beside running calls.
void GameWorld::setChangeListener(std::function<void()> listener) {
  state_->changed = std::move(listener);
}

void GameWorld::noteChange() const {
  state_->noteChange();
}

// Handed out without the world's lock. A transfer made directly on the ledger changes no trading
// profit; trades that should count go through `applyTrade`.
Ledger& GameWorld::ledger() const {
  return state_->ledger;
}

// Returns the account that already has this address, of whatever kind, or makes a verified one
// without a password. For an existing account the given display name is ignored.
GameWorld::User GameWorld::addLocalAccount(const QString& email,
                                           const QString& tradingDisplayName) {
  std::lock_guard lock(state_->mutex);
  for (auto& [key, account] : state_->accounts) {
    if (account.email == email) return User{key, account.userId(), account.tradingDisplayName};
  }
  // `login` builds no key with this prefix, so such an account cannot be reached with a password
  // or an identity token.
  const QString key = QStringLiteral("local:") + email;
  Account& account = state_->addAccount(key);
  account.email = email;
  account.verified = true;
  account.verifiedEmail = email;
  account.tradingDisplayName = tradingDisplayName;
  return User{key, account.userId(), account.tradingDisplayName};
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

// Finds an account by display name or by user id. Names are compared without regard to case, ids
// exactly.
std::optional<GameWorld::User> GameWorld::findUser(const QString& nameOrId) const {
  const QString wanted = nameOrId.trimmed();
  // Accounts may have an empty display name, and an empty search would match the first of them.
  if (wanted.isEmpty()) return std::nullopt;
  std::lock_guard lock(state_->mutex);
  for (const auto& [key, account] : state_->accounts) {
    if (account.tradingDisplayName.trimmed().compare(wanted, Qt::CaseInsensitive) == 0) {
      return User{key, account.userId(), account.tradingDisplayName};
    }
  }
  // A second pass, so that a matching name on any account wins over a matching id. In one combined
  // loop the result would depend on the order of the keys.
  for (const auto& [key, account] : state_->accounts) {
    if (account.userId() == wanted) return User{key, account.userId(), account.tradingDisplayName};
  }
  return std::nullopt;
}

// Goes to the ledger alone, without the world's lock. An unknown account gives an empty map,
// whereas `coins` gives none.
std::map<std::string, qint64> GameWorld::cardsOwnedBy(const QString& accountKey) const {
  const std::optional<Ledger::Holdings> holdings = state_->ledger.holdings(accountKey);
  return holdings ? holdings->cards : std::map<std::string, qint64>();
}

// Needs no lock, since the lookup is not changed after start.
PlayerLookup GameWorld::servedLookup() const {
  return state_->lookup;
}

std::optional<GameWorld::ServedPlayer> GameWorld::servedPlayer(const std::string& cardId) const {
  const PlayerRecord* record = state_->lookup.resolve(cardId);
  if (!record) return std::nullopt;
  const QString name = QString::fromStdString(record->name.value_or(std::string())).trimmed();
  // A record without a name is shown under its id, so the name is not left blank.
  return ServedPlayer{record->id, name.isEmpty() ? QString::fromStdString(record->id) : name,
                      record->rating.value_or(0)};
}

std::vector<GameWorld::ServedPlayer> GameWorld::servedPlayers() const {
  std::vector<ServedPlayer> players;
  for (const ServedCard& card : state_->cards) {
    if (std::optional<ServedPlayer> player = servedPlayer(card.id)) players.push_back(*player);
  }
  return players;
}

// None for an unknown account, so that it can be told from one with a balance of 0.
std::optional<qint64> GameWorld::coins(const QString& accountKey) const {
  std::lock_guard lock(state_->mutex);
  if (!state_->accounts.count(accountKey)) return std::nullopt;
  const std::optional<Ledger::Holdings> holdings = state_->ledger.holdings(accountKey);
  if (!holdings) return std::nullopt;
  return holdings->coins;
}

// Books a trade and updates the profit figures in one step under the world's lock. It does not
// call the change listener; a caller that wants it told uses `noteChange` afterwards.
Ledger::Outcome GameWorld::applyTrade(const Ledger::Transfer& transfer) {
  std::lock_guard lock(state_->mutex);
  const Ledger::Outcome outcome = state_->ledger.transfer(transfer);
  // A repeated operation was counted the first time, so counting it again would double the
  // profits.
  if (!outcome.ok() || outcome.repeated) return outcome;
  for (const Ledger::Move& move : transfer.moves) {
    // Each move is seen from both ends. 500 coins from A to B lower A's profit by 500 and raise
    // B's by 500. A side that is no account, such as the empty one, is passed over, so coins
    // leaving play count for the payer only.
    for (const auto& [side, sign] : {std::pair{move.from, -1}, std::pair{move.to, 1}}) {
      const auto account = state_->accounts.find(side);
      if (account == state_->accounts.end()) continue;
      // Cards and packs do not change the profit, but taking part in their move still marks the
      // account as having traded.
      if (move.asset == Asset::coins) account->second.tradingProfit += sign * move.count;
      account->second.traded = true;
    }
  }
  return outcome;
}

std::vector<GameWorld::TradingProfit> GameWorld::tradingProfits() const {
  std::lock_guard lock(state_->mutex);
  std::vector<TradingProfit> profits;
  for (const auto& [key, account] : state_->accounts) {
    // Chosen by the flag and not by the amount, so an account whose trades cancel out to 0 is
    // still listed.
    if (account.traded) {
      profits.push_back({account.userId(), account.tradingDisplayName, account.tradingProfit});
    }
  }
  return profits;
}

std::vector<GameWorld::CollectionCompletion> GameWorld::collectionCompletions() const {
  std::lock_guard lock(state_->mutex);
  std::vector<CollectionCompletion> completions;
  const auto total = static_cast<qint64>(state_->cards.size());
  for (const auto& [key, account] : state_->accounts) {
    const Ledger::Holdings holdings = state_->holdingsOf(account);
    const auto owned = static_cast<qint64>(
        std::count_if(holdings.cards.begin(), holdings.cards.end(),
                      [&](const auto& card) { return state_->groups.count(card.first) > 0; }));
    // Hundredths of a percent, rounded down: 1 of 3 cards gives 3333 and a full collection 10000.
    // An empty card list gives 0 and avoids a division by zero.
    const qint64 basisPoints = total == 0 ? 0 : owned * 10000 / total;
    completions.push_back({account.userId(), account.tradingDisplayName, basisPoints});
  }
  return completions;
}

void GameWorld::setTradingDisplayName(const QString& accountKey, const QString& name) {
  std::lock_guard lock(state_->mutex);
  const auto found = state_->accounts.find(accountKey);
  if (found != state_->accounts.end()) found->second.tradingDisplayName = name;
}

// A copy of the accounts, sessions, blocked addresses and ledger. Lightning sales, open picks and
// opened pre-rolled packs are not part of it and last only for the run.
GameWorld::Saved GameWorld::saved() const {
  std::lock_guard lock(state_->mutex);
  Saved saved;
  for (const auto& [key, account] : state_->accounts) {
    saved.accounts.push_back(account);
    // Code and expiry have to go together. With the code alone cleared, an empty entry would equal
    // it in `verifyCode`; the expiry of 0 makes that call answer "expired" first. The pending
    // address stays, so a new code can be requested after a restore.
    saved.accounts.back().code.clear();
    saved.accounts.back().codeExpiresAtMs = 0;
  }
  saved.sessions = state_->sessions;
  saved.blockedEmails = state_->blockedEmails;
  saved.ledger = state_->ledger.saved();  // under the world's lock: one consistent picture
  return saved;
}

// Replaces the present state and does not merge with it: accounts, sessions, blocked addresses and
// ledger all come from `saved`.
void GameWorld::restore(Saved saved) {
  std::lock_guard lock(state_->mutex);
  state_->accounts.clear();
  for (GameAccount& account : saved.accounts) {
    // The key is copied out because the account itself is moved into the map under it.
    const QString key = account.key;
    state_->accounts[key] = std::move(account);
  }
  state_->sessions = std::move(saved.sessions);
  state_->blockedEmails = std::move(saved.blockedEmails);
  state_->ledger.restore(std::move(saved.ledger));
  // Has to follow the ledger's restore, since it acts on the contents just loaded.
  state_->ledger.releaseHolds();
}

// Used when no player list is given. It has three cards, fewer than the five starter entries, so a
// new account owns all of them with 2, 1 and 2 copies, and its collection is complete at 10000
// basis points.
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

// The adjacent literals are joined into one JSON object. It is the same for every caller and
// depends on no state, so the method can be static.
QByteArray GameWorld::appConfigDocument() {
  return QByteArrayLiteral(
      R"({"hide_player_faces": false, "review_placeholder_mode": false, )"
      R"("review_placeholder_email_gate_enabled": false, "review_placeholder_email_hashes": []})");
}

}  // namespace ostrel::testing
