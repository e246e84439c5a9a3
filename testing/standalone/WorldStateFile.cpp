/*
 * Converts the saved worlds to a JSON document and back, and keeps that document in one file.
 * Reading runs from the raw bytes through small checked member readers, which throw
 * WorldStateError at the first bad value, and ends by comparing accounts, sessions and ledger with
 * each other. Loading turns such an error into an empty start and moves the unusable file aside.
 * Saving asks its caller for a snapshot, encodes it and writes only when the bytes differ from
 * those last read or written. Loading and saving share one lock, which guards the remembered
 * bytes.
 */
#include "testing/standalone/WorldStateFile.h"

#include <QFile>
#include <QFileInfo>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>

#include "platform/AppError.h"
#include "platform/AtomicFile.h"
#include "platform/Console.h"

namespace ostrel::testing {
namespace {

using nlohmann::json;

const QString kTypeName = QStringLiteral("TestServers");

// The text ends up in brackets after the file's path in load()'s console line, so it is worded as
// a reason and not as a full sentence.
[[noreturn]] void malformed(const std::string& why) {
  throw WorldStateError(why);
}

// An absent member and an explicit null look the same to callers: the optional readers take their
// default, while objectAt and arrayAt refuse. The shared null is static because a reference is
// returned. Check is_object() before calling, since find() on another JSON type also finds nothing
// and a bare number would pass for an object with no members.
const json& member(const json& object, const char* name) {
  static const json absent;
  const auto found = object.find(name);
  return found == object.end() ? absent : *found;
}

const json& objectAt(const json& object, const char* name) {
  const json& value = member(object, name);
  if (!value.is_object()) malformed(std::string("\"") + name + "\" is not an object");
  return value;
}

const json& arrayAt(const json& object, const char* name) {
  const json& value = member(object, name);
  if (!value.is_array()) malformed(std::string("\"") + name + "\" is not a list");
  return value;
}

std::string stringOf(const json& value, const char* what) {
  if (!value.is_string()) malformed(std::string(what) + " is not a text");
  return value.get<std::string>();
}

// A text member; absent is empty.
QString textAt(const json& object, const char* name) {
  const json& value = member(object, name);
  if (value.is_null()) return {};
  return QString::fromStdString(stringOf(value, name));
}

qint64 integerOf(const json& value, const char* what, qint64 min, qint64 max) {
  // Fractions and unsigned numbers above the signed range are refused, never cast.
  if (!value.is_number_integer()) malformed(std::string(what) + " is not a whole number");
  // The parser stores non-negative whole numbers as unsigned, so this test must come before the
  // signed read: 9223372036854775808 would wrap to a negative number and pass where `min` is
  // kLongMin. `max` must not be negative, or its conversion would give a huge limit.
  if (value.is_number_unsigned() && value.get<std::uint64_t>() > std::uint64_t(max)) {
    malformed(std::string(what) + " is out of range");
  }
  const qint64 number = value.get<qint64>();
  if (number < min || number > max) malformed(std::string(what) + " is out of range");
  return number;
}

// An integer member; absent is `fallback`.
qint64 integerAt(const json& object, const char* name, qint64 min, qint64 max,
                 qint64 fallback = 0) {
  const json& value = member(object, name);
  if (value.is_null()) return fallback;
  return integerOf(value, name, min, max);
}

// Absent reads as false, but a number such as 0 or 1 is refused.
bool flagAt(const json& object, const char* name) {
  const json& value = member(object, name);
  if (value.is_null()) return false;
  if (!value.is_boolean()) malformed(std::string("\"") + name + "\" is not true or false");
  return value.get<bool>();
}

QByteArray bytesAt(const json& object, const char* name) {
  const QByteArray text = textAt(object, name).toLatin1();
  // Without the abort option Qt skips characters outside the alphabet, and damaged text would
  // decode to different bytes instead of being refused.
  auto decoded = QByteArray::fromBase64Encoding(text, QByteArray::AbortOnBase64DecodingErrors);
  if (!decoded) malformed(std::string("\"") + name + "\" is not base64");
  return *decoded;
}

// JSON text must be UTF-8 and dump() throws on anything else, so raw bytes travel as base64: the
// single byte 0xff becomes "/w==". bytesAt is the inverse.
std::string base64(const QByteArray& bytes) {
  return bytes.toBase64().toStdString();
}

constexpr qint64 kIntMax = std::numeric_limits<int>::max();
constexpr qint64 kLongMax = std::numeric_limits<qint64>::max();
constexpr qint64 kLongMin = std::numeric_limits<qint64>::min();

std::map<std::string, qint64> decodeCounts(const json& object, const char* name);

// Only the key is required; the other members fall back to a default when absent, so a document
// lacking one of them still loads. A member that is present with a wrong type or range makes the
// whole document unusable.
GameAccount decodeAccount(const json& value) {
  if (!value.is_object()) malformed("an account is not an object");
  GameAccount account;
  account.key = textAt(value, "key");
  if (account.key.isEmpty()) malformed("an account has no key");
  account.email = textAt(value, "email");
  account.provider = textAt(value, "provider");
  account.passwordSalt = bytesAt(value, "passwordSalt");
  account.passwordHash = bytesAt(value, "passwordHash");
  account.verified = flagAt(value, "verified");
  account.verifiedEmail = textAt(value, "verifiedEmail");
  account.pendingEmail = textAt(value, "pendingEmail");
  account.resendAvailableAtMs = integerAt(value, "resendAvailableAtMs", kLongMin, kLongMax);
  account.attemptsRemaining = int(integerAt(value, "attemptsRemaining", 0, kIntMax));
  // The fallback is -1, the lowest accepted value, so that an absent day is not mistaken for day
  // 0.
  account.lastClaimDay = integerAt(value, "lastClaimDay", -1, kLongMax, -1);
  // The length of the reward table is itself accepted. Shortening the table would therefore make
  // files that hold a higher day unreadable.
  account.claimedCycleDay =
      int(integerAt(value, "claimedCycleDay", 0, qint64(std::size(GameWorld::kDailyRewardCoins))));
  account.streak = int(integerAt(value, "streak", 0, kIntMax));
  account.swapCompletions = decodeCounts(value, "swapCompletions");
  account.sbcCompletions = decodeCounts(value, "sbcCompletions");
  account.tradingDisplayName = textAt(value, "tradingDisplayName");
  account.traded = flagAt(value, "traded");
  account.tradingProfit = integerAt(value, "tradingProfit", kLongMin, kLongMax);
  return account;
}

// The names must match those in decodeAccount exactly: an absent member reads as its default
// there, so a misspelt one would lose its value at the next load without an error.
json encodeAccount(const GameAccount& account) {
  return {{"key", account.key.toStdString()},
          {"email", account.email.toStdString()},
          {"provider", account.provider.toStdString()},
          {"passwordSalt", base64(account.passwordSalt)},
          {"passwordHash", base64(account.passwordHash)},
          {"verified", account.verified},
          {"verifiedEmail", account.verifiedEmail.toStdString()},
          {"pendingEmail", account.pendingEmail.toStdString()},
          {"resendAvailableAtMs", account.resendAvailableAtMs},
          {"attemptsRemaining", account.attemptsRemaining},
          {"lastClaimDay", account.lastClaimDay},
          {"claimedCycleDay", account.claimedCycleDay},
          {"streak", account.streak},
          {"swapCompletions", account.swapCompletions},
          {"sbcCompletions", account.sbcCompletions},
          {"tradingDisplayName", account.tradingDisplayName.toStdString()},
          {"traded", account.traded},
          {"tradingProfit", account.tradingProfit}};
}

std::map<std::string, qint64> decodeCounts(const json& object, const char* name) {
  const json& value = member(object, name);
  if (value.is_null()) return {};
  if (!value.is_object()) malformed(std::string("\"") + name + "\" is not an object");
  std::map<std::string, qint64> counts;
  for (const auto& [id, count] : value.items()) {
    if (id.empty()) malformed(std::string("\"") + name + "\" names an empty id");
    // A count of 0 is refused, because having none of an id is expressed by leaving it out. The
    // maps handed to the encoders must keep to this too, or the saved file would not load again.
    counts[id] = integerOf(count, name, 1, Ledger::kMaxHolding);
  }
  return counts;
}

Ledger::Saved decodeLedger(const json& ledger) {
  Ledger::Saved saved;
  for (const json& value : arrayAt(ledger, "accounts")) {
    if (!value.is_object()) malformed("a ledger account is not an object");
    const QString key = textAt(value, "key");
    if (key.isEmpty()) malformed("a ledger account has no key");
    Ledger::Account account;
    account.holder = textAt(value, "holder");
    account.holdings.coins = integerAt(value, "coins", 0, Ledger::kMaxHolding);
    account.holdings.xp = integerAt(value, "xp", 0, Ledger::kMaxHolding);
    account.holdings.cards = decodeCounts(value, "cards");
    account.holdings.packs = decodeCounts(value, "packs");
    // emplace keeps the first entry and reports false for a repeated key, so duplicate holdings
    // are refused and neither entry silently wins.
    if (!saved.accounts.emplace(key, std::move(account)).second) {
      malformed("two ledger accounts have one key");
    }
  }
  for (const json& value : arrayAt(ledger, "operations")) {
    saved.operations.insert(stringOf(value, "an operation id"));
  }
  return saved;
}

json encodeLedger(const Ledger::Saved& ledger) {
  // Starts as an explicit array because a default json value is null: an empty ledger must be
  // written as [] for arrayAt to accept it.
  json accounts = json::array();
  for (const auto& [key, account] : ledger.accounts) {
    json entry = {{"key", key.toStdString()},
                  {"coins", account.holdings.coins},
                  {"xp", account.holdings.xp},
                  {"cards", account.holdings.cards},
                  {"packs", account.holdings.packs}};
    // Left out for an account of its own; decodeLedger reads the absent member back as an empty
    // holder, which is what decodeDocument tells the two kinds apart by.
    if (!account.holder.isEmpty()) entry["holder"] = account.holder.toStdString();
    accounts.push_back(std::move(entry));
  }
  return {{"accounts", std::move(accounts)}, {"operations", ledger.operations}};
}

std::vector<MarketWorld::EndedListing> decodeEndedListings(const json& document) {
  std::vector<MarketWorld::EndedListing> ended;
  // Unlike the accounts and the ledger, this list may be missing, which means no listings have
  // ended. The test comes first because arrayAt refuses an absent list.
  if (member(document, "endedListings").is_null()) return ended;
  for (const json& value : arrayAt(document, "endedListings")) {
    if (!value.is_object()) malformed("an ended listing is not an object");
    MarketWorld::EndedListing entry;
    entry.listing = bytesAt(value, "listing").toStdString();
    entry.seller = textAt(value, "seller");
    entry.buyer = textAt(value, "buyer");
    if (entry.listing.empty()) malformed("an ended listing has no listing");
    ended.push_back(std::move(entry));
  }
  return ended;
}

json encodeEndedListings(const std::vector<MarketWorld::EndedListing>& ended) {
  json entries = json::array();
  for (const MarketWorld::EndedListing& entry : ended) {
    entries.push_back({{"listing", base64(QByteArray::fromStdString(entry.listing))},
                       {"seller", entry.seller.toStdString()},
                       {"buyer", entry.buyer.toStdString()}});
  }
  return entries;
}

SavedWorlds decodeDocument(const json& document) {
  if (!document.is_object()) malformed("the document is not an object");
  // Checked before the other parts, so a document of another version is reported as such and not
  // as a damaged one. A missing version is refused as well.
  const json& version = member(document, "version");
  if (!version.is_number_integer() || version.get<qint64>() != kWorldStateVersion) {
    malformed("it is not of version " + std::to_string(kWorldStateVersion));
  }
  SavedWorlds worlds;
  worlds.endedListings = decodeEndedListings(document);
  GameWorld::Saved& saved = worlds.game;
  // Filled from the accounts first; the session and ledger checks below depend on it being
  // complete.
  std::set<QString> keys;
  for (const json& value : arrayAt(document, "accounts")) {
    GameAccount account = decodeAccount(value);
    if (!keys.insert(account.key).second) malformed("two accounts have one key");
    saved.accounts.push_back(std::move(account));
  }
  for (const json& value : arrayAt(document, "sessions")) {
    if (!value.is_object()) malformed("a session is not an object");
    // Read with stringOf and not textAt, so that a missing digest is refused and does not become
    // an empty one.
    const std::string digest = stringOf(member(value, "digest"), "a session digest");
    const QString account = textAt(value, "account");
    if (!keys.count(account)) malformed("a session names no account");
    saved.sessions[digest] = account;
  }
  for (const json& value : arrayAt(document, "blockedEmails")) {
    saved.blockedEmails.insert(QString::fromStdString(stringOf(value, "a blocked address")));
  }
  saved.ledger = decodeLedger(objectAt(document, "ledger"));
  // Together with the next loop this ties accounts and holdings both ways. With accounts a and b,
  // a ledger holding only a fails here for b; a ledger with a, b and a holderless c fails below
  // for c. An entry with a holder never counts as an account's own holdings.
  for (const QString& key : keys) {
    const auto found = saved.ledger.accounts.find(key);
    if (found == saved.ledger.accounts.end() || !found->second.holder.isEmpty()) {
      malformed("an account has no holdings");
    }
  }
  for (const auto& [key, account] : saved.ledger.accounts) {
    // A hold may outlive its holder (a deleted seller); an account of its own may not.
    if (account.holder.isEmpty() && !keys.count(key)) malformed("holdings name no account");
  }
  return worlds;
}

}  // namespace

SavedWorlds decodeWorldState(QByteArrayView bytes) {
  json document;
  try {
    document = json::parse(bytes.begin(), bytes.end());
  } catch (const json::exception&) {
    malformed("it is not JSON");
  }
  // Covers library errors raised while walking the parsed document. Both handlers turn them into
  // WorldStateError, the one type load() catches in order to set the file aside.
  try {
    return decodeDocument(document);
  } catch (const json::exception& error) {
    malformed(std::string("it is malformed: ") + error.what());
  }
}

// The same state should give the same bytes, since save() compares them to decide whether to
// write. The library sorts object members by name, but lists keep the order of their containers,
// so reordering the accounts counts as a change.
QByteArray encodeWorldState(const SavedWorlds& worlds) {
  const GameWorld::Saved& saved = worlds.game;
  json accounts = json::array();
  for (const GameAccount& account : saved.accounts) accounts.push_back(encodeAccount(account));
  json sessions = json::array();
  for (const auto& [digest, account] : saved.sessions) {
    sessions.push_back({{"digest", digest}, {"account", account.toStdString()}});
  }
  json blocked = json::array();
  for (const QString& email : saved.blockedEmails) blocked.push_back(email.toStdString());
  const json document = {{"version", kWorldStateVersion},
                         {"accounts", std::move(accounts)},
                         {"sessions", std::move(sessions)},
                         {"blockedEmails", std::move(blocked)},
                         {"ledger", encodeLedger(saved.ledger)},
                         {"endedListings", encodeEndedListings(worlds.endedListings)}};
  return QByteArray::fromStdString(document.dump(1) + "\n");
}

WorldStateFile::WorldStateFile(QString path) : path_(std::move(path)) {}

// Returns nothing both when there is no file and when it cannot be used; in either case the caller
// starts empty and `written_` is left alone.
std::optional<SavedWorlds> WorldStateFile::load() {
  std::lock_guard lock(mutex_);
  QFile file(path_);
  if (!file.exists()) {
    consoleLine(kTypeName, QStringLiteral("No state file at ") + path_ +
                               QStringLiteral(" yet: starting an empty world"));
    return std::nullopt;
  }
  QByteArray bytes;
  QString why;
  if (file.open(QIODevice::ReadOnly)) {
    bytes = file.readAll();
    // Closed before decoding, because a failure leads to the rename below and Windows does not
    // rename a file that is still open.
    file.close();
    try {
      SavedWorlds saved = decodeWorldState(bytes);
      // Remembers the bytes as read, not as they would be encoded: an unchanged state is not
      // written again, while a file with different spacing is rewritten at the next save.
      written_ = bytes;
      return saved;
    } catch (const WorldStateError& error) {
      why = QString::fromUtf8(error.what());
    }
  } else {
    why = file.errorString();
  }
  const QString aside = path_ + QStringLiteral(".unreadable");
  // QFile::rename does not overwrite, so an earlier set-aside file has to go first; only the
  // latest one is kept. Moving the file matters because the next save writes to `path_` and would
  // replace its contents.
  QFile::remove(aside);
  const bool moved = QFile::rename(path_, aside);
  consoleLine(kTypeName,
              QStringLiteral("Cannot use the state file ") + path_ + QStringLiteral(" (") + why +
                  QStringLiteral("): starting an empty world") +
                  (moved ? QStringLiteral("; the file is kept as ") + aside : QString()));
  return std::nullopt;
}

void WorldStateFile::save(const std::function<SavedWorlds()>& take) {
  std::lock_guard lock(mutex_);
  // `take` is called under the lock so that snapshots are written in the order they were taken.
  // Taken outside, an older snapshot could be written after a newer one and undo it.
  QByteArray bytes = encodeWorldState(take());
  if (bytes == written_) return;
  try {
    AtomicFile::write(path_, bytes);
    // Updated only after the write succeeded, so after a reported failure the next save tries
    // again even if the state has not changed since.
    written_ = std::move(bytes);
  } catch (const AppError& error) {
    consoleLine(kTypeName, QStringLiteral("Cannot write the state file ") + path_ +
                               QStringLiteral(": ") + error.message());
  }
}

}  // namespace ostrel::testing
