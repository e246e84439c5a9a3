/*
 * Runs the player database against a test environment with scripted downloads, a hand-moved clock,
 * settings, an object store and real files, and checks which source answers a load, refresh or
 * lookup. Tests give each source's document its own label, which ends up in the player names, so
 * the first name in a result tells where the list came from. Replies are scripted before the call
 * that uses them, and a load then leaves its marks in the settings, the sealed cache file and the
 * stored copy. Copy writes are queued, so a test waits for them before it reads the copy or
 * deletes its file. Restarting the environment stands for a new launch: settings and files stay,
 * while what was held in memory goes.
 */
#include <gtest/gtest.h>

#include <QFileInfo>
#include <functional>

#include "PlayersTestEnvironment.h"
#include "platform/OperationTimeout.h"
#include "support/AwaitTask.h"

namespace ostrel {
namespace {

using testing::awaitTask;
using testing::PlayersTestEnvironment;

// A document whose records are named after `label`, so tests can tell sources apart.
QByteArray playersDocument(std::optional<std::int64_t> version, const std::string& label,
                           int count = 3) {
  // With label "shipped" and count 3 this gives ids id1 to id3, names shipped1 to shipped3, art
  // names art1 to art3 and dates 1 to 3. The label goes in unescaped, so it must not hold quotes
  // or backslashes.
  std::string json = "[";
  for (int i = 1; i <= count; ++i) {
    if (i > 1) json += ",";
    json += R"({"id":"id)" + std::to_string(i) + R"(","name":")" + label + std::to_string(i) +
            R"(","cardImage":"art)" + std::to_string(i) +
            R"(","altPositions":"CM","isSbc":true,"sbcOnly":true,"date":)" + std::to_string(i) +
            "}";
  }
  json += "]";
  // A version turns the bare array into the wrapper object: 3 gives
  // {"config_version":3,"players":[...]}. Without one the document stays an array, which decodes
  // with no version at all.
  if (version) {
    json = R"({"config_version":)" + std::to_string(*version) + R"(,"players":)" + json + "}";
  }
  return QByteArray::fromStdString(json);
}

// An empty list and a first record without a name both give the empty string, so tests compare
// with a label that is not empty.
std::string firstName(const PlayersFullPayload& payload) {
  return payload.players.empty() ? std::string() : payload.players[0].name.value_or("");
}

class PlayerDatabaseTest : public ::testing::Test {
protected:
  // Goes through env on each call, so a test can keep using it after env.restart().
  PlayerDatabase& database() { return *env.database; }
  Settings& settings() { return env.settings; }
  std::optional<qint64> integer(QLatin1StringView key) { return settings().integerValue(key); }

  // This setting decides where an unforced load starts: with the current epoch it tries the local
  // sources first, and without it the network comes first.
  void makeEpochCurrent() {
    settings().setValue(PlayersKeys::cacheEpoch, qint64(PlayersKeys::currentCacheEpoch));
  }
  // The document passes through the real decoder, so the copy takes its version from the document;
  // a bare array makes a copy without a version.
  void storeCopy(const QByteArray& document) {
    const PlayersFullPayload payload = decodePlayersFullPayload(document);
    env.objectStore->replace(payload.players, payload.configVersion);
  }
  // Waits first because a load queues its write of the copy; reading at once could still show the
  // state before that load.
  std::optional<StoredPlayers> copy() {
    env.objectStore->waitForQueuedWrites();
    return env.objectStore->read();
  }

  // GoogleTest builds a new fixture for each test, so settings, files and scripted replies do not
  // carry over from one test to another.
  PlayersTestEnvironment env;
};

