/*
 * Checks how the latest cards are chosen, written to a file and read back. The rank, the card key
 * and the selection are tested directly on player records, and the other tests go through a real
 * file in a temporary directory. Updates are written on the cache's own queue, so a test drains
 * that queue before it looks at the file. The last test feeds the cache from a player database it
 * observes instead of calling update().
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <string>
#include <vector>

#include "menu/LatestCardsCache.h"
#include "platform/SerialQueue.h"
#include "players/PlayersTestEnvironment.h"
#include "support/AwaitTask.h"

namespace ostrel {
namespace {

// Takes the values that decide the order. With no image set, the id stands in the card key, so
// cards made here with different ids do not count as repeats.
PlayerRecord card(std::string id, std::optional<std::int64_t> date,
                  std::optional<std::string> color,
                  std::optional<std::string> name = std::nullopt) {
  PlayerRecord record;
  record.id = std::move(id);
  record.date = date;
  record.color = std::move(color);
  record.name = std::move(name);
  return record;
}

std::vector<std::string> idsOf(const std::vector<LatestCardSnapshot>& snapshots) {
  std::vector<std::string> ids;
  for (const LatestCardSnapshot& s : snapshots) ids.push_back(s.id);
  return ids;
}

class LatestCardsCacheTest : public ::testing::Test {
protected:
  // The Caches folder does not exist at first. writeFile() creates it, but the round-trip test
  // does not, so there the cache has to create it.
  QString path() const { return dir_.filePath(QStringLiteral("Caches/latest_cards.json")); }
  void writeFile(const QByteArray& bytes) {
    QDir().mkpath(dir_.filePath(QStringLiteral("Caches")));
    QFile file(path());
    // Truncating keeps the end of a longer earlier case from staying behind a shorter one.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
  }
  QByteArray readFile() {
    QFile file(path());
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
  }
  // The queue is serial, so an empty block run synchronously returns only after the updates queued
  // before it are done.
  void drain() {
    cache_.updateQueue().sync([] {});
  }

  // Declared before cache_, whose path callback reads it, so that it is also destroyed after the
  // cache.
  QTemporaryDir dir_;
  LatestCardsCache cache_{[this] { return std::optional<QString>(path()); }};
};

// 0 is the rarest. The word may stand anywhere in the key, and a rarer word wins over a commoner
// one: "rare gold" ranks 2 for "rare" and not 3 for "gold". An empty or unknown key ranks last, at
// 4.
TEST_F(LatestCardsCacheTest, RarityRanksByTheFirstWordFound) {
  const std::pair<const char*, int> cases[] = {
      {"toty", 0},    {"icon_toty", 0}, {"hero", 0},      {"legendary", 0},   {"epic", 1},
      {"special", 1}, {"promo", 1},     {"rare gold", 2}, {"silver_rare", 2}, {"gold", 3},
      {"silver", 3},  {"bronze", 3},    {"", 4},          {"common", 4},
  };
  for (const auto& [key, rank] : cases) {
    EXPECT_EQ(LatestCardsCache::rarityRank(key), rank) << key;
  }
}

// A blank image is replaced by the id and an unset rating by 0. The colour is trimmed but keeps
// its capitals.
TEST_F(LatestCardsCacheTest, CardKeyJoinsImageColourAndRating) {
  PlayerRecord record = card("p1", 1, " gold ");
  record.cardImage = "x1";
  record.rating = 85;
  EXPECT_EQ(LatestCardsCache::cardKey(record), "x1|gold|85");
  record.cardImage = "   ";
  record.rating.reset();
  record.color = "Rare Gold";
  EXPECT_EQ(LatestCardsCache::cardKey(record), "p1|Rare Gold|0");
}

// The date comes first, so an undated "toty" still follows an old "gold". Within a date the rarity
// decides, with blanks and capitals ignored, and then the name without regard to case: "b" comes
// before "B2", and a card with no name follows the named ones.
TEST_F(LatestCardsCacheTest, SelectsNewestThenRarestThenByName) {
  const std::vector<PlayerRecord> players = {
      card("old", 5, "gold", "A"),
      card("undated", std::nullopt, "toty", "A"),
      card("newGold", 9, "gold", "A"),
      card("newToty", 9, "  TOTY  ", "Z"),
      card("newRareB", 9, "Rare Gold", "b"),
      card("newRareA", 9, "rare", "B2"),
      card("noName", 9, "rare", std::nullopt),
      card("undatedCommon", std::nullopt, "", "A"),
  };
  EXPECT_EQ(idsOf(LatestCardsCache::buildSnapshots(players)),
            (std::vector<std::string>{"newToty", "newRareB", "newRareA", "noName", "newGold", "old",
                                      "undated", "undatedCommon"}));
}

// Composition matters for the two accented names: left decomposed, the one ending in z would begin
// with a plain e and sort ahead of the composed one.
TEST_F(LatestCardsCacheTest, NamesCompareByUnicodeScalarAfterComposition) {
  // U+1F600 is above U+FF21 as a scalar, but its UTF-16 surrogates sort below it.
  const std::vector<PlayerRecord> players = {
      card("emoji", 1, "gold", "\xF0\x9F\x98\x80"),  // U+1F600
      card("fullwidth", 1, "gold", "\xEF\xBC\xA1"),  // U+FF21, lower-cased to U+FF41
      card("decomposed", 1, "gold", "e\xCC\x81z"),   // e + combining acute, then z
      card("composed", 1, "gold", "\xC3\xA9y"),      // U+00E9 y
  };
  EXPECT_EQ(idsOf(LatestCardsCache::buildSnapshots(players)),
            (std::vector<std::string>{"composed", "decomposed", "fullwidth", "emoji"}));
}

TEST_F(LatestCardsCacheTest, KeepsOneCardPerKeyAndAtMostAHundred) {
  std::vector<PlayerRecord> players;
  for (int i = 0; i < 500; ++i) {
    PlayerRecord record = card("id" + std::to_string(i), i, "gold", "n");
    record.cardImage = "img" + std::to_string(i);
    players.push_back(record);
  }
  PlayerRecord twin = players[499];
  twin.id = "twin";  // same image, colour and rating as the newest card, but sorts after it
  players.push_back(twin);
  // The dates run from 0 to 499, so the newest hundred are id499 down to id400. Had the twin taken
  // a place of its own, the last one would be id401.
  const auto selection = LatestCardsCache::buildSnapshots(players);
  ASSERT_EQ(selection.size(), 100u);
  EXPECT_EQ(selection.front().id, "id499");
  EXPECT_EQ(selection.back().id, "id400");
  players.resize(40);
  EXPECT_EQ(LatestCardsCache::buildSnapshots(players).size(), 40u);
}

TEST_F(LatestCardsCacheTest, LargeListsChooseAsTheirFullOrderWould) {
  // Names that sort the reverse of the list order, so that list order alone gives no answer.
  auto named = [](int i) {
    const std::string digits = std::to_string(10000 + 9999 - i);
    return "n" + digits;
  };
  struct Case {
    const char* name;
    int sameDateCards;  // distinct cards of the newest date, in one rarity
    int newestRepeats;  // further cards of the newest date that repeat one card
    int olderCards;     // distinct cards of older dates
  };
  const Case cases[] = {
      {"one date and rarity of many more cards than are chosen", 3000, 0, 0},
      {"the newest cards mostly one card", 1, 2000, 150},
      {"fewer cards than the selection holds", 30, 10, 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<PlayerRecord> players;
    std::vector<std::string> expected;
    // These dates stay below 150, far under the 100000 of the newest cards, and differ from each
    // other, so the date alone orders them.
    for (int i = 0; i < c.olderCards; ++i) {
      players.push_back(card("old" + std::to_string(i), i, "gold", named(i)));
    }
    // The repeats share image, colour and unset rating, so they have one key, "one|gold|0". Their
    // name "a" puts the one that is kept ahead of the "n" names.
    for (int i = 0; i < c.newestRepeats; ++i) {
      PlayerRecord repeat = card("repeat" + std::to_string(i), 100000, "gold", "a");
      repeat.cardImage = "one";
      players.push_back(repeat);
    }
    for (int i = 0; i < c.sameDateCards; ++i) {
      players.push_back(card("new" + std::to_string(i), 100000, "gold", named(i)));
    }
    if (c.newestRepeats > 0) expected.push_back("repeat0");  // the first of equal cards
    // The expected list follows from the rules and not from the code under test. In the second
    // case it is repeat0, new0 and then old149 down to old52, which makes 100.
    for (int i = c.sameDateCards - 1; i >= 0; --i) expected.push_back("new" + std::to_string(i));
    for (int i = c.olderCards - 1; i >= 0; --i) expected.push_back("old" + std::to_string(i));
    if (expected.size() > LatestCardsCache::kMaxSnapshots) {
      expected.resize(LatestCardsCache::kMaxSnapshots);
    }
    EXPECT_EQ(idsOf(LatestCardsCache::buildSnapshots(players)), expected);
  }
}

TEST_F(LatestCardsCacheTest, FileRoundTripsInSelectionOrder) {
  PlayerRecord full = card("p1", 7, "gold", "Ana");
  full.cardImage = "img";
  full.baseId = "b1";
  full.rating = 88;
  full.position = "ST";
  full.pac = 1;
  full.sho = 2;
  full.pas = 3;
  full.dri = 4;
  full.def = 5;
  full.phy = 6;
  full.clubId = 10;
  full.leagueId = 11;
  full.nationId = 12;
  full.altPositions = "CF";
  full.isSbc = true;
  const PlayerRecord bare = card("p2", std::nullopt, std::nullopt);
  // The undated card goes in first but must be written last, which shows that the file holds the
  // selection order and not the list order.
  cache_.update(PlayerList({bare, full}));
  drain();
  const auto read = cache_.readSnapshots();
  ASSERT_EQ(idsOf(read), (std::vector<std::string>{"p1", "p2"}));
  EXPECT_EQ(read[0], LatestCardSnapshot::initFromRecord(full));
  // The file does not carry the alternative positions or the two flags, so the record read back
  // has them unset and false.
  PlayerRecord back = full;
  back.altPositions.reset();
  back.isSbc = false;
  back.sbcOnly = false;
  EXPECT_EQ(read[0].playerRecord(), back);
  // Unset fields are left out and not written as null, so the second card is its id alone. The
  // comparison is on exact text and therefore also fixes the order of the keys.
  EXPECT_EQ(readFile().toStdString(),
            R"([{"id":"p1","color":"gold","cardImage":"img","baseId":"b1","date":7,"name":"Ana",)"
            R"("rating":88,"position":"ST","pac":1,"sho":2,"pas":3,"dri":4,"def":5,"phy":6,)"
            R"("clubId":10,"leagueId":11,"nationId":12},{"id":"p2"}])");

  // An empty list has to overwrite the file, or the old cards would be read again.
  cache_.update(PlayerList());
  drain();
  EXPECT_EQ(readFile(), "[]");
  EXPECT_TRUE(cache_.readSnapshots().empty());
}

// Reading is all or nothing: one bad entry, such as a rating given as text, also discards the good
// card before it.
TEST_F(LatestCardsCacheTest, ABadFileReadsAsNoCards) {
  const char* cases[] = {
      "",
      "not json",
      "{}",
      R"({"id":"a"})",
      "[1]",
      R"([{"name":"no id"}])",
      R"([{"id":5}])",
      R"([{"id":"a"},{"id":"b","rating":"85"}])",
      R"([{"id":"a","date":1.5}])",
      R"([{"id":"a","name":7}])",
      R"([{"id":"a"})",
  };
  for (const char* bytes : cases) {
    SCOPED_TRACE(bytes);
    writeFile(bytes);
    EXPECT_TRUE(cache_.readSnapshots().empty());
  }
  // A null counts as an unset field and an unknown key is skipped, so neither makes the file bad.
  writeFile(R"([{"id":"a","rating":null,"extra":[1,2],"name":"N"}])");
  const auto read = cache_.readSnapshots();
  ASSERT_EQ(read.size(), 1u);
  EXPECT_FALSE(read[0].rating.has_value());
  EXPECT_EQ(read[0].name, "N");
  QFile::remove(path());
  EXPECT_TRUE(cache_.readSnapshots().empty());
}

// The cards past the limit are cut off and the file is still accepted. They are taken in file
// order, so c0 to c99 remain.
TEST_F(LatestCardsCacheTest, ALongFileReadsAsItsFirstHundredCards) {
  QByteArray bytes = "[";
  for (int i = 0; i < 100000; ++i) {
    if (i > 0) bytes += ',';
    bytes += R"({"id":"c)" + QByteArray::number(i) + R"("})";
  }
  bytes += ']';
  writeFile(bytes);
  const auto read = cache_.readSnapshots();
  ASSERT_EQ(read.size(), LatestCardsCache::kMaxSnapshots)
      << "no more than the file is written with";
  EXPECT_EQ(read.front().id, "c0");
  EXPECT_EQ(read.back().id, "c99");
}

// The path callback gives no value. The update is still queued and drained, and neither it nor the
// read may fail for want of a path.
TEST_F(LatestCardsCacheTest, NoCachesDirectoryWritesNothingAndReadsNothing) {
  LatestCardsCache nowhere([] { return std::optional<QString>(); });
  nowhere.update(PlayerList({card("a", 1, "gold")}));
  nowhere.updateQueue().sync([] {});
  EXPECT_TRUE(nowhere.readSnapshots().empty());
}

TEST_F(LatestCardsCacheTest, EveryListThePlayerDatabaseDecodesIsWritten) {
  testing::PlayersTestEnvironment players;
  // Set up before the load, since the list reaches the cache only through this observation.
  cache_.observe(*players.database);
  players.download->reply(
      R"({"config_version":3,"players":[{"id":"a","date":2},{"id":"b","date":4}]})");
  const auto loaded = testing::awaitTask(players.database->loadPlayers(true));
  ASSERT_TRUE(loaded.succeeded());
  // The load being finished does not mean the file is written, as the write runs on the cache's
  // queue. Afterwards b, with date 4, comes before a, with date 2.
  drain();
  EXPECT_EQ(idsOf(cache_.readSnapshots()), (std::vector<std::string>{"b", "a"}));
}

}  // namespace
}  // namespace ostrel
