/*
 * Checks that KeychainService stores text items by account under one service name, on top of an
 * interchangeable SecretStore. One shared routine runs the save, replace and remove sequence over
 * both the in-memory store and the system one, and the other tests cover bad bytes, a failing
 * store and the shared instance. Saves and removes are not awaited, so each check relies on a
 * later load seeing their effect.
 */
#include <gtest/gtest.h>

#include "net/GameClientKeys.h"
#include "net/KeychainService.h"
#include "platform/AppConfiguration.h"
#include "platform/Console.h"
#include "platform/SecretStore.h"
#include "support/AwaitTask.h"
#include "support/SecretStoreTest.h"

namespace ostrel {
namespace {

using testing::awaitTask;

// The outer optional belongs to the awaited task and must hold a result; the inner one tells
// whether the item exists.
std::optional<QString> loaded(KeychainService& keychain, const QString& account) {
  return *awaitTask(keychain.load(account)).value;
}

// What the keychain does over any store: text items that are saved, replaced and deleted without
// waiting, and read back in order.
void exerciseKeychain(KeychainService& keychain) {
  const QString account = keychain.account();
  EXPECT_EQ(account, "sessionToken");
  EXPECT_EQ(loaded(keychain, account), std::nullopt);
  keychain.save("first", account);
  keychain.save("zweite Größe ⚽", account);  // the update path
  EXPECT_EQ(loaded(keychain, account), "zweite Größe ⚽");
  keychain.save("", "tradingDisplayName");
  EXPECT_EQ(loaded(keychain, "tradingDisplayName"), "");  // empty, not absent
  keychain.remove(account);
  keychain.remove(account);  // missing: silent
  EXPECT_EQ(loaded(keychain, account), std::nullopt);
  EXPECT_EQ(loaded(keychain, "tradingDisplayName"), "");
  // Leaves the store as it was found, which the item count in the in-memory test relies on.
  keychain.remove("tradingDisplayName");
}

TEST(KeychainService, KeepsTextItemsUnderItsService) {
  InMemorySecretStore store;
  KeychainService keychain(store, "app.test.auth");
  exerciseKeychain(keychain);
  keychain.save("x", "sessionToken");
  EXPECT_EQ(*awaitTask(store.load("app.test.auth", "sessionToken")).value, QByteArray("x"));
  // Just the "x" saved above: everything exerciseKeychain stored has been removed again.
  EXPECT_EQ(store.itemCount(), 1);
}

TEST(KeychainService, BytesThatAreNotUtf8ReadAsNothing) {
  InMemorySecretStore store;
  // Written straight to the store, because the keychain's own save takes text.
  awaitTask(store.save("app.test.auth", "sessionToken", QByteArray("\xff\xfe\x80", 3)));
  KeychainService keychain(store, "app.test.auth");
  EXPECT_EQ(loaded(keychain, "sessionToken"), std::nullopt);
}

TEST(KeychainService, AStoreThatFailsReportsNothing) {
  InMemorySecretStore store;
  KeychainService keychain(store, "app.test.auth");
  keychain.save("kept", "sessionToken");
  store.setUnavailable(true);
  keychain.save("lost", "sessionToken");
  keychain.remove("sessionToken");
  // An unavailable store reads like a missing item; no error reaches the caller.
  EXPECT_EQ(loaded(keychain, "sessionToken"), std::nullopt);
  store.setUnavailable(false);
  // Neither the save nor the remove made during the outage is applied later.
  EXPECT_EQ(loaded(keychain, "sessionToken"), "kept");
}

TEST(KeychainService, TheSharedServiceIsTheAppIdentifierWithAuth) {
  ConsoleCapture console;  // this test program ships no configuration file
  EXPECT_EQ(KeychainService::shared().service(),
            AppConfiguration::shared().appIdentifier() + ".auth");
}

class SystemKeychainTest : public testing::SecretStoreTest {};

TEST_F(SystemKeychainTest, WorksOverTheSecretService) {
  KeychainService keychain(SecretStore::system(), serviceName());
  exerciseKeychain(keychain);
}

}  // namespace
}  // namespace ostrel
