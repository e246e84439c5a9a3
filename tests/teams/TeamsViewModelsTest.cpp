/*
 * Runs the ownership check, the team list, the squad builder and the card picker against a local
 * game server and checks what they show, save and request. The base fixture here supplies service
 * callbacks that, apart from the owned card file, append to log_, so a test can read the order of
 * calls from it. Time moves only through advance(), which makes debounces exact, while replies
 * from the server take real time and are awaited with a timeout. Most tests build one model
 * through makeBuilder() or makePicker(), drive it as a view would, and compare its properties, the
 * store and the log.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <chrono>
#include <memory>

#include "SamplePlayers.h"
#include "net/GRPCLoginService.h"
#include "net/KeychainService.h"
#include "net/SbcSetsCache.h"
#include "platform/AppError.h"
#include "platform/Clock.h"
#include "platform/NotificationCenter.h"
#include "platform/Paths.h"
#include "platform/SecretStore.h"
#include "platform/Settings.h"
#include "players/CacheSealingKey.h"
#include "players/NewCardCache.h"
#include "players/PlayersFullPayload.h"
#include "players/PlayersKeys.h"
#include "support/AwaitTask.h"
#include "support/LocalGameFixture.h"
#include "teams/MyTeamBuilderViewModel.h"
#include "teams/MyTeamListViewModel.h"
#include "teams/MyTeamStore.h"
#include "teams/OwnedCardPickerViewModel.h"
#include "teams/SquadOwnership.h"
#include "testing/ScriptedGrpcServer.h"
#include "testing/TestCertificateAuthority.h"
#include "testing/standalone/GameWorld.h"

namespace ostrel::testing {
namespace {

using namespace std::chrono_literals;

// Both the login and the current_username setting use this name. The test about an account that
// left changes the setting and puts this one back.
const QString kUser = QStringLiteral("ana@example.com");

PlayerRecord record(const std::string& id, std::int64_t rating, const std::string& position,
                    const std::string& color = "gold", const std::string& name = {}) {
  PlayerRecord r;
  r.id = id;
  r.rating = rating;
  r.position = position;
  r.color = color;
  // An empty name falls back to the id, which lets manyCards() pass "" for the cards whose name
  // does not matter.
  r.name = name.empty() ? id : name;
  return r;
}

// The squad screens' models over the local game world (TLS on loopback) through the app's game
// client, with a virtual clock, settings, Documents and a store of their own.
class TeamsViewModelsTest : public LocalGameFixture {
protected:
  // `players`: the list the game world serves and the screens look cards up in; empty: the
  // world's built-in one.
  explicit TeamsViewModelsTest(QByteArray players = {})
      : LocalGameFixture(players),
        players_(players.isEmpty() ? GameWorld::builtInPlayersDocument() : std::move(players)) {
    settings_.setValue(QString(PlayersKeys::currentUsername), kUser);
    MyTeamStore::Environment storeEnvironment;
    storeEnvironment.settings = &settings_;
    storeEnvironment.clock = &clock_;
    storeEnvironment.directory = dir_.path() + "/Documents";
    store_ = std::make_unique<MyTeamStore>(std::move(storeEnvironment));
  }

  // The models go first, since they hold the store and callbacks that capture this fixture. Events
  // they posted are then delivered while the store and client still exist, the store finishes its
  // pending work, and the client goes last, followed by its own posted events.
  ~TeamsViewModelsTest() override {
    list_.reset();
    builder_.reset();
    picker_.reset();
    processPostedEvents();
    store_->waitForPendingWork();
    client_.reset();
    processPostedEvents();
  }

  void signIn() { ASSERT_TRUE(valueOf(client_->login(kUser, QStringLiteral("correct horse")))); }
  // Counts what reached the server, not what was asked of the client. A request that fails before
  // it is sent shows up in log_ but not here.
  std::size_t ownedCardCalls() const {
    return gameServer_.received("/game.GameService/GetOwnedCards").size();
  }

  static PlayerLookup builtInLookup() {
    return buildPlayerLookup(decodePlayersFullPayload(GameWorld::builtInPlayersDocument()).players);
  }
  // Decodes the same bytes the game world serves, so the ids the server reports can be looked up.
  // It differs from builtInLookup() when a test class passes its own list.
  PlayerLookup servedLookup() const {
    return buildPlayerLookup(decodePlayersFullPayload(players_).players);
  }

  TeamsServices services() {
    TeamsServices s;
    s.clock = &clock_;
    s.settings = &settings_;
    s.getOwnedCards = [this]() -> QCoro::Task<std::vector<CardCount>> {
      log_.append("owned");
      // This goes through the real client, so it needs signIn() first; without it the request
      // fails and the callers' fallbacks run.
      co_return co_await client_->getOwnedCards();
    };
    // Reads the sealed file directly and logs nothing, so this fallback can be seen only in its
    // result.
    s.loadOwnedCardIdsFile = [this] { return ownedFile_.load(); };
    s.collectionOwnedCards = [this]() -> QCoro::Task<std::vector<CardCount>> {
      log_.append("collection");
      co_return collection_;
    };
    s.replaceOwnedCards = [this](std::vector<CardCount> owned, PlayerLookup) -> QCoro::Task<void> {
      log_.append("replace:" + QString::number(owned.size()));
      co_return;
    };
    s.loadPlayerLookup = [this]() -> QCoro::Task<PlayerLookup> {
      log_.append("lookup");
      // Read at call time, so a test may set the flag before or after it takes the services.
      if (lookupFails_) throw AppError(QStringLiteral("PlayerList"), 1, QStringLiteral("none"));
      co_return servedLookup();
    };
    s.cachedImage = [this](QString key) -> QCoro::Task<std::optional<QByteArray>> {
      log_.append("image:" + key);
      // One key has a picture. Any other key is a miss, after which the small image is the next
      // source, and that one fails.
      if (key == "playerFace:100001") co_return QByteArray("face");
      co_return std::nullopt;
    };
    s.loadSmallCardImage = [this](QString id) -> QCoro::Task<QByteArray> {
      log_.append("small:" + id);
      throw AppError(QStringLiteral("Image"), 1, QStringLiteral("none"));
      // Not reached; it turns the lambda into a coroutine, so the error arrives through the task
      // rather than at the call.
      co_return QByteArray();
    };
    return s;
  }

  // The number in each pair is an index into team.slots, not a slot id, and must be within the
  // formation's slots: {9, "100001"} sets slots[9].cardId. The team is not put in the store; a
  // test that reads it back from there calls upsert itself.
  MyTeam teamWith(std::vector<std::pair<int, QString>> cards, const QString& formation = "4-3-3") {
    MyTeam team = store_->makeTeam("Main", formation);
    for (const auto& [slot, id] : cards) team.slots[static_cast<std::size_t>(slot)].cardId = id;
    return team;
  }

  // The fixture keeps the builder and returns a reference, which is valid until the next call or
  // until builder_ is reset. Closing is recorded in log_ and destroys nothing.
  MyTeamBuilderViewModel& makeBuilder(MyTeam team, TeamsServices s) {
    MyTeamBuilderViewModel::Environment environment{store_.get(), std::move(s), {}};
    MyTeamBuilderViewModel::Callbacks callbacks;
    callbacks.onClose = [this] { log_.append("close"); };
    builder_ = std::make_unique<MyTeamBuilderViewModel>(std::move(team), std::move(environment),
                                                        std::move(callbacks));
    return *builder_;
  }

  // Like makeBuilder(), a second call replaces the picker and ends the life of the earlier
  // reference. The three callbacks write different words to the log, so a test can tell which ran
  // and in what order.
  OwnedCardPickerViewModel& makePicker(OwnedCardPickerViewModel::Inputs inputs, TeamsServices s) {
    OwnedCardPickerViewModel::Callbacks callbacks;
    callbacks.onSelect = [this](const QString& id) { log_.append("select:" + id); };
    callbacks.onClear = [this] { log_.append("clear"); };
    callbacks.onClose = [this] { log_.append("close"); };
    picker_ = std::make_unique<OwnedCardPickerViewModel>(std::move(inputs), std::move(s),
                                                         std::move(callbacks));
    return *picker_;
  }

  // Moving the clock can wake sleeping tasks; the posted events are then run so that their effects
  // are visible when this returns. Replies that travel over the loopback still need a wait of
  // their own.
  void advance(std::chrono::nanoseconds by) {
    clock_.advance(by);
    processPostedEvents();
  }

  // The application's paths point into the test's own folder from here on. Order matters below as
  // well: ownedFile_ is built from sealingKey_, so the key has to be declared before it.
  ScopedPathsRoot paths_{dir_.path()};
  CacheSealingKey sealingKey_{secrets_, QStringLiteral("test.teams.cache")};
  NewCardCache ownedFile_{settings_, sealingKey_};
  const QByteArray players_;
  std::unique_ptr<MyTeamStore> store_;
  std::unique_ptr<MyTeamListViewModel> list_;
  std::unique_ptr<MyTeamBuilderViewModel> builder_;
  std::unique_ptr<OwnedCardPickerViewModel> picker_;
  std::vector<CardCount> collection_;
  bool lookupFails_ = false;
  QStringList log_;
};

// Ownership ---------------------------------------------------------------------------------

TEST_F(TeamsViewModelsTest, OwnershipAsksTheServerAndComparesIdsExactly) {
  signIn();
  struct Case {
    const char* what;
    std::vector<std::pair<int, QString>> cards;
    bool owned;
    std::size_t requests;
  };
  // The server reports a single 100002, yet the squad that uses it twice is owned: counts are not
  // compared. In the last two cases one unowned id is enough for a no, even where 100001 beside it
  // is owned.
  const std::vector<Case> cases = {
      {"empty squad sends nothing", {}, true, 0},
      {"owned card", {{9, "100001"}}, true, 1},
      {"one card twice", {{9, "100002"}, {10, "100002"}}, true, 1},
      {"other letter case", {{9, "100001"}, {0, "ID100003"}}, false, 1},
      {"not owned", {{9, "999999"}}, false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The server's list of calls keeps growing over the cases, so each one is judged by the
    // difference.
    const std::size_t before = ownedCardCalls();
    EXPECT_EQ(valueOf(validateSquadOwnership(teamWith(c.cards), services())), c.owned);
    EXPECT_EQ(ownedCardCalls() - before, c.requests);
  }
  // Only the ids are used: a card listed with a count of 0 (or less) is owned all the same.
  TeamsServices counted = services();
  counted.getOwnedCards = []() -> QCoro::Task<std::vector<CardCount>> {
    co_return std::vector<CardCount>{{"100004", 0}, {"100005", -2}, {"", 3}};
  };
  EXPECT_TRUE(valueOf(validateSquadOwnership(teamWith({{9, "100004"}, {5, "100005"}}), counted)));
}

TEST_F(TeamsViewModelsTest, OfflineOwnershipFallsBackToTheOwnedCardFileOfAnEarlierRun) {
  // Not signed in: the request fails before anything is sent.
  const MyTeam team = teamWith({{9, "100001"}, {5, "100002"}});
  // With neither a server nor a saved file there is nothing to compare with, and a squad that has
  // cards counts as not owned.
  EXPECT_FALSE(valueOf(validateSquadOwnership(team, services())));
  valueOf(ownedFile_.save({"100001", "100002", "100003"}));
  EXPECT_TRUE(valueOf(validateSquadOwnership(team, services())));
  // The file is really consulted: an id it does not hold still gives a no.
  EXPECT_FALSE(valueOf(validateSquadOwnership(teamWith({{9, "100009"}}), services())));
  EXPECT_EQ(ownedCardCalls(), 0u);
}

// Team list ---------------------------------------------------------------------------------

TEST_F(TeamsViewModelsTest, TheListCreatesTrimmedOrDefaultNamesAndOpensTheBuilder) {
  list_ = std::make_unique<MyTeamListViewModel>(
      MyTeamListViewModel::Environment{store_.get(), services(), {}},
      MyTeamListViewModel::Callbacks{[this] { log_.append("list closed"); }});
  QSignalSpy teams(list_.get(), &MyTeamListViewModel::teamsChanged);
  QSignalSpy builder(list_.get(), &MyTeamListViewModel::builderChanged);
  EXPECT_TRUE(list_->isEmpty());
  struct Case {
    const char* typed;
    const char* stored;
  };
  // Surrounding white space, line breaks included, is trimmed. A name with nothing left after that
  // becomes "My Squad".
  for (const Case& c :
       {Case{"  Main Squad \n", "Main Squad"}, Case{"   ", "My Squad"}, Case{"", "My Squad"}}) {
    list_->openCreate();
    EXPECT_TRUE(list_->showCreate());
    EXPECT_EQ(list_->createFormation(), "4-3-3");
    list_->setCreateName(QString::fromUtf8(c.typed));
    list_->confirmCreate();
    EXPECT_FALSE(list_->showCreate());
    EXPECT_EQ(store_->teams().back().name, c.stored);
    EXPECT_EQ(store_->teams().back().formation, "4-3-3");
    ASSERT_NE(list_->builder(), nullptr);
    EXPECT_EQ(list_->selectedTeamId(), store_->teams().back().id.toString(QUuid::WithoutBraces));
  }
  // Three creations change the teams exactly three times. The builder signal has just a lower
  // bound, because the second and third creation replace a builder that is still open and may
  // signal more than once.
  EXPECT_EQ(teams.count(), 3);
  EXPECT_GE(builder.count(), 3);
  // Closing comes from the builder, yet the list must drop it: the list listens to the builder's
  // close callback.
  list_->builder()->close();
  EXPECT_EQ(list_->builder(), nullptr);

  // Seven of the eleven slots get a card, which gives the "7/11" of the subtitle. The new team is
  // stored last, so its row is the back one.
  MyTeam seven =
      teamWith({{0, "a"}, {1, "b"}, {2, "c"}, {3, "d"}, {4, "e"}, {5, "f"}, {6, "g"}}, "4-2-3-1");
  store_->upsert(seven);
  const QVariantMap row = list_->teamRows().back().toMap();
  EXPECT_EQ(row["subtitle"].toString(), QString::fromUtf8("7/11 Players  \u2022  4-2-3-1"));
  EXPECT_EQ(row["formation"].toString(), "4-2-3-1");

  for (const QVariant& entry : list_->teamRows()) list_->deleteTeam(entry.toMap()["id"].toString());
  EXPECT_TRUE(list_->isEmpty());
  // Saving goes on after the edit returns. Without this wait the file could still hold an earlier
  // state.
  store_->waitForPendingWork();
  QFile file(store_->fileURL());
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  // Deleting the last team leaves a sealed file with an empty JSON array, not a missing file.
  // Opening it takes a key derived from the same two inputs the store uses.
  EXPECT_EQ(AesGcm::open(file.readAll(), MyTeamStore::deriveSealingKey("QxLarkBenchTide-41Zm-87",
                                                                       "PlovaGrindKeyst")),
            "[]");
  list_->close();
  EXPECT_EQ(log_.last(), "list closed");
}

// Team builder ------------------------------------------------------------------------------

TEST_F(TeamsViewModelsTest, TheBuilderLoadsInOrderAndTheServerListReplacesTheSnapshot) {
  signIn();
  // The local collection differs from the server's list on purpose, so the snapshot shows which of
  // the two won.
  collection_ = {{"100003", 1}};
  MyTeamBuilderViewModel& model =
      makeBuilder(teamWith({{9, "100001"}, {5, "missing"}}), services());
  // Before the load the builder counts as loading and as owned, so the status text starts out
  // positive without any check.
  EXPECT_TRUE(model.isLoading());
  EXPECT_TRUE(model.ownershipValid());
  EXPECT_EQ(model.ownershipStatusText(), "All cards owned");
  QSignalSpy loading(&model, &MyTeamBuilderViewModel::loadingChanged);
  ASSERT_TRUE(awaitTask(model.loadBuilderData()).succeeded());
  // The local collection is read before the server is asked. An image is wanted for 100001 alone,
  // since "missing" has no record in the lookup. The first "owned" fetches the list, which is
  // written back with its three entries, and the second belongs to the ownership check, which
  // makes a request of its own.
  EXPECT_EQ(log_, (QStringList{"lookup", "collection", "image:playerFace:100001", "owned",
                               "replace:3", "owned"}));
  EXPECT_EQ(ownedCardCalls(), 2u);
  EXPECT_FALSE(model.isLoading());
  // The flag starts as true, so a whole load changes it once, from true to false.
  EXPECT_EQ(loading.count(), 1);
  EXPECT_EQ(model.ownedCardSnapshot(),
            (std::vector<CardCount>{{"100001", 2}, {"100002", 1}, {"100003", 2}}));
  EXPECT_EQ(model.cardImages().value("100001"), "face");
  EXPECT_FALSE(model.ownershipValid());  // "missing" is not owned
  EXPECT_EQ(model.checkButtonText(), "Check Squad");
  EXPECT_EQ(model.shieldIcon(), "exclamationmark.shield.fill");
  const QVariantMap slot9 = model.slotRows()[9].toMap();
  EXPECT_TRUE(slot9["filled"].toBool());
  EXPECT_EQ(slot9["imageData"].toByteArray(), "face");
  // Slot 5 does carry a card id, but without a record in the lookup its row is reported as not
  // filled.
  EXPECT_FALSE(model.slotRows()[5].toMap()["filled"].toBool());
}

TEST_F(TeamsViewModelsTest, AFailedPlayerListStillChecksOwnership) {
  signIn();
  lookupFails_ = true;
  MyTeamBuilderViewModel& model = makeBuilder(teamWith({{9, "999999"}}), services());
  ASSERT_TRUE(awaitTask(model.loadBuilderData()).succeeded());
  EXPECT_FALSE(model.isLoading());
  EXPECT_TRUE(model.playerLookup().empty());
  // Although the account is signed in, no owned list is taken over when the lookup fails. The
  // ownership check still runs and finds 999999 missing.
  EXPECT_TRUE(model.ownedCardSnapshot().empty());
  EXPECT_FALSE(model.ownershipValid());
  EXPECT_EQ(model.ownershipStatusText(), "Missing owned cards");
  EXPECT_EQ(model.checkButtonText(), "Check Squad");
}

TEST_F(TeamsViewModelsTest, EditsSaveAtOnceAndOneCheckRuns250msAfterTheLastEdit) {
  signIn();
  MyTeam team = teamWith({});
  store_->upsert(team);
  MyTeamBuilderViewModel& model = makeBuilder(team, services());
  ASSERT_TRUE(awaitTask(model.loadBuilderData()).succeeded());
  // The load has already logged owned card requests, which would spoil the counts below.
  log_.clear();
  QSignalSpy ownership(&model, &MyTeamBuilderViewModel::ownershipChanged);
  model.selectSlot(9);
  ASSERT_NE(model.picker(), nullptr);
  EXPECT_EQ(model.selectedSlotIndex(), 9);
  model.assignCard("100001", 9);
  EXPECT_EQ(model.picker(), nullptr);
  advance(100ms);
  model.assignCard("100002", 5);
  advance(100ms);
  model.assignCard("100003", 0);
  model.assignCard("nobody", 42);  // no slot has that id: nothing changes
  EXPECT_EQ(store_->team(team.id)->filledSlotCount(), 3);
  EXPECT_EQ(model.squadValueText(), "3/11");
  // The edits fall at 0, 100 and 200 ms, and each restarts the wait, so the check is due at 450
  // ms. This step ends at 449 ms, where nothing may have been asked yet, and the next millisecond
  // reaches it.
  advance(249ms);
  EXPECT_TRUE(log_.filter("owned").isEmpty());
  advance(1ms);
  // The woken check may need several rounds of events before it asks. After that the reply comes
  // in real time, hence the waits with a timeout.
  for (int i = 0; i < 20 && log_.filter("owned").isEmpty(); ++i) processPostedEvents();
  QTRY_COMPARE_WITH_TIMEOUT(log_.filter("owned").size(), 1, 10000);
  QTRY_VERIFY_WITH_TIMEOUT(!model.validatingOwnership(), 10000);
  EXPECT_TRUE(model.ownershipValid());
  EXPECT_EQ(model.checkButtonText(), "Ready");
  EXPECT_GE(ownership.count(), 2);

  // Going away within 250 ms of an edit leaves no check.
  model.clearSlot(0);
  model.disappear();
  // Four times the debounce, so a check left over from the edit would have been logged by now.
  advance(1s);
  EXPECT_EQ(log_.filter("owned").size(), 1);
}

TEST_F(TeamsViewModelsTest, ClearDeleteAndTheSameFormation) {
  MyTeam team = teamWith({{9, "100001"}, {1, "100002"}});
  store_->upsert(store_->makeTeam("Other", "4-4-2"));
  store_->upsert(team);
  MyTeamBuilderViewModel& model = makeBuilder(team, services());
  // Moves the clock on from the time the team was made, so that a later save gets a newer
  // updatedAt and can be told apart.
  advance(1s);
  const double updated = store_->team(team.id)->updatedAt;
  model.setShowFormationPicker(true);
  model.selectFormation("4-3-3");
  EXPECT_FALSE(model.showFormationPicker());
  // Choosing the formation the team already has closes the picker but saves nothing, so the time
  // stamp stays.
  EXPECT_EQ(store_->team(team.id)->updatedAt, updated);

  model.selectFormation("3-5-2");
  EXPECT_EQ(store_->team(team.id)->formation, "3-5-2");
  // Cards are placed anew and do not keep their index: 100002 was in slot 1 of the 4-3-3 and is in
  // slot 0 of the 3-5-2.
  EXPECT_EQ(store_->team(team.id)->slots[0].cardId, QString("100002"));
  EXPECT_GT(store_->team(team.id)->updatedAt, updated);

  model.clearSquad();
  EXPECT_EQ(store_->team(team.id)->filledSlotCount(), 0);
  EXPECT_TRUE(model.cardImages().isEmpty());
  // Clearing keeps the builder open; only deleting the team, below, asks for it to be closed.
  EXPECT_TRUE(log_.filter("close").isEmpty());

  model.deleteTeam();
  EXPECT_EQ(store_->teams().size(), 1u);
  EXPECT_EQ(store_->teams()[0].name, "Other");
  EXPECT_EQ(log_.last(), "close");
}

TEST_F(TeamsViewModelsTest, EditsOfAnOddSquadFindSlotsByIdOrDoNothing) {
  MyTeam team = teamWith({{0, "100001"}});
  team.formation = "9-9-9";
  team.slots[3].id = 1;   // a duplicate id
  team.slots[4].id = 77;  // out of range
  // A twelfth slot with a negative id and a card, so the squad now has more slots than a formation
  // has places.
  team.slots.push_back({-3, QString("100002"), "ST"});
  store_->upsert(team);
  MyTeamBuilderViewModel& model = makeBuilder(team, services());
  model.selectSlot(5000);
  EXPECT_EQ(model.picker(), nullptr);
  model.assignCard("100003", 1);  // the first slot with that id
  EXPECT_EQ(store_->team(team.id)->slots[1].cardId, QString("100003"));
  // slots[3] has the id 1 as well, but the search stops at slots[1], so it stays empty.
  EXPECT_FALSE(store_->team(team.id)->slots[3].cardId);
  model.clearSlot(-3);
  EXPECT_FALSE(store_->team(team.id)->slots.back().cardId);
  model.setPitchArea(390, 700);
  // The pitch shows each of the twelve slots, while the pill keeps its fixed total of 11. Two
  // cards are left, in slots 0 and 1, after slot -3 was cleared.
  EXPECT_EQ(model.pitch()["slots"].toList().size(), 12);
  EXPECT_EQ(model.squadValueText(), "2/11");
  EXPECT_GE(model.chemistry(), 0);
  model.disappear();
}

TEST_F(TeamsViewModelsTest, PillsOfAnEmptySquadAndAccentThresholds) {
  MyTeamBuilderViewModel& model = makeBuilder(teamWith({}), services());
  EXPECT_EQ(model.squadValueText(), "0/11");
  EXPECT_EQ(model.averageRating(), 0);
  // An average of 0 still shows one star, not none.
  EXPECT_EQ(model.starsText(), QString::fromUtf8("★☆☆☆☆"));
  EXPECT_EQ(model.ratingAccent(), "white");
  EXPECT_EQ(model.chemistryValueText(), "0/33");
  EXPECT_EQ(model.chemistrySummary(), "33 short of max");
  EXPECT_EQ(model.chemistryAccent(), "orange");
  EXPECT_FALSE(model.checkButtonEnabled());  // still loading
  struct Case {
    int value;
    const char* rating;
    const char* chemistry;
  };
  // Each value goes through both functions, and the rows sit on either side of a limit. Ratings
  // turn yellow at 85 and green at 75, with white below; chemistry turns green at 25 and yellow at
  // 15, with orange below.
  for (const Case& c :
       {Case{85, "yellow", "green"}, Case{84, "green", "green"}, Case{75, "green", "green"},
        Case{74, "white", "green"}, Case{25, "white", "green"}, Case{24, "white", "yellow"},
        Case{15, "white", "yellow"}, Case{14, "white", "orange"}}) {
    EXPECT_EQ(MyTeamBuilderViewModel::ratingAccentFor(c.value), c.rating) << c.value;
    EXPECT_EQ(MyTeamBuilderViewModel::chemistryAccentFor(c.value), c.chemistry) << c.value;
  }
}

TEST_F(TeamsViewModelsTest, OnlyTheNewestOwnershipCheckWritesItsAnswer) {
  // The first check's reply is slow and says owned; the second's is quick and says not owned.
  int call = 0;
  TeamsServices s = services();
  // `call` is a local taken by reference, so both requests must have started before the test body
  // ends, which the two validations below see to.
  s.getOwnedCards = [this, &call]() -> QCoro::Task<std::vector<CardCount>> {
    // Kept in a copy before the first suspension, because the second request raises `call` while
    // the first one sleeps.
    const int mine = ++call;
    co_await clock_.sleep(mine == 1 ? 2s : 1s);
    if (mine == 1) co_return std::vector<CardCount>{{"100001", 1}};
    co_return std::vector<CardCount>{{"100002", 1}};
  };
  MyTeamBuilderViewModel& model = makeBuilder(teamWith({{9, "100001"}}), s);
  model.startOwnershipValidation();
  model.startOwnershipValidation();
  processPostedEvents();
  EXPECT_TRUE(model.validatingOwnership());
  advance(1s);
  // The second check ended at 1 s and cleared the flag, although the first still sleeps until 2 s.
  // The flag follows the newest check alone.
  EXPECT_FALSE(model.validatingOwnership());
  EXPECT_FALSE(model.ownershipValid());
  advance(1s);  // the older one ends later and writes nothing
  EXPECT_FALSE(model.ownershipValid());
  EXPECT_FALSE(model.validatingOwnership());
}

// A new account of the local world that serves the app's sample list fills every formation
// from the picker, one card a slot, the first card each slot's picker offers.
class FullSquadTest : public TeamsViewModelsTest {
protected:
  FullSquadTest()
      : TeamsViewModelsTest(QByteArray::fromStdString(
            sample::makeSamplePlayersDocument(sample::SamplePlayersOptions{.count = 300}))) {}
};

TEST_F(FullSquadTest, ANewAccountFillsEveryFormationFromThePicker) {
  signIn();
  for (const char* formation : {"4-3-3", "4-4-2", "4-2-3-1", "3-5-2", "4-1-2-1-2"}) {
    SCOPED_TRACE(formation);
    MyTeam team = teamWith({}, QString::fromLatin1(formation));
    store_->upsert(team);
    MyTeamBuilderViewModel& model = makeBuilder(team, services());
    ASSERT_TRUE(awaitTask(model.loadBuilderData()).succeeded());
    for (const QVariant& slot : model.slotRows()) {
      const qint64 slotId = slot.toMap()["id"].toLongLong();
      model.selectSlot(slotId);
      OwnedCardPickerViewModel* picker = model.picker();
      ASSERT_NE(picker, nullptr);
      // No view is shown here, so the test makes the call that starts the picker's load.
      picker->appear();
      QTRY_VERIFY_WITH_TIMEOUT(!picker->isLoading(), 10000);
      ASSERT_FALSE(picker->visibleRows().empty())
          << "slot " << slotId << " " << picker->slotPosition().toStdString();
      // Selecting assigns the card and closes the picker, so `picker` must not be used after this
      // line.
      picker->select(picker->visibleRows().front().id);
      EXPECT_EQ(model.picker(), nullptr);
    }
    EXPECT_EQ(model.squadValueText(), "11/11");
    EXPECT_EQ(store_->team(team.id)->filledSlotCount(), 11);
    // The eleven assignments happen without the virtual clock moving, so one debounce of 250 ms
    // after them is enough to start the check.
    advance(250ms);
    QTRY_VERIFY_WITH_TIMEOUT(!model.validatingOwnership(), 10000);
    EXPECT_TRUE(model.ownershipValid());
    EXPECT_EQ(model.checkButtonText(), "Ready");
    // The old builder and its posted events are gone before the next formation begins. `model`
    // refers to it and is invalid from here.
    builder_.reset();
    processPostedEvents();
  }
}

// Owned card picker -------------------------------------------------------------------------

class PickerTest : public TeamsViewModelsTest {
protected:
  // Builds c0, c1 and so on with values that follow from the index: even cards are CAM and odd
  // ones CM, ratings cycle through 60, 61 and 62, and multiples of five are rare gold. c7 alone
  // has an accented name. One more card, "lam", is rated 99 and plays LAM, so it would lead a
  // sorted list unless the position filter hides it.
  static PlayerLookup manyCards(int count) {
    std::vector<PlayerRecord> list;
    for (int i = 0; i < count; ++i)
      list.push_back(record("c" + std::to_string(i), 60 + i % 3, i % 2 ? "CM" : "CAM",
                            i % 5 ? "gold" : "rare_gold", i == 7 ? "Zoë Ålmqvist" : ""));
    list.push_back(record("lam", 99, "LAM"));
    return buildPlayerLookup(PlayerList(std::move(list)));
  }
  // Lists the ids in the order of manyCards(), with "lam" last. That order decides between equal
  // ratings and is the one shown when sorting is off.
  static std::vector<CardCount> ownedOf(int count) {
    std::vector<CardCount> owned;
    for (int i = 0; i < count; ++i) owned.push_back({"c" + QString::number(i), 1});
    owned.push_back({"lam", 1});
    return owned;
  }
  TeamsServices offline() {
    TeamsServices s = services();
    s.getOwnedCards = [this]() -> QCoro::Task<std::vector<CardCount>> {
      // Logged before the throw, so a test can see that the server was tried even though no answer
      // came.
      log_.append("owned");
      throw AppError(QStringLiteral("Session"), 1, QStringLiteral("Missing session"));
      co_return std::vector<CardCount>();
    };
    return s;
  }
};

TEST_F(PickerTest, ASnapshotShowsAtOnceAndTheServerListReplacesItWithAWriteBack) {
  signIn();
  // The inputs are the slot's position, the excluded card ids, the lookup, the local snapshot and
  // the switch that skips the remote refresh.
  OwnedCardPickerViewModel::Inputs inputs{"LAM", {"c1"}, manyCards(40), ownedOf(40), false};
  OwnedCardPickerViewModel& picker = makePicker(inputs, services());
  QSignalSpy rows(&picker, &OwnedCardPickerViewModel::rowsChanged);
  QSignalSpy loading(&picker, &OwnedCardPickerViewModel::loadingChanged);
  picker.appear();
  // The snapshot's rows at once: 39 fitting CAM/CM cards (c1 excluded), not the LAM card.
  EXPECT_FALSE(picker.isLoading());
  // A first page holds 24 rows. The label names the total only when there are more than that.
  EXPECT_EQ(picker.countLabel(), "24 shown of 39");
  EXPECT_EQ(picker.visibleRows().size(), 24u);
  EXPECT_GE(rows.count(), 1);
  QTRY_VERIFY_WITH_TIMEOUT(log_.contains("replace:3"), 10000);
  // The server's list: none of its cards is in this lookup.
  EXPECT_EQ(picker.countLabel(), "0 shown");
  EXPECT_EQ(log_.filter("replace").size(), 1);
  // The flag fell when the snapshot was shown and was not raised again for the refresh behind it.
  EXPECT_EQ(loading.count(), 1);
}

// The collection cache is the account's: an owned list answered after another account signed in
// replaces nothing, whichever screen asked and whether or not it is still shown.
TEST_F(PickerTest, AnOwnedListAnsweredForAnAccountThatLeftReplacesNoCollection) {
  signIn();
  TeamsServices s = services();
  s.getOwnedCards = [this]() -> QCoro::Task<std::vector<CardCount>> {
    std::vector<CardCount> owned = co_await client_->getOwnedCards();
    // Changes the account after the reply has arrived and before the caller gets it, which is the
    // moment the check on the account has to cover.
    settings_.setValue(QString(PlayersKeys::currentUsername), QStringLiteral("bo@example.com"));
    co_return owned;
  };
  struct Case {
    const char* screen;
    std::function<void()> load;
  };
  const Case cases[] = {
      {"the card picker",
       [&] {
         OwnedCardPickerViewModel::Inputs inputs{"LAM", {}, manyCards(5), {}, false};
         makePicker(inputs, s).appear();
         QTRY_VERIFY_WITH_TIMEOUT(!picker_->isLoading(), 10000);
       }},
      {"the squad builder",
       [&] {
         MyTeamBuilderViewModel& builder = makeBuilder(teamWith({{9, "100001"}}), s);
         ASSERT_TRUE(awaitTask(builder.loadBuilderData()).succeeded());
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.screen);
    // The service left the other account in the settings, so each pass puts the first one back
    // before it loads.
    settings_.setValue(QString(PlayersKeys::currentUsername), kUser);
    log_.clear();
    c.load();
    // Gives a write-back that was posted late the chance to reach the log before the log is
    // judged.
    processPostedEvents();
    EXPECT_TRUE(log_.filter("replace").isEmpty()) << log_.join(',').toStdString();
  }
}

TEST_F(PickerTest, SearchFilterAndSortApplyAfterTheDebounce) {
  OwnedCardPickerViewModel::Inputs inputs{"LAM", {}, manyCards(30), ownedOf(30), true};
  OwnedCardPickerViewModel& picker = makePicker(inputs, offline());
  picker.appear();
  EXPECT_EQ(picker.countLabel(), "24 shown of 30");
  EXPECT_TRUE(log_.filter("owned").isEmpty());  // skipRemoteRefresh with a local list
  QSignalSpy rows(&picker, &OwnedCardPickerViewModel::rowsChanged);

  picker.setSearchText("rare gold");
  // One millisecond short of the 180 ms debounce, so the old result of 30 still stands.
  advance(179ms);
  EXPECT_EQ(picker.totalFilteredCount(), 30);
  advance(1ms);
  EXPECT_EQ(picker.debouncedSearchText(), "raregold");
  // The search text loses its space and matches the colour rare_gold: c0, c5, c10, c15, c20 and
  // c25 make six.
  EXPECT_EQ(picker.countLabel(), "6 shown");
  EXPECT_GE(rows.count(), 1);

  // Plain letters find "Zoë Ålmqvist", so accents and letter case are ignored.
  picker.setSearchText("zoe almqvist");
  advance(180ms);
  ASSERT_EQ(picker.visibleRows().size(), 1u);
  EXPECT_EQ(picker.visibleRows()[0].id, "c7");

  picker.setSearchText(QString(5000, QChar(u'x')));
  advance(180ms);
  EXPECT_EQ(picker.countLabel(), "0 shown");
  // Each emoji takes two UTF-16 units, so this text is 5000 long like the one before. Nothing
  // searchable is left of it, which counts as no search at all and not as a search without hits.
  picker.setSearchText(QString::fromUtf8("\xF0\x9F\x98\x80").repeated(2500));  // emoji only
  advance(180ms);
  EXPECT_EQ(picker.totalFilteredCount(), 30);
  picker.setSearchText("   ");
  advance(180ms);
  EXPECT_EQ(picker.totalFilteredCount(), 30);

  picker.setPositionFilterEnabled(false);
  EXPECT_EQ(picker.positionFilterLabel(), "ALL");
  // Filter and sort act at once, without the debounce. The 31st card is "lam", which does not fit
  // the slot.
  EXPECT_EQ(picker.totalFilteredCount(), 31);
  EXPECT_EQ(picker.visibleRows()[0].id, "lam");  // rating 99 first
  // Equal ratings keep the owned-list order: c2, c5, c8 ... have rating 62.
  EXPECT_EQ(picker.visibleRows()[1].id, "c2");
  EXPECT_EQ(picker.visibleRows()[2].id, "c5");
  picker.setSortByRating(false);
  EXPECT_EQ(picker.sortLabel(), "Default");
  EXPECT_EQ(picker.visibleRows()[0].id, "c0");
}

TEST_F(PickerTest, FallbacksEndInTheFileOrAnEmptyGrid) {
  OwnedCardPickerViewModel::Inputs inputs{"CM", {}, builtInLookup(), {}, false};
  {
    OwnedCardPickerViewModel& picker = makePicker(inputs, offline());
    picker.appear();
    QTRY_VERIFY_WITH_TIMEOUT(!picker.isLoading(), 10000);
    EXPECT_EQ(picker.countLabel(), "0 shown");
    // An empty list that results from a failure must not overwrite the collection.
    EXPECT_EQ(log_.filter("replace").size(), 0);  // no write-back after a failure
  }
  // Saved out of order on purpose: the cards come back ordered by id, each with a count of 1,
  // because the file keeps ids without counts.
  valueOf(ownedFile_.save({"100003", "100001", "100002"}));
  inputs.slotPosition = "GK";
  OwnedCardPickerViewModel& picker = makePicker(inputs, offline());
  // With the filter on, a GK slot could hide these cards and the count below would say nothing
  // about the file.
  picker.setPositionFilterEnabled(false);
  picker.setSortByRating(false);
  picker.appear();
  QTRY_VERIFY_WITH_TIMEOUT(!picker.isLoading(), 10000);
  EXPECT_EQ(picker.ownedCards(),
            (std::vector<CardCount>{{"100001", 1}, {"100002", 1}, {"100003", 1}}));
  EXPECT_EQ(picker.countLabel(), "3 shown");
  EXPECT_EQ(log_.filter("replace").size(), 0);

  picker.clear();
  EXPECT_EQ(log_.mid(log_.size() - 2), (QStringList{"clear", "close"}));
  picker.cancel();
  EXPECT_EQ(log_.last(), "close");
  picker.select("100002");
  // select() reports the card and nothing after it. Unlike clear(), it leaves the closing to
  // whoever receives the selection.
  EXPECT_EQ(log_.last(), "select:100002");
}

TEST_F(PickerTest, ASnapshotStaysWhenTheServerIsUnreachable) {
  OwnedCardPickerViewModel::Inputs inputs{"CM", {}, manyCards(4), ownedOf(4), false};
  OwnedCardPickerViewModel& picker = makePicker(inputs, offline());
  picker.appear();
  QTRY_VERIFY_WITH_TIMEOUT(log_.contains("owned"), 10000);
  // The log entry is written before the request fails, so the failure still has to be handled
  // before the rows are compared.
  processPostedEvents();
  // Five cards are owned, but "lam" does not fit a CM slot.
  EXPECT_EQ(picker.countLabel(), "4 shown");
  EXPECT_EQ(log_.filter("replace").size(), 0);
}

// The tiles' placeholder switch follows "review_placeholder_mode" while the picker shows.
TEST_F(PickerTest, ThePlaceholderModeFollowsItsSetting) {
  OwnedCardPickerViewModel::Inputs inputs{"CM", {}, manyCards(2), ownedOf(2), true};
  OwnedCardPickerViewModel& picker = makePicker(inputs, offline());
  QSignalSpy changed(&picker, &OwnedCardPickerViewModel::reviewPlaceholderModeChanged);
  EXPECT_FALSE(picker.property("reviewPlaceholderMode").toBool());
  settings_.setValue(QStringLiteral("review_placeholder_mode"), true);
  EXPECT_EQ(changed.count(), 1);
  EXPECT_TRUE(picker.property("reviewPlaceholderMode").toBool());
  settings_.setValue(QStringLiteral("other_key"), true);
  settings_.remove(QStringLiteral("review_placeholder_mode"));
  // One signal for setting the key and one for removing it; the write to the other key in between
  // adds none.
  EXPECT_EQ(changed.count(), 2);
  EXPECT_FALSE(picker.property("reviewPlaceholderMode").toBool());
}

}  // namespace
}  // namespace ostrel::testing
