/*
 * Checks that CacheSealingKey hands out one 32-byte key per service, keeps it in the secret store,
 * and falls back to a key of this process when the store is unavailable. Most tests use an
 * in-memory store, where a second key object over the same store plays the next launch. The last
 * two tests form a pair: one starts this program again as a child that writes a sealed file, then
 * opens that file with the key from the system's store.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>

#include "platform/Paths.h"
#include "platform/SecretStore.h"
#include "platform/Settings.h"
#include "players/CacheSealingKey.h"
#include "players/NewCardCache.h"
#include "players/PlayersKeys.h"
#include "support/AwaitTask.h"
#include "support/SecretStoreTest.h"

namespace ostrel {
namespace {

using testing::awaitTask;

const QString kService = QStringLiteral("test.caches");

// Reads the item past CacheSealingKey. A failed load and a missing item both give nullopt, which
// equals no key's bytes.
std::optional<QByteArray> storedKey(SecretStore& store, const QString& service = kService) {
  const auto outcome = awaitTask(store.load(service, QString(PlayersKeys::cacheSealingKeyAccount)));
  return outcome.succeeded() ? *outcome.value : std::nullopt;
}

TEST(CacheSealingKey, IsMadeOnceAndKeptInTheSecretStore) {
  InMemorySecretStore store;
  CacheSealingKey first(store, kService);
  const auto made = awaitTask(first.key());
  ASSERT_TRUE(made.succeeded());
  EXPECT_EQ(made.value->size(), 32);
  EXPECT_FALSE(first.isProcessOnly());
  EXPECT_EQ(storedKey(store), made.value->bytes());
  // Later calls of this process and the next process get the same key.
  EXPECT_EQ(*awaitTask(first.key()).value, *made.value);
  // This object has no memory of the first one, so an equal key can only have come from the store.
  CacheSealingKey nextLaunch(store, kService);
  EXPECT_EQ(*awaitTask(nextLaunch.key()).value, *made.value);
  EXPECT_EQ(store.itemCount(), 1);
}

TEST(CacheSealingKey, ConcurrentFirstCallsShareOneKey) {
  InMemorySecretStore store;
  CacheSealingKey key(store, kService);
  // Both calls start before either is waited for. If each made its own key, a file sealed with the
  // one that was not kept could not be opened later.
  testing::TaskWatcher first(key.key());
  testing::TaskWatcher second(key.key());
  ASSERT_TRUE(first.wait().succeeded());
  ASSERT_TRUE(second.wait().succeeded());
  EXPECT_EQ(*first.outcome().value, *second.outcome().value);
  EXPECT_EQ(storedKey(store), first.outcome().value->bytes());
}

TEST(CacheSealingKey, ReplacesAStoredItemThatIsNoKey) {
  InMemorySecretStore store;
  // Five bytes load without an error but cannot be a 32-byte key, so the item is overwritten
  // rather than reported as a failure.
  awaitTask(store.save(kService, QString(PlayersKeys::cacheSealingKeyAccount), "short"));
  CacheSealingKey key(store, kService);
  const auto made = awaitTask(key.key());
  ASSERT_TRUE(made.succeeded());
  EXPECT_EQ(made.value->size(), 32);
  EXPECT_EQ(storedKey(store), made.value->bytes());
}

TEST(CacheSealingKey, WithoutTheSecretStoreTheKeyLivesInThisProcessOnly) {
  InMemorySecretStore store;
  store.setUnavailable(true);
  CacheSealingKey key(store, kService);
  const auto made = awaitTask(key.key());
  ASSERT_TRUE(made.succeeded());
  EXPECT_TRUE(key.isProcessOnly());
  // The store has nothing to read back, so the object itself must remember the key.
  EXPECT_EQ(*awaitTask(key.key()).value, *made.value);

  store.setUnavailable(false);
  EXPECT_EQ(store.itemCount(), 0);
  CacheSealingKey nextLaunch(store, kService);
  EXPECT_NE(*awaitTask(nextLaunch.key()).value, *made.value);
}

// A cache sealed by one process opens in the next one, through the platform's real secret
// store: this test program runs itself a second time to write the file.
constexpr const char* kChildServiceVariable = "OSTREL_PLAYERS_TEST_CHILD_SERVICE";
constexpr const char* kChildFolderVariable = "OSTREL_PLAYERS_TEST_CHILD_FOLDER";

TEST(CacheSealingKeyChildProcess, SavesOwnedCards) {
  const QString service = qEnvironmentVariable(kChildServiceVariable);
  // An ordinary run of all tests also gets here; the unset variable makes it skip before it
  // touches the system store.
  if (service.isEmpty()) GTEST_SKIP() << "the other process of the test below";
  const QString folder = qEnvironmentVariable(kChildFolderVariable);
  Settings settings(folder + "/settings.ini");
  ScopedPathsRoot paths(folder);
  CacheSealingKey key(SecretStore::system(), service);
  ASSERT_TRUE(awaitTask(NewCardCache(settings, key).save({"a", "b"})).succeeded());
  // A process-only key would seal a file the parent cannot open. Failing here shows up in the
  // parent as a non-zero exit code.
  EXPECT_FALSE(key.isProcessOnly());
}

class CacheSealingKeySecretServiceTest : public testing::SecretStoreTest {};

TEST_F(CacheSealingKeySecretServiceTest, OwnedCardsSavedByAnotherProcessOpenHere) {
  QTemporaryDir dir;
  QProcess child;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(kChildServiceVariable, serviceName());
  environment.insert(kChildFolderVariable, dir.path());
  child.setProcessEnvironment(environment);
  // The filter keeps the child to the writing test, so it does not run this one and start children
  // without end.
  child.start(QCoreApplication::applicationFilePath(),
              {QStringLiteral("--gtest_filter=CacheSealingKeyChildProcess.*")});
  ASSERT_TRUE(child.waitForFinished(120000)) << "the other process did not end";
  ASSERT_EQ(child.exitCode(), 0) << child.readAllStandardOutput().toStdString();

  Settings settings(dir.filePath("settings.ini"));
  ScopedPathsRoot paths(dir.path());
  CacheSealingKey key(SecretStore::system(), serviceName());
  const auto loaded = awaitTask(NewCardCache(settings, key).load());
  ASSERT_TRUE(loaded.succeeded());
  EXPECT_EQ(*loaded.value, QSet<QString>({"a", "b"}));
  // The system store outlives this program, so the key has to be removed by hand.
  awaitTask(
      SecretStore::system().remove(serviceName(), QString(PlayersKeys::cacheSealingKeyAccount)));
}

}  // namespace
}  // namespace ostrel
