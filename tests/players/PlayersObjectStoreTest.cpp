/*
 * Writes player lists through the SQLite-backed store into a temporary folder and compares them
 * with what read returns. The fixture's helpers and its store share one file path, so a test can
 * change the file with raw bytes or SQL and then call the store again. The dataSource setting is
 * checked as a second result; tests that call replace first clear or overwrite it where they want
 * to see what a later call does to it.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QFile>
#include <QTemporaryDir>
#include <limits>

#include "platform/Settings.h"
#include "players/PlayersKeys.h"
#include "players/PlayersObjectStore.h"

namespace ostrel {
namespace {

// The small numeric fields all differ, so two swapped columns would break the round trip's
// equality check.
PlayerRecord fullRecord(std::string id) {
  PlayerRecord record;
  record.id = std::move(id);
  record.color = "rare_gold";
  record.cardImage = "p1";
  record.baseId = "b1";
  // Together with the smallest 64-bit value in clubId, this catches integers narrowed to 32 bits;
  // the largest would also be changed by a trip through a double.
  record.date = std::numeric_limits<std::int64_t>::max();
  record.name = "J\xC3\xB6rgen Fensson";
  record.rating = 91;
  record.position = "ST";
  record.pac = 1;
  record.sho = 2;
  record.pas = 3;
  record.dri = 4;
  record.def = 5;
  record.phy = -6;
  record.clubId = std::numeric_limits<std::int64_t>::min();
  record.leagueId = 13;
  record.nationId = 14;
  record.altPositions = "CF,LW";
  record.specialChem = "";
  record.isSbc = true;
  record.sbcOnly = false;
  return record;
}

// The default altPositions matters: read refuses a list in which no record carries details, so
// tests that expect a list back rely on it.
PlayerRecord sparseRecord(std::string id, std::optional<std::string> altPositions = "CM") {
  PlayerRecord record;
  record.id = std::move(id);
  record.altPositions = std::move(altPositions);
  return record;
}

class PlayersObjectStoreTest : public ::testing::Test {
protected:
  QString path() const { return dir_.filePath("players_full.sqlite"); }
  std::optional<QString> dataSource() const {
    return settings_.stringValue(PlayersKeys::dataSource);
  }
  void writeFile(const QByteArray& bytes) {
    QFile file(path());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
  }
  QByteArray fileBytes() const {
    QFile file(path());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }
  // Uses a connection of its own, which creates the file if it is missing. The statement is
  // checked with EXPECT, so a failure still reaches sqlite3_close.
  void runSql(const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path().toUtf8().constData(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
  }

  // Declared first because the settings and the store take their paths from it, and so destroyed
  // last.
  QTemporaryDir dir_;
  Settings settings_{dir_.filePath("settings.ini")};
  PlayersObjectStore store_{[this] { return std::optional<QString>(path()); }, settings_};
};

TEST_F(PlayersObjectStoreTest, RoundTripKeepsEveryFieldIncludingTheSbcFlags) {
  PlayerRecord noFlags = sparseRecord("2", std::nullopt);
  noFlags.specialChem = "nation:27";
  PlayerRecord sbcOnly = sparseRecord("3");
  sbcOnly.isSbc = false;
  sbcOnly.sbcOnly = true;
  const PlayerList players({fullRecord("1"), noFlags, sbcOnly, sparseRecord("")});
  store_.replace(players, 7);
  EXPECT_EQ(dataSource(), QString(PlayersKeys::dataSourceObjectStore));

  const std::optional<StoredPlayers> stored = store_.read();
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->players, players);
  EXPECT_EQ(stored->configVersion, 7);
}

TEST_F(PlayersObjectStoreTest, MissingOrEmptyStoreReadsAsNothing) {
  EXPECT_FALSE(store_.read());
  EXPECT_FALSE(dataSource());

  store_.replace(PlayerList({sparseRecord("1")}), 1);
  store_.replace(PlayerList(), 2);
  settings_.remove(PlayersKeys::dataSource);
  EXPECT_FALSE(store_.read());
  EXPECT_FALSE(dataSource());
}

TEST_F(PlayersObjectStoreTest, CopyWithoutDetailsIsRejectedButNamesItsSource) {
  PlayerRecord emptyDetails = sparseRecord("2", "");
  emptyDetails.specialChem = "";
  store_.replace(PlayerList({sparseRecord("1", std::nullopt), emptyDetails}), 3);
  // A different value goes in first, so the match below can come only from read, which sets the
  // source even though it turns the list down.
  settings_.setValue(PlayersKeys::dataSource, QStringLiteral("json"));
  EXPECT_FALSE(store_.read());
  EXPECT_EQ(dataSource(), QString(PlayersKeys::dataSourceObjectStore));
}

TEST_F(PlayersObjectStoreTest, LaterRecordWithTheSameIdReplacesTheEarlierInPlace) {
  PlayerRecord first = sparseRecord("7");
  first.name = "first";
  PlayerRecord later = sparseRecord("7");
  later.name = "later";
  // Records 7, 8, 7 go in and two come out: the later 7 takes over the first slot, and 8 stays
  // second.
  store_.replace(PlayerList({first, sparseRecord("8"), later}), std::nullopt);
  const auto stored = store_.read();
  ASSERT_TRUE(stored);
  ASSERT_EQ(stored->players.size(), 2u);
  EXPECT_EQ(stored->players[0].id, "7");
  EXPECT_EQ(stored->players[0].name, "later");
  EXPECT_EQ(stored->players[1].id, "8");
  EXPECT_EQ(stored->configVersion, std::nullopt);
}

TEST_F(PlayersObjectStoreTest, ReplaceDropsTheOldListAndVersion) {
  store_.replace(PlayerList({sparseRecord("1"), sparseRecord("2")}), 5);
  store_.replace(PlayerList({sparseRecord("3")}), std::nullopt);
  const auto stored = store_.read();
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->players, PlayerList({sparseRecord("3")}));
  EXPECT_EQ(stored->configVersion, std::nullopt);
}

TEST_F(PlayersObjectStoreTest, QueuedWriteLandsLater) {
  store_.write(PlayerList({sparseRecord("1")}), 9);
  // The write is queued, so reading without this wait could still find no store.
  store_.waitForQueuedWrites();
  const auto stored = store_.read();
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->configVersion, 9);
}

TEST_F(PlayersObjectStoreTest, UnusableFilesCountAsNoStoreAndAreLeftAlone) {
  struct Case {
    const char* name;
    std::function<void()> make;
    bool ourSchema = false;  // then a write replaces the bad rows
  };
  const Case cases[] = {
      {"random bytes", [this] { writeFile(QByteArray(4096, '\x5a')); }},
      {"a text file", [this] { writeFile("players"); }},
      {"truncated copy",
       [this] {
         // 2000 records spread the database over many pages, so the half that is kept begins with
         // the original header but lacks pages behind it.
         std::vector<PlayerRecord> many;
         for (int i = 0; i < 2000; ++i) many.push_back(fullRecord(std::to_string(i)));
         store_.replace(PlayerList(std::move(many)), 1);
         const QByteArray whole = fileBytes();
         writeFile(whole.left(whole.size() / 2));
       }},
      {"another app's database",
       [this] { runSql("CREATE TABLE notes (id INTEGER PRIMARY KEY, body TEXT)"); }},
      {"another schema version",
       [this] {
         store_.replace(PlayerList({sparseRecord("1")}), 1);
         runSql("PRAGMA user_version = 2");
       }},
      {"our version with a foreign table",
       [this] { runSql("CREATE TABLE PlayerRecordObject (id INTEGER); PRAGMA user_version = 3"); }},
      {"values of the wrong kind",
       [this] {
         store_.replace(PlayerList({sparseRecord("1")}), 1);
         // SQLite keeps text in a numeric column when it cannot convert it, so the schema stays
         // valid and only the row is unreadable. That is why a later replace is expected to work
         // in this case.
         runSql("UPDATE PlayerRecordObject SET rating = 'high'");
       },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QFile::remove(path());
    c.make();
    // Some cases call replace while building their file, which sets this key.
    settings_.remove(PlayersKeys::dataSource);
    const QByteArray before = fileBytes();
    EXPECT_FALSE(store_.read());
    // On a file without the expected schema this has to change nothing: the setting stays absent
    // and the bytes equal the copy taken before.
    store_.replace(PlayerList({sparseRecord("9")}), 9);
    if (c.ourSchema) {
      EXPECT_TRUE(store_.read());
      continue;
    }
    EXPECT_FALSE(dataSource());
    EXPECT_EQ(fileBytes(), before);
  }
}

// With no path from the provider, replace and read have no effect and no source is recorded.
TEST(PlayersObjectStoreWithoutCaches, DoesNothing) {
  QTemporaryDir dir;
  Settings settings(dir.filePath("settings.ini"));
  PlayersObjectStore store([] { return std::optional<QString>(); }, settings);
  store.replace(PlayerList({sparseRecord("1")}), 1);
  EXPECT_FALSE(store.read());
  EXPECT_FALSE(settings.contains(PlayersKeys::dataSource));
}

}  // namespace
}  // namespace ostrel
