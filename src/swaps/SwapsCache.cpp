/*
 * Keeps each user's swap list on disk as a JSON array, so that it can be shown again without
 * asking the server. Saving turns server messages into plain records, encodes them and replaces
 * the user's file; loading reads the file or, when it cannot be opened, a value still held in the
 * settings, which it moves to the file. Both run on one serial queue, so a load queued after a
 * save sees its result. Decoding is all or nothing: a single bad entry makes the whole list read
 * as empty.
 */
#include "swaps/SwapsCache.h"

#include <nlohmann/json.hpp>

#include <QFile>

#include <cmath>
#include <limits>
#include <string>

#include "net/GameClientKeys.h"
#include "platform/AppError.h"
#include "platform/AtomicFile.h"
#include "platform/Paths.h"
#include "platform/SerialQueue.h"
#include "platform/Settings.h"
#include "players/NewCardCache.h"
#include "players/PerUserNames.h"
#include "swaps/SwapsKeys.h"

namespace ostrel {

namespace {

using Json = nlohmann::json;

// Thrown inside decoding only; the whole list then reads empty.
struct Malformed {};

// Treats a missing key and a null alike, as malformed. The result refers into the parsed document,
// so it must not outlive it.
const Json& member(const Json& object, const char* key) {
  if (!object.is_object()) throw Malformed{};
  const auto it = object.find(key);
  if (it == object.end() || it->is_null()) throw Malformed{};
  return *it;
}

std::string text(const Json& object, const char* key) {
  const Json& value = member(object, key);
  if (!value.is_string()) throw Malformed{};
  return value.get<std::string>();
}

// Reads a whole number that fits Int, however the JSON writes it: 5, -5 and 5.0 are accepted,
// while 5.5, "5" and, for a 32-bit field, 3000000000 are malformed.
template <typename Int>
Int whole(const Json& object, const char* key) {
  const Json& value = member(object, key);
  constexpr auto lowest = std::numeric_limits<Int>::min();
  constexpr auto highest = std::numeric_limits<Int>::max();
  // Must come before the signed test: the parser stores non-negative integers as unsigned, and
  // is_number_integer is true for those as well. Read as signed, a value above the 64-bit signed
  // range would wrap to a negative one.
  if (value.is_number_unsigned()) {
    const auto n = value.get<std::uint64_t>();
    if (n > static_cast<std::uint64_t>(highest)) throw Malformed{};
    return static_cast<Int>(n);
  }
  if (value.is_number_integer()) {
    const auto n = value.get<std::int64_t>();
    if (n < lowest || n > highest) throw Malformed{};
    return static_cast<Int>(n);
  }
  if (value.is_number_float()) {
    // For 64 bits, highest turns into the double 2^63, so the test against it alone would let 2^63
    // through to an undefined cast; the test against -lowest stops it. For 32 bits both limits are
    // exact.
    const double n = value.get<double>();
    // 2^63 is the first double above the 64-bit range.
    if (!std::isfinite(n) || std::trunc(n) != n || n < static_cast<double>(lowest) ||
        n >= -static_cast<double>(lowest) || n > static_cast<double>(highest)) {
      throw Malformed{};
    }
    return static_cast<Int>(n);
  }
  throw Malformed{};
}

const Json& list(const Json& object, const char* key) {
  const Json& value = member(object, key);
  if (!value.is_array()) throw Malformed{};
  return value;
}

// Every field is required, so a field added here makes files written without it read as empty
// lists. Keys it does not know are ignored. The names and number widths must match what encodeSwap
// writes.
CachedSwap decodeSwap(const Json& object) {
  CachedSwap swap;
  swap.id = text(object, "id");
  swap.name = text(object, "name");
  swap.subtitle = text(object, "subtitle");
  swap.themeColor = text(object, "themeColor");
  swap.bannerImageURL = text(object, "bannerImageURL");
  swap.requiredCount = whole<qint32>(object, "requiredCount");
  for (const Json& entry : list(object, "requiredCards")) {
    swap.requiredCards.push_back({text(entry, "cardID"), whole<qint32>(entry, "count")});
  }
  const Json& rewards = member(object, "rewards");
  swap.rewards.coins = whole<qint32>(rewards, "coins");
  swap.rewards.xp = whole<qint32>(rewards, "xp");
  for (const Json& entry : list(rewards, "packs")) {
    swap.rewards.packs.push_back({text(entry, "packID"), whole<qint32>(entry, "count")});
  }
  for (const Json& entry : list(rewards, "players")) {
    swap.rewards.players.push_back({text(entry, "cardID"), whole<qint32>(entry, "count")});
  }
  swap.expiresAt = whole<qint64>(object, "expiresAt");
  swap.maxCompletionsPerUser = whole<qint32>(object, "maxCompletionsPerUser");
  swap.userCompletions = whole<qint32>(object, "userCompletions");
  return swap;
}

// The counterpart of decodeSwap: each key read there has to be written here, empty lists included,
// since a missing list is malformed.
Json encodeSwap(const CachedSwap& swap) {
  Json requiredCards = Json::array();
  for (const CachedCardRequirement& card : swap.requiredCards) {
    requiredCards.push_back({{"cardID", card.cardID}, {"count", card.count}});
  }
  Json packs = Json::array();
  for (const CachedPackReward& pack : swap.rewards.packs) {
    packs.push_back({{"packID", pack.packID}, {"count", pack.count}});
  }
  Json players = Json::array();
  for (const CachedPlayerReward& player : swap.rewards.players) {
    players.push_back({{"cardID", player.cardID}, {"count", player.count}});
  }
  return {{"id", swap.id},
          {"name", swap.name},
          {"subtitle", swap.subtitle},
          {"themeColor", swap.themeColor},
          {"bannerImageURL", swap.bannerImageURL},
          {"requiredCount", swap.requiredCount},
          {"requiredCards", std::move(requiredCards)},
          {"rewards",
           {{"coins", swap.rewards.coins},
            {"xp", swap.rewards.xp},
            {"packs", std::move(packs)},
            {"players", std::move(players)}}},
          {"expiresAt", swap.expiresAt},
          {"maxCompletionsPerUser", swap.maxCompletionsPerUser},
          {"userCompletions", swap.userCompletions}};
}

}  // namespace

CachedSwap CachedSwap::fromDefinition(const game::SwapDefinition& definition) {
  CachedSwap swap;
  swap.id = definition.id();
  swap.name = definition.name();
  swap.subtitle = definition.subtitle();
  swap.themeColor = definition.theme_color();
  swap.bannerImageURL = definition.banner_image_url();
  swap.requiredCount = definition.required_count();
  for (const game::SwapCardRequirement& card : definition.required_cards()) {
    swap.requiredCards.push_back({card.card_id(), card.count()});
  }
  // Without rewards in the message, the record's rewards keep their default values.
  if (definition.has_rewards()) {
    const game::SwapRewards& rewards = definition.rewards();
    swap.rewards.coins = rewards.coins();
    swap.rewards.xp = rewards.xp();
    for (const game::SwapPackReward& pack : rewards.packs()) {
      swap.rewards.packs.push_back({pack.pack_id(), pack.count()});
    }
    for (const game::SwapPlayerReward& player : rewards.players()) {
      swap.rewards.players.push_back({player.card_id(), player.count()});
    }
  }
  swap.expiresAt = definition.expires_at();
  swap.maxCompletionsPerUser = definition.max_completions_per_user();
  swap.userCompletions = definition.user_completions();
  return swap;
}

game::SwapDefinition CachedSwap::toDefinition() const {
  game::SwapDefinition definition;
  definition.set_id(id);
  definition.set_name(name);
  definition.set_subtitle(subtitle);
  definition.set_theme_color(themeColor);
  definition.set_banner_image_url(bannerImageURL);
  definition.set_required_count(requiredCount);
  for (const CachedCardRequirement& card : requiredCards) {
    game::SwapCardRequirement* requirement = definition.add_required_cards();
    requirement->set_card_id(card.cardID);
    requirement->set_count(card.count);
  }
  // mutable_rewards creates the message even when nothing is set in it, so a swap that came
  // without rewards has an empty rewards message after a round trip; has_rewards then says true.
  game::SwapRewards* out = definition.mutable_rewards();
  out->set_coins(rewards.coins);
  out->set_xp(rewards.xp);
  for (const CachedPackReward& pack : rewards.packs) {
    game::SwapPackReward* reward = out->add_packs();
    reward->set_pack_id(pack.packID);
    reward->set_count(pack.count);
  }
  for (const CachedPlayerReward& player : rewards.players) {
    game::SwapPlayerReward* reward = out->add_players();
    reward->set_card_id(player.cardID);
    reward->set_count(player.count);
  }
  definition.set_expires_at(expiresAt);
  definition.set_max_completions_per_user(maxCompletionsPerUser);
  definition.set_user_completions(userCompletions);
  return definition;
}

// Writes compact JSON without indentation and leaves non-ASCII text as UTF-8. No swaps give "[]",
// which decodes to an empty list again.
QByteArray encodeSwapsCache(const std::vector<CachedSwap>& swaps) {
  Json document = Json::array();
  for (const CachedSwap& swap : swaps) document.push_back(encodeSwap(swap));
  // Texts are the server's bytes; invalid UTF-8 is replaced rather than failing the write.
  return QByteArray::fromStdString(document.dump(-1, ' ', false, Json::error_handler_t::replace));
}

std::vector<CachedSwap> decodeSwapsCache(const QByteArray& data) {
  // With exceptions off, broken or empty input gives a discarded value, which is not an array and
  // so ends at the check below.
  const Json document = Json::parse(data.constBegin(), data.constEnd(), nullptr,
                                    /*allow_exceptions=*/false);
  if (!document.is_array()) return {};
  std::vector<CachedSwap> swaps;
  // Entries decoded before a malformed one are dropped with it, so a caller gets the full list or
  // none of it.
  try {
    for (const Json& entry : document) swaps.push_back(decodeSwap(entry));
  } catch (const Malformed&) {
    return {};
  }
  return swaps;
}

SwapsCache::SwapsCache() : SwapsCache(Environment{}) {}

SwapsCache::SwapsCache(Environment environment)
    : env_(std::move(environment)),
      queue_(std::make_unique<SerialQueue>(QString(SwapsKeys::cacheQueue))) {
  // Filled in before any work can be queued, as save and read use the pointer without a check.
  if (!env_.settings) env_.settings = &Settings::standard();
}

SwapsCache::~SwapsCache() {
  // Queued reads use env_ through this. The destructor body runs before any member is destroyed,
  // so the queue is released while env_ still exists.
  queue_.reset();
}

SwapsCache& SwapsCache::shared() {
  // Created on first use and never deleted, so its destructor does not run at program exit.
  static SwapsCache* cache = new SwapsCache();
  return *cache;
}

QString SwapsCache::storageKey(const std::optional<QString>& user) {
  return QString(SwapsKeys::cachedSwapsPrefix) + perUserNamePart(user);
}

QString SwapsCache::fileURL(const std::optional<QString>& user) const {
  // A directory given in the environment replaces the usual caches folder; the file name within it
  // is built the same way either way.
  const QString folder = env_.directory.isEmpty() ? Paths::cachesDirectory() : env_.directory;
  return folder + QLatin1Char('/') +
         perUserFileName(SwapsKeys::cachedSwapsPrefix, user, SwapsKeys::cacheFileSuffix);
}

void SwapsCache::save(std::vector<game::SwapDefinition> swaps, const std::optional<QString>& user) {
  Settings* settings = env_.settings;
  // Path and key are worked out at the call, so the write goes to the user named then. The task
  // holds the settings pointer and not this, so the settings must outlive the queued work.
  queue_->async([settings, swaps = std::move(swaps), path = fileURL(user), key = storageKey(user)] {
    std::vector<CachedSwap> records;
    records.reserve(swaps.size());
    for (const game::SwapDefinition& swap : swaps)
      records.push_back(CachedSwap::fromDefinition(swap));
    try {
      AtomicFile::write(path, encodeSwapsCache(records));
    } catch (const AppError&) {
      return;  // the earlier values stay where they are
    }
    // Reached only after the file is written; removing the keys first would lose the stored list
    // if the write failed.
    settings->remove(key);
    settings->remove(QString(SwapsKeys::deviceCachedSwaps));
  });
}

std::vector<CachedSwap> SwapsCache::read(const std::optional<QString>& user) const {
  const QString path = fileURL(user);
  QFile file(path);
  // A file that opens has the last word: if reading it fails or its content is malformed, the
  // result is empty and the settings are not consulted.
  if (file.open(QIODevice::ReadOnly)) {
    const QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError) return {};
    return decodeSwapsCache(data);
  }
  // The value an earlier version kept in the settings moves to the file, once.
  const QString key = storageKey(user);
  const std::optional<QByteArray> data = env_.settings->dataValue(key);
  if (!data) return {};
  try {
    // The bytes are moved as they are, before decoding, so a malformed value moves too and reads
    // as empty from then on. The key goes only after the write succeeded, and the list is returned
    // either way.
    AtomicFile::write(path, *data);
    env_.settings->remove(key);
  } catch (const AppError&) {
    // Read from the settings again next time.
  }
  return decodeSwapsCache(*data);
}

// The user is taken by value because the coroutine can outlive the caller's argument. The work
// uses this, so the cache must live until the task has finished.
QCoro::Task<std::vector<CachedSwap>> SwapsCache::load(std::optional<QString> user) {
  auto work = [this, user = std::move(user)] { return read(user); };
  co_return co_await queue_->run(std::move(work));
}

std::vector<CachedSwap> SwapsCache::loadNow(const std::optional<QString>& user) {
  // The user can be captured by reference, as the call returns the work's result and so waits for
  // it. It takes its turn behind work queued earlier and blocks the calling thread until then.
  return queue_->sync([this, &user] { return read(user); });
}

}  // namespace ostrel
