/*
 * Runs the same save, load and remove checks on the in-memory store and on the system one, so that
 * both keep one contract. The helpers wait for the stores' coroutine tasks and turn an unexpected
 * error into a test failure. Further tests cover an unavailable store and operations whose tasks
 * are dropped without being awaited.
 */
#include <gtest/gtest.h>

#include "platform/SecretStore.h"
#include "support/AwaitTask.h"
#include "support/SecretStoreTest.h"

namespace ostrel {
namespace {

using testing::awaitTask;

std::optional<QByteArray> loaded(SecretStore& store, const QString& service,
                                 const QString& account) {
  const auto outcome = awaitTask(store.load(service, account));
  // The text after << is evaluated only when the check fails, which is when error is set, so an
  // empty optional is not dereferenced.
  EXPECT_FALSE(outcome.error) << outcome.error->message().toStdString();
  // One optional sits inside another: the outer is empty if the task gave no result, the inner if
  // the store has no such item. Both come back as nullopt, so only the check above tells a failed
  // load from a missing item.
  return outcome.value.value_or(std::nullopt);
}

void expectSucceeds(QCoro::Task<void> task) {
  const auto outcome = awaitTask(std::move(task));
  EXPECT_TRUE(outcome.succeeded());
  // Guarded because a task can fail with something other than an AppError, which leaves error
  // empty.
  if (outcome.error) ADD_FAILURE() << outcome.error->message().toStdString();
}

// What every store does, the real one and the one in memory alike.
void exerciseStore(SecretStore& store, const QString& service) {
  EXPECT_EQ(loaded(store, service, "sessionToken"), std::nullopt);

  expectSucceeds(store.save(service, "sessionToken", "first"));
  EXPECT_EQ(loaded(store, service, "sessionToken"), QByteArray("first"));
  expectSucceeds(store.save(service, "sessionToken", "second"));  // update
  EXPECT_EQ(loaded(store, service, "sessionToken"), QByteArray("second"));

  // Accounts and services are separate items.
  EXPECT_EQ(loaded(store, service, "tradingSessionToken"), std::nullopt);
  EXPECT_EQ(loaded(store, service + ".other", "sessionToken"), std::nullopt);

  // Empty data is an item, not its absence; any bytes survive.
  expectSucceeds(store.save(service, "tradingDisplayName", ""));
  EXPECT_EQ(loaded(store, service, "tradingDisplayName"), QByteArray(""));
  // The length is given because the bytes contain a zero, where a QByteArray built from the bare
  // literal would end.
  const QByteArray binary("\xff\xfe\x00\x80text", 8);
  expectSucceeds(store.save(service, "cacheSealingKey", binary));
  EXPECT_EQ(loaded(store, service, "cacheSealingKey"), binary);

  expectSucceeds(store.remove(service, "sessionToken"));
  EXPECT_EQ(loaded(store, service, "sessionToken"), std::nullopt);
  expectSucceeds(store.remove(service, "sessionToken"));  // missing: fine
  EXPECT_EQ(loaded(store, service, "tradingDisplayName"), QByteArray(""));

  // Removes what is still stored: the in-memory test expects a count of 0 afterwards, and a system
  // store could keep the items beyond the test.
  for (const char* account : {"tradingDisplayName", "cacheSealingKey"}) {
    expectSucceeds(store.remove(service, account));
  }
}

TEST(InMemorySecretStore, KeepsItemsByServiceAndAccount) {
  InMemorySecretStore store;
  exerciseStore(store, "app.auth");
  EXPECT_EQ(store.itemCount(), 0);
  expectSucceeds(store.save("app.auth", "a", "1"));
  expectSucceeds(store.save("app.auth", "a", "2"));
  // The second save replaces the first under the same service and account, so the count is 1 and
  // not 2.
  EXPECT_EQ(store.itemCount(), 1);
}

TEST(InMemorySecretStore, AnUnavailableStoreFailsEveryOperation) {
  InMemorySecretStore store;
  expectSucceeds(store.save("app.auth", "a", "1"));
  store.setUnavailable(true);
  EXPECT_EQ(awaitTask(store.load("app.auth", "a")).error->domain(), kSecretStoreErrorDomain);
  EXPECT_TRUE(awaitTask(store.save("app.auth", "a", "2")).error);
  EXPECT_TRUE(awaitTask(store.remove("app.auth", "a")).error);
  store.setUnavailable(false);
  // The failed save and remove left no trace: the item still has its value from before the store
  // became unavailable.
  EXPECT_EQ(loaded(store, "app.auth", "a"), QByteArray("1"));
}

class SystemSecretStoreTest : public testing::SecretStoreTest {};

TEST_F(SystemSecretStoreTest, RoundTripsThroughTheSecretService) {
  exerciseStore(SecretStore::system(), serviceName());
}

TEST_F(SystemSecretStoreTest, OperationsApplyInCallOrderWithoutAwaiting) {
  SecretStore& store = SecretStore::system();
  // Started and dropped, as a synchronous caller does; a later load still sees them in order.
  { auto save = store.save(serviceName(), "sessionToken", "dropped-1"); }
  { auto save = store.save(serviceName(), "sessionToken", "dropped-2"); }
  // Each task object is gone before this load starts. Reading dropped-2 shows that the second save
  // was still carried out and that the first did not land after it.
  EXPECT_EQ(loaded(store, serviceName(), "sessionToken"), QByteArray("dropped-2"));
  { auto remove = store.remove(serviceName(), "sessionToken"); }
  EXPECT_EQ(loaded(store, serviceName(), "sessionToken"), std::nullopt);
}

}  // namespace
}  // namespace ostrel
