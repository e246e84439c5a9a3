/*
 * Records reward cards through the cache and reads the stored file back, checking the order, the
 * limit of 200, the separation of users and the recovery from bad files and failed writes.
 * Recordings run on a serial queue, so the file is read only after that queue is drained, which
 * `fileEntries` does first. The user name in the settings chooses the file. A temporary root, a
 * virtual clock and a counting random source keep runs repeatable, and the last test covers the
 * encoding alone.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUuid>
#include <cstring>

#include "platform/Clock.h"
#include "platform/Paths.h"
#include "platform/Random.h"
#include "platform/SerialQueue.h"
#include "platform/Settings.h"
#include "players/PerUserNames.h"
#include "players/PlayersKeys.h"
#include "sbc/screens/SBCRewardCardsCache.h"

namespace ostrel::testing {
namespace {

using Entry = SBCRewardCardsCache::SBCRewardEntry;

// Distinct, known bytes for every UUID.
class CountingRandom final : public RandomSource {
public:
  // The counter runs on between calls, so two UUIDs drawn one after the other start from different
  // bytes.
  void fill(char* out, std::size_t size) override {
    for (std::size_t i = 0; i < size; ++i) out[i] = static_cast<char>(next_++);
  }

private:
  unsigned next_ = 0;
};

class SBCRewardCardsCacheTest : public ::testing::Test {
protected:
  SBCRewardCardsCacheTest()
      : paths_(root_.path()),
        settings_(root_.filePath(QStringLiteral("settings.ini"))),
        cache_(SBCRewardCardsCache::Environment{&settings_, &clock_, &random_}) {
    // The user is set only after the cache has been built, so the cache has to look the name up
    // when it is used.
    useUser(QStringLiteral("ana@example.com"));
  }

  void useUser(const QString& user) { settings_.setValue(PlayersKeys::currentUsername, user); }

  // The file as stored, after every queued recording.
  std::vector<Entry> fileEntries() {
    // The empty job returns only when everything queued before it has run.
    cache_.queue().sync([] {});
    QFile file(cache_.fileURL());
    // A missing file and one that does not decode both read as no entries.
    if (!file.open(QIODevice::ReadOnly)) return {};
    return decodeSbcRewardEntries(file.readAll()).value_or(std::vector<Entry>{});
  }

  static QStringList cardIds(const std::vector<Entry>& entries) {
    QStringList ids;
    for (const Entry& entry : entries) ids.append(entry.cardId);
    return ids;
  }

  // Gives consecutive ids, for example `numbered(1000, 3)` gives c1000, c1001 and c1002. Different
  // start values keep two recordings apart.
  static QStringList numbered(int from, int count) {
    QStringList ids;
    for (int i = from; i < from + count; ++i) ids.append(QStringLiteral("c%1").arg(i));
    return ids;
  }

  QTemporaryDir root_;
  ScopedPathsRoot paths_;
  Settings settings_;
  // The 750 ms are there to show that timestamps are cut to whole seconds: 9:30:15.750 is stored
  // as 9:30:15.
  VirtualClock clock_{QDateTime(QDate(2025, 3, 1), QTime(9, 30, 15, 750), Qt::UTC)};
  CountingRandom random_;
  // Declared last, so it is destroyed before the settings, clock and random source whose pointers
  // it is given.
  SBCRewardCardsCache cache_;
};

TEST_F(SBCRewardCardsCacheTest, FileIsNamedAfterTheSignedInUser) {
  EXPECT_EQ(cache_.fileURL(),
            Paths::cachesDirectory() + "/" +
                perUserFileName(QLatin1StringView("sbc_reward_cards_"),
                                QStringLiteral("ana@example.com"), QLatin1StringView(".json")));
  settings_.remove(QString(PlayersKeys::currentUsername));
  // The same cache now names another file, so the name is worked out at each call; with no user it
  // falls back to "anonymous".
  EXPECT_TRUE(cache_.fileURL().endsWith(QStringLiteral("/sbc_reward_cards_anonymous.json")));
}

TEST_F(SBCRewardCardsCacheTest, EmptyRecordingWritesNothing) {
  cache_.record({});
  // Without draining the queue the file could be missing merely because its write had not run yet.
  cache_.queue().sync([] {});
  EXPECT_FALSE(QFile::exists(cache_.fileURL()));
}

TEST_F(SBCRewardCardsCacheTest, NewestFirstWithOneTimestampPerRecording) {
  cache_.record({QStringLiteral("a"), QStringLiteral("b")});
  clock_.advance(std::chrono::seconds(5));
  cache_.record({QStringLiteral("x"), QStringLiteral("a")});
  const std::vector<Entry> entries = fileEntries();
  // The last id of a recording comes first, so "a", "b" is kept as b, a, and the later "x", "a"
  // goes on top as a, x.
  ASSERT_EQ(cardIds(entries), (QStringList{"a", "x", "b", "a"}));
  const std::int64_t first =
      QDateTime(QDate(2025, 3, 1), QTime(9, 30, 15), Qt::UTC).toSecsSinceEpoch();
  EXPECT_EQ(entries[0].timestamp, first + 5);
  EXPECT_EQ(entries[1].timestamp, first + 5);
  EXPECT_EQ(entries[2].timestamp, first);
  EXPECT_EQ(entries[3].timestamp, first);
  // The same card twice is two entries, each with its own upper-case UUID.
  EXPECT_NE(entries[0].id, entries[3].id);
  for (const Entry& entry : entries) {
    EXPECT_EQ(entry.id.size(), 36);
    EXPECT_EQ(entry.id, entry.id.toUpper());
    EXPECT_FALSE(QUuid::fromString(entry.id).isNull());
  }
  // The list the cache itself returns has to agree with the file, order and ids included.
  EXPECT_EQ(cache_.entries(), entries);
}

TEST_F(SBCRewardCardsCacheTest, KeepsTheNewestTwoHundred) {
  struct Case {
    int stored;
    int recorded;
  };
  // 199 + 3 makes 202, so the two oldest, c0 and c1, go. A single recording of 250 is cut as well
  // and keeps c1249 down to c1050. With a full 200, one new card pushes out c0.
  for (const Case c : {Case{199, 3}, Case{0, 250}, Case{200, 1}}) {
    SCOPED_TRACE(::testing::Message() << c.stored << " + " << c.recorded);
    // A user per case means a file per case, so each one starts without history.
    useUser(QStringLiteral("user%1_%2").arg(c.stored).arg(c.recorded));
    if (c.stored > 0) cache_.record(numbered(0, c.stored));
    cache_.record(numbered(1000, c.recorded));
    const QStringList ids = cardIds(fileEntries());
    ASSERT_EQ(ids.size(), 200);
    QStringList expected;
    // Builds the expected list from the newest id downwards, first the second recording, then the
    // stored one, and stops at 200.
    for (int i = c.recorded - 1; i >= 0 && expected.size() < 200; --i)
      expected.append(QStringLiteral("c%1").arg(1000 + i));
    for (int i = c.stored - 1; i >= 0 && expected.size() < 200; --i)
      expected.append(QStringLiteral("c%1").arg(i));
    EXPECT_EQ(ids, expected);
  }
}

TEST_F(SBCRewardCardsCacheTest, UnreadableFileIsReplacedByTheNewEntries) {
  // In turn an object where an array is expected, plain text, an entry without a timestamp, and
  // bytes that are not text. The last needs its length spelled out because it contains a zero
  // byte.
  for (const QByteArray& content :
       {QByteArray("{\"id\":1}"), QByteArray("not json"),
        QByteArray("[{\"id\":\"x\",\"cardId\":\"y\"}]"), QByteArray("\xff\xfe\x00", 3)}) {
    SCOPED_TRACE(content.toStdString());
    // Nothing has been recorded yet, so the folder may not exist when the file is written by hand.
    QDir().mkpath(Paths::cachesDirectory());
    // The hex form of the content serves as user name: distinct for each case and made only of
    // letters and digits.
    useUser(QString::fromLatin1(content.toHex()));
    QFile file(cache_.fileURL());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
    file.close();
    cache_.record({QStringLiteral("new")});
    EXPECT_EQ(cardIds(fileEntries()), QStringList{"new"});
  }
}

TEST_F(SBCRewardCardsCacheTest, FailedWriteKeepsTheHistoryForTheNextOne) {
  // A folder where the file should be: every write fails.
  ASSERT_TRUE(QDir().mkpath(cache_.fileURL()));
  cache_.record({QStringLiteral("a")});
  cache_.record({QStringLiteral("b")});
  // Both writes must have failed before the folder is removed, otherwise one of them could still
  // succeed.
  cache_.queue().sync([] {});
  ASSERT_TRUE(QDir(cache_.fileURL()).removeRecursively());
  // This write brings all three cards to the file, so the failed ones stayed in memory.
  cache_.record({QStringLiteral("c")});
  EXPECT_EQ(cardIds(fileEntries()), (QStringList{"c", "b", "a"}));
}

TEST_F(SBCRewardCardsCacheTest, AnotherUsersHistoryIsNeverCarriedOver) {
  cache_.record({QStringLiteral("ana1")});
  useUser(QStringLiteral("bob"));
  cache_.record({QStringLiteral("bob1")});
  // The history held for the first user must not leak into this file. After switching back, "ana1"
  // has to be there again beneath the new card.
  EXPECT_EQ(cardIds(fileEntries()), QStringList{"bob1"});
  useUser(QStringLiteral("ana@example.com"));
  cache_.record({QStringLiteral("ana2")});
  EXPECT_EQ(cardIds(fileEntries()), (QStringList{"ana2", "ana1"}));
}

TEST(SbcRewardEntriesFile, DecodesOnlyArraysOfWholeEntries) {
  struct Case {
    const char* json;
    std::optional<std::size_t> entries;
  };
  // No value means that the whole document is refused. Extra keys, another key order and negative
  // times are accepted; a timestamp that is a string, a fraction or too large for a signed 64-bit
  // number is not. An empty array is valid with 0 entries, while empty input is refused.
  const Case cases[] = {
      {R"([])", 0},
      {R"([{"cardId":"c","timestamp":5,"id":"A","extra":true}])", 1},
      {R"([{"id":"A","cardId":"c","timestamp":-3}])", 1},
      {R"({"id":"A","cardId":"c","timestamp":1})", std::nullopt},
      {R"([{"id":"A","cardId":"c","timestamp":"1"}])", std::nullopt},
      {R"([{"id":"A","cardId":"c","timestamp":1.5}])", std::nullopt},
      {R"([{"id":"A","cardId":"c","timestamp":18446744073709551615}])", std::nullopt},
      {R"([{"id":"A","cardId":7,"timestamp":1}])", std::nullopt},
      {R"([{"id":"A","timestamp":1}])", std::nullopt},
      {R"([null])", std::nullopt},
      {R"("text")", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    const auto decoded = decodeSbcRewardEntries(QByteArrayView(c.json, std::strlen(c.json)));
    // Fatal on purpose: past this line a decoded result implies an expected count, so `*c.entries`
    // can be read.
    ASSERT_EQ(decoded.has_value(), c.entries.has_value());
    if (decoded) {
      EXPECT_EQ(decoded->size(), *c.entries);
    }
  }
  // The umlauts and the quotes have to survive encoding and decoding unchanged.
  const std::vector<Entry> entries{{"ID-1", QStringLiteral("Ünï \"card\""), 1700000000}};
  EXPECT_EQ(decodeSbcRewardEntries(encodeSbcRewardEntries(entries)), entries);
}

}  // namespace
}  // namespace ostrel::testing
