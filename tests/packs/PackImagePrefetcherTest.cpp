/*
 * Runs the prefetcher against scripted sources, a virtual clock and a scripted random source, so
 * that each draw and each waiting period is exact. A run loads the players, draws cards by rarity,
 * reduces them to distinct face names, looks each name up in the cache and downloads those not
 * found. The fixture records these calls, and the tests compare them with lastPrefetchedIds().
 * Because a pack is held back for 30 seconds after a run starts, tests that prefetch repeatedly
 * use a new pack id or advance the clock.
 */
#include <gtest/gtest.h>

#include <QDateTime>
#include <QStringList>
#include <chrono>
#include <cstring>
#include <deque>
#include <optional>
#include <vector>

#include "packs/PackImagePrefetcher.h"
#include "platform/AppError.h"
#include "platform/Clock.h"
#include "platform/Random.h"
#include "support/AwaitTask.h"

namespace ostrel {
namespace {

using namespace std::chrono_literals;
using testing::TaskWatcher;
using testing::valueOf;

// Virtual time whose wall clock can be stepped on its own, as a user or a time server may do;
// monotonic time moves only with `advance`.
class SteppableClock final : public Clock {
public:
  // The offset enters only here. Monotonic time and sleeping go straight to the inner clock, so
  // changing the offset neither ages a guard nor wakes a sleeper.
  QDateTime now() const override { return inner.now().addMSecs(wallOffsetMs); }
  std::chrono::nanoseconds monotonicNow() const override { return inner.monotonicNow(); }
  QCoro::Task<void> sleep(std::chrono::nanoseconds duration, std::stop_token stop) override {
    return inner.sleep(duration, std::move(stop));
  }

  VirtualClock inner;
  qint64 wallOffsetMs = 0;
};

// Hands out the given numbers of [0, 1) one per 8-byte request, then 0; counts the requests.
class UnitRandom final : public RandomSource {
public:
  void fill(char* out, std::size_t size) override {
    // A failed assertion returns at once, so a request of another size is neither counted nor
    // answered.
    ASSERT_EQ(size, sizeof(quint64));
    ++requests;
    const double unit = units.empty() ? 0.0 : units.front();
    if (!units.empty()) units.pop_front();
    // The number becomes a 53-bit integer placed in the top bits of the word: 0.5 gives 2^52,
    // shifted to 2^63. Reading the top 53 bits as a fraction gives 0.5 again.
    const quint64 value = static_cast<quint64>(unit * 0x1.0p53) << 11;
    std::memcpy(out, &value, sizeof value);
  }

  std::deque<double> units;
  int requests = 0;
};

PlayerRecord player(const char* id, std::optional<std::int64_t> rating,
                    std::optional<std::string> cardImage = std::nullopt) {
  PlayerRecord record;
  record.id = id;
  record.rating = rating;
  record.cardImage = std::move(cardImage);
  return record;
}

class PackImagePrefetcherTest : public ::testing::Test {
protected:
  PackImagePrefetcherSources sources() {
    return {
        [this]() -> QCoro::Task<PlayerList> {
          ++playerLoads;
          // Sleeping on virtual time suspends the run until a test advances the clock, which makes
          // it possible to act in the middle of a run.
          if (playersTakeASecond) co_await clock.inner.sleep(1s);
          if (playersFail) throw AppError(QStringLiteral("Players"), 1, QStringLiteral("none"));
          co_return PlayerList(players);
        },
        [this](QString key) -> QCoro::Task<std::optional<QByteArray>> {
          // Noted before the answer is chosen, so hits and misses both appear in the list.
          lookedUp.append(key);
          if (cached.contains(key)) co_return QByteArray("face");
          co_return std::nullopt;
        },
        [this](QString name) -> QCoro::Task<void> {
          // Noted before the possible throw, so a failed download still counts as attempted.
          downloaded.append(name);
          if (name == failingFace)
            throw AppError(QStringLiteral("Images"), 2, QStringLiteral("no"));
          co_return;
        },
    };
  }

