/*
 * Drives the squad builder's model through drafts, picks, auto-build, toasts and submission,
 * partly against a local game server and partly with scripted replies. A typical test stores a
 * draft in settings, creates the model, restores the draft, loads the club and then acts, waiting
 * for a busy flag to drop. Settings, clock and request register belong to the fixture and outlive
 * each model, so a later model sees what an earlier one stored. Time-outs, toasts and dismissals
 * are reached by advancing the virtual clock and then processing posted events.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTemporaryDir>
#include <atomic>
#include <memory>
#include <thread>

#include "SamplePlayers.h"
#include "net/CallDeadline.h"
#include "net/GRPCLoginService.h"
#include "net/GameClientKeys.h"
#include "net/KeychainService.h"
#include "net/SbcSetsCache.h"
#include "platform/AppError.h"
#include "platform/Clock.h"
#include "platform/Console.h"
#include "platform/NotificationCenter.h"
#include "platform/SecretStore.h"
#include "platform/Settings.h"
#include "players/NewCardCache.h"
#include "players/OnceOnlyRequests.h"
#include "players/PlayersFullPayload.h"
#include "sbc/rules/AutoBuildTexts.h"
#include "sbc/rules/SbcConstraints.h"
#include "sbc/screens/SBCSetDetailViewModel.h"
#include "sbc/screens/SBCSquadBuilderViewModel.h"
#include "sbc/screens/SbcScreenTexts.h"
#include "sbc/screens/SbcSetRules.h"
#include "sbc/screens/SbcSquadDrafts.h"
#include "support/AwaitTask.h"
#include "support/LocalGameFixture.h"
#include "support/WindowWaits.h"
#include "testing/ScriptedGrpcServer.h"
#include "testing/TestCertificateAuthority.h"
#include "testing/standalone/GameWorld.h"
#include "ui/ShownListLimit.h"

namespace ostrel::testing {
namespace {

using namespace std::chrono_literals;
using SBCAutoBuilder::AutoBuilderFunction;
using SBCAutoBuilder::AutoBuildResult;

// The account the fixture signs in with. The draft key test derives the expected user part from
// the same constant, so the two have to agree.
const QString kBuilder = QStringLiteral("ana@example.com");

// The set and squad ids are fixed, so models built from this helper share one draft key for the
// same user. Tests that loop over cases must therefore overwrite or remove the stored draft each
// time.
game::SbcSetDefinition setWith(const std::string& constraints) {
  game::SbcSetDefinition set;
  set.set_id("set_a");
  set.set_name("Set A");
  set.set_theme_color("#112233");
  game::SbcSquadDefinition* squad = set.add_squads();
  squad->set_id("squad_a");
  squad->set_name("Squad A");
  squad->set_constraints_json(constraints);
  return set;
}

// The base id decides whether two cards are the same player, whereas the id names one card.
// Rating, colour and position have defaults so that a test states just what it depends on.
PlayerRecord card(std::string id, std::string baseId, std::int64_t rating = 80) {
  PlayerRecord record;
  record.id = std::move(id);
  record.baseId = std::move(baseId);
  record.rating = rating;
  record.color = "gold";
  record.position = "CM";
  return record;
}

// The sample list that scripts/run serves: its starter cards make the served 5-card squad.
const QByteArray& samplePlayers() {
  // Built once and kept for the whole run. The local server and the built-in lookup read the same
  // bytes, so card ids that the server hands out can be found in the lookup.
  static const QByteArray document = QByteArray::fromStdString(
      sample::makeSamplePlayersDocument(sample::SamplePlayersOptions{.count = 300}));
  return document;
}

PlayerLookup lookupOf(std::vector<PlayerRecord> records) {
  return buildPlayerLookup(PlayerList(std::move(records)));
}

// The builder's model over the local game world (TLS on loopback) through the app's game
// client, with a virtual clock and settings of its own.
class SBCSquadBuilderViewModelTest : public LocalGameFixture {
protected:
  // Signing in comes first because the draft key contains a part for the current user, and because
  // the server calls need a session.
  SBCSquadBuilderViewModelTest() : LocalGameFixture(samplePlayers()) { signIn(kBuilder); }

  // The model goes while the settings, clock, client and register it points to still exist.
  // Deletions and callbacks it has posted are then run here, before those members are destroyed
  // too.
  ~SBCSquadBuilderViewModelTest() override {
    model_.reset();
    processPostedEvents();
  }

  static PlayerLookup builtInLookup() {
    return buildPlayerLookup(decodePlayersFullPayload(samplePlayers()).players);
  }

  // The owned-cards and submission hooks stay unset, so both go through the game client to the
  // local server. A test that sets getOwnedCards or applySbcSquad replaces that one call and
  // leaves the rest as it is.
  SBCSquadBuilderViewModel::Environment environment() {
    SBCSquadBuilderViewModel::Environment environment;
    environment.gameClient = client_.get();
    environment.settings = &settings_;
    environment.clock = &clock_;
    environment.loadPlayerLookup = []() -> QCoro::Task<PlayerLookup> { co_return builtInLookup(); };
    environment.recordRewardCards = [this](QStringList cards) { recorded_.append(cards); };
    environment.onceOnly = &onceOnly_;
    return environment;
  }

  // Without an environment the fixture's own is used, and squad is an index that must exist in the
  // set. Settings are not cleared between models, which is what lets a test check that a draft
  // survives or stays hidden.
  SBCSquadBuilderViewModel& makeModel(
      const game::SbcSetDefinition& set,
      std::optional<SBCSquadBuilderViewModel::Environment> env = std::nullopt, int squad = 0) {
    SBCSquadBuilderViewModel::Callbacks callbacks;
    callbacks.onClose = [this] { log_.append("close"); };
    callbacks.onCompletion = [this] { log_.append("completion"); };
    callbacks.dismiss = [this] { log_.append("dismiss"); };
    // The new model is constructed before the assignment destroys the old one, so both exist for a
    // moment. Pointers and spies on the old model are of no use after this line.
    model_ = std::make_unique<SBCSquadBuilderViewModel>(
        set, set.squads(squad), env ? std::move(*env) : environment(), std::move(callbacks));
    return *model_;
  }

  // The served set of that id.
  game::SbcSetDefinition servedSet(const std::string& id) {
    // A failed lookup is recorded with ADD_FAILURE because the ASSERT macros work only in
    // functions that return void. The test carries on with an empty set, so callers check the
    // squad they need before they use it.
    const auto sets = valueOf(client_->getSbcSets(true));
    for (const auto& set : sets) {
      if (set.id() == id) return set;
    }
    ADD_FAILURE() << "no set " << id;
    return {};
  }

  // Same order as on screen: the draft is shown first, then the club load brings the lookup that
  // can empty repeated players. A failed ASSERT in here leaves this helper but not the test that
  // called it.
  void appearAndLoad() {
    model_->restoreDraftIfNeeded();
    ASSERT_TRUE(awaitTask(model_->loadClub()).succeeded());
  }

  // The build finishes asynchronously, so the flag is awaited rather than a return value. The
  // result of waitUntil is dropped; a build that never ends shows up in the caller's expectations.
  void autoBuildAndWait() {
    model_->startAutoBuild();
    waitUntil([this] { return !model_->isAutoBuilding(); });
  }

  // Returns a copy, so a value taken before a submission can be compared with one taken after it.
  // A session without a user or without a ledger entry reads as empty holdings. The session token
  // is dereferenced, so someone must be signed in.
  Ledger::Holdings holdings() const {
    const auto user = game_.userForSession(client_->sessionToken()->toStdString());
    return user ? game_.ledger().holdings(user->accountKey).value_or(Ledger::Holdings{})
                : Ledger::Holdings{};
  }

  // Asks the current model, so makeModel has to run before the first use, and the key follows
  // whichever model was made last.
  QString storedDraftKey() const { return model_->draftKey(); }

  ConsoleCapture console_;
  OnceOnlyRequests onceOnly_;
  std::unique_ptr<SBCSquadBuilderViewModel> model_;
  // The names of callbacks in the order they came. The list below it collects the card ids passed
  // to the reward history, likewise in order.
  QStringList log_;
  QStringList recorded_;
};

TEST_F(SBCSquadBuilderViewModelTest, TheDraftKeyEndsInThePerUserPart) {
  makeModel(setWith("{}"));
  EXPECT_EQ(storedDraftKey(),
            QStringLiteral("sbc_squad_draft_v1::set_a::squad_a::") + perUserNamePart(kBuilder));
  EXPECT_TRUE(storedDraftKey().startsWith(QString(SbcScreenKeys::squadDraftPrefix)));
}

// Restoring does three things: it fits the list to the number of slots, trims and removes repeats,
// and stores the result. The stored value is compared with the same expectation as the selection,
// so the two cannot drift apart.
TEST_F(SBCSquadBuilderViewModelTest, RestoredDraftsAreFittedAndCleanedAndWrittenBack) {
  struct Case {
    const char* name;
    std::string constraints;
    QVariant stored;
    QStringList expected;
    bool pitch;
  };
  const QStringList eleven(11, QString());
  QStringList fifteen;
  for (int i = 0; i < 15; ++i) fifteen.append(QStringLiteral("c%1").arg(i));
  QStringList firstEleven = fifteen.mid(0, 11);
  // Slot 5 holds " x ", which equals slot 2 once it is trimmed. The earlier slot keeps the card
  // and the later one is emptied in place, so the other positions do not shift.
  QStringList repeated = eleven;
  repeated[2] = QStringLiteral("x");
  repeated[5] = QStringLiteral(" x ");
  QStringList repeatedCleaned = eleven;
  repeatedCleaned[2] = QStringLiteral("x");
  // Without a size there are 11 slots, and the pitch layout goes with 11. Sizes 0 and -4 both
  // become one slot, so {"a", "b"} is cut to {"a"}. Size 7 with " a " gives "a" and six empty
  // slots. One entry that is not a string, such as the 7, discards the whole list.
  const Case cases[] = {
      {"no draft", "{}", QVariant(), eleven, true},
      {"long draft cut", R"({"squad_size": 11})", fifteen, firstEleven, true},
      {"repeat emptied", "{}", repeated, repeatedCleaned, true},
      {"not strings", "{}", QVariantList{QStringLiteral("a"), 7}, eleven, true},
      {"not a list", "{}", QStringLiteral("a"), eleven, true},
      {"size zero", R"({"squad_size": 0})", QStringList{"a", "b"}, QStringList{"a"}, false},
      {"size negative", R"({"squad_size": -4})", QVariant(), QStringList{""}, false},
      {"size seven", R"({"squad_size": 7})", QStringList{" a "},
       QStringList{"a", "", "", "", "", "", ""}, false},
      // Nothing that long is made: a huge size lays out the most slots a squad can have.
      {"absurd size", R"({"squad_size": 1000000000000})", QStringList{"a"},
       QStringList{"a"} + QStringList(kSbcMaxSquadSlots - 1, QString()), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    makeModel(setWith(c.constraints));
    // An invalid variant stands for no draft at all. The key has to be removed then, because the
    // case before it has written its own result under the same key.
    if (c.stored.isValid()) {
      settings_.setValue(storedDraftKey(), c.stored);
    } else {
      settings_.remove(storedDraftKey());
    }
    QSignalSpy changed(model_.get(), &SBCSquadBuilderViewModel::selectionChanged);
    model_->restoreDraftIfNeeded();
    EXPECT_EQ(model_->selectedCardIds(), c.expected);
    EXPECT_EQ(model_->usesPitchLayout(), c.pitch);
    // One signal per restore, even where nothing was stored. The second call leaves the count at
    // one, which shows that a returning screen cannot overwrite later picks with the stored draft.
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(settings_.stringListValue(storedDraftKey()), c.expected);
    // A second appearance restores nothing.
    model_->restoreDraftIfNeeded();
    EXPECT_EQ(changed.count(), 1);
  }
}

// A stored value that is no draft is kept aside, never overwritten unread.
TEST_F(SBCSquadBuilderViewModelTest, AnUnreadableDraftIsMovedAsideBeforeTheNextSave) {
  // The list mixes a string with a number, so it cannot be read as a draft. The original moves to
  // the same key with a suffix, and the plain key receives two empty slots.
  makeModel(setWith(R"({"squad_size": 2})"));
  const QVariantList odd{QStringLiteral("a"), 7};
  settings_.setValue(storedDraftKey(), odd);
  model_->restoreDraftIfNeeded();
  EXPECT_EQ(model_->selectedCardIds(), QStringList(2, QString()));
  EXPECT_EQ(settings_.object(storedDraftKey() + SbcSquadDrafts::kUnreadableSuffix), odd);
  EXPECT_EQ(settings_.stringListValue(storedDraftKey()), QStringList(2, QString()));

  struct Case {
    const char* name;
    QVariant stored;
    std::optional<QStringList> decoded;
  };
  // No value means that this is not a draft, which differs from an empty draft. An empty list is
  // valid and is padded to the two slots asked for, while text, numbers, maps and mixed lists are
  // refused.
  const Case cases[] = {
      {"missing", QVariant(), std::nullopt},
      {"text", QStringLiteral("a"), std::nullopt},
      {"number", 7, std::nullopt},
      {"map", QVariantMap{{"a", "b"}}, std::nullopt},
      {"mixed list", odd, std::nullopt},
      {"strings", QVariantList{QStringLiteral(" a\n"), QStringLiteral("\t")}, QStringList{"a", ""}},
      {"empty", QStringList{}, QStringList{"", ""}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(decodeSquadDraft(c.stored, 2), c.decoded) << c.name;
  }
}

TEST_F(SBCSquadBuilderViewModelTest, AnotherUsersDraftIsNotRestored) {
  // This first model serves to obtain the key of the signed-in user. The name in settings then
  // changes, and the second model looks under another key, so the stored a, b and c must not
  // appear.
  makeModel(setWith(R"({"squad_size": 3})"));
  settings_.setValue(storedDraftKey(), QStringList{"a", "b", "c"});
  settings_.setValue(QString(GameSettingsKey::currentUsername), QStringLiteral("bo@example.com"));
  makeModel(setWith(R"({"squad_size": 3})"));
  model_->restoreDraftIfNeeded();
  EXPECT_EQ(model_->selectedCardIds(), QStringList(3, QString()));
}

// "ID77" and "77" name the same player: the prefix is ignored, whatever its case. Card ids 501 and
// 502 differ, so before the lookup is loaded both stay in the squad.
TEST_F(SBCSquadBuilderViewModelTest, TheSamePlayerUnderAnotherIdIsEmptiedOnceTheLookupIsKnown) {
  auto env = environment();
  env.getOwnedCards = []() -> QCoro::Task<std::vector<CardCount>> { co_return {}; };
  env.loadPlayerLookup = []() -> QCoro::Task<PlayerLookup> {
    co_return lookupOf({card("501", "ID77"), card("502", "77")});
  };
  makeModel(setWith(R"({"squad_size": 3})"), env);
  settings_.setValue(storedDraftKey(), QStringList{"501", "502", ""});
  model_->restoreDraftIfNeeded();
  EXPECT_EQ(model_->selectedCardIds(), (QStringList{"501", "502", ""}));
  // Attached after the restore, so the signals counted come from the club load. That load keeps
  // 501 in the earlier slot, empties 502 and stores the cleaned draft at once.
  QSignalSpy changed(model_.get(), &SBCSquadBuilderViewModel::selectionChanged);
  ASSERT_TRUE(awaitTask(model_->loadClub()).succeeded());
  EXPECT_EQ(model_->selectedCardIds(), (QStringList{"501", "", ""}));
  EXPECT_GE(changed.count(), 1);
  EXPECT_EQ(settings_.stringListValue(storedDraftKey()), (QStringList{"501", "", ""}));
}

TEST_F(SBCSquadBuilderViewModelTest, AFailedOwnedCardsFetchShowsItsMessageAndLeavesTheLookupEmpty) {
  auto env = environment();
  env.getOwnedCards = []() -> QCoro::Task<std::vector<CardCount>> {
    throw AppError(QStringLiteral("Game"), 14, QStringLiteral("FAILURE UNAVAILABLE: down"));
    // Not reached, but it makes the lambda a coroutine. Without it the exception would leave the
    // call itself instead of being carried by the task and thrown where that task is awaited.
    co_return {};
  };
  bool lookupLoaded = false;
  env.loadPlayerLookup = [&lookupLoaded]() -> QCoro::Task<PlayerLookup> {
    lookupLoaded = true;
    co_return builtInLookup();
  };
  makeModel(setWith("{}"), env);
  // One of the two equal entries survives the restore. That leaves a filled slot, which is why
  // reset is available at the end of this test.
  settings_.setValue(storedDraftKey(), QStringList{"a", "a"});
  model_->restoreDraftIfNeeded();
  // The model counts as loading from the start, before loadClub is called, and auto-build stays
  // disabled until the load has ended.
  EXPECT_TRUE(model_->isLoading());
  EXPECT_FALSE(model_->canAutoBuild());
  QSignalSpy loading(model_.get(), &SBCSquadBuilderViewModel::loadingChanged);
  QSignalSpy busy(model_.get(), &SBCSquadBuilderViewModel::busyChanged);
  ASSERT_TRUE(awaitTask(model_->loadClub()).succeeded());
  EXPECT_FALSE(model_->isLoading());
  EXPECT_EQ(model_->property("errorMessage").toString(), "FAILURE UNAVAILABLE: down");
  EXPECT_TRUE(model_->property("hasError").toBool());
  EXPECT_TRUE(model_->lookup().empty());
  // The owned cards are fetched first, and their failure ends the load before the lookup is
  // requested. Auto-build and reset become available again all the same, so the screen is not left
  // blocked.
  EXPECT_FALSE(lookupLoaded);
  EXPECT_EQ(loading.count(), 1);
  EXPECT_GE(busy.count(), 1);
  EXPECT_TRUE(model_->property("canAutoBuild").toBool());
  EXPECT_TRUE(model_->property("canReset").toBool());
}

// A failing player list is not shown as an error as long as the cached lookup can be read. Owned
// cards still come from the local server here, so both halves of the club have to be filled.
TEST_F(SBCSquadBuilderViewModelTest, APlayersLoadFailureFallsBackToTheCachedLookup) {
  auto env = environment();
  env.loadPlayerLookup = []() -> QCoro::Task<PlayerLookup> {
    throw AppError(QStringLiteral("PlayerList"), 1, QStringLiteral("offline"));
    co_return {};
  };
  env.cachedPlayerLookup = []() -> QCoro::Task<PlayerLookup> { co_return builtInLookup(); };
  makeModel(setWith("{}"), env);
  appearAndLoad();
  EXPECT_FALSE(model_->hasError());
  EXPECT_FALSE(model_->lookup().empty());
  EXPECT_FALSE(model_->ownedCounts().empty());
}

TEST_F(SBCSquadBuilderViewModelTest, PicksKeepOneCopyOfAPlayerPerSquad) {
  struct Case {
    const char* name;
    bool withLookup;
    QString pick;
    int slot;
    QString expected;  // slot afterwards
    bool refused;
  };
  // Base ids "7" and "id7" are one player, so other7 is refused while c7 sits in slot 7. Without a
  // lookup only the ids can be compared, and that ignores letter case: "C7" meets c7. Picking the
  // card that the slot already holds is no duplicate.
  const Case cases[] = {
      {"the slot's own card", true, "c4", 4, "c4", false},
      {"a card of another slot", true, "c7", 4, "c4", true},
      {"the same player under another id", true, "other7", 4, "c4", true},
      {"surrounding spaces trimmed", true, "  fresh \n", 4, "fresh", false},
      {"letter case without a lookup", false, "C7", 4, "c4", true},
      {"a new card", false, "new", 4, "new", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto env = environment();
    env.getOwnedCards = []() -> QCoro::Task<std::vector<CardCount>> { co_return {}; };
    const bool withLookup = c.withLookup;
    env.loadPlayerLookup = [withLookup]() -> QCoro::Task<PlayerLookup> {
      if (!withLookup) co_return PlayerLookup();
      co_return lookupOf({card("c4", "4"), card("c7", "7"), card("other7", "id7")});
    };
    makeModel(setWith("{}"), env);
    QStringList draft(11, QString());
    draft[4] = "c4";
    draft[7] = "c7";
    settings_.setValue(storedDraftKey(), draft);
    appearAndLoad();
    // A pick goes to the slot tapped last, so the tap has to come first. Afterwards the index is
    // -1 whether the pick was taken or refused: a refusal closes the picker too and explains
    // itself in a toast.
    model_->tapSlot(c.slot);
    EXPECT_EQ(model_->property("pickingSlotIndex").toInt(), c.slot);
    QSignalSpy toast(model_.get(), &SBCSquadBuilderViewModel::toastChanged);
    model_->pick(c.pick);
    EXPECT_EQ(model_->selectedCardIds()[c.slot], c.expected);
    EXPECT_EQ(settings_.stringListValue(storedDraftKey())->at(c.slot), c.expected);
    EXPECT_EQ(model_->property("pickingSlotIndex").toInt(), -1);
    EXPECT_EQ(toast.count(), c.refused ? 1 : 0);
    if (c.refused) {
      EXPECT_EQ(model_->toastMessage(), QString(SbcScreenText::duplicatePlayer));
      EXPECT_EQ(model_->toastStyle(), SBCToastStyle::error);
    }
  }
}

// The builder opens a new picker per slot with the squad as it stands: the slot's position, the
// other slots' cards in use, and only cards with a copy to spare.
TEST_F(SBCSquadBuilderViewModelTest, ThePickerListsSpareCardsOfTheSlotAndMarksThoseInUse) {
  auto env = environment();
  // The owner has a single copy of "single", so it is left out although its rating of 95 beats the
  // 90 of cm. The other cards have two copies and can be listed.
  env.getOwnedCards = []() -> QCoro::Task<std::vector<CardCount>> {
    co_return std::vector<CardCount>{{"gk", 2}, {"cm", 2}, {"single", 1}, {"held", 2}};
  };
  env.loadPlayerLookup = []() -> QCoro::Task<PlayerLookup> {
    PlayerRecord keeper = card("gk", "1", 60);
    keeper.position = "GK";
    co_return lookupOf(
        {keeper, card("cm", "2", 90), card("single", "3", 95), card("held", "4", 99)});
  };
  makeModel(setWith("{}"), env);
  QStringList draft(11, QString());
  draft[0] = "held";
  settings_.setValue(storedDraftKey(), draft);
  appearAndLoad();
  QSignalSpy pickerChanged(model_.get(), &SBCSquadBuilderViewModel::pickerChanged);

  struct Case {
    int slot;
    const char* title;
    QStringList shown;
    QStringList badges;
  };
  // Slot 10 wants a goalkeeper, so gk alone appears. Slot 4 lists the midfielders by rating, held
  // with 99 before cm with 90, and marks held as used because it sits in slot 0. No card plays ST,
  // so slot 0 has an empty list.
  const Case cases[] = {
      {10, "Select GK", {"gk"}, {"ADD"}},
      {4, "Select CM", {"held", "cm"}, {"USED", "ADD"}},
      {0, "Select ST", {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.slot);
    model_->tapSlot(c.slot);
    auto* picker = qobject_cast<SBCCardPickerViewModel*>(
        model_->property("pickerViewModel").value<QObject*>());
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->title(), c.title);
    picker->appear();
    // The picker prepares its candidates asynchronously after appear, so reading the rows straight
    // away could find none.
    waitUntil([picker] { return !picker->isPreparingCandidates(); });
    QStringList shown;
    QStringList badges;
    for (const QVariant& row : picker->visibleRows()) {
      shown.append(row.toMap().value("id").toString());
      badges.append(row.toMap().value("badge").toString());
    }
    EXPECT_EQ(shown, c.shown);
    EXPECT_EQ(badges, c.badges);
    picker->pick("held");  // in use elsewhere: nothing happens
    EXPECT_EQ(model_->pickingSlotIndex(), c.slot);
    model_->closePicker();
    EXPECT_EQ(model_->property("pickerViewModel").value<QObject*>(), nullptr);
    // Closing the picker leaves its deletion to the event queue. Delivering it now keeps a closed
    // picker from living on into the next case.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  // Three slots were opened and closed, and each opening and each closing signals once: 3 x 2 = 6.
  EXPECT_EQ(pickerChanged.count(), 6);

  // A pick through the picker fills the slot and closes it.
  model_->tapSlot(10);
  auto* picker = model_->picker();
  picker->appear();
  waitUntil([picker] { return !picker->isPreparingCandidates(); });
  picker->pick("gk");
  EXPECT_EQ(model_->selectedCardIds()[10], "gk");
  EXPECT_EQ(model_->picker(), nullptr);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The auto-builder is replaced by a function that returns a fixed result, so what is tested is how
// the model turns a result into slots and a toast, not the search for a squad.
TEST_F(SBCSquadBuilderViewModelTest, EveryAutoBuildOutcomeEndsWithItsToast) {
  struct Case {
    const char* name;
    AutoBuildResult result;
    QStringList selection;  // the first three slots afterwards
    QString toast;
    SBCToastStyle style;
  };
  // " a ", "b", "a" goes through the same cleaning as a draft and gives a, b and an empty slot.
  // Four cards are cut to the three slots. The closest-rating flag changes the toast only when a
  // message comes with it; on its own the result counts as a success.
  const Case cases[] = {
      {"strict success",
       {SBCAutoBuilder::Squad{" a ", "b", "a"}, std::nullopt, false},
       {"a", "b", ""},
       QString(SbcScreenText::autoBuilt),
       SBCToastStyle::success},
      {"closest rating",
       {SBCAutoBuilder::Squad{"a", "b", "c", "d"}, "Auto-build failed: x.", true},
       {"a", "b", "c"},
       "Auto-build failed: x. Added closest possible rating squad.",
       SBCToastStyle::error},
      {"flag without message",
       {SBCAutoBuilder::Squad{"a"}, std::nullopt, true},
       {"a", "", ""},
       QString(SbcScreenText::autoBuilt),
       SBCToastStyle::success},
      {"failure with message",
       {std::nullopt, "Auto-build failed: y.", false},
       {"", "", ""},
       "Auto-build failed: y.",
       SBCToastStyle::error},
      {"failure without message",
       {std::nullopt, std::nullopt, false},
       {"", "", ""},
       "Auto-build failed.",
       SBCToastStyle::error},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto env = environment();
    // Copied so that the function owns its result and does not refer to the table while the build
    // runs.
    const AutoBuildResult result = c.result;
    env.autoBuilder = [result](const auto&, const auto&) { return result; };
    makeModel(setWith(R"({"squad_size": 3})"), env);
    // The case before has stored its selection under the same key. Without this, the failure cases
    // would start from a filled squad and not end with three empty slots.
    settings_.remove(storedDraftKey());
    appearAndLoad();
    QSignalSpy busy(model_.get(), &SBCSquadBuilderViewModel::busyChanged);
    QSignalSpy toast(model_.get(), &SBCSquadBuilderViewModel::toastChanged);
    model_->startAutoBuild();
    EXPECT_TRUE(model_->property("isAutoBuilding").toBool());
    EXPECT_FALSE(model_->property("canAutoBuild").toBool());
    // A second tap while building does nothing.
    model_->startAutoBuild();
    waitUntil([this] { return !model_->isAutoBuilding(); });
    // One signal for the start and one for the end. The second tap adds neither a signal nor a
    // toast, so it cannot have started another build.
    EXPECT_EQ(busy.count(), 2);
    EXPECT_EQ(toast.count(), 1);
    EXPECT_EQ(model_->selectedCardIds(), c.selection);
    EXPECT_EQ(model_->toastMessage(), c.toast);
    EXPECT_EQ(model_->toastStyle(), c.style);
  }
}

TEST_F(SBCSquadBuilderViewModelTest, AHeldBuildGivesTheTimeOutToastAtFiveSeconds) {
  auto env = environment();
  // Set by the build and read by the test while both run, hence atomic. The shared pointer keeps
  // the flag alive for as long as the build function or the test still holds it.
  auto started = std::make_shared<std::atomic<bool>>(false);
  env.autoBuilder = [started](const SBCAutoBuilder::AutoBuildInputs&,
                              const SBCAutoBuilder::AutoBuildStops& stops) {
    started->store(true);
    while (!stops.cancel.stop_requested()) std::this_thread::yield();
    // Returned only after the stop was requested, so the squad arrives too late. The model must
    // drop it: the three slots stay empty and the toast is the time-out text.
    return AutoBuildResult{SBCAutoBuilder::Squad{"late"}, std::nullopt, false};
  };
  makeModel(setWith(R"({"squad_size": 3})"), env);
  appearAndLoad();
  model_->startAutoBuild();
  // The clock may not move until the build is running, otherwise the test would not show that a
  // build under way is stopped. After that, 4,999 ms leaves it running and the next millisecond
  // ends it.
  waitUntil([&] { return started->load(); });
  clock_.advance(4999ms);
  processPostedEvents();
  EXPECT_TRUE(model_->isAutoBuilding());
  clock_.advance(1ms);
  waitUntil([this] { return !model_->isAutoBuilding(); });
  EXPECT_EQ(model_->toastMessage(), QString::fromUtf8(autobuildtext::kTimedOut.data()));
  EXPECT_EQ(model_->selectedCardIds(), QStringList(3, QString()));
}

TEST_F(SBCSquadBuilderViewModelTest, ToastsStayForTheirOwnDuration) {
  struct Case {
    int length;
    std::chrono::milliseconds shown;
  };
  // Texts of 10 and 48 characters both stay for 3,200 ms, so short toasts share a minimum. Longer
  // ones get more reading time: 5,000 ms at 120 characters and 6,000 ms at 200.
  const Case cases[] = {{48, 3200ms}, {120, 5000ms}, {200, 6000ms}, {10, 3200ms}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    makeModel(setWith("{}"));
    QSignalSpy toast(model_.get(), &SBCSquadBuilderViewModel::toastChanged);
    model_->showToast(QString(c.length, QLatin1Char('x')), SBCToastStyle::info);
    // Steps to one millisecond before the end and then onto it, which pins the duration exactly.
    // The two signals are the showing and the hiding.
    clock_.advance(c.shown - 1ms);
    processPostedEvents();
    EXPECT_TRUE(model_->property("showsToast").toBool());
    clock_.advance(1ms);
    processPostedEvents();
    EXPECT_FALSE(model_->property("showsToast").toBool());
    EXPECT_EQ(toast.count(), 2);
  }
  // A newer toast is not hidden by the older one's timer.
  makeModel(setWith("{}"));
  model_->showToast(QStringLiteral("first"), SBCToastStyle::info);
  // The first toast would end at 3,200 ms. The second one starts at 1,000 ms and ends at 4,200 ms.
  // At 3,500 ms the older timer is already due, yet "second" must still show; 700 ms later it
  // goes.
  clock_.advance(1s);
  model_->showToast(QStringLiteral("second"), SBCToastStyle::success);
  clock_.advance(2500ms);
  processPostedEvents();
  EXPECT_EQ(model_->toastMessage(), QStringLiteral("second"));
  clock_.advance(700ms);
  processPostedEvents();
  EXPECT_FALSE(model_->showsToast());
}

// A reset stores three empty strings and keeps the key, unlike an accepted submission, which
// removes it. With nothing left in the slots a further reset is not offered.
TEST_F(SBCSquadBuilderViewModelTest, ResetEmptiesTheSlotsAndStoresThemEmpty) {
  makeModel(setWith(R"({"squad_size": 3})"));
  settings_.setValue(storedDraftKey(), QStringList{"a", "b", "c"});
  appearAndLoad();
  EXPECT_TRUE(model_->canReset());
  model_->resetDraft();
  EXPECT_EQ(model_->selectedCardIds(), QStringList(3, QString()));
  EXPECT_EQ(model_->toastMessage(), QString(SbcScreenText::draftReset));
  EXPECT_EQ(model_->toastStyle(), SBCToastStyle::info);
  EXPECT_EQ(settings_.stringListValue(storedDraftKey()), QStringList(3, QString()));
  EXPECT_FALSE(model_->canReset());
  clock_.advance(3200ms);
  processPostedEvents();
  EXPECT_FALSE(model_->showsToast());
}

TEST_F(SBCSquadBuilderViewModelTest, ChipsShowTheCountsAndTheirColours) {
  auto env = environment();
  env.getOwnedCards = []() -> QCoro::Task<std::vector<CardCount>> { co_return {}; };
  env.loadPlayerLookup = []() -> QCoro::Task<PlayerLookup> {
    co_return lookupOf({card("a", "1"), card("b", "2")});
  };
  makeModel(setWith(R"({"squad_size": 2, "min_avg_rating": 90})"), env);
  settings_.setValue(storedDraftKey(), QStringList{"a", ""});
  appearAndLoad();
  // Reads model_ at the time of the call, so the same helper still works after makeModel has
  // replaced the model further down.
  auto chip = [this](int index) { return model_->chips()[index].toMap(); };
  EXPECT_EQ(chip(0).value("value").toString(), "1/2");
  EXPECT_NE(chip(0).value("accent").value<QColor>(), QColor(Qt::green));
  // The part after the slash is three for each slot: 6 for two slots here, and 33 for the eleven
  // slots of the set without a size below.
  EXPECT_EQ(chip(2).value("value").toString().section('/', 1), "6");
  EXPECT_NE(chip(1).value("accent").value<QColor>(), QColor(Qt::yellow));
  // Filling the second slot turns the first chip from 1/2 to 2/2 and its accent to green, so the
  // chips have to be worked out again after a pick.
  model_->tapSlot(1);
  model_->pick("b");
  EXPECT_EQ(chip(0).value("value").toString(), "2/2");
  EXPECT_EQ(chip(0).value("accent").value<QColor>(), QColor(Qt::green));

  makeModel(setWith("{}"), env);
  appearAndLoad();
  EXPECT_EQ(chip(2).value("value").toString(), "0/33");
}

// A requirement document of server length draws its first 1,000 rows and counts them all, and a
// pick updates the drawn rows in place.
TEST_F(SBCSquadBuilderViewModelTest, AHugeRequirementListDrawsItsFirstThousandRowsInPlace) {
  auto env = environment();
  env.getOwnedCards = []() -> QCoro::Task<std::vector<CardCount>> { co_return {}; };
  env.loadPlayerLookup = []() -> QCoro::Task<PlayerLookup> {
    co_return lookupOf({card("a", "1")});
  };
  // Each rule allows at most five cards of a different nation value, so the 1,500 rules cannot be
  // merged into fewer rows. The count is tested with "at least" because the model may list further
  // requirements beside them.
  std::string counts;
  for (int i = 0; i < 1500; ++i) {
    if (i > 0) counts += ',';
    counts += R"({"field": "nationId", "value": )" + std::to_string(i) + R"(, "max": 5})";
  }
  makeModel(setWith(R"({"squad_size": 1, "counts": [)" + counts + "]}"), env);
  appearAndLoad();
  EXPECT_GE(model_->requirementCount(), 1500);
  EXPECT_EQ(model_->property("requirementCount").toInt(), model_->requirementCount());
  QAbstractItemModel& shown = *model_->requirementRowModel();
  EXPECT_EQ(shown.rowCount(), kShownListLimit);
  EXPECT_EQ(model_->requirementRows().size(), kShownListLimit);

  // Attached once the list is filled. The pick changes the squad that the requirements are checked
  // against, and the rows must take the new state without a reset, insertion or removal.
  QSignalSpy reset(&shown, &QAbstractItemModel::modelReset);
  QSignalSpy inserted(&shown, &QAbstractItemModel::rowsInserted);
  QSignalSpy removed(&shown, &QAbstractItemModel::rowsRemoved);
  model_->tapSlot(0);
  model_->pick("a");
  EXPECT_EQ(reset.count() + inserted.count() + removed.count(), 0);
}

// The builder wears the colour that the set's tile and detail show, their fallback included.
TEST_F(SBCSquadBuilderViewModelTest, TheAccentIsTheSetsColour) {
  for (const char* theme : {"#112233", "", "not a colour", "#12345"}) {
    SCOPED_TRACE(theme);
    game::SbcSetDefinition set = setWith("{}");
    set.set_theme_color(theme);
    // Built with an empty environment and no callbacks, which suffices because nothing but its
    // colour is read. Comparing two models catches one of them getting a fallback of its own.
    SBCSetDetailViewModel detail(set, {}, {});
    makeModel(set);
    EXPECT_EQ(model_->property("accent").value<QColor>(), detail.accent());
    EXPECT_EQ(model_->accent(), colorFromHex(QString::fromUtf8(theme)));
  }
}

// The five starter cards make the served 5-card squad.
TEST_F(SBCSquadBuilderViewModelTest, AnAcceptedSubmissionPaysRemovesTheDraftAndDismisses) {
  const game::SbcSetDefinition set = servedSet("sbc_rule_book");
  // The model is made for squad 0, so the test stops here if the served set begins with another
  // squad. The amounts further down belong to this squad.
  ASSERT_EQ(set.squads(0).id(), "squad_starter_five");
  makeModel(set);
  appearAndLoad();
  EXPECT_FALSE(model_->usesPitchLayout());
  autoBuildAndWait();
  ASSERT_EQ(model_->toastMessage(), QString(SbcScreenText::autoBuilt))
      << model_->toastMessage()->toStdString();
  ASSERT_TRUE(model_->allRequirementsMet());
  EXPECT_TRUE(model_->property("canSubmit").toBool());
  // Both values are taken before the submission, since the ledger changes with it. They are the
  // base for the sums checked below.
  const QStringList squad = model_->selectedCardIds();
  const Ledger::Holdings before = holdings();
  QSignalSpy busy(model_.get(), &SBCSquadBuilderViewModel::busyChanged);

  // The flag rises before the call returns, and that is what makes the second tap harmless: the
  // server must have received one request, and busy changes just twice, up and down.
  model_->submitSquad();
  EXPECT_TRUE(model_->isSubmitting());
  model_->submitSquad();  // a second tap sends nothing
  waitUntil([this] { return !model_->isSubmitting(); });

  EXPECT_EQ(gameServer_.received("/game.GameService/ApplySbcSquad").size(), 1u);
  EXPECT_EQ(busy.count(), 2);
  EXPECT_EQ(model_->toastMessage(), "SBC complete! +500 coins, +120 XP. Check your packs!");
  EXPECT_EQ(model_->toastStyle(), SBCToastStyle::success);
  // The key itself is gone, not merely emptied, so a later builder for this squad starts without a
  // draft. The completion callback has run by now, while the dismissal waits for its delay.
  EXPECT_FALSE(settings_.contains(storedDraftKey()));
  EXPECT_EQ(log_, QStringList{"completion"});
  const Ledger::Holdings after = holdings();
  EXPECT_EQ(after.coins, before.coins + 500);
  EXPECT_EQ(after.xp, before.xp + 120);
  for (const QString& id : squad) {
    const auto owned = before.cards.find(id.toStdString());
    ASSERT_NE(owned, before.cards.end());
    // One copy is handed in, and the same card may return as a reward. With 2 copies before and
    // none rewarded, 1 remains; with 1 before and one returned by a pack, it is again 1. A card
    // missing from the ledger counts as 0.
    EXPECT_EQ(after.cards.contains(id.toStdString()) ? after.cards.at(id.toStdString()) : 0,
              owned->second - 1 + std::count(recorded_.begin(), recorded_.end(), id));
  }
  // The pack's cards first, then the new cards.
  ASSERT_FALSE(recorded_.isEmpty());
  const auto packSize = static_cast<qsizetype>(recorded_.size());
  EXPECT_GE(packSize, 1);

  // The dismissal comes 800 ms after success, which leaves time to read the toast. At 799 ms the
  // log still holds the completion alone.
  clock_.advance(799ms);
  processPostedEvents();
  EXPECT_EQ(log_, QStringList{"completion"});
  clock_.advance(1ms);
  processPostedEvents();
  EXPECT_EQ(log_, (QStringList{"completion", "dismiss"}));

  // The squad now reads as done, and the server refuses it a second time.
  const game::SbcSetDefinition again = servedSet("sbc_rule_book");
  EXPECT_TRUE(again.squads(0).user_completed());
}

TEST_F(SBCSquadBuilderViewModelTest, RefusedAndThrownSubmissionsKeepTheSquad) {
  struct Case {
    const char* name;
    // Empty means that the call throws. A reply with ok set to false takes the other path, where
    // the toast is the server's text or, if there is none, the general failure text.
    std::optional<game::ApplySbcSquadResponse> reply;  // none: the call throws
    QString toast;
  };
  game::ApplySbcSquadResponse silent;
  silent.set_ok(false);
  game::ApplySbcSquadResponse worded = silent;
  worded.set_error("Not today.");
  const Case cases[] = {
      {"refused without words", silent, QString(SbcScreenText::submissionFailed)},
      {"refused with words", worded, "Not today."},
      {"thrown", std::nullopt, "FAILURE UNAVAILABLE: down"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto env = environment();
    env.getOwnedCards = []() -> QCoro::Task<std::vector<CardCount>> { co_return {}; };
    env.loadPlayerLookup = []() -> QCoro::Task<PlayerLookup> {
      co_return lookupOf({card("a", "1")});
    };
    const std::optional<game::ApplySbcSquadResponse> reply = c.reply;
    env.applySbcSquad = [reply](QString, QString,
                                QStringList) -> QCoro::Task<game::ApplySbcSquadResponse> {
      // Thrown inside the coroutine, so the model meets the error when it awaits the call, just as
      // with a failed network call.
      if (!reply)
        throw AppError(QStringLiteral("Game"), 14, QStringLiteral("FAILURE UNAVAILABLE: down"));
      co_return *reply;
    };
    // Both lists belong to the fixture and would otherwise carry entries from one case into the
    // next.
    log_.clear();
    recorded_.clear();
    makeModel(setWith(R"({"squad_size": 1})"), env);
    settings_.setValue(storedDraftKey(), QStringList{"a"});
    appearAndLoad();
    ASSERT_TRUE(model_->canSubmit());
    model_->submitSquad();
    waitUntil([this] { return !model_->isSubmitting(); });
    EXPECT_EQ(model_->toastMessage(), c.toast);
    EXPECT_EQ(model_->toastStyle(), SBCToastStyle::error);
    // A refusal costs the player nothing: squad and stored draft are unchanged and the squad can
    // be submitted again without picking anew.
    EXPECT_EQ(model_->selectedCardIds(), QStringList{"a"});
    EXPECT_EQ(settings_.stringListValue(storedDraftKey()), QStringList{"a"});
    EXPECT_TRUE(model_->canSubmit());
    EXPECT_TRUE(log_.isEmpty());
    EXPECT_TRUE(recorded_.isEmpty());
    // Ten seconds is far beyond the 800 ms after which a success dismisses the screen, so an empty
    // log proves that no dismissal was scheduled.
    clock_.advance(10s);
    processPostedEvents();
    EXPECT_TRUE(log_.isEmpty());
  }
}

TEST_F(SBCSquadBuilderViewModelTest, AnAcceptedReplyRecordsPackCardsBeforeNewCards) {
  auto env = environment();
  env.getOwnedCards = []() -> QCoro::Task<std::vector<CardCount>> { co_return {}; };
  env.loadPlayerLookup = []() -> QCoro::Task<PlayerLookup> {
    co_return lookupOf({card("a", "1")});
  };
  QStringList sent;
  // Keeps the ids it is given, so the test can compare what was sent with the slots. The list is
  // captured by reference and has to live until the submission has ended.
  env.applySbcSquad = [&sent](QString, QString,
                              QStringList ids) -> QCoro::Task<game::ApplySbcSquadResponse> {
    sent = ids;
    game::ApplySbcSquadResponse reply;
    reply.set_ok(true);
    reply.set_coins_delta(500);
    reply.set_xp_delta(120);
    // Adds "Set completed!" to the toast, between the amounts and the hint about packs.
    reply.set_set_completed(true);
    // Two packs with one card each and then one new card: the history must receive p1, p2, n1,
    // with the packs in the order of the reply.
    reply.add_reward_packs()->add_card_ids("p1");
    reply.add_reward_packs()->add_card_ids("p2");
    reply.add_new_card_ids("n1");
    co_return reply;
  };
  makeModel(setWith(R"({"squad_size": 1})"), env);
  settings_.setValue(storedDraftKey(), QStringList{"a"});
  appearAndLoad();
  model_->submitSquad();
  waitUntil([this] { return !model_->isSubmitting(); });
  EXPECT_EQ(sent, QStringList{"a"});
  EXPECT_EQ(recorded_, (QStringList{"p1", "p2", "n1"}));
  EXPECT_EQ(model_->toastMessage(),
            "SBC complete! +500 coins, +120 XP. Set completed! Check your packs!");
}

// Calls the server directly through the client, because the model would not offer an incomplete
// squad for submission. The replies arrive normally with ok set to false and a text, not as a
// thrown error.
TEST_F(SBCSquadBuilderViewModelTest, TheServerRefusesASquadThatBreaksItsRules) {
  const game::SbcSetDefinition set = servedSet("sbc_rule_book");
  struct Case {
    const char* name;
    QStringList cards;
    const char* error;
  };
  const std::string first = decodePlayersFullPayload(samplePlayers()).players[0].id;
  const QString a = QString::fromStdString(first);
  // One card fails on the number of cards. The second squad has the five cards, so it passes that
  // check and fails on x, of which the account has no copies.
  const Case cases[] = {
      {"too few", {a}, "The squad needs 5 cards."},
      {"not owned", {a, "x", "x", "x", "x"}, "You do not have enough copies of x."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto reply =
        valueOf(client_->applySbcSquad("sbc_rule_book", "squad_starter_five", c.cards));
    EXPECT_FALSE(reply.ok());
    EXPECT_EQ(reply.error(), c.error);
  }
  const auto unknown = valueOf(client_->applySbcSquad("nope", "squad", {}));
  EXPECT_EQ(unknown.error(), "There is no such SBC.");
  (void)set;
}

TEST_F(SBCSquadBuilderViewModelTest, TheUnreachableSquadGivesAFailureToast) {
  const game::SbcSetDefinition set = servedSet("sbc_rule_book");
  // Stays at -1 when the set has no such squad. The ASSERT then ends the test before -1 could be
  // used as an index.
  int impossible = -1;
  for (int i = 0; i < set.squads_size(); ++i) {
    if (set.squads(i).id() == "squad_impossible") impossible = i;
  }
  ASSERT_GE(impossible, 0);
  makeModel(set, std::nullopt, impossible);
  appearAndLoad();
  autoBuildAndWait();
  // Only the style is compared, since the wording depends on why the search failed. The
  // requirements must remain unmet, so a partial squad may not pass for a valid one.
  EXPECT_EQ(model_->toastStyle(), SBCToastStyle::error);
  EXPECT_FALSE(model_->allRequirementsMet());
}

// The player's path: a set, a squad, Auto, COMPLETE. The detail screen counts the squad at once,
// before any reload, and calls its owners back in order after the builder's own completion.
TEST_F(SBCSquadBuilderViewModelTest, TheSetDetailCountsACompletedSquadAtOnce) {
  const game::SbcSetDefinition set = servedSet("sbc_rule_book");
  SBCSetDetailViewModel::Environment environment;
  // Written with this-> because the local variable hides the method of the same name.
  environment.builder = this->environment();
  // Replaces the fixture's recorder with one that also writes to the log, so the order of the
  // reward history and the owners' callbacks can be checked in one list.
  environment.builder.recordRewardCards = [this](QStringList cards) {
    log_.append("recorded");
    recorded_.append(cards);
  };
  environment.clock = &clock_;
  SBCSetDetailViewModel::Callbacks callbacks;
  callbacks.onRefreshSets = [this] { log_.append("sets"); };
  callbacks.onStatsNeedsRefresh = [this] { log_.append("stats"); };
  callbacks.onCollectionNeedsRefresh = [this] { log_.append("collection"); };
  SBCSetDetailViewModel detail(set, std::move(environment), std::move(callbacks));
  const int before = detail.completedCount();
  QSignalSpy builderChanged(&detail, &SBCSetDetailViewModel::builderChanged);
  QSignalSpy setChanged(&detail, &SBCSetDetailViewModel::setChanged);
  detail.openSquad("squad_starter_five");
  SBCSquadBuilderViewModel* builder = detail.builder();
  ASSERT_NE(builder, nullptr);
  EXPECT_EQ(detail.property("builder").value<QObject*>(), builder);
  builder->restoreDraftIfNeeded();
  ASSERT_TRUE(awaitTask(builder->loadClub()).succeeded());
  builder->startAutoBuild();
  waitUntil([builder] { return !builder->isAutoBuilding(); });
  ASSERT_TRUE(builder->allRequirementsMet());
  // Kept as a copy, so the draft can still be checked without asking the builder again. The line
  // after it makes sure that a draft exists, or its absence at the end would prove nothing.
  const QString draftKey = builder->draftKey();
  EXPECT_TRUE(settings_.contains(draftKey));
  const Ledger::Holdings held = holdings();
  const QStringList squad = builder->selectedCardIds();
  builder->submitSquad();
  waitUntil([builder] { return !builder->isSubmitting(); });

  // The reward history comes first, then the sets, the stats and the collection. The builder's own
  // completion is not in the list because the detail model supplies that callback itself.
  EXPECT_EQ(log_, (QStringList{"recorded", "sets", "stats", "collection"}));
  EXPECT_EQ(detail.completedCount(), before + 1);
  EXPECT_GE(setChanged.count(), 1);
  EXPECT_TRUE(detail.squadRows()[0].toMap()["completed"].toBool());
  EXPECT_FALSE(settings_.contains(draftKey));
  EXPECT_GT(holdings().coins, held.coins);
  // Every handed-in copy is gone (cards that also came back as a reward aside).
  QSet<QString> rewarded(recorded_.begin(), recorded_.end());
  // Collects the cards that may have come back: those recorded from the reply, the set's reward
  // and the rewards of its squads. Their counts depend on the draw, so the check below skips them.
  for (const auto& player : set.set_reward().players())
    rewarded.insert(QString::fromStdString(player.card_id()));
  for (const auto& entry : set.squads()) {
    for (const auto& player : entry.rewards().players())
      rewarded.insert(QString::fromStdString(player.card_id()));
  }
  for (const QString& id : squad) {
    if (rewarded.contains(id)) continue;
    const qint64 had = held.cards.at(id.toStdString());
    const auto current = holdings();
    const auto now = current.cards.find(id.toStdString());
    // A card whose last copy was handed in may be missing from the ledger altogether, which counts
    // as 0. With one copy before, 0 is then the expected value.
    EXPECT_EQ(now == current.cards.end() ? 0 : now->second, had - 1) << id.toStdString();
  }
  // After the dismiss delay the detail lets go of the builder. The two signals are its opening and
  // its closing.
  clock_.advance(800ms);
  processPostedEvents();
  EXPECT_EQ(detail.builder(), nullptr);
  EXPECT_EQ(builderChanged.count(), 2);
}

// The server applies the squad at once but answers late: after the builder was left (Back, the
// detail closed too), or not before the call's deadline. Either way the squad counts as done:
// the draft goes, the sets, coins and club are read again, and the sets cache no longer serves
// the squad as open. A builder still shown reads done instead of offering COMPLETE again.
TEST_F(SBCSquadBuilderViewModelTest, ASubmissionTheServerAppliedCompletesWhateverItsScreenDid) {
  // The three ways in which the answer can miss its screen. They differ in which models still
  // exist when the outcome is known, and the last one never gets the answer at all.
  enum class End { answerAfterLeaving, answerAfterLeavingTheSetToo, deadline };
  struct Case {
    const char* name;
    End end;
  };
  const Case cases[] = {{"builder left, late answer", End::answerAfterLeaving},
                        {"set detail left too, late answer", End::answerAfterLeavingTheSetToo},
                        {"deadline with the builder shown", End::deadline}};
  const std::string method = "/game.GameService/ApplySbcSquad";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh account each time: the world keeps the squad done for the last one.
    const QString user = QString::number(static_cast<int>(c.end)) + "@example.com";
    signIn(user);
    log_.clear();
    recorded_.clear();
    // The server handles the call and holds back the answer. The submission is thus in the ledger
    // while the client still waits, which is the state this test is about.
    gameServer_.keepAnswersOf(method, true);
    const game::SbcSetDefinition set = servedSet("sbc_rule_book");
    SBCSetDetailViewModel::Environment environment;
    environment.builder = this->environment();
    environment.clock = &clock_;
    SBCSetDetailViewModel::Callbacks callbacks;
    callbacks.onRefreshSets = [this] { log_.append("sets"); };
    callbacks.onStatsNeedsRefresh = [this] { log_.append("stats"); };
    callbacks.onCollectionNeedsRefresh = [this] { log_.append("collection"); };
    auto detail =
        std::make_unique<SBCSetDetailViewModel>(set, std::move(environment), std::move(callbacks));
    detail->openSquad("squad_starter_five");
    SBCSquadBuilderViewModel* builder = detail->builder();
    ASSERT_NE(builder, nullptr);
    builder->restoreDraftIfNeeded();
    ASSERT_TRUE(awaitTask(builder->loadClub()).succeeded());
    builder->startAutoBuild();
    waitUntil([builder] { return !builder->isAutoBuilding(); });
    ASSERT_TRUE(builder->canSubmit());
    const QString draftKey = builder->draftKey();
    const Ledger::Holdings before = holdings();
    // Only the deadline case puts the call deadlines on the virtual clock. That happens after
    // loading and building, and before the submission whose deadline is to pass.
    std::optional<ScopedCallDeadlineClock> deadlines;
    if (c.end == End::deadline) deadlines.emplace(clock_);

    builder->submitSquad();
    // From here on the server has applied the squad and holds the answer, so the coins can be read
    // at once. Acting earlier could close the builder before the request had arrived.
    ASSERT_TRUE(gameServer_.waitForHeld(1));
    EXPECT_GT(holdings().coins, before.coins) << "the server applied it";
    if (c.end == End::deadline) {
      // The client gives up although the squad was applied. The model must find that out and show
      // the completed text, not a failure, and must not offer the squad for submission again.
      clock_.advance(kUnaryCallDeadline);
      ASSERT_TRUE(waitUntil([builder] { return !builder->isSubmitting(); }));
      EXPECT_EQ(builder->toastMessage(), QString(SbcScreenText::completed));
      EXPECT_EQ(builder->toastStyle(), SBCToastStyle::success);
      EXPECT_FALSE(builder->canSubmit());
      clock_.advance(SBCSquadBuilderViewModel::kDismissDelay);
      processPostedEvents();
      EXPECT_EQ(detail->builder(), nullptr) << "it closes as after its own success";
    } else {
      builder->close();  // Back leaves at once
      EXPECT_EQ(detail->builder(), nullptr);
      // The owners' callbacks still have to run with both models gone, so the submission may not
      // depend on either of them. The builder pointer is not used from here on.
      if (c.end == End::answerAfterLeavingTheSetToo) detail.reset();
      processPostedEvents();  // the builder's model is deleted, as the cover lets go of it
      gameServer_.releaseKeptAnswers();
    }
    // The collection callback is the last of the three, so once it is logged the comparison below
    // sees the complete list, and a second round would show up as extra entries.
    ASSERT_TRUE(waitUntil([this] { return log_.contains("collection"); }));
    EXPECT_EQ(log_, (QStringList{"sets", "stats", "collection"}));
    EXPECT_FALSE(settings_.contains(draftKey));
    // Reward cards are known from the answer alone. After a deadline there is none, so this case
    // makes no demand on the history.
    if (c.end != End::deadline) {
      EXPECT_FALSE(recorded_.isEmpty()) << "the reward history";
    }
    // Empty in the case where the set detail was closed as well.
    if (detail) {
      EXPECT_TRUE(detail->squadRows()[0].toMap()["completed"].toBool());
    }
    // What the list reads next shows the squad done.
    const std::optional<std::vector<game::SbcSetDefinition>> cached =
        valueOf(sbcCache_.freshSets());
    // An empty cache is acceptable, since the next read then goes to the server. If sets are
    // cached, this squad has to be marked as done in them.
    for (const auto& each : cached.value_or(std::vector<game::SbcSetDefinition>{})) {
      if (each.id() == "sbc_rule_book") {
        EXPECT_TRUE(each.squads(0).user_completed());
      }
    }
    // The register must hold no open submission for this user, or the app would go on treating the
    // squad as being handed in.
    EXPECT_EQ(onceOnly_.inFlight(user, QLatin1StringView("ApplySbcSquad")), QStringList{});
    // Puts everything back for the next case: real deadlines, no models, answers sent at once. The
    // posted events come last, so that deletions from this case do not run in the next one.
    deadlines.reset();
    detail.reset();
    gameServer_.keepAnswersOf(method, false);
    processPostedEvents();
  }
}

// A server that goes quiet during a submission: the call ends at its deadline, the club shown is
// read again (that read ends at its own deadline) and then the failure shows; the squad stays.
TEST_F(SBCSquadBuilderViewModelTest, ASubmissionTheServerNeverAnswersEndsWithItsFailure) {
  // Active from the start, so the deadlines of all calls here follow the virtual clock and pass
  // only when the test advances it.
  const ScopedCallDeadlineClock deadlines(clock_);
  const game::SbcSetDefinition set = servedSet("sbc_rule_book");
  makeModel(set);
  appearAndLoad();
  autoBuildAndWait();
  ASSERT_TRUE(model_->canSubmit());
  const QStringList squad = model_->selectedCardIds();
  // An empty reply tells the scripted server to hold the call without answering. Both handlers are
  // installed after the club load and the build, because the load needs a real answer from
  // GetOwnedCards.
  const auto hold = [](const auto&) { return std::optional<ScriptedGrpcServer::Reply>(); };
  gameServer_.onUnary("/game.GameService/ApplySbcSquad", hold);
  gameServer_.onUnary("/game.GameService/GetOwnedCards", hold);
  // The reads so far are the base: exactly one more must follow the failed submission.
  const std::size_t clubReads = gameServer_.received("/game.GameService/GetOwnedCards").size();
  QSignalSpy busy(model_.get(), &SBCSquadBuilderViewModel::busyChanged);

  model_->submitSquad();
  ASSERT_TRUE(gameServer_.waitForHeld(1));
  clock_.advance(kUnaryCallDeadline - 1ms);
  processPostedEvents();
  EXPECT_TRUE(model_->property("isSubmitting").toBool());
  clock_.advance(1ms);
  // The client takes the call's end on this thread before it reads again.
  ASSERT_TRUE(waitUntil([&] {
    // Reaching the deadline does not end the submission yet. The owned cards are read once more
    // first, as they could reveal that the server took the squad after all.
    return gameServer_.received("/game.GameService/GetOwnedCards").size() == clubReads + 1;
  }));
  EXPECT_TRUE(model_->property("isSubmitting").toBool()) << "the club is read first";
  // The second read is held too and needs a full deadline of its own, counted from its own start.
  // Only then does the submission end with the unavailable text.
  clock_.advance(kUnaryCallDeadline);
  ASSERT_TRUE(waitUntil([this] { return !model_->isSubmitting(); }));

  EXPECT_GE(busy.count(), 2);
  EXPECT_FALSE(model_->property("isSubmitting").toBool());
  EXPECT_EQ(model_->toastMessage(), QString(GameText::unavailable));
  EXPECT_EQ(model_->toastStyle(), SBCToastStyle::error);
  EXPECT_EQ(model_->selectedCardIds(), squad);
  // Nothing shows that the server took the squad, so the draft stays for another try and no
  // completion or dismissal is logged. Closing by hand then adds "close" and nothing else.
  EXPECT_TRUE(settings_.contains(storedDraftKey()));
  EXPECT_TRUE(log_.isEmpty());
  model_->close();
  EXPECT_EQ(log_, QStringList{"close"});
}

}  // namespace
}  // namespace ostrel::testing
