#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <set>

#include "net/SignedInAccount.h"
#include "platform/Crypto.h"
#include "platform/Paths.h"
#include "platform/Settings.h"
#include "players/PerUserNames.h"
#include "support/TestFiles.h"

namespace ostrel {
namespace {

TEST(PerUserNamesTest, TwoAccountsNeverShareAPart) {
  // Names that the plain replacement of characters made one.
  const QString names[] = {
      "a.b@x",
      "a_b@x",
      "a@b.x",
      "a_b_x",
      "a-b@x",
      "A.b@x",
      "a.b@x ",
      "",
      // A plain name spelled like the part of another.
      QString("a_b_x_") + Crypto::sha256Hex(QByteArray("a.b@x")).left(32),
      QString(300, 'n'),
      QString(300, 'n') + ".",
      QString(300, 'n') + ",",
  };
  std::set<QString> parts;
  for (const QString& name : names) {
    const QString part = perUserNamePart(name);
    EXPECT_TRUE(parts.insert(part).second) << "shared: " << name.toStdString();
    EXPECT_LE(part.size(), kMaxPerUserNamePartLength);
    for (const QChar c : part) EXPECT_TRUE(Paths::isSafeNameCharacter(c.unicode()));
  }
  // What a file name can carry as it is stays as it was.
  EXPECT_EQ(perUserNamePart(QStringLiteral("alex_river-7")), "alex_river-7");
  EXPECT_EQ(perUserNamePart(std::nullopt), "anonymous");
}

class PerUserNamesAdoptionTest : public ::testing::Test {
protected:
  void SetUp() override {
    setPerUserNames({
        {PerUserName::Place::documents, "owned_cards_", ".json"},
        {PerUserName::Place::caches, "collection_cards_v2_", ".json"},
        {PerUserName::Place::settingsKey, "wishlist_local_", ""},
        {PerUserName::Place::settingsKeysEndingInPart, "sbc_squad_draft_v1::", "::"},
    });
  }
  void TearDown() override {
    setPerUserNames({});
    SignedInAccount::setBeforeSignIn({});
  }
  static void write(const QString& path, const QByteArray& bytes) {
    testing::writeFile(path, bytes);
  }
  static QByteArray read(const QString& path) { return testing::readFile(path); }

  QTemporaryDir dir_;
  ScopedPathsRoot paths_{dir_.path()};
  Settings settings_{dir_.filePath("settings.ini")};
};

TEST_F(PerUserNamesAdoptionTest, TheAccountStoredAtLaunchFindsWhatItHadUnderTheOldNamesOnce) {
  const QString user = QStringLiteral("ana.b@example.com");
  const QString old = legacyPerUserNamePart(user);
  const QString part = perUserNamePart(user);
  ASSERT_NE(old, part);
  const QString documents = Paths::documentsDirectory() + "/";
  const QString caches = Paths::cachesDirectory() + "/";
  write(documents + "owned_cards_" + old + ".json", "owned");
  write(caches + "collection_cards_v2_" + old + ".json", "cards");
  // Already under the new name: the newer copy stays.
  write(caches + "collection_cards_v2_" + part + ".json", "newer");
  settings_.setValue("wishlist_local_" + old, QStringList{"c1"});
  settings_.setValue("sbc_squad_draft_v1::set::squad::" + old, QStringList{"d1"});
  settings_.setValue("sbc_squad_draft_v1::set::squad::" + old + "::unreadable", QString("x"));
  // Another account's draft whose part only ends like this one's.
  settings_.setValue("sbc_squad_draft_v1::set::squad::x" + old, QStringList{"other"});

  // The launch of the new version, with the account the old settings named.
  settings_.setValue("current_username", user);
  adoptStoredPerUserNames(settings_);

  EXPECT_EQ(read(documents + "owned_cards_" + part + ".json"), "owned");
  EXPECT_FALSE(QFile::exists(documents + "owned_cards_" + old + ".json"));
  EXPECT_EQ(read(caches + "collection_cards_v2_" + part + ".json"), "newer");
  EXPECT_EQ(settings_.stringListValue("wishlist_local_" + part), QStringList{"c1"});
  EXPECT_FALSE(settings_.contains("wishlist_local_" + old));
  EXPECT_EQ(settings_.stringListValue("sbc_squad_draft_v1::set::squad::" + part),
            QStringList{"d1"});
  EXPECT_TRUE(settings_.contains("sbc_squad_draft_v1::set::squad::" + part + "::unreadable"));
  EXPECT_EQ(settings_.stringListValue("sbc_squad_draft_v1::set::squad::x" + old),
            QStringList{"other"});
  EXPECT_EQ(SignedInAccount::name(settings_), user);

  // Once per device: what is found under the old names later is no one's, not even another
  // account's whose old name was the same.
  const QString other = QStringLiteral("ana_b@example.com");
  ASSERT_EQ(legacyPerUserNamePart(other), old);
  write(documents + "owned_cards_" + old + ".json", "left");
  SignedInAccount::signOut(settings_);
  adoptStoredPerUserNames(settings_);
  SignedInAccount::signIn(settings_, other);
  adoptStoredPerUserNames(settings_);
  EXPECT_FALSE(QFile::exists(documents + "owned_cards_" + perUserNamePart(other) + ".json"));
  EXPECT_EQ(read(documents + "owned_cards_" + old + ".json"), "left");
}

// An address is one account however it was typed: what was filed under a spelling with capitals
// is found under the account's value, at a sign-in as at the launch of a stored session.
TEST_F(PerUserNamesAdoptionTest, FilesOfAnAddressTypedWithCapitalsAreFound) {
  const QString documents = Paths::documentsDirectory() + "/";
  const QString typed = QStringLiteral("Ana.B@Example.com");
  const QString value = QStringLiteral("ana.b@example.com");
  write(documents + "owned_cards_" + perUserNamePart(typed) + ".json", "typed");
  settings_.setValue("wishlist_local_" + perUserNamePart(typed), QStringList{"c1"});
  SignedInAccount::signIn(settings_, " " + typed);
  EXPECT_EQ(SignedInAccount::name(settings_), value);
  EXPECT_EQ(read(documents + "owned_cards_" + perUserNamePart(value) + ".json"), "typed");
  EXPECT_EQ(settings_.stringListValue("wishlist_local_" + perUserNamePart(value)),
            QStringList{"c1"});

  // Stored so by an earlier version, and restored at launch.
  const QString stored = QStringLiteral("Bea@Example.COM");
  SignedInAccount::signOut(settings_);
  write(documents + "owned_cards_" + perUserNamePart(stored) + ".json", "stored");
  settings_.setValue("current_username", stored);
  adoptStoredPerUserNames(settings_);
  EXPECT_EQ(SignedInAccount::name(settings_), "bea@example.com");
  EXPECT_EQ(
      read(documents + "owned_cards_" + perUserNamePart(QString("bea@example.com")) + ".json"),
      "stored");
}

}  // namespace
}  // namespace ostrel