  void prefetch(const PackDefinition& pack, std::int64_t packCount = 2) {
    valueOf(prefetcher.prefetch(pack, packCount));
  }

  static PackDefinition pack(const char* id) {
    PackDefinition definition;
    definition.id = QString::fromUtf8(id);
    return definition;
  }

  SteppableClock clock;
  UnitRandom random;
  // With no image of its own, this player's face is named after the id without its "id" prefix,
  // giving "100".
  std::vector<PlayerRecord> players = {player("id100", 80)};
  bool playersFail = false;
  bool playersTakeASecond = false;
  int playerLoads = 0;
  QStringList cached;
  QStringList lookedUp;
  QStringList downloaded;
  QString failingFace;
  // Must stay the last member: members are built in declaration order, so the clock, the random
  // source and the fields read by the sources exist before it and are destroyed after it.
  PackImagePrefetcher prefetcher{sources(), clock, random};
};

TEST_F(PackImagePrefetcherTest, OneRunPerPackEvery30SecondsOnMonotonicTime) {
  prefetch(pack("gold"));
  EXPECT_EQ(playerLoads, 1);
  clock.inner.advance(29s);
  prefetch(pack("gold"));
  EXPECT_EQ(playerLoads, 1) << "within 30 s the same pack does nothing";
  prefetch(pack("silver"));
  EXPECT_EQ(playerLoads, 2) << "another pack runs";

  // The wall clock steps an hour back: the guard does not hold the pack for that hour.
  clock.wallOffsetMs = -3600 * 1000;
  // 29 s plus 1 s makes exactly 30 s since the first gold run, which is enough to free the pack.
  clock.inner.advance(1s);
  prefetch(pack("gold"));
  EXPECT_EQ(playerLoads, 3);

  // A wall clock step forward frees nothing early.
  clock.wallOffsetMs = 3600 * 1000;
  // Counted from the second gold run, so 29 s is still too early and one more second frees it.
  clock.inner.advance(29s);
  prefetch(pack("gold"));
  EXPECT_EQ(playerLoads, 3);
  clock.inner.advance(1s);
  prefetch(pack("gold"));
  EXPECT_EQ(playerLoads, 4);
}

TEST_F(PackImagePrefetcherTest, ASecondCallDuringARunIsTurnedAway) {
  playersTakeASecond = true;
  // The first task is left suspended in the player load. The second finds the pack already taken
  // and finishes without loading anything, so the guard is set when a run starts, not when it
  // ends.
  TaskWatcher<void> first(prefetcher.prefetch(pack("gold"), 2));
  TaskWatcher<void> second(prefetcher.prefetch(pack("gold"), 2));
  EXPECT_TRUE(second.settle());
  EXPECT_FALSE(first.settle());
  EXPECT_EQ(playerLoads, 1);
  clock.inner.advance(1s);
  EXPECT_TRUE(first.settle());
  EXPECT_EQ(prefetcher.lastPrefetchedIds().at("gold"), QStringList{"100"});
}

TEST_F(PackImagePrefetcherTest, AFailedOrEmptyPlayerListEndsTheRunAndStillBlocks) {
  playersFail = true;
  prefetch(pack("gold"));
  // A run that fails leaves no entry at all, unlike a finished run that drew nothing, which stores
  // an empty list.
  EXPECT_FALSE(prefetcher.lastPrefetchedIds().count("gold"));
  EXPECT_EQ(random.requests, 0);
  playersFail = false;
  // Only 10 s have passed, so the failed run still holds the pack although the player list would
  // load now.
  clock.inner.advance(10s);
  prefetch(pack("gold"));
  EXPECT_EQ(playerLoads, 1);

  players.clear();
  // Another id is needed here because gold is still held back.
  prefetch(pack("silver"));
  EXPECT_FALSE(prefetcher.lastPrefetchedIds().count("silver"));
  EXPECT_EQ(random.requests, 0);
}

TEST_F(PackImagePrefetcherTest, DrawsPacksTimesCardsPerPack) {
  // Every draw rolls common and finds no common candidate, so each draw asks once.
  players = {player("legend", 95)};
  struct Case {
    std::optional<std::int64_t> count;
    std::int64_t packCount;
    int draws;
  };
  // The expected draws are cards per pack times packs, after each is brought into 1 to 100. An
  // absent count means 9 cards, so two packs give 18; -3 becomes 1 and -2 packs become 1. Limiting
  // both before multiplying turns two INT64_MAX values into 10,000 instead of an overflow.
  const Case cases[] = {{std::nullopt, 2, 18},
                        {0, 1, 1},
                        {1, 1, 1},
                        {-3, 1, 1},
                        {5, 0, 5},
                        {5, -2, 5},
                        {5, 3, 15},
                        {std::nullopt, 1, 9},
                        // Hostile counts are held to 100 cards a pack and 100 packs.
                        {1'000'000'000, 2, 200},
                        {INT64_MAX, 1, 100},
                        {5, INT64_MAX, 500},
                        {INT64_MAX, INT64_MAX, 10'000}};
  int index = 0;
  for (const Case& c : cases) {
    PackDefinition definition = pack("pack");
    // Each case gets its own id, otherwise the 30-second guard would turn away all but the first.
    definition.id += QString::number(index++);
    definition.count = c.count;
    random.requests = 0;
    prefetch(definition, c.packCount);
    EXPECT_EQ(random.requests, c.draws) << definition.id.toStdString();
    EXPECT_EQ(prefetcher.lastPrefetchedIds().at(definition.id), QStringList{});
  }
}

TEST_F(PackImagePrefetcherTest, RollsFallToTheLowerRarityOnABound) {
  players = {player("c", 70), player("r", 88), player("e", 91), player("l", 99)};
  struct Case {
    const char* name;
    std::optional<PackRarityWeights> weights;
    double unit;
    QStringList names;
  };
  // Four equal weights put the bounds at 0.25, 0.5 and 0.75, and a roll exactly on a bound belongs
  // to the rarity below it. When all weights are zero the bounds coincide at 0, so a roll of 0 is
  // common and 0.01 already lies above them all.
  const std::vector<Case> cases = {
      {"roll on the common bound", PackRarityWeights{1, 1, 1, 1}, 0.25, {"c"}},
      {"roll on the rare bound", PackRarityWeights{1, 1, 1, 1}, 0.5, {"r"}},
      {"roll on the epic bound", PackRarityWeights{1, 1, 1, 1}, 0.75, {"e"}},
      {"above every bound", PackRarityWeights{1, 1, 1, 1}, 0.8, {"l"}},
      {"all weights absent, roll 0", PackRarityWeights{}, 0.0, {"c"}},
      {"all weights zero, any other roll", PackRarityWeights{0, 0, 0, 0}, 0.01, {"l"}},
      {"default weights, common", std::nullopt, 0.69, {"c"}},
      {"default weights, rare", std::nullopt, 0.9, {"r"}},
      {"default weights, epic", std::nullopt, 0.97, {"e"}},
      {"default weights, legendary", std::nullopt, 0.995, {"l"}},
  };
  int index = 0;
  for (const Case& c : cases) {
    PackDefinition definition = pack("pack");
    definition.id += QString::number(index++);
    definition.count = 1;
    definition.rarityWeights = c.weights;
    // The first number rolls the rarity and the second picks among its candidates.
    random.units = {c.unit, 0.0};
    prefetch(definition, 1);
    EXPECT_EQ(prefetcher.lastPrefetchedIds().at(definition.id), c.names) << c.name;
  }
}

TEST_F(PackImagePrefetcherTest, CandidatesFollowTheFiltersElseEveryPlayer) {
  players = {player("low", 80), player("mid", 86), player("top", 92)};
  PackDefinition rated = pack("rated");
  rated.count = 3;
  // The bounds lie at 1/3, 2/3 and 1, so rolls of 0.1, 0.5 and 0.9 mean common, rare and epic. A
  // draw without candidates takes no second number, which is why five numbers serve three draws.
  rated.rarityWeights = PackRarityWeights{1, 1, 1, 0};
  rated.filters = PackFilters{std::vector<PackFilterGroup>{{.ratingMin = 86}}};
  // A common roll finds nothing (the one common player is filtered out); rare and epic do.
  random.units = {0.1, 0.5, 0.0, 0.9, 0.0};
  prefetch(rated, 1);
  EXPECT_EQ(prefetcher.lastPrefetchedIds().at("rated"), (QStringList{"mid", "top"}));

  PackDefinition nobody = pack("nobody");
  nobody.count = 2;
  nobody.rarityWeights = PackRarityWeights{1, 0, 0, 0};
  nobody.filters = PackFilters{std::vector<PackFilterGroup>{{.ratingMin = 99}}};
  // No player qualifies, so all do: both draws are common and pick from the one common player.
  random.units = {0.5, 0.0, 0.5, 0.99};
  prefetch(nobody, 1);
  EXPECT_EQ(prefetcher.lastPrefetchedIds().at("nobody"), QStringList{"low"});
}

TEST_F(PackImagePrefetcherTest, PicksEvenlyWithReplacementAndNamesByImageOrId) {
  // The names come out as "face_201" (trimmed), "202" (a blank image falls back to the id), "x203"
  // (no prefix to remove) and "" (nothing left after the prefix).
  players = {player("id201", 70, "  face_201 \n"), player("id202", 70, "   "), player("x203", 70),
             player("id", 70)};
  PackDefinition definition = pack("names");
  definition.count = 6;
  definition.rarityWeights = PackRarityWeights{1, 0, 0, 0};
  // Six pairs of roll and pick. A pick is scaled by the four candidates and rounded down: 0.26
  // gives index 1, 0.5 and 0.74 give 2, 0.99 gives 3. Players one and three are drawn twice, yet
  // the stored names are sorted and distinct.
  random.units = {0.0, 0.0, 0.0, 0.26, 0.0, 0.5, 0.0, 0.99, 0.0, 0.0, 0.0, 0.74};
  prefetch(definition, 1);
  EXPECT_EQ(prefetcher.lastPrefetchedIds().at("names"),
            (QStringList{"", "202", "face_201", "x203"}));
}

TEST_F(PackImagePrefetcherTest, WarmsOnlyFacesMissingFromTheCaches) {
  players = {player("a", 70), player("b", 70), player("c", 70)};
  // The cache key carries the "playerFace:" prefix, while the download is asked for by the bare
  // name.
  cached = {"playerFace:a"};
  failingFace = "b";
  PackDefinition definition = pack("warm");
  definition.count = 3;
  definition.rarityWeights = PackRarityWeights{1, 0, 0, 0};
  random.units = {0.0, 0.0, 0.0, 0.4, 0.0, 0.8};
  prefetch(definition, 1);
  // Sorted before comparing, so the test does not depend on the order in which faces are looked up
  // or downloaded.
  lookedUp.sort();
  EXPECT_EQ(lookedUp, (QStringList{"playerFace:a", "playerFace:b", "playerFace:c"}));
  downloaded.sort();
  EXPECT_EQ(downloaded, (QStringList{"b", "c"}));
  // A failed face leaves the run complete.
  EXPECT_EQ(prefetcher.lastPrefetchedIds().at("warm"), (QStringList{"a", "b", "c"}));

  // Every draw on one player warms one face once.
  PackDefinition same = pack("same");
  // No count is set, so two packs make 18 draws. The scripted numbers are used up and the source
  // returns 0, which selects the first player each time.
  same.rarityWeights = PackRarityWeights{1, 0, 0, 0};
  downloaded.clear();
  prefetch(same, 2);
  EXPECT_TRUE(downloaded.isEmpty()) << "its face is cached";
  EXPECT_EQ(prefetcher.lastPrefetchedIds().at("same"), QStringList{"a"});
}

}  // namespace
}  // namespace ostrel