// No reply is scripted, so the one download attempt fails as offline and the load falls back to
// the shipped document.
TEST_F(PlayerDatabaseTest, FirstLaunchOfflineUsesTheShippedList) {
  env.ship(playersDocument(3, "shipped"));
  std::vector<std::size_t> decodedSizes;
  // Registered before the load, since the notice is sent while the load runs. Collecting the sizes
  // checks both how often it comes and with how many players.
  database().addPlayersDecodedObserver(
      [&](const PlayerList& players) { decodedSizes.push_back(players.size()); });

  const auto outcome = awaitTask(database().loadPlayers());
  ASSERT_TRUE(outcome.succeeded()) << outcome.error->message().toStdString();
  EXPECT_EQ(firstName(*outcome.value), "shipped1");
  EXPECT_EQ(outcome.value->configVersion, 3);
  EXPECT_EQ(env.download->calls(), 1);
  // The braces make a vector with the single element 3: one notice, for a list of three players.
  EXPECT_EQ(decodedSizes, std::vector<std::size_t>{3});
  EXPECT_EQ(integer(PlayersKeys::configVersion), 3);
  // The shipped document sets the version but not the epoch, and it writes no cache file. With the
  // epoch still absent, a later load asks the network first again.
  EXPECT_FALSE(settings().contains(PlayersKeys::cacheEpoch));
  EXPECT_FALSE(QFileInfo::exists(env.cacheFile()));

  // Must come before the check of the data source below, because copy() waits for the queued write
  // that changes that setting.
  const auto stored = copy();
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->players.size(), 3u);
  EXPECT_EQ(stored->configVersion, 3);
  // The loader stored "json"; the copy names itself once it is written.
  EXPECT_EQ(settings().stringValue(PlayersKeys::dataSource),
            QString(PlayersKeys::dataSourceObjectStore));

  // The lookup was stored: it answers without reading any source.
  QFile::remove(env.shippedFile());
  // With the copy gone too, and no cache file ever written, an answer can only come from the
  // lookup held in memory. The queued writes were already finished by copy() above.
  QFile::remove(env.path("players_full.sqlite"));
  const auto lookup = awaitTask(database().cachedPlayerLookup());
  ASSERT_TRUE(lookup.succeeded());
  // The three calls reach cards by different forms of key: the full id "id2", the id without its
  // prefix "2", and the art name "art3".
  ASSERT_NE(lookup.value->resolve("id2"), nullptr);
  EXPECT_EQ(lookup.value->resolve("2")->name, "shipped2");
  EXPECT_EQ(lookup.value->resolve("art3")->name, "shipped3");
}

TEST_F(PlayerDatabaseTest, NoNetworkAndNothingShippedThrowsTheNetworkError) {
  const auto outcome = awaitTask(database().loadPlayers());
  ASSERT_TRUE(outcome.error);
  // When the fallback finds nothing either, the caller gets the download's own error and not one
  // about an absent local list.
  EXPECT_EQ(*outcome.error, testing::ScriptedDownload::offline());
}

// The setup is the one that lets an unforced load answer from the copy in the next test. With the
// argument true the local sources are not used, not even after the download has failed.
TEST_F(PlayerDatabaseTest, ForcedRefreshOfflineFailsEvenWithACurrentCopy) {
  makeEpochCurrent();
  settings().setValue(PlayersKeys::configVersion, qint64(7));
  storeCopy(playersDocument(7, "copy"));
  env.ship(playersDocument(7, "shipped"));

  const auto outcome = awaitTask(database().loadPlayers(true));
  ASSERT_TRUE(outcome.error);
  EXPECT_EQ(*outcome.error, testing::ScriptedDownload::offline());
  EXPECT_EQ(env.download->calls(), 1);
}

// Stored version and copy version are both 7, so the copy is accepted. The shipped document has
// version 7 as well, which leaves the label as the one way to tell the two apart.
TEST_F(PlayerDatabaseTest, CurrentEpochAndVersionUseTheCopyWithoutTheNetwork) {
  makeEpochCurrent();
  settings().setValue(PlayersKeys::configVersion, qint64(7));
  storeCopy(playersDocument(7, "copy"));
  env.ship(playersDocument(7, "shipped"));
  int decoded = 0;
  database().addPlayersDecodedObserver([&](const PlayerList&) { ++decoded; });

  const auto outcome = awaitTask(database().loadPlayers());
  ASSERT_TRUE(outcome.succeeded());
  EXPECT_EQ(firstName(*outcome.value), "copy1");
  EXPECT_EQ(outcome.value->configVersion, 7);
  EXPECT_EQ(env.download->calls(), 0);
  EXPECT_EQ(decoded, 1);  // the latest-cards snapshot still hears of it
  // The copy keeps the SBC flags.
  EXPECT_EQ(outcome.value->players[0].isSbc, true);
  EXPECT_EQ(outcome.value->players[0].sbcOnly, true);
}

