/*
 * Runs the update monitor against scripted downloads and a virtual clock, then looks at the number
 * of downloads, the toast and the values left in the settings. An unforced check does its work
 * only from 18:10 UTC on a day not yet marked, while a forced one skips that gate and marks
 * nothing. Past the gate, a stored version ahead of the last toasted one is shown from the local
 * list, and otherwise the network is asked. Replies are consumed in the order they were queued, so
 * each test queues them in the order the monitor will ask.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "PlayersTestEnvironment.h"
#include "players/PlayersUpdateMonitor.h"
#include "support/AwaitTask.h"

namespace ostrel {
namespace {

using namespace std::chrono_literals;
using testing::awaitTask;

// Cards "c1".."cN" with the given dates (0: no date).
QByteArray document(std::optional<std::int64_t> version, const std::vector<int>& dates) {
  std::string players = "[";
  for (std::size_t i = 0; i < dates.size(); ++i) {
    if (i > 0) players += ",";
    // Each card gets altPositions because the object store does not read back a list in which no
    // record has details.
    players += R"({"id":"c)" + std::to_string(i + 1) + R"(","altPositions":"CM")";
    if (dates[i] != 0) players += R"(,"date":)" + std::to_string(dates[i]);
    players += "}";
  }
  players += "]";
  // Without a version the document is the bare array; with one, the array is wrapped in an object
  // beside config_version.
  if (!version) return QByteArray::fromStdString(players);
  return QByteArray::fromStdString(R"({"config_version":)" + std::to_string(*version) +
                                   R"(,"players":)" + players + "}");
}

std::vector<std::string> ids(const std::vector<PlayerRecord>& records) {
  std::vector<std::string> all;
  for (const auto& record : records) all.push_back(record.id);
  return all;
}

class PlayersUpdateMonitorTest : public ::testing::Test {
protected:
  // The virtual clock starts at 2025-01-01 12:00 UTC.
  void advanceTo(const QDateTime& moment) {
    // Moves the clock by the gap to an absolute moment, so a test has to name its moments in
    // ascending order. From the 12:00 start to 18:09:59 the gap is 22,199,000 ms.
    env.clock.advance(std::chrono::milliseconds(env.clock.now().msecsTo(moment)));
  }
  static QDateTime utc(int day, int hour, int minute, int second = 0) {
    return QDateTime(QDate(2025, 1, day), QTime(hour, minute, second), Qt::UTC);
  }
  // A failed download does not make the check itself fail, so this assertion also holds in the
  // offline cases.
  void check(bool force = false) { ASSERT_TRUE(awaitTask(monitor.check(force)).succeeded()); }
  std::optional<QString> markedDay() {
    return env.settings.stringValue(PlayersKeys::lastScheduledCheckDay);
  }
  std::optional<std::int64_t> lastToast() { return monitor.storedLastToastVersion(); }
  // An absent argument leaves its setting as it is; it does not clear it.
  void storeVersions(std::optional<qint64> config, std::optional<qint64> toast) {
    if (config) env.settings.setValue(PlayersKeys::configVersion, *config);
    if (toast) env.settings.setValue(PlayersKeys::lastToastVersion, *toast);
  }

  testing::PlayersTestEnvironment env;
  // Works on the database that env built in its constructor. Calling env.restart() would destroy
  // that database while the monitor still uses it.
  PlayersUpdateMonitor monitor{*env.database, env.settings, env.clock};
};

TEST_F(PlayersUpdateMonitorTest, ChecksOncePerServerDayFrom1810Utc) {
  advanceTo(utc(1, 18, 9, 59));
  check();
  EXPECT_EQ(env.download->calls(), 0);
  EXPECT_FALSE(markedDay());

  // The limit is inclusive: one second earlier nothing ran, and at 18:10:00 the check does. The
  // day is marked although the download fails, so there is no second attempt until another day.
  advanceTo(utc(1, 18, 10, 0));
  check();
  EXPECT_EQ(env.download->calls(), 1);  // the download fails: no toast, the day stays marked
  EXPECT_EQ(markedDay(), "2025-01-01");
  EXPECT_FALSE(monitor.isChecking());

  advanceTo(utc(1, 23, 59, 59));
  check();
  EXPECT_EQ(env.download->calls(), 1);

  // The new day's time has not come, although nothing ran the day before it.
  advanceTo(utc(3, 0, 5));
  check();
  EXPECT_EQ(env.download->calls(), 1);
  EXPECT_EQ(markedDay(), "2025-01-01");

  // January 2 passed without a check and is not made up for; the mark goes straight from the 1st
  // to the 3rd.
  advanceTo(utc(3, 18, 10));
  check();
  EXPECT_EQ(env.download->calls(), 2);
  EXPECT_EQ(markedDay(), "2025-01-03");
}

TEST_F(PlayersUpdateMonitorTest, DayKeysAreUtcDays) {
  const QTimeZone utcZone = monitor.serverTimeZone();
  EXPECT_EQ(utcZone.offsetFromUtc(utc(1, 12, 0)), 0);
  EXPECT_EQ(PlayersUpdateMonitor::dayKey(utc(1, 23, 59, 59), utcZone), "2025-01-01");
  EXPECT_EQ(PlayersUpdateMonitor::dayKey(utc(2, 0, 0), utcZone), "2025-01-02");
  // 23:30 at two hours ahead is 21:30 UTC, so the day is still January 1.
  const QDateTime eveningInBerlin(QDate(2025, 1, 1), QTime(23, 30), QTimeZone(3600 * 2));
  EXPECT_EQ(PlayersUpdateMonitor::dayKey(eveningInBerlin, utcZone), "2025-01-01");
  // Years are padded to four digits, so 999 becomes 0999.
  EXPECT_EQ(
      PlayersUpdateMonitor::dayKey(QDateTime(QDate(999, 3, 4), QTime(1, 0), Qt::UTC), utcZone),
      "0999-03-04");
  // 18:10 in UTC is 20:10 in a zone two hours ahead.
  const QDateTime before(QDate(2025, 1, 1), QTime(20, 9, 59), QTimeZone(3600 * 2));
  const QDateTime after(QDate(2025, 1, 1), QTime(20, 10, 0), QTimeZone(3600 * 2));
  EXPECT_FALSE(monitor.isScheduledCheckDue(before));
  EXPECT_TRUE(monitor.isScheduledCheckDue(after));
  monitor.markScheduledCheckDone(after);
  EXPECT_FALSE(monitor.isScheduledCheckDue(after));
}

TEST_F(PlayersUpdateMonitorTest, FirstRunDownloadsAndToastsTheNewestCards) {
  env.download->reply(document(5, {3, 0, 9, 9, 1}));
  QSignalSpy shown(&monitor, &PlayersUpdateMonitor::showToastChanged);
  check(true);
  EXPECT_EQ(env.download->calls(), 1);
  EXPECT_TRUE(monitor.showToast());
  // Cards c3 and c4 share date 9 and keep their document order, and c1 follows with 3. The toast
  // takes three cards, so c5 with date 1 and the undated c2 are left out.
  EXPECT_EQ(ids(monitor.toastPlayers()), (std::vector<std::string>{"c3", "c4", "c1"}));
  EXPECT_EQ(lastToast(), 5);
  EXPECT_FALSE(markedDay());  // a forced check marks no day
}

TEST_F(PlayersUpdateMonitorTest, NewStoredVersionIsToastedFromTheLocalList) {
  env.settings.setValue(PlayersKeys::cacheEpoch, qint64(PlayersKeys::currentCacheEpoch));
  const PlayersFullPayload local = decodePlayersFullPayload(document(7, {1, 2}));
  env.objectStore->replace(local.players, 7);
  // Version 7 is stored but only 5 was toasted, so the list saved above is enough and no download
  // is made.
  storeVersions(7, 5);
  check(true);
  EXPECT_EQ(env.download->calls(), 0);
  EXPECT_TRUE(monitor.showToast());
  EXPECT_EQ(ids(monitor.toastPlayers()), (std::vector<std::string>{"c2", "c1"}));
  EXPECT_EQ(lastToast(), 7);
}

TEST_F(PlayersUpdateMonitorTest, FailedLocalLoadFallsBackToTheNetwork) {
  env.settings.setValue(PlayersKeys::cacheEpoch, qint64(PlayersKeys::currentCacheEpoch));
  // The versions promise a newer list, but none was saved, so the local load has to fail. It uses
  // up the first reply, and the monitor's own download gets the second.
  storeVersions(7, 5);
  env.download->fail(testing::ScriptedDownload::offline());  // the load's own refresh
  env.download->reply(document(8, {4}));
  check(true);
  EXPECT_EQ(env.download->calls(), 2);
  EXPECT_EQ(ids(monitor.toastPlayers()), std::vector<std::string>{"c1"});
  EXPECT_EQ(lastToast(), 8);
}

TEST_F(PlayersUpdateMonitorTest, AlreadyToastedVersionAsksTheNetworkForANewerOne) {
  storeVersions(7, 7);
  // The same version 7 comes back, so the download is made but brings no toast.
  env.download->reply(document(7, {1}));
  check(true);
  EXPECT_EQ(env.download->calls(), 1);
  EXPECT_FALSE(monitor.showToast());
  EXPECT_EQ(lastToast(), 7);

  env.download->reply(document(8, {1, 2}));
  check(true);
  EXPECT_TRUE(monitor.showToast());
  EXPECT_EQ(lastToast(), 8);
}

TEST_F(PlayersUpdateMonitorTest, DownloadWithoutVersionOrCardsShowsNothing) {
  env.download->reply(document(std::nullopt, {1}));
  check(true);
  EXPECT_FALSE(monitor.showToast());
  EXPECT_EQ(lastToast(), std::nullopt);

  // An empty list stores its version all the same.
  env.download->reply(document(6, {}));
  check(true);
  EXPECT_FALSE(monitor.showToast());
  EXPECT_EQ(lastToast(), 6);

  // A download that does not decode: no toast, nothing stored.
  env.settings.remove(PlayersKeys::configVersion);
  storeVersions(std::nullopt, 5);
  env.download->reply("not a player list");
  check(true);
  EXPECT_FALSE(monitor.showToast());
  EXPECT_EQ(lastToast(), 5);
}

TEST_F(PlayersUpdateMonitorTest, CallsDuringACheckReturnAtOnce) {
  env.download->setDelay(10s);
  env.download->reply(document(5, {1}));
  // The first check is not forced, so the clock has to be past 18:10 for it to reach the download.
  advanceTo(utc(1, 18, 30));
  // This check is now suspended in the download's 10 second delay. The forced call below finishes
  // while the clock stands still, which shows that it does not wait for the first.
  testing::TaskWatcher first(monitor.check(false));
  EXPECT_TRUE(monitor.isChecking());
  EXPECT_TRUE(awaitTask(monitor.check(true)).succeeded());
  EXPECT_EQ(env.download->calls(), 1);

  env.clock.advance(10s);
  ASSERT_TRUE(first.wait().succeeded());
  EXPECT_FALSE(monitor.isChecking());
  EXPECT_EQ(lastToast(), 5);
}

TEST_F(PlayersUpdateMonitorTest, ToastHidesAfterFourSecondsAndANewOneRestartsTheWait) {
  const PlayerList cards = decodePlayersFullPayload(document(1, {1, 2})).players;
  monitor.presentToast(cards);
  EXPECT_TRUE(monitor.showToast());
  env.clock.advance(3s);
  monitor.presentToast(cards);
  // Six seconds after the first toast its own 4 second wait is long over, yet the toast stays,
  // because the second one at 3 seconds moved the end to 7.
  env.clock.advance(3s);
  testing::processPostedEvents();
  EXPECT_TRUE(monitor.showToast());
  env.clock.advance(1s);
  testing::processPostedEvents();
  EXPECT_FALSE(monitor.showToast());

  monitor.presentToast(PlayerList());  // nothing to show: the toast is left alone
  EXPECT_FALSE(monitor.showToast());
}

TEST(PlayersUpdateMonitorNewest, TakesTheLargestDatesInAStableOrder) {
  std::vector<PlayerRecord> records;
  for (auto [id, date] : std::vector<std::pair<const char*, std::optional<std::int64_t>>>{
           {"a", 3}, {"b", std::nullopt}, {"c", 9}, {"d", 9}, {"e", 1}}) {
    PlayerRecord record;
    record.id = id;
    record.date = date;
    records.push_back(record);
  }
  const PlayerList list(records);
  struct Case {
    int limit;
    std::vector<std::string> expected;
  };
  // Undated b ranks behind every dated record, even e with date 1. A limit above the size returns
  // the whole list, and zero or a negative limit returns nothing.
  const Case cases[] = {
      {3, {"c", "d", "a"}}, {10, {"c", "d", "a", "e", "b"}}, {1, {"c"}}, {0, {}}, {-1, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ids(PlayersUpdateMonitor::newestPlayers(list, c.limit)), c.expected) << c.limit;
  }
}

}  // namespace
}  // namespace ostrel
