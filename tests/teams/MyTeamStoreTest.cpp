/*
 * Exercises the team store against real files: teams are sealed on upsert, loaded back by a second
 * store, moved aside when unreadable and deleted on reset. The fixture gives each test a temporary
 * directory that holds both the settings and the team files. A write may still be pending when
 * upsert returns, so tests call waitForPendingWork before looking at the disk. A changed user name
 * reaches the store through the event loop, so they call processPostedEvents before expecting the
 * other user's teams.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <nlohmann/json.hpp>

#include "platform/Clock.h"
#include "platform/Crypto.h"
#include "platform/Settings.h"
#include "players/PerUserNames.h"
#include "players/PlayersKeys.h"
#include "support/AwaitTask.h"
#include "teams/MyTeamStore.h"
#include "teams/TeamsKeys.h"

namespace ostrel::testing {
namespace {

// Written out as a literal rather than derived, so a change in the derivation or in its default
// inputs fails a test instead of shifting both sides together.
const SymmetricKey& defaultKey() {
  static const SymmetricKey key(
      QByteArray::fromHex("c175673fcd2687c90c38dce520cbeea7a9a71b858dcfd3537fa544bfa101fb8e"));
  return key;
}

class MyTeamStoreTest : public ::testing::Test {
protected:
  // Signs a user in before any store exists, so the first load already goes to that user's file.
  MyTeamStoreTest() {
    settings_.setValue(QString(PlayersKeys::currentUsername), "ana@example.com");
  }

  // Each call builds a separate store over the same settings, clock and directory, so a second
  // call acts like a restart of the app. The environment points into the fixture, so a store must
  // not outlive it.
  std::unique_ptr<MyTeamStore> makeStore() {
    MyTeamStore::Environment environment;
    environment.settings = &settings_;
    environment.clock = &clock_;
    environment.directory = dir_.path();
    return std::make_unique<MyTeamStore>(std::move(environment));
  }

  // Expects the user part as it stands in the file name: "bo" goes in directly, the mail address
  // goes through perUserNamePart first.
  QString pathFor(const QString& userPart) const {
    return dir_.path() + "/my_teams_" + userPart + ".dat";
  }
  QString anaPath() const { return pathFor(perUserNamePart(QStringLiteral("ana@example.com"))); }

  // A missing file and an empty one both give an empty array; where the difference matters, check
  // QFile::exists.
  static QByteArray readFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
  }
  // A failed open ends this helper but not the calling test, since ASSERT_TRUE only returns from
  // the function it is in. The data is flushed when the QFile is destroyed.
  static void writeFile(const QString& path, const QByteArray& data) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(data);
  }
  // Reads the file without the store's help, so an error that its writing and loading share cannot
  // cancel itself out.
  static nlohmann::json plaintextOf(const QString& path) {
    const QByteArray plain = AesGcm::open(readFile(path), defaultKey());
    return nlohmann::json::parse(plain.toStdString());
  }
  QStringList asideFiles() const {
    return QDir(dir_.path()).entryList({"*.unreadable-*"}, QDir::Files, QDir::Name);
  }

  // Declared first, hence destroyed last: settings_ keeps its file in this directory, which is
  // deleted along with this object.
  QTemporaryDir dir_;
  Settings settings_{dir_.path() + "/settings.ini"};
  VirtualClock clock_;
};

TEST_F(MyTeamStoreTest, TheDefaultKeySettingsDeriveTheKnownKey) {
  EXPECT_EQ(MyTeamStore::deriveSealingKey(QString(TeamsKeys::defaultTeamsKeyInput),
                                          QString(TeamsKeys::defaultTeamsKeySalt)),
            defaultKey());
}

TEST_F(MyTeamStoreTest, MakeTeamBuildsEmptySlotsOfTheFormationOrOfTheFallback) {
  auto store = makeStore();
  const MyTeam team = store->makeTeam("Main", "4-4-2");
  QStringList positions;
  for (const MyTeamSlot& slot : team.slots) {
    // Ids count up from 0 in slot order, so the number of positions gathered so far is the id
    // expected next.
    EXPECT_EQ(slot.id, positions.size());
    EXPECT_FALSE(slot.cardId);
    positions.append(slot.position);
  }
  EXPECT_EQ(positions.join(' '), "GK LB CB CB RB LM CM CM RM ST ST");
  EXPECT_EQ(team.createdAt, team.updatedAt);
  // Seconds since 2001-01-01 UTC: 8766 days * 86400 + 43200 = 757425600.
  EXPECT_DOUBLE_EQ(team.createdAt, 757425600.0);  // the clock's 2025-01-01 12:00 UTC
  const MyTeam odd = store->makeTeam("Odd", "5-3-2");
  EXPECT_EQ(odd.formation, "5-3-2");
  // Index 5 is CM in the 4-3-3 fallback and LM in 4-4-2, so this also shows that the slots are not
  // those of the team made before.
  EXPECT_EQ(odd.slots[5].position, "CM");
  EXPECT_NE(odd.id, team.id);
  EXPECT_TRUE(store->teams().empty());  // nothing stored
}

TEST_F(MyTeamStoreTest, UpsertsWriteTheWholeListSealedUnderTheDerivedKeyAndLoadBack) {
  auto store = makeStore();
  QSignalSpy changed(store.get(), &MyTeamStore::teamsChanged);
  MyTeam first = store->makeTeam("First", "4-3-3");
  first.slots[2].cardId = "card-2";
  store->upsert(first);
  const MyTeam second = store->makeTeam("Second", "3-5-2");
  store->upsert(second);
  first.name = "Renamed";
  store->upsert(first);  // in place
  store->waitForPendingWork();
  EXPECT_EQ(changed.count(), 3);

  const nlohmann::json json = plaintextOf(anaPath());
  ASSERT_EQ(json.size(), 2u);
  EXPECT_EQ(json[0]["name"], "Renamed");
  EXPECT_EQ(json[1]["name"], "Second");
  // QUuid prints lower case while the file holds upper case, hence the conversion.
  EXPECT_EQ(json[0]["id"], first.id.toString(QUuid::WithoutBraces).toUpper().toStdString());
  EXPECT_EQ(json[0]["slots"][2]["cardId"], "card-2");
  EXPECT_FALSE(json[0]["slots"][1].contains("cardId"));  // empty slots leave the key out
  EXPECT_EQ(json[0]["createdAt"].get<double>(), first.createdAt);

  // The new store knows only what is on disk, so equal teams prove the round trip.
  auto reloaded = makeStore();
  ASSERT_EQ(reloaded->teams().size(), 2u);
  EXPECT_EQ(reloaded->teams()[0], first);
  EXPECT_EQ(reloaded->teams()[1], second);
}

TEST_F(MyTeamStoreTest, WritesRunInCallOrderSoTheFileEndsWithTheLastSnapshot) {
  auto store = makeStore();
  // Twenty-one changes pile up without a wait. If the writes ran out of order, an older snapshot
  // could land last; in order, 20 upserts less one removal leave 19.
  for (int i = 0; i < 20; ++i) store->upsert(store->makeTeam(QString::number(i), "4-3-3"));
  store->removeTeam(store->teams()[3].id);
  store->waitForPendingWork();
  EXPECT_EQ(plaintextOf(anaPath()).size(), 19u);

  // No wait between the reset and the next upsert: a deletion that ran after the new write would
  // leave no file at all.
  store->reset();
  store->upsert(store->makeTeam("After reset", "4-3-3"));
  store->waitForPendingWork();
  const nlohmann::json json = plaintextOf(anaPath());
  ASSERT_EQ(json.size(), 1u);
  EXPECT_EQ(json[0]["name"], "After reset");
}

TEST_F(MyTeamStoreTest, ReadsEmptySlotsFromAbsentOrNullCardIds) {
  // Differs from what the store writes itself: other key order, lower-case id, an unknown
  // formation and a time in exponent form. Loading has to take all of it.
  const QByteArray plain =
      R"([{"slots":[{"position":"GK","id":0},{"id":1,"cardId":null,"position":"LB"},
    {"id":2,"position":"CB","cardId":"x"}],"updatedAt":2.5,"createdAt":1e15,"formation":"9-9",
    "name":"Odd","id":"6b1e0b4c-9d8e-4a57-a1e9-6c0c2b3f4d5e"}])";
  writeFile(anaPath(), AesGcm::seal(plain, defaultKey()));
  auto store = makeStore();
  ASSERT_EQ(store->teams().size(), 1u);
  const MyTeam& team = store->teams()[0];
  EXPECT_FALSE(team.slots[0].cardId);
  EXPECT_FALSE(team.slots[1].cardId);
  EXPECT_EQ(team.slots[2].cardId, QString("x"));
  EXPECT_EQ(team.createdAt, 1e15);
  EXPECT_EQ(team.formation, "9-9");
  EXPECT_TRUE(asideFiles().isEmpty());
}

TEST_F(MyTeamStoreTest, AnUnreadableFileLoadsEmptyAndIsMovedAsideBeforeTheNextWrite) {
  const QByteArray good =
      R"([{"id":"6B1E0B4C-9D8E-4A57-A1E9-6C0C2B3F4D5E","name":"A","formation":"4-3-3",
    "slots":[],"createdAt":1,"updatedAt":1}])";
  QByteArray altered = AesGcm::seal(good, defaultKey());
  // One flipped bit has to fail the AES-GCM authentication, so the file is refused whole instead
  // of loading with a changed character.
  altered[20] = static_cast<char>(altered[20] ^ 1);
  struct Case {
    const char* what;
    QByteArray file;
  };
  // The first three cases cannot be decrypted; the others decrypt but do not parse into teams. All
  // have to end the same way.
  const std::vector<Case> cases = {
      {"27 bytes", QByteArray(27, 'x')},
      {"other key settings",
       AesGcm::seal(good, MyTeamStore::deriveSealingKey("other input", "other salt"))},
      {"altered", altered},
      {"lacks updatedAt",
       AesGcm::seal(R"([{"id":"6B1E0B4C-9D8E-4A57-A1E9-6C0C2B3F4D5E","name":"A","formation":"x",
         "slots":[],"createdAt":1}])",
                    defaultKey())},
      {"mistyped slot id",
       AesGcm::seal(R"([{"id":"6B1E0B4C-9D8E-4A57-A1E9-6C0C2B3F4D5E","name":"A","formation":"x",
         "slots":[{"id":"0","position":"GK"}],"createdAt":1,"updatedAt":1}])",
                    defaultKey())},
      {"not an array", AesGcm::seal(R"({"teams":[]})", defaultKey())},
      {"bad uuid", AesGcm::seal(R"([{"id":"nope","name":"A","formation":"x","slots":[],
         "createdAt":1,"updatedAt":1}])",
                                defaultKey())},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Clears what the previous case left, so the aside file found below can only come from this
    // round.
    for (const QString& name : asideFiles()) QFile::remove(dir_.path() + "/" + name);
    writeFile(anaPath(), c.file);
    auto store = makeStore();
    EXPECT_TRUE(store->teams().empty());
    EXPECT_EQ(readFile(anaPath()), c.file);  // untouched by the load
    store->upsert(store->makeTeam("New", "4-3-3"));
    store->waitForPendingWork();
    ASSERT_EQ(asideFiles(),
              QStringList{"my_teams_" + perUserNamePart(QStringLiteral("ana@example.com")) +
                          ".dat.unreadable-1"});
    // The old bytes survive unchanged, so a file sealed under other key settings can still be
    // opened with those.
    EXPECT_EQ(readFile(dir_.path() + "/" + asideFiles()[0]), c.file);
    EXPECT_EQ(plaintextOf(anaPath()).size(), 1u);
  }
}

TEST_F(MyTeamStoreTest, EachUserHasAFileOfTheirOwnReloadedWhenTheUserChanges) {
  auto store = makeStore();
  QSignalSpy changed(store.get(), &MyTeamStore::teamsChanged);
  store->upsert(store->makeTeam("Ana's", "4-3-3"));
  settings_.setValue(QString(PlayersKeys::currentUsername), "bo");
  processPostedEvents();
  EXPECT_TRUE(store->teams().empty());
  EXPECT_EQ(store->fileURL(), pathFor("bo"));
  store->upsert(store->makeTeam("Bo's", "4-4-2"));
  // Nothing has waited for the writes yet, so Ana's team must come back even if her file was still
  // being written when the user changed.
  settings_.setValue(QString(PlayersKeys::currentUsername), "ana@example.com");
  processPostedEvents();
  ASSERT_EQ(store->teams().size(), 1u);
  EXPECT_EQ(store->teams()[0].name, "Ana's");
  store->waitForPendingWork();
  EXPECT_EQ(plaintextOf(pathFor("bo"))[0]["name"], "Bo's");
  // Two upserts and two user changes make four; further signals are allowed.
  EXPECT_GE(changed.count(), 4);
}

TEST_F(MyTeamStoreTest, ASignOutResetDeletesTheFileOfTheUserThatWasSignedIn) {
  auto store = makeStore();
  store->upsert(store->makeTeam("Ana's", "4-3-3"));
  // This is the path the store moves to after the sign-out. A reset that went by the current user
  // name would delete this file and leave Ana's.
  writeFile(pathFor("anonymous"), "keep");
  // The sign-out removes the user name first, then resets at once.
  settings_.remove(QString(PlayersKeys::currentUsername));
  // The user change is still queued here, so the store still holds Ana's teams and her file is the
  // one to go.
  store->reset();
  EXPECT_TRUE(store->teams().empty());
  processPostedEvents();
  store->waitForPendingWork();
  EXPECT_FALSE(QFile::exists(anaPath()));
  EXPECT_EQ(readFile(pathFor("anonymous")), "keep");
  EXPECT_EQ(store->fileURL(), pathFor("anonymous"));

  store->reset();  // no file: nothing to report
  store->waitForPendingWork();
}

}  // namespace
}  // namespace ostrel::testing