// With no version in the settings there is nothing to compare the copy with, so even a copy
// without a version is taken.
TEST_F(PlayerDatabaseTest, CurrentEpochWithoutStoredVersionTakesAnyCopy) {
  makeEpochCurrent();
  storeCopy(playersDocument(std::nullopt, "copy"));
  const auto outcome = awaitTask(database().loadPlayers());
  ASSERT_TRUE(outcome.succeeded());
  EXPECT_EQ(firstName(*outcome.value), "copy1");
  EXPECT_EQ(outcome.value->configVersion, std::nullopt);
  EXPECT_EQ(env.download->calls(), 0);
}

TEST_F(PlayerDatabaseTest, CopyOfAnotherVersionGivesWayToTheLocalDocument) {
  // With 7 in the settings, a copy of version 6 and a copy without a version must both be turned
  // down.
  for (std::optional<std::int64_t> copyVersion :
       {std::optional<std::int64_t>(6), std::optional<std::int64_t>()}) {
    SCOPED_TRACE(copyVersion ? "copy version 6" : "copy without version");
    makeEpochCurrent();
    // Set again in each round, because the load of the first round leaves 8 here.
    settings().setValue(PlayersKeys::configVersion, qint64(7));
    storeCopy(playersDocument(copyVersion, "copy"));
    env.ship(playersDocument(8, "shipped"));
    env.restart();

    const auto outcome = awaitTask(database().loadPlayers());
    ASSERT_TRUE(outcome.succeeded());
    EXPECT_EQ(firstName(*outcome.value), "shipped1");
    EXPECT_EQ(env.download->calls(), 0);
    // The shipped document's version replaces 7 in the settings, and the copy is rewritten with
    // the same 8, so the two agree again for the next load.
    EXPECT_EQ(integer(PlayersKeys::configVersion), 8);
    const auto stored = copy();
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->configVersion, 8);
    EXPECT_EQ(stored->players[0].name, "shipped1");
  }
}

TEST_F(PlayerDatabaseTest, CurrentEpochWithNothingLocalAsksTheNetwork) {
  makeEpochCurrent();
  // A cache file sealed in an earlier launch whose key is gone reads as absent.
  env.secretStore.setUnavailable(true);
  // The reply is sealed into the cache file under a key that lives only in this process, because
  // the secret store cannot keep it.
  env.download->reply(playersDocument(2, "old"));
  ASSERT_TRUE(awaitTask(database().refreshPlayersFromNetwork()).succeeded());
  ASSERT_TRUE(QFileInfo::exists(env.cacheFile()));
  // The queue is emptied before the file is deleted, so that no late write can bring the copy
  // back.
  env.objectStore->waitForQueuedWrites();
  QFile::remove(env.path("players_full.sqlite"));
  // After this the sealed file is still on disk but its key is gone. With no copy and no shipped
  // document either, the load has no local source left despite the current epoch.
  env.restart();

  auto outcome = awaitTask(database().loadPlayers());
  ASSERT_TRUE(outcome.error);
  // Counts the load after the restart; the refresh made before it is not included.
  EXPECT_EQ(env.download->calls(), 1);

  // The failed load leaves nothing behind that would stop the next one: with a reply ready, the
  // same call succeeds.
  env.download->reply(playersDocument(4, "network"));
  outcome = awaitTask(database().loadPlayers());
  ASSERT_TRUE(outcome.succeeded());
  EXPECT_EQ(firstName(*outcome.value), "network1");
}

