#include <gtest/gtest.h>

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
  CacheSealingKey nextLaunch(store, kService);
  EXPECT_EQ(*awaitTask(nextLaunch.key()).value, *made.value);
  EXPECT_EQ(store.itemCount(), 1);
}

TEST(CacheSealingKey, ConcurrentFirstCallsShareOneKey) {
  InMemorySecretStore store;
  CacheSealingKey key(store, kService);
  testing::TaskWatcher first(key.key());
  testing::TaskWatcher second(key.key());
  ASSERT_TRUE(first.wait().succeeded());
  ASSERT_TRUE(second.wait().succeeded());
  EXPECT_EQ(*first.outcome().value, *second.outcome().value);
  EXPECT_EQ(storedKey(store), first.outcome().value->bytes());
}

TEST(CacheSealingKey, ReplacesAStoredItemThatIsNoKey) {
  InMemorySecretStore store;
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
  EXPECT_EQ(*awaitTask(key.key()).value, *made.value);

  store.setUnavailable(false);
  EXPECT_EQ(store.itemCount(), 0);
  CacheSealingKey nextLaunch(store, kService);
  EXPECT_NE(*awaitTask(nextLaunch.key()).value, *made.value);
}

// A cache sealed by one launch opens in the next, through the platform's real secret store.
class CacheSealingKeySecretServiceTest : public testing::SecretStoreTest {};

TEST_F(CacheSealingKeySecretServiceTest, OwnedCardsWrittenByOneLaunchAreReadByTheNext) {
  QTemporaryDir dir;
  Settings settings(dir.filePath("settings.ini"));
  ScopedPathsRoot paths(dir.path());
  {
    CacheSealingKey launch(SecretStore::system(), serviceName());
    ASSERT_TRUE(awaitTask(NewCardCache(settings, launch).save({"a", "b"})).succeeded());
  }
  CacheSealingKey nextLaunch(SecretStore::system(), serviceName());
  const auto loaded = awaitTask(NewCardCache(settings, nextLaunch).load());
  ASSERT_TRUE(loaded.succeeded());
  EXPECT_EQ(*loaded.value, QSet<QString>({"a", "b"}));
  EXPECT_FALSE(nextLaunch.isProcessOnly());
  awaitTask(
      SecretStore::system().remove(serviceName(), QString(PlayersKeys::cacheSealingKeyAccount)));
}

}  // namespace
}  // namespace ostrel
