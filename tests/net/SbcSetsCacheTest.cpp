/*
 * Exercises a cache of SBC set lists that keeps a copy in memory and one in a JSON file. The cache
 * runs on a virtual clock and a temporary folder, so a test ages a list by advancing the clock,
 * without real waiting. Replacing the cache object while the folder stays makes the next read come
 * from the file. Most checks then compare the age-limited read with the one that ignores age.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include "messages/GameRecords.h"
#include "net/SbcSetsCache.h"
#include "platform/Clock.h"
#include "support/AwaitTask.h"

namespace ostrel {
namespace {

using namespace std::chrono_literals;
using testing::awaitTask;

// Two calls with the same id give equal sets, because the other fields are fixed or derived from
// the id. Tests rely on this when they build the expected value anew.
game::SbcSetDefinition sbcSet(const std::string& id) {
  game::SbcSetDefinition set;
  set.set_id(id);
  set.set_expires_at(1767225600);
  auto* squad = set.add_squads();
  squad->set_id(id + "-squad");
  squad->set_constraints_json(R"({"rating":85})");
  set.mutable_set_reward()->set_coins(1000);
  return set;
}

class SbcSetsCacheTest : public ::testing::Test {
protected:
  // The clock and the folder are declared before cache_, which is built from them: members are
  // initialized in this order and destroyed in reverse.
  VirtualClock clock_;
  QTemporaryDir dir_;
  QString folder_ = dir_.path() + "/Caches";
  std::unique_ptr<SbcSetsCache> cache_ = std::make_unique<SbcSetsCache>(clock_, folder_);

  // Two optionals are unwrapped in turn: the outer one is the task's outcome, the inner one the
  // cache's answer, where nullopt means no usable list.
  std::optional<SbcSetsCache::Sets> fresh() { return *awaitTask(cache_->freshSets()).value; }
  std::optional<SbcSetsCache::Sets> anyAge() {
    return *awaitTask(cache_->cachedSetsIgnoringAge()).value;
  }
  void store(SbcSetsCache::Sets sets) { awaitTask(cache_->store(std::move(sets))); }
  // A new process: the file stays, the memory copy is gone.
  void restart() { cache_ = std::make_unique<SbcSetsCache>(clock_, folder_); }

  QByteArray fileContent() const {
    QFile file(cache_->fileURL());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }
  // Writes past the cache object, which may still hold a memory copy, so callers restart() before
  // they read.
  void writeFile(const QByteArray& content) {
    QDir().mkpath(folder_);
    QFile file(cache_->fileURL());
    // ASSERT_TRUE leaves only this helper, which is why it returns void; the calling test runs on
    // with the failure recorded.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
  }
};

TEST_F(SbcSetsCacheTest, TheFileLivesInTheCachesFolder) {
  EXPECT_EQ(cache_->fileURL(), folder_ + "/sbc_sets_cache_v1.json");
}

TEST_F(SbcSetsCacheTest, AListIsFreshFor600SecondsAndServedIgnoringAgeAfterwards) {
  const SbcSetsCache::Sets sets{sbcSet("a"), sbcSet("b")};
  store(sets);
  // The limit is inclusive: at exactly 600 s the list is fresh, at 600.1 s it is stale.
  clock_.advance(600000ms);
  EXPECT_EQ(fresh(), sets);
  clock_.advance(100ms);
  EXPECT_EQ(fresh(), std::nullopt);
  EXPECT_EQ(anyAge(), sets);
}

TEST_F(SbcSetsCacheTest, AnEmptyListIsACache) {
  // An empty list and no cache must stay distinct: the first reads as an optional holding an empty
  // list, the second as nullopt.
  store({});
  EXPECT_EQ(fresh(), SbcSetsCache::Sets{});
  restart();
  EXPECT_EQ(fresh(), SbcSetsCache::Sets{});
}

TEST_F(SbcSetsCacheTest, TheFileKeepsTheFetchTimeAcrossARestart) {
  const SbcSetsCache::Sets sets{sbcSet("kept")};
  const QDateTime storedAt = clock_.now();
  store(sets);
  const QJsonObject payload = QJsonDocument::fromJson(fileContent()).object();
  // The time is stored in seconds with the milliseconds as a fraction, so 1500 ms would be written
  // as 1.5.
  EXPECT_EQ(payload.value("timestamp").toDouble(), storedAt.toMSecsSinceEpoch() / 1000.0);
  game::GetSbcSetsResponse encoded;
  for (const auto& set : sets) *encoded.add_sets() = set;
  EXPECT_EQ(QByteArray::fromBase64(payload.value("data").toString().toLatin1()),
            QByteArray::fromStdString(encoded.SerializeAsString()));

  restart();
  // With the 300.1 s below, the list's age reaches 600.1 s, though only 300.1 s have passed since
  // this read.
  clock_.advance(300s);
  EXPECT_EQ(fresh(), sets);
  // The memory copy carries the file's time: stale 600 s after the fetch, not after the read.
  clock_.advance(300100ms);
  EXPECT_EQ(fresh(), std::nullopt);
  EXPECT_EQ(anyAge(), sets);
}

TEST_F(SbcSetsCacheTest, AStaleFileIsServedOnlyIgnoringAge) {
  store({sbcSet("old")});
  restart();
  // The list passes its limit before its first read after the restart, so the age check has to
  // cover lists loaded from the file too.
  clock_.advance(601s);
  EXPECT_EQ(fresh(), std::nullopt);
  EXPECT_EQ(anyAge(), SbcSetsCache::Sets{sbcSet("old")});
}

TEST_F(SbcSetsCacheTest, MalformedFilesCountAsNoCacheAndStayInPlace) {
  const double now = clock_.now().toMSecsSinceEpoch() / 1000.0;
  // This part is valid, so the cases that use it are refused for their timestamp alone.
  const QByteArray goodData = QByteArray::fromStdString([] {
                                game::GetSbcSetsResponse reply;
                                *reply.add_sets() = sbcSet("x");
                                return reply.SerializeAsString();
                              }())
                                  .toBase64();
  const auto json = [](const QJsonObject& object) { return QJsonDocument(object).toJson(); };
  const std::vector<std::pair<const char*, QByteArray>> cases = {
      {"not JSON", "{\"timestamp\": 1"},
      {"not an object", "[1, 2]"},
      {"data not Base64", json({{"timestamp", now}, {"data", "*** not base64 ***"}})},
      {"data not a message",
       json({{"timestamp", now}, {"data", QString(QByteArray("\x0a\x09\x0a").toBase64())}})},
      {"no timestamp", json({{"data", QString(goodData)}})},
      {"no data", json({{"timestamp", now}})},
      {"timestamp not a number", json({{"timestamp", "yesterday"}, {"data", QString(goodData)}})},
      {"timestamp out of range", json({{"timestamp", 1e300}, {"data", QString(goodData)}})},
  };
  for (const auto& [name, content] : cases) {
    SCOPED_TRACE(name);
    writeFile(content);
    restart();
    EXPECT_EQ(fresh(), std::nullopt);
    EXPECT_EQ(anyAge(), std::nullopt);
    // A refused read neither deletes nor rewrites the file.
    EXPECT_EQ(fileContent(), content);
  }
  // With both fields valid the same setup is served, so the refusals above come from the damaged
  // content.
  writeFile(json({{"timestamp", now}, {"data", QString(goodData)}}));
  restart();
  EXPECT_EQ(fresh(), SbcSetsCache::Sets{sbcSet("x")});
}

TEST_F(SbcSetsCacheTest, ClearEmptiesMemoryAndFileAndIsQuietWithoutAFile) {
  awaitTask(cache_->clear());
  EXPECT_EQ(anyAge(), std::nullopt);
  store({sbcSet("a")});
  // Without this check, the one after clear() would also pass if store() had written no file.
  ASSERT_TRUE(QFile::exists(cache_->fileURL()));
  awaitTask(cache_->clear());
  EXPECT_FALSE(QFile::exists(cache_->fileURL()));
  EXPECT_EQ(fresh(), std::nullopt);
  EXPECT_EQ(anyAge(), std::nullopt);
}

TEST_F(SbcSetsCacheTest, OperationsTakeEffectInTheOrderTheyWereCalled) {
  // Started and not awaited, as sign-out starts its clear.
  { auto storing = cache_->store({sbcSet("late reply")}); }
  { auto clearing = cache_->clear(); }
  // Store then clear must leave nothing, and clear then store must leave the new list, although
  // none of the four tasks is awaited.
  EXPECT_EQ(anyAge(), std::nullopt);
  { auto clearing = cache_->clear(); }
  { auto storing = cache_->store({sbcSet("after")}); }
  EXPECT_EQ(anyAge(), SbcSetsCache::Sets{sbcSet("after")});
}

}  // namespace
}  // namespace ostrel