TEST_F(PlayerDatabaseTest, DownloadRefreshesEveryStore) {
  // Moves the clock off its starting point, so a timestamp taken at setup would not match the one
  // expected below.
  env.clock.advance(std::chrono::seconds(30));
  env.download->reply(playersDocument(5, "network"));
  int rewritten = 0;
  database().addCacheFileRewrittenObserver([&] { ++rewritten; });

  const auto outcome = awaitTask(database().loadPlayers());
  ASSERT_TRUE(outcome.succeeded());
  EXPECT_EQ(firstName(*outcome.value), "network1");
  EXPECT_EQ(integer(PlayersKeys::cacheEpoch), PlayersKeys::currentCacheEpoch);
  EXPECT_EQ(integer(PlayersKeys::configVersion), 5);
  // The timestamp is kept in seconds as a floating-point number; dividing by 1000.0 keeps the
  // milliseconds, so 1500 ms would be 1.5.
  EXPECT_EQ(settings().doubleValue(PlayersKeys::cacheTimestamp),
            env.clock.now().toMSecsSinceEpoch() / 1000.0);
  EXPECT_EQ(rewritten, 1);

  // The cache file holds the document sealed, never in the clear.
  const auto sealed = PlayersTestEnvironment::readFile(env.cacheFile());
  ASSERT_TRUE(sealed);
  EXPECT_FALSE(sealed->contains("network1"));
  // The key is read without waiting for it, which works here because the load had to have it to
  // seal the file.
  const auto key = env.sealingKey->knownKey();
  ASSERT_TRUE(key);
  // Opening the file gives back the downloaded bytes exactly, not a document encoded anew from the
  // decoded records.
  EXPECT_EQ(AesGcm::open(*sealed, *key), playersDocument(5, "network"));

  const auto stored = copy();
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->configVersion, 5);
}

// A download without a version leaves the stored 7 alone, and the payload still reports none. The
// epoch is marked as current all the same.
TEST_F(PlayerDatabaseTest, DocumentWithoutVersionKeepsTheStoredVersion) {
  settings().setValue(PlayersKeys::configVersion, qint64(7));
  env.download->reply(playersDocument(std::nullopt, "network"));
  const auto outcome = awaitTask(database().loadPlayers());
  ASSERT_TRUE(outcome.succeeded());
  EXPECT_EQ(outcome.value->configVersion, std::nullopt);
  EXPECT_EQ(integer(PlayersKeys::configVersion), 7);
  EXPECT_EQ(integer(PlayersKeys::cacheEpoch), PlayersKeys::currentCacheEpoch);
}

TEST_F(PlayerDatabaseTest, DownloadThatDoesNotDecodeChangesNoCache) {
  // An earlier good download left a cache file, a copy and the keys.
  env.download->reply(playersDocument(5, "good"));
  ASSERT_TRUE(awaitTask(database().loadPlayers(true)).succeeded());
  const auto cacheBefore = PlayersTestEnvironment::readFile(env.cacheFile());
  const auto timestampBefore = settings().doubleValue(PlayersKeys::cacheTimestamp);
  env.objectStore->waitForQueuedWrites();
  // Without the epoch the load below goes to the network instead of using the good copy. Its
  // absence at the end also shows that a broken download does not set it.
  settings().remove(PlayersKeys::cacheEpoch);
  int rewritten = 0;
  // Added after the good download, so the count covers the broken ones alone.
  database().addCacheFileRewrittenObserver([&] { ++rewritten; });

  // This is valid JSON, but the second entry is the number 7 and not an object, which fails the
  // whole document. Version 6 would show up in the settings if it were stored before decoding; 5
  // has to stay.
  const QByteArray broken = R"({"config_version":6,"players":[{"id":"x"},7]})";
  env.download->reply(broken);
  // This call hands back the downloaded bytes and succeeds even though they do not decode; it just
  // leaves the caches as they were.
  const auto refresh = awaitTask(database().refreshPlayersFromNetwork());
  ASSERT_TRUE(refresh.succeeded());
  EXPECT_EQ(*refresh.value, broken);

  // A scripted reply serves one download, so the broken document is queued a second time.
  env.download->reply(broken);
  const auto load = awaitTask(database().loadPlayers());
  // A document that arrives but does not decode is an error of the load. Unlike being offline, it
  // does not lead to a local source, though a good cache file and copy exist.
  ASSERT_TRUE(load.error);
  EXPECT_EQ(load.error->domain(), kPlayerListErrorDomain);

  EXPECT_EQ(PlayersTestEnvironment::readFile(env.cacheFile()), cacheBefore);
  EXPECT_EQ(settings().doubleValue(PlayersKeys::cacheTimestamp), timestampBefore);
  EXPECT_EQ(rewritten, 0);
  EXPECT_FALSE(settings().contains(PlayersKeys::cacheEpoch));
  EXPECT_EQ(integer(PlayersKeys::configVersion), 5);
  const auto stored = copy();
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->configVersion, 5);
}

TEST_F(PlayerDatabaseTest, UnreadableCacheFilesFallBackToTheShippedList) {
  env.ship(playersDocument(1, "shipped"));
  // Waiting for the key here makes sure knownKey() has a value when the documents are sealed
  // below.
  ASSERT_TRUE(awaitTask(env.sealingKey->key()).succeeded());
  const SymmetricKey otherKey = SymmetricKey::random256();
  const QByteArray sealedElsewhere = AesGcm::seal(playersDocument(1, "elsewhere"), otherKey);
  const QByteArray sealedHere =
      AesGcm::seal(playersDocument(1, "here"), *env.sealingKey->knownKey());
  struct Case {
    const char* name;
    std::optional<QByteArray> cacheFile;
    std::string expected;
  };
  // All documents have version 1, so the name alone tells which was read. The truncated case lacks
  // one byte, and that is enough for AES-GCM to reject the whole file. A plain document is not
  // accepted in place of a sealed one.
  const Case cases[] = {
      {"no file", std::nullopt, "shipped1"},
      {"empty file", QByteArray(), "shipped1"},
      {"27 bytes", QByteArray(27, 'x'), "shipped1"},
      {"sealed under another key", sealedElsewhere, "shipped1"},
      {"truncated", sealedHere.left(sealedHere.size() - 1), "shipped1"},
      {"plain document", playersDocument(1, "plain"), "shipped1"},
      {"sealed here", sealedHere, "here1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Removes what the previous case wrote, so that a case without a file really starts without
    // one.
    QFile::remove(env.cacheFile());
    if (c.cacheFile) PlayersTestEnvironment::writeFile(env.cacheFile(), *c.cacheFile);
    const auto local = awaitTask(database().loadLocalPlayersData());
    ASSERT_TRUE(local.succeeded());
    // There are two levels of optional: the outer one says that the task succeeded, the inner one
    // whether a document was found. Hence the double dereference below.
    ASSERT_TRUE(*local.value);
    EXPECT_EQ(firstName(decodePlayersFullPayload(**local.value)), c.expected);
  }
  QFile::remove(env.cacheFile());
  QFile::remove(env.shippedFile());
  const auto nothing = awaitTask(database().loadLocalPlayersData());
  ASSERT_TRUE(nothing.succeeded());
  // Finding no local document is a success with an empty result, not an error.
  EXPECT_FALSE(*nothing.value);
}

TEST_F(PlayerDatabaseTest, CacheFileWrittenInOneLaunchIsReadInTheNext) {
  env.ship(playersDocument(1, "shipped"));
  env.download->reply(playersDocument(9, "downloaded"));
  ASSERT_TRUE(awaitTask(database().refreshPlayersFromNetwork()).succeeded());
  env.restart();  // a new process: new key object, same secret store and files

  const auto local = awaitTask(database().loadLocalPlayersData());
  ASSERT_TRUE(local.succeeded());
  ASSERT_TRUE(*local.value);
  EXPECT_EQ(firstName(decodePlayersFullPayload(**local.value)), "downloaded1");
  // The key was read back from the secret store, which is why the new launch can open the file of
  // the old one.
  EXPECT_FALSE(env.sealingKey->isProcessOnly());
}

TEST_F(PlayerDatabaseTest, WithoutTheSecretStoreTheNextLaunchSeesTheShippedList) {
  env.secretStore.setUnavailable(true);
  env.ship(playersDocument(1, "shipped"));
  env.download->reply(playersDocument(9, "downloaded"));
  ASSERT_TRUE(awaitTask(database().refreshPlayersFromNetwork()).succeeded());
  // Within the process the file opens.
  auto local = awaitTask(database().loadLocalPlayersData());
  EXPECT_EQ(firstName(decodePlayersFullPayload(**local.value)), "downloaded1");
  EXPECT_TRUE(env.sealingKey->isProcessOnly());

  // The cache file stays on disk, but its key is lost with the process, so the read moves on to
  // the shipped document.
  env.restart();
  local = awaitTask(database().loadLocalPlayersData());
  EXPECT_EQ(firstName(decodePlayersFullPayload(**local.value)), "shipped1");
}

TEST_F(PlayerDatabaseTest, CachedLookupBuildsFromTheFirstSourceAndStoresIt) {
  // Nothing anywhere: an empty lookup, not stored.
  auto lookup = awaitTask(database().cachedPlayerLookup());
  ASSERT_TRUE(lookup.succeeded());
  // Were this empty lookup stored, the shipped document added next would not be noticed.
  EXPECT_TRUE(lookup.value->empty());

  env.ship(playersDocument(1, "shipped"));
  lookup = awaitTask(database().cachedPlayerLookup());
  ASSERT_NE(lookup.value->resolve("1"), nullptr);
  EXPECT_EQ(lookup.value->resolve("1")->name, "shipped1");

  // Stored now: a copy that appears later is not looked at until a new lookup is stored.
  storeCopy(playersDocument(1, "copy"));
  lookup = awaitTask(database().cachedPlayerLookup());
  EXPECT_EQ(lookup.value->resolve("1")->name, "shipped1");

  // An empty lookup that is stored explicitly does count: it answers the next call although a copy
  // and a shipped document both exist.
  database().storeCachedPlayerLookup(buildPlayerLookup(PlayerList()));
  lookup = awaitTask(database().cachedPlayerLookup());
  EXPECT_TRUE(lookup.value->empty());

  // The restart drops the stored lookup, so the next call builds one anew, and there the copy
  // comes before the shipped document.
  env.restart();
  storeCopy(playersDocument(1, "copy"));
  lookup = awaitTask(database().cachedPlayerLookup());
  EXPECT_EQ(lookup.value->resolve("1")->name, "copy1");
}

TEST_F(PlayerDatabaseTest, ADownloadInFlightServesTheCallsOfItsAccountMeanwhile) {
  using Call = std::function<QCoro::Task<std::string>(PlayerDatabase&)>;
  // The lambda captures nothing and the coroutine keeps just a reference to the database, which
  // must therefore outlive the task.
  const Call load = [](PlayerDatabase& database) -> QCoro::Task<std::string> {
    co_return firstName(co_await database.loadPlayers());
  };
  // A download that does not decode gives the empty string here, which keeps it apart from a call
  // that fails.
  const Call refresh = [](PlayerDatabase& database) -> QCoro::Task<std::string> {
    const PlayersRefresh fresh = co_await database.refreshAndDecodePlayers();
    co_return fresh.payload ? firstName(*fresh.payload) : std::string();
  };
  struct Case {
    const char* name;
    Call first;
    Call second;
    bool firstFails;
    const char* userMeanwhile;  // signed in after the first call went out
    int downloads;
    std::optional<std::string> secondName;  // none: fails as the first did
  };
  // In the first four cases the second call joins the running download and shares its result,
  // failure included. In the last one the user changes from "ana" to "bo" in between, so the
  // second call sends its own download and gets the second reply.
  const Case cases[] = {
      {"two loads", load, load, false, nullptr, 1, "first1"},
      {"a load and a refresh", load, refresh, false, nullptr, 1, "first1"},
      {"two refreshes", refresh, refresh, false, nullptr, 1, "first1"},
      {"a failed download", refresh, load, true, nullptr, 1, std::nullopt},
      {"another user meanwhile", refresh, refresh, false, "bo", 2, "second1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Declared before the watchers and so destroyed after them, which keeps the database alive as
    // long as its tasks.
    PlayersTestEnvironment fresh;
    fresh.settings.setValue(PlayersKeys::currentUsername, QStringLiteral("ana"));
    // The delay keeps the first download open until the clock is moved, so the second call is made
    // while it is still running.
    fresh.download->setDelay(std::chrono::seconds(1));
    if (c.firstFails) {
      fresh.download->fail(testing::ScriptedDownload::offline());
    } else {
      fresh.download->reply(playersDocument(1, "first"));
    }
    // Replies are used in order. This one is reached only if the second call sends a download of
    // its own, so "second1" in a result means that the calls were not joined.
    fresh.download->reply(playersDocument(2, "second"));
    testing::TaskWatcher first(c.first(*fresh.database));
    if (c.userMeanwhile) {
      fresh.settings.setValue(PlayersKeys::currentUsername, QString(c.userMeanwhile));
    }
    testing::TaskWatcher second(c.second(*fresh.database));
    // Both calls went out at the same clock time, so one step of a second completes either one
    // download or two.
    fresh.clock.advance(std::chrono::seconds(1));
    EXPECT_NE(first.wait().succeeded(), c.firstFails);
    second.wait();
    EXPECT_EQ(fresh.download->calls(), c.downloads);
    EXPECT_EQ(second.outcome().value, c.secondName);
    if (!c.secondName) {
      EXPECT_EQ(second.outcome().error, testing::ScriptedDownload::offline());
    }
  }
}

TEST_F(PlayerDatabaseTest, ARefreshJoinedToAStalledDownloadGivesUpAtItsDeadline) {
  using namespace std::chrono_literals;
  settings().setValue(PlayersKeys::currentUsername, QStringLiteral("ana"));
  env.download->setDelay(std::chrono::hours(1));
  env.download->reply(playersDocument(1, "stalled"));
  env.download->reply(playersDocument(2, "fresh"));
  // This call sends the download at second 0. The joined call follows at second 30, is still
  // waiting at second 59 and gives up at second 60. The deadline runs from the start of the
  // download, so the joined call has waited only 30 seconds itself.
  testing::TaskWatcher stalled(database().refreshAndDecodePlayers());
  env.clock.advance(30s);
  testing::TaskWatcher joined(database().refreshAndDecodePlayers());
  env.clock.advance(29s);
  EXPECT_FALSE(joined.settle());
  env.clock.advance(1s);  // the download went out a minute ago
  ASSERT_TRUE(joined.wait().error);
  EXPECT_EQ(*joined.outcome().error, timeoutError());
  EXPECT_EQ(env.download->calls(), 1);

  // Nobody joins it any more: the next refresh sends its own.
  env.download->setDelay(0s);
  testing::TaskWatcher next(database().refreshAndDecodePlayers());
  ASSERT_TRUE(next.wait().succeeded());
  EXPECT_EQ(env.download->calls(), 2);
  ASSERT_TRUE(next.outcome().value->payload);
  EXPECT_EQ(firstName(*next.outcome().value->payload), "fresh1");
  // Brings the clock past the stalled download's hour. The call that sent it was not cut off at
  // the minute and still gets its result.
  env.clock.advance(1h);
  EXPECT_TRUE(stalled.wait().succeeded());
}

TEST_F(PlayerDatabaseTest, StoredConfigVersionIsAbsentUntilWritten) {
  EXPECT_EQ(database().storedPlayersConfigVersion(), std::nullopt);
  settings().setValue(PlayersKeys::configVersion, qint64(0));
  // Zero is a version like others; only a setting that was never written reads as absent.
  EXPECT_EQ(database().storedPlayersConfigVersion(), 0);
  EXPECT_EQ(database().playersCacheFileURL(), env.cacheFile());
}

}  // namespace
}  // namespace ostrel
