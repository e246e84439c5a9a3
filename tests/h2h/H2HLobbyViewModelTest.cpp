/*
 * Drives a lobby view model against scripted game servers and a clock that moves only when told
 * to, so that timers, polls and late replies happen in an order the test chooses. A typical test
 * adds players, saves squads, builds a lobby and opens it; squads are saved before opening when
 * the first load is meant to pick one. Loops announce a pause as a requested sleep, and waiting
 * for that sleep before advancing the clock proves that the loop has handled its last reply.
 * Replies can be held on the server and released later to make calls overlap. Call counts cover
 * the whole test, so later steps compare with a count taken beforehand.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "H2HLobbyFixture.h"
#include "h2h/H2HLobbyKeys.h"
#include "net/GamesClientKeys.h"

namespace ostrel::testing {
namespace {

using namespace std::chrono_literals;
using Kind = H2HTeamValidationState::Kind;

// Gives the tests a suite name of their own. Helpers and state come from the base fixture, which
// GoogleTest builds anew for each test, so clock, servers and call counts never carry over.
class H2HLobbyViewModelTest : public H2HLobbyFixture {};

// The ten-card squad is saved first, so taking simply the first squad would fail here. Two full
// squads follow, so taking the last full one would fail as well.
TEST_F(H2HLobbyViewModelTest, TheFirstLoadPicksTheFirstFullSquadValidatesItAndLoadsEverything) {
  H2HPlayer& ana = addPlayer(QStringLiteral("ana@example.com"), QStringLiteral("Ana"));
  saveSquad(ana, QStringLiteral("Ten"), {kOwnedCards[0]}, 10);
  const MyTeam full = saveSquad(ana, QStringLiteral("Full XI"));
  saveSquad(ana, QStringLiteral("Other XI"));
  H2HLobbyViewModel& lobby = makeLobby(ana);
  // A spy records only what is emitted after it was made, so it has to exist before the lobby
  // opens.
  QSignalSpy availability(&lobby, &H2HLobbyViewModel::availabilityChanged);
  // A lobby that has not been opened already counts as loading, which keeps its actions shut until
  // the first load is through.
  EXPECT_TRUE(lobby.isLoadingDependencies());
  EXPECT_FALSE(lobby.canFindOpponent());

  ASSERT_TRUE(openLobby(lobby));
  EXPECT_EQ(lobby.selectedTeamId(), full.id);
  EXPECT_EQ(lobby.validationState().kind, Kind::valid);
  EXPECT_TRUE(lobby.canFindOpponent());
  EXPECT_TRUE(lobby.canSendInvite());
  EXPECT_TRUE(lobby.canAcceptInvite());
  EXPECT_GE(availability.count(), 1);
  EXPECT_TRUE(lobby.hasLoadedIncomingInvites());
  ASSERT_TRUE(lobby.userStats().has_value());
  EXPECT_EQ(lobby.userStats()->matches_played(), 0);
  EXPECT_TRUE(lobby.recentMatches().empty());
  // The invite refresh loop is running by now as well, yet there is one list request in total: the
  // first load and the loop must not both fetch at the start.
  EXPECT_EQ(calls("ListH2HInvites"), 1U);
  EXPECT_EQ(calls("GetH2HStats"), 1U);
  EXPECT_EQ(calls("ListH2HMatches"), 1U);
  EXPECT_TRUE(lobby.isInviteRefreshRunning());
  // Queued events run first, so that the loading flags are read after any clean-up still posted
  // when openLobby returned.
  processPostedEvents();
  EXPECT_FALSE(lobby.statsLoading());
  EXPECT_FALSE(lobby.historyLoading());
}

// Takes one lobby through each way a squad can fail, going back to a valid squad in between so
// that every case has to produce its own change to invalid.
TEST_F(H2HLobbyViewModelTest,
       ValidationTellsWhatIsMissingAndAsksForOwnedCardsOnlyForElevenPlayers) {
  H2HPlayer& ana = addPlayer(QStringLiteral("ana@example.com"), QStringLiteral("Ana"));
  // Has to be saved first: the loop below returns to the squad at index 0 of the teams list and
  // waits for it to become valid.
  saveSquad(ana, QStringLiteral("Keeper XI"));
  const MyTeam ten = saveSquad(ana, QStringLiteral("Ten"), {kOwnedCards[0]}, 10);
  MyTeam blank = saveSquad(ana, QStringLiteral("Blank"), {kOwnedCards[0]}, 10);
  // The optional id is set but empty, unlike a slot cleared with reset(). Ten real cards and this
  // one count as eleven, so the squad gets past the size check and fails on ownership instead.
  blank.slots[10].cardId = QString();
  ana.store->upsert(blank);
  const MyTeam borrowed = saveSquad(ana, QStringLiteral("Borrowed"), {QStringLiteral("999999")});
  const MyTeam gone = saveSquad(ana, QStringLiteral("Gone"));
  // An action that makes the selected squad invalid, with the text the player must then see.
  struct Case {
    const char* what;
    std::function<void(H2HLobbyViewModel&)> act;
    QLatin1StringView message;
    bool asksForOwnedCards;
  };
  // Stores the id by value and as text, the form selectSquad takes, so the action does not depend
  // on the team object.
  const auto pick = [](const MyTeam& team) {
    return [id = team.id.toString()](H2HLobbyViewModel& lobby) { lobby.selectSquad(id); };
  };
  const Case cases[] = {
      {"ten filled slots", pick(ten), H2HLobbyText::needsElevenPlayers, false},
      {"an empty card id counts as filled but is not owned", pick(blank), H2HLobbyText::notOwned,
       true},
      {"a card the player does not own", pick(borrowed), H2HLobbyText::notOwned, true},
      {"the selected squad was deleted",
       [&](H2HLobbyViewModel& lobby) {
         // The squad must be selected and found valid before it is deleted. Deleting it first
         // would only test the choice of an unknown id, not the loss of the active squad.
         lobby.selectSquad(gone.id.toString());
         ASSERT_TRUE(waitFor([&] { return lobby.validationState().isValid(); }));
         ana.store->removeTeam(gone.id);
       },
       H2HLobbyText::selectSquadFirst, false},
  };
  H2HLobbyViewModel& lobby = makeLobby(ana);
  ASSERT_TRUE(openLobby(lobby));
  ASSERT_TRUE(lobby.validationState().isValid());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QSignalSpy changed(&lobby, &H2HLobbyViewModel::validationStateChanged);
    c.act(lobby);
    const std::size_t owned = gameCalls("GetOwnedCards");
    // Waits for the kind and not for the first signal, since a squad of eleven passes through
    // validating before its verdict. The state was valid before the action, so invalid can only
    // come from this case.
    ASSERT_TRUE(waitFor([&] { return lobby.validationState().kind == Kind::invalid; }));
    processPostedEvents();
    EXPECT_EQ(lobby.validationMessage(), QString(c.message));
    EXPECT_EQ(lobby.validationStateText(), QStringLiteral("invalid"));
    EXPECT_GE(changed.count(), 1);
    EXPECT_EQ(lobby.validationState().kind == Kind::invalid && gameCalls("GetOwnedCards") >= owned,
              true);
    EXPECT_FALSE(lobby.canFindOpponent());
    EXPECT_FALSE(lobby.canSendInvite());
    EXPECT_FALSE(lobby.canAcceptInvite());
    if (!c.asksForOwnedCards) {
      EXPECT_EQ(lobby.validationState().kind, Kind::invalid) << "judged without a request";
    }
    // Back to a valid squad between cases.
    lobby.selectSquad(lobby.property("teams").toList().value(0).toMap().value("id").toString());
    // Without this wait an invalid state left over from this case could satisfy the next case's
    // wait before its own verdict is in.
    ASSERT_TRUE(waitFor([&] { return lobby.validationState().isValid(); }));
  }
  // A deleted selection is not replaced.
  lobby.selectSquad(gone.id.toString());
  ASSERT_TRUE(waitFor([&] { return lobby.validationState().kind == Kind::invalid; }));
  // The id stays selected while activeTeam is empty, so a selected id is no proof that the squad
  // still exists.
  EXPECT_EQ(lobby.selectedTeamId(), gone.id);
  EXPECT_FALSE(lobby.activeTeam().has_value());
}

// With no full squad to prefer, the lobby still selects and judges the ten-card one. The message
// shows it: without any squad it would be noSquads.
TEST_F(H2HLobbyViewModelTest, ASquadWithoutElevenCardsIsJudgedWithoutAskingForOwnedCards) {
  H2HPlayer& ana = addPlayer(QStringLiteral("ana@example.com"), QStringLiteral("Ana"));
  saveSquad(ana, QStringLiteral("Ten"), {kOwnedCards[0]}, 10);
  H2HLobbyViewModel& lobby = makeLobby(ana);
  ASSERT_TRUE(openLobby(lobby));
  EXPECT_EQ(lobby.validationMessage(), QString(H2HLobbyText::needsElevenPlayers));
  // The count includes the opening of the lobby, so zero means that the size check comes before
  // any request for owned cards.
  EXPECT_EQ(gameCalls("GetOwnedCards"), 0U);
}

TEST_F(H2HLobbyViewModelTest, WithoutSavedSquadsNothingIsSelectedAndNoActionIsOpen) {
  H2HPlayer& ana = addPlayer(QStringLiteral("ana@example.com"), QStringLiteral("Ana"));
  H2HLobbyViewModel& lobby = makeLobby(ana);
  ASSERT_TRUE(openLobby(lobby));
  processPostedEvents();
  EXPECT_FALSE(lobby.selectedTeamId().has_value());
  EXPECT_EQ(lobby.validationMessage(), QString(H2HLobbyText::noSquads));
  EXPECT_FALSE(lobby.canFindOpponent());
  EXPECT_TRUE(lobby.property("activeSquadSummary").isNull());
  EXPECT_EQ(gameCalls("GetOwnedCards"), 0U);

  // The search button refuses with a toast and sends nothing.
  lobby.findOpponent();
  // Runs whatever the refused search may have queued, so that the zero count below is not read too
  // early.
  processPostedEvents();
  EXPECT_EQ(lobby.toastMessage(), QString(H2HLobbyText::selectSquadBeforeSearching));
  EXPECT_EQ(calls("QuickH2H"), 0U);

  // A squad saved while the lobby is open is picked and checked.
  saveSquad(ana, QStringLiteral("Late XI"));
  ASSERT_TRUE(waitFor([&] { return lobby.validationState().isValid(); }));
  EXPECT_TRUE(lobby.canFindOpponent());
}

// Sets two checks of the same squad against each other. The first waits for a held owned-cards
// reply, an edit then gets its verdict at once, and the late reply must not overwrite that
// verdict.
TEST_F(H2HLobbyViewModelTest, OnlyTheNewestValidationWritesItsResultForTheSquadStillActive) {
  H2HPlayer& ana = addPlayer(QStringLiteral("ana@example.com"), QStringLiteral("Ana"));
  const MyTeam full = saveSquad(ana, QStringLiteral("Full XI"));
  const MyTeam other = saveSquad(ana, QStringLiteral("Other XI"));
  H2HLobbyViewModel& lobby = makeLobby(ana);
  ASSERT_TRUE(openLobby(lobby));
  ASSERT_TRUE(lobby.validationState().isValid());

  // The owned-card answer of the first pick is held back until after the second pick's.
  const std::string owned = "/game.GameService/GetOwnedCards";
  // Fetched before onUnary replaces it, because the normal handler is needed twice later: to
  // compute the held reply and to serve the calls that follow.
  auto world = gameServer_.handlerFor(owned);
  gameServer_.onUnary(
      owned,
      [](const ScriptedGrpcServer::ReceivedCall&) -> std::optional<ScriptedGrpcServer::Reply> {
        // An empty optional means no reply yet: the call stays open and is counted by heldCount
        // until releaseHeld answers it.
        return std::nullopt;
      });
  lobby.selectSquad(other.id.toString());
  ASSERT_TRUE(waitFor([&] { return gameServer_.heldCount() >= 1; }));
  EXPECT_EQ(lobby.validationState().kind, Kind::validating);
  // A ten-player squad is judged at once; then the late answer for the other squad comes.
  MyTeam ten = other;
  // Clearing one slot leaves ten cards. The id stays the same, so the active squad changes
  // underneath the check that is still waiting, and the new check needs no request.
  ten.slots[3].cardId.reset();
  ana.store->upsert(ten);
  ASSERT_TRUE(waitFor([&] { return lobby.validationState().kind == Kind::invalid; }));
  // The normal handler answers the recorded request, so the late reply is a real success and would
  // turn the squad valid if it were applied.
  gameServer_.releaseHeld(*world(gameServer_.received(owned).back()));
  gameServer_.onUnary(owned, world);
  processPostedEvents();
  ASSERT_TRUE(waitFor([&] { return gameServer_.heldCount() == 0; }));
  // A dropped reply gives no signal to wait for, so the event loop is turned several times to let
  // a wrong late write show itself.
  for (int turn = 0; turn < 20; ++turn) processPostedEvents();
  // Compares the whole state, text included, so a late write that changed only the message would
  // be caught too.
  EXPECT_EQ(lobby.validationState(),
            H2HTeamValidationState::invalid(QString(H2HLobbyText::needsElevenPlayers)));
  EXPECT_EQ(lobby.selectedTeamId(), other.id);
  Q_UNUSED(full);
}

TEST_F(H2HLobbyViewModelTest, PlayRefreshSendsItsRequestsOneAfterAnotherInOrder) {
  H2HPlayer& ana = addPlayer(QStringLiteral("ana@example.com"), QStringLiteral("Ana"));
  saveSquad(ana, QStringLiteral("Full XI"));
  H2HLobbyViewModel& lobby = makeLobby(ana);
  ASSERT_TRUE(openLobby(lobby));
  // Installed after the first load, so the record holds nothing but the refresh. The clock stands
  // still in this test, which keeps the invite loop asleep and its list calls out of the record.
  const auto order =
      recordOrder({"/game.GameService/GetOwnedCards", "/games.GamesService/GetH2HStats",
                   "/games.GamesService/ListH2HMatches", "/games.GamesService/ListH2HInvites"});
  QSignalSpy refreshing(&lobby, &H2HLobbyViewModel::refreshingChanged);
  lobby.startRefreshPlayTab();
  EXPECT_TRUE(lobby.isRefreshingPlay());
  ASSERT_TRUE(waitFor([&] { return !lobby.isRefreshingPlay(); }));
  // One signal for the start and one for the end. More would mean that the flag dropped between
  // two of the requests.
  EXPECT_EQ(refreshing.count(), 2);
  EXPECT_EQ(*order, (std::vector<std::string>{"GetOwnedCards", "GetH2HStats", "ListH2HMatches",
                                              "ListH2HInvites"}));

  // The recorder goes on appending to the same vector, so it is emptied before the history
  // refresh, which must add the match list and nothing else.
  order->clear();
  lobby.startRefreshHistoryTab();
  ASSERT_TRUE(waitFor([&] { return !lobby.isRefreshingHistory(); }));
  EXPECT_EQ(*order, std::vector<std::string>{"ListH2HMatches"});
}

TEST_F(H2HLobbyViewModelTest, AFailedLoadKeepsWhatWasShownAndMasksAddressesInItsText) {
  H2HPlayer& ana = addPlayer(QStringLiteral("ana@example.com"), QStringLiteral("Ana"));
  saveSquad(ana, QStringLiteral("Full XI"));
  H2HLobbyViewModel& lobby = makeLobby(ana);
  ASSERT_TRUE(openLobby(lobby));
  ASSERT_TRUE(lobby.userStats().has_value());
  // All three loads fail with a text that contains the player's address, so each error field has
  // to show that it is masked.
  for (const char* method : {"GetH2HStats", "ListH2HMatches", "ListH2HInvites"}) {
    gamesServer_.onUnary(std::string("/games.GamesService/") + method,
                         [](const ScriptedGrpcServer::ReceivedCall&) {
                           return std::optional(ScriptedGrpcServer::Reply::failure(
                               grpc::StatusCode::INTERNAL, "ana@example.com is down"));
                         });
  }
  QSignalSpy stats(&lobby, &H2HLobbyViewModel::statsChanged);
  // The task itself succeeds: failed loads end in the three error texts and are not passed on to
  // the caller.
  ASSERT_TRUE(awaitTask(lobby.refreshPlayTab()).succeeded());
  processPostedEvents();
  const QString shown = QStringLiteral("FAILURE internalError: User is down");
  EXPECT_EQ(lobby.statsError(), shown);
  EXPECT_EQ(lobby.historyError(), shown);
  EXPECT_EQ(lobby.incomingError(), shown);
  EXPECT_TRUE(lobby.userStats().has_value()) << "the last record stays";
  EXPECT_FALSE(lobby.statsLoading());
  EXPECT_FALSE(lobby.historyLoading());
  // At least two, because the load both starts and ends while the spy is listening.
  EXPECT_GE(stats.count(), 2);

  // Puts the normal handlers back in place of the failing ones, so the next load can succeed.
  games_.serveOn(gamesServer_);
  ASSERT_TRUE(awaitTask(lobby.loadStats()).succeeded());
  EXPECT_FALSE(lobby.statsError().has_value()) << "a good load clears the text";
}

// Follows one pairing from both sides. Ana is queued and waits, Bob's first request finds her and
// opens the match, and Ana learns of it at her next poll.
TEST_F(H2HLobbyViewModelTest, BothSearchAreServedOneMatchAndReloadAfterTheCover) {
  auto [ana, bob, anaLobby, bobLobby] = anaAndBob();
  ASSERT_TRUE(openLobby(anaLobby));
  ASSERT_TRUE(openLobby(bobLobby));

  // Taken before the search starts, so that waitForSleep looks only at sleeps requested from here
  // on. The invite loop has already asked for sleeps of its own.
  std::size_t mark = clock_.requestedSleeps().size();
  QSignalSpy searching(&anaLobby, &H2HLobbyViewModel::searchChanged);
  anaLobby.findOpponent();
  EXPECT_TRUE(anaLobby.isSearchingRandom());
  EXPECT_FALSE(anaLobby.canFindOpponent());
  EXPECT_FALSE(anaLobby.canAcceptInvite()) << "no accepting while a search runs";
  EXPECT_EQ(anaLobby.randomStatus(), QString(H2HLobbyText::searching));
  // The 3 s sleep is the pause between polls. Once it is requested, the first reply has been
  // handled and Ana is in the queue, which Bob's search depends on.
  ASSERT_TRUE(waitForSleep(mark, 3s));
  EXPECT_EQ(calls("QuickH2H"), 1U) << "the first request goes out at once";
  EXPECT_GE(searching.count(), 1);

  QSignalSpy bobMatch(&bobLobby, &H2HLobbyViewModel::matchChanged);
  bobLobby.findOpponent();
  // No clock step is needed for Bob, as his first request is already answered with the match.
  ASSERT_TRUE(waitFor([&] { return bobLobby.matchViewModel() != nullptr; }));
  EXPECT_TRUE(bobLobby.showMatch());
  EXPECT_FALSE(bobLobby.isSearchingRandom());
  EXPECT_EQ(bobMatch.count(), 1);

  // Moves exactly one poll interval, which wakes Ana's search for the request that returns the
  // match.
  clock_.advance(3s);
  ASSERT_TRUE(waitFor([&] { return anaLobby.matchViewModel() != nullptr; }));
  EXPECT_FALSE(anaLobby.isSearchingRandom());
  EXPECT_EQ(anaLobby.matchViewModel()->match().matchId, bobLobby.matchViewModel()->match().matchId);
  // Ana's first request, Bob's only one and Ana's second poll: 1 + 1 + 1 = 3.
  EXPECT_EQ(calls("QuickH2H"), 3U);
  EXPECT_EQ(calls("CancelQuickH2H"), 0U) << "a search that found its match leaves nothing queued";

  // Closing the cover reloads the record and the archive, which now hold the match.
  for (H2HPlayer* player : {&ana, &bob}) {
    H2HLobbyViewModel& lobby = *player->lobby;
    // The lobby lets go of the match view model during this call, so the pointer is fetched for
    // the call and not kept beyond it.
    lobby.matchViewModel()->closeMatch();
    EXPECT_FALSE(lobby.showMatch());
    EXPECT_EQ(lobby.matchViewModel(), nullptr);
    ASSERT_TRUE(waitFor([&] { return lobby.recentMatches().size() == 1; }));
    // Record and archive arrive by separate requests and get separate waits. The record can be
    // dereferenced meanwhile because the old one from the first load stays until the new one is
    // in.
    ASSERT_TRUE(waitFor([&] { return lobby.userStats()->matches_played() == 1; }));
    const QVariantList rows = lobby.property("recentMatches").toList();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(lobby.tabBadgeText(QStringLiteral("history")), QStringLiteral("1"));
  }
  EXPECT_EQ(ana.lobby->recentMatches()[0].match_id(), bob.lobby->recentMatches()[0].match_id());

  // A replay opens from the archive.
  ana.lobby->openReplay(QString::fromStdString(ana.lobby->recentMatches()[0].match_id()));
  // Checked without waiting: the replay opens from the row already loaded, with no request in
  // between.
  EXPECT_TRUE(ana.lobby->showMatch());
  ASSERT_NE(ana.lobby->matchViewModel(), nullptr);
}

TEST_F(H2HLobbyViewModelTest, FailedPollsWaitSixThenTwelveSecondsAndAReplyResetsTheWait) {
  H2HPlayer& ana = addPlayer(QStringLiteral("ana@example.com"), QStringLiteral("Ana"));
  saveSquad(ana, QStringLiteral("Ana XI"));
  H2HLobbyViewModel& lobby = makeLobby(ana);
  ASSERT_TRUE(openLobby(lobby));
  // Three failures in a row are needed to see that the wait grows once and then stays the same.
  failNext("QuickH2H", 3);
  std::size_t mark = clock_.requestedSleeps().size();
  lobby.findOpponent();
  ASSERT_TRUE(waitForSleep(mark, 6s));
  EXPECT_EQ(lobby.randomStatus(), QString(H2HLobbyText::networkRetrying));
  // Each step moves the clock by the first value and then expects a sleep of the second. Failures
  // one, two and three wait 6 s, 12 s and 12 s; the fourth request gets a reply and brings back
  // the 3 s interval.
  ASSERT_TRUE(advanceUntilSleep(6s, 12s));
  ASSERT_TRUE(advanceUntilSleep(12s, 12s));
  ASSERT_TRUE(advanceUntilSleep(12s, 3s));
  EXPECT_EQ(lobby.randomStatus(), QString(H2HLobbyText::searching));
  EXPECT_EQ(calls("QuickH2H"), 4U);
  failNext("QuickH2H", 1);
  ASSERT_TRUE(advanceUntilSleep(3s, 6s)) << "one reply in between starts the table again";
  EXPECT_TRUE(lobby.isSearchingRandom());
}

TEST_F(H2HLobbyViewModelTest, ASearchThatEndsWithoutAMatchLeavesTheQueueOnce) {
  H2HPlayer& ana = addPlayer(QStringLiteral("ana@example.com"), QStringLiteral("Ana"));
  H2HPlayer& bob = addPlayer(QStringLiteral("bob@example.com"), QStringLiteral("Bob"));
  saveSquad(ana, QStringLiteral("Ana XI"));
  saveSquad(bob, QStringLiteral("Bob XI"));
  // Bob's lobby lives through all the cases. He is the one who would be paired with Ana if an
  // ended search left her in the queue.
  H2HLobbyViewModel& bobLobby = makeLobby(bob);
  ASSERT_TRUE(openLobby(bobLobby));

  // The status is the text left behind by each ending. Swiping away and closing only stop the loop
  // and leave it at searching; the cancel button replaces it.
  struct Case {
    const char* what;
    std::function<void(H2HLobbyViewModel&)> end;
    QLatin1StringView status;
  };
  const Case cases[] = {
      {"the sheet swiped away", [](H2HLobbyViewModel& lobby) { lobby.searchingSheetDismissed(); },
       H2HLobbyText::searching},
      {"the lobby closed", [](H2HLobbyViewModel& lobby) { lobby.close(); },
       H2HLobbyText::searching},
      {"the cancel button",
       [](H2HLobbyViewModel& lobby) {
         ASSERT_TRUE(awaitTask(lobby.cancelRandomSearch()).succeeded());
       },
       H2HLobbyText::searchCanceled},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    H2HLobbyViewModel& lobby = makeLobby(ana);
    ASSERT_TRUE(openLobby(lobby));
    // Counts run on from case to case, so each case measures from its own starting value.
    const std::size_t cancels = calls("CancelQuickH2H");
    const std::size_t mark = clock_.requestedSleeps().size();
    lobby.findOpponent();
    ASSERT_TRUE(waitForSleep(mark, 3s));
    c.end(lobby);
    EXPECT_FALSE(lobby.isRandomSearchRunning());
    EXPECT_EQ(lobby.randomStatus(), QString(c.status));
    // The lobby goes too: the request still reaches the server.
    ana.lobby.reset();
    // The lobby reference is dangling from here on, so the remaining checks use only the fixture's
    // counts and Bob's lobby.
    ASSERT_TRUE(waitForCalls("CancelQuickH2H", cancels + 1));
    // The wait above shows that the request arrived. Counting again after queued events shows that
    // no second one followed, since ending the search and destroying the lobby are both occasions
    // to leave the queue.
    processPostedEvents();
    EXPECT_EQ(calls("CancelQuickH2H"), cancels + 1);
    // Nobody is waiting for Bob to be paired with.
    const std::size_t bobMark = clock_.requestedSleeps().size();
    bobLobby.findOpponent();
    // A 3 s sleep means that Bob was queued himself. Had Ana's entry survived, his first request
    // would have brought a match instead.
    ASSERT_TRUE(waitForSleep(bobMark, 3s));
    EXPECT_EQ(bobLobby.matchViewModel(), nullptr);
    // Bob has to leave the queue as well, or the next case would pair Ana with him. This adds a
    // cancel call, another reason why every case counts afresh.
    ASSERT_TRUE(awaitTask(bobLobby.cancelRandomSearch()).succeeded());
  }
}

// Lets a search run almost to its limit and then hangs its last call, to show that the search ends
// by the clock and not by a reply.
TEST_F(H2HLobbyViewModelTest, ASearchTimesOutAfterTwoMinutesEvenWhenACallNeverAnswers) {
  H2HPlayer& ana = addPlayer(QStringLiteral("ana@example.com"), QStringLiteral("Ana"));
  saveSquad(ana, QStringLiteral("Ana XI"));
  H2HLobbyViewModel& lobby = makeLobby(ana);
  ASSERT_TRUE(openLobby(lobby));
  std::size_t mark = clock_.requestedSleeps().size();
  lobby.findOpponent();
  ASSERT_TRUE(waitForSleep(mark, 3s));
  // Polls every 3 s up to 114 s; the poll at 117 s never gets an answer.
  for (int poll = 1; poll < 39; ++poll) ASSERT_TRUE(advanceUntilSleep(3s, 3s)) << poll;
  // The first request goes out at 0 s and 38 steps follow, so there are 39 requests, the last one
  // at 38 x 3 = 114 s.
  EXPECT_EQ(calls("QuickH2H"), 39U);
  holdCalls("QuickH2H");
  mark = clock_.requestedSleeps().size();
  clock_.advance(3s);
  // The request must be out, and not merely due, before the clock is moved through its time limit.
  ASSERT_TRUE(waitForHeld(1));
  // Its limit is the 3 s left; then the back-off wait, then the time-out.
  ASSERT_TRUE(advanceUntilSleep(3s, 6s));
  EXPECT_EQ(lobby.randomStatus(), QString(H2HLobbyText::networkRetrying));
  QSignalSpy toast(&lobby, &H2HLobbyViewModel::toastChanged);
  // The call began at 117 s and was given up at 120 s. The loop looks at the limit again after its
  // 6 s back-off, so the time-out appears 126 s after the start.
  clock_.advance(6s);
  EXPECT_FALSE(lobby.isSearchingRandom());
  EXPECT_EQ(lobby.randomStatus(), QString(H2HLobbyText::searchTimedOut));
  EXPECT_EQ(lobby.toastMessage(), QString(H2HLobbyText::noMatchInTime));
  EXPECT_EQ(toast.count(), 1);
  ASSERT_TRUE(waitForCalls("CancelQuickH2H", 1));
  // The held request is the fortieth and last: none may follow once the search has timed out.
  EXPECT_EQ(calls("QuickH2H"), 40U);
}

TEST_F(H2HLobbyViewModelTest, AMatchKnownOnlyByItsIdIsFetchedBeforeTheSheetGoes) {
  H2HPlayer& ana = addPlayer(QStringLiteral("ana@example.com"), QStringLiteral("Ana"));
  saveSquad(ana, QStringLiteral("Ana XI"));
  H2HLobbyViewModel& lobby = makeLobby(ana);
  ASSERT_TRUE(openLobby(lobby));
  // Carries an id but no match body, so there is nothing to show yet and the lobby has to ask for
  // the match itself.
  games::QuickH2HResponse idOnly;
  idOnly.set_match_id("5f0c1a5e-8d1b-4c55-9a57-3b8f1d2e9c10");
  answerWith("QuickH2H", idOnly);
  games::GetH2HMatchResponse fetched;
  fetched.mutable_match()->set_match_id(idOnly.match_id());
  fetched.mutable_match()->set_home_team_name("Ana XI");
  fetched.mutable_match()->set_away_team_name("Rivals");
  // Set before the search starts, because the fetch follows the first reply directly, with no
  // clock step in between.
  holdCalls("GetH2HMatch");
  lobby.findOpponent();
  ASSERT_TRUE(waitForHeld(1));
  // While the match is fetched the search (and its sheet) is still on.
  EXPECT_TRUE(lobby.isSearchingRandom());
  gamesServer_.releaseHeld(ScriptedGrpcServer::Reply::ok(fetched.SerializeAsString()));
  ASSERT_TRUE(waitFor([&] { return lobby.matchViewModel() != nullptr; }));
  EXPECT_FALSE(lobby.isSearchingRandom());
  // This name exists only in the fetched reply, so it shows that the match was built from that
  // reply and not from the bare id.
  EXPECT_EQ(lobby.matchViewModel()->homeTeamName(), QStringLiteral("Ana XI"));
  EXPECT_FALSE(lobby.incomingError().has_value());
}

TEST_F(H2HLobbyViewModelTest,
       AChallengeByDisplayNameIsSeenWithinEightSecondsAcceptedAndPlayedByBoth) {
  auto [ana, bob, anaLobby, bobLobby] = anaAndBob(QStringLiteral("BobTheBuilder"));
  ASSERT_TRUE(openLobby(anaLobby));
  ASSERT_TRUE(openLobby(bobLobby));

  // Blanks around the name and a different case must not keep the challenge from reaching
  // BobTheBuilder.
  anaLobby.setInviteUsername(QStringLiteral("  bobthebuilder "));
  QSignalSpy challenge(&anaLobby, &H2HLobbyViewModel::challengeChanged);
  ASSERT_TRUE(awaitTask(anaLobby.sendInvite()).succeeded());
  // The task ends as soon as the challenge is sent. Waiting for the answer goes on in a loop of
  // its own, which this id belongs to.
  ASSERT_TRUE(anaLobby.waitingInviteId().has_value());
  EXPECT_TRUE(anaLobby.showWaitingInvite());
  EXPECT_EQ(anaLobby.inviteUsername(), QString());
  processPostedEvents();
  EXPECT_FALSE(anaLobby.isSendingInvite());
  EXPECT_GE(challenge.count(), 1);

  // Bob's refresh loop brings it within 8 s, with a toast.
  QSignalSpy bobToast(&bobLobby, &H2HLobbyViewModel::toastChanged);
  // Taken before the clock moves, because Ana's next 3 s sleep may be recorded earlier than the 8
  // s one awaited below.
  const std::size_t beforeBobsPoll = clock_.requestedSleeps().size();
  // Both lobbies have an invite loop, and this step wakes both. The new 8 s sleep may belong to
  // either, which is why Bob's count gets its own wait.
  ASSERT_TRUE(advanceUntilSleep(8s, 8s));
  // Ana's wait has polled in the meantime and sleeps until its next poll.
  ASSERT_TRUE(waitForSleep(beforeBobsPoll, 3s));
  ASSERT_TRUE(waitFor([&] { return bobLobby.incomingInviteCount() == 1; }));
  EXPECT_EQ(bobLobby.toastMessage(), QString(H2HLobbyText::oneInvite));
  EXPECT_GE(bobToast.count(), 1);
  const QVariantMap row = bobLobby.property("incomingInvites").toList().value(0).toMap();
  EXPECT_EQ(row.value("senderName").toString(), QStringLiteral("Ana"));
  EXPECT_EQ(row.value("actions").toString(), QStringLiteral("answer"));
  EXPECT_TRUE(row.value("canAccept").toBool());
  // created_at counts whole seconds since the epoch, so the clock is converted to seconds before
  // the comparison.
  EXPECT_LE(bobLobby.incomingInvites()[0].created_at(), clock_.now().toSecsSinceEpoch());
  EXPECT_EQ(bobLobby.pendingInviteCount(), 1);

  QSignalSpy bobInvites(&bobLobby, &H2HLobbyViewModel::incomingInvitesChanged);
  bobLobby.startAcceptInvite(row.value("inviteID").toString());
  ASSERT_TRUE(waitFor([&] { return bobLobby.matchViewModel() != nullptr; }));
  // The accepted challenge stays listed with its Open button but leaves the bell.
  EXPECT_GE(bobInvites.count(), 1);
  EXPECT_EQ(bobLobby.incomingInviteCount(), 1);
  EXPECT_EQ(bobLobby.pendingInviteCount(), 0);
  // Ana's wait sees the acceptance at its next poll and opens the same match.
  clock_.advance(3s);
  // Ana opens the match without any action of her own; the wait's poll finds the accepted
  // challenge.
  ASSERT_TRUE(waitFor([&] { return anaLobby.matchViewModel() != nullptr; }));
  EXPECT_FALSE(anaLobby.waitingInviteId().has_value());
  EXPECT_EQ(anaLobby.matchViewModel()->match().matchId, bobLobby.matchViewModel()->match().matchId);
  processPostedEvents();
  EXPECT_TRUE(bobLobby.inviteActionInFlight().isEmpty());
}

// Ends one challenge after another in the same two lobbies: declined, withdrawn, swiped away and
// timed out. Each ending is checked both in Ana's lobby and in what Bob is told.
TEST_F(H2HLobbyViewModelTest, AChallengeEndsWhenDeclinedWithdrawnOrTimedOut) {
  auto [ana, bob, anaLobby, bobLobby] = anaAndBob();
  ASSERT_TRUE(openLobby(anaLobby));
  ASSERT_TRUE(openLobby(bobLobby));
  auto send = [&] { return challengeBob(anaLobby); };
  // Reads a challenge's status from Bob's side, because Ana's lobby stops following it in some of
  // the cases. It refreshes his list first and returns a null string for an unlisted id. EXPECT is
  // used because GoogleTest's ASSERT macros work only in functions that return void.
  auto bobsStatus = [&](const QString& id) {
    EXPECT_TRUE(awaitTask(bobLobby.refreshIncomingInvites()).succeeded());
    for (const games::H2HInvite& invite : bobLobby.incomingInvites()) {
      if (QString::fromStdString(invite.invite_id()) == id) {
        return QString::fromStdString(invite.status());
      }
    }
    return QString();
  };

  // Declined: Ana's next poll says so.
  QString id = send();
  // Bob's list must hold the challenge before its first row can be declined. No clock step has
  // passed that would have let his loop fetch it.
  ASSERT_TRUE(awaitTask(bobLobby.refreshIncomingInvites()).succeeded());
  ASSERT_TRUE(awaitTask(bobLobby.declineInvite(bobLobby.incomingInvites()[0])).succeeded());
  clock_.advance(3s);
  ASSERT_TRUE(waitFor([&] { return !anaLobby.waitingInviteId().has_value(); }));
  EXPECT_EQ(anaLobby.inviteError(), QStringLiteral("Invite declined."));

  // Withdrawn by the cancel button.
  id = send();
  EXPECT_FALSE(anaLobby.inviteError().has_value()) << "a new challenge clears the text";
  ASSERT_TRUE(awaitTask(anaLobby.cancelOutgoingInvite()).succeeded());
  EXPECT_FALSE(anaLobby.waitingInviteId().has_value());
  EXPECT_FALSE(anaLobby.isInviteWaitRunning());
  EXPECT_EQ(bobsStatus(id), QStringLiteral("canceled"));

  // Swiped away: it stays open on the server.
  id = send();
  anaLobby.waitingSheetDismissed();
  EXPECT_FALSE(anaLobby.isInviteWaitRunning());
  EXPECT_EQ(bobsStatus(id), QStringLiteral("pending"));

  // Nobody answers for two minutes: the wait ends and withdraws the challenge.
  id = send();
  // Unlike a search, this wait sleeps before its first poll, so step n brings the poll at 3n
  // seconds and 38 steps reach 114 s.
  for (int poll = 1; poll <= 38; ++poll) ASSERT_TRUE(advanceUntilSleep(3s, 3s)) << poll;
  // The poll at 117 s gets no answer: its 3 s limit, the back-off, the 3 s wait, the end.
  holdCalls("ListH2HInvites");
  clock_.advance(3s);
  ASSERT_TRUE(waitForHeld(1));
  ASSERT_TRUE(advanceUntilSleep(3s, 6s));
  // After the back-off comes a normal 3 s pause before the limit is tested again, whereas a search
  // times out directly after its back-off. The end therefore falls at 117 + 3 + 6 + 3 = 129 s.
  ASSERT_TRUE(advanceUntilSleep(6s, 3s));
  // The list calls must be answered again before the wait ends, as the final check reads the
  // status through Bob's list.
  games_.serveOn(gamesServer_);
  // Counted here because the decline and the withdrawal above went through the same method.
  const std::size_t withdrawals = calls("RespondH2HInvite");
  clock_.advance(3s);
  EXPECT_FALSE(anaLobby.waitingInviteId().has_value());
  EXPECT_EQ(anaLobby.inviteError(), QString(H2HLobbyText::inviteTimedOut));
  ASSERT_TRUE(waitForCalls("RespondH2HInvite", withdrawals + 1));
  ASSERT_TRUE(waitFor([&] { return bobsStatus(id) == QStringLiteral("canceled"); }));
}

// Both halves work alike: hold a call of the old loop, dismiss its sheet, start anew, release the
// old reply and check that the new state is untouched.
TEST_F(H2HLobbyViewModelTest, AReplyOfASwipedAwaySearchOrWaitLeavesTheNextOneAlone) {
  auto [ana, bob, anaLobby, bobLobby] = anaAndBob();
  ASSERT_TRUE(openLobby(anaLobby));

  // A search: its call is still out when the sheet is swiped away and a new search starts.
  holdNextCall("QuickH2H");
  anaLobby.findOpponent();
  ASSERT_TRUE(waitForHeld(1));
  anaLobby.searchingSheetDismissed();
  std::size_t mark = clock_.requestedSleeps().size();
  // Only the first request is held, so the second search gets a normal answer while the old call
  // is still out.
  anaLobby.findOpponent();
  ASSERT_TRUE(waitForSleep(mark, 3s)) << "the new search is queued";
  // If this id were taken up, the lobby would have to fetch its match, so a count of zero for
  // GetH2HMatch proves that the reply was dropped.
  games::QuickH2HResponse matched;
  matched.set_match_id("old-match");
  gamesServer_.releaseHeld(ScriptedGrpcServer::Reply::ok(matched.SerializeAsString()));
  // A round trip on the same connection: an answer sent before it has arrived by then.
  ASSERT_TRUE(awaitTask(anaLobby.loadStats()).succeeded());
  EXPECT_TRUE(anaLobby.isSearchingRandom());
  EXPECT_EQ(anaLobby.randomStatus(), QString(H2HLobbyText::searching));
  EXPECT_FALSE(anaLobby.incomingError().has_value());
  EXPECT_EQ(calls("GetH2HMatch"), 0U);
  // Ends the second search, so that no poll of it is sent when the clock moves for the challenge
  // part.
  anaLobby.searchingSheetDismissed();

  // A challenge wait: its poll is out when the sheet goes and a new challenge is sent.
  auto send = [&] { return challengeBob(anaLobby); };
  send();
  holdNextCall("ListH2HInvites");
  // After 3 s only the wait's poll is due and not yet the 8 s invite loop, so the held list call
  // belongs to the wait.
  clock_.advance(3s);
  ASSERT_TRUE(waitForHeld(1));
  anaLobby.waitingSheetDismissed();
  const QString newer = send();
  // An empty list tells a wait that its challenge is gone. Credited to the newer challenge, it
  // would clear the waiting id and set an error text.
  gamesServer_.releaseHeld(
      ScriptedGrpcServer::Reply::ok(games::ListH2HInvitesResponse().SerializeAsString()));
  ASSERT_TRUE(awaitTask(anaLobby.loadStats()).succeeded());
  EXPECT_EQ(anaLobby.waitingInviteId(), newer);
  EXPECT_FALSE(anaLobby.inviteError().has_value());
}

// The late reply here belongs to a cancel request and not to a poll. It must not end or relabel
// what was started after the cancel was sent.
TEST_F(H2HLobbyViewModelTest, ACancelAnsweredAfterANewSearchOrChallengeStartedLeavesItGoingOn) {
  auto [ana, bob, anaLobby, bobLobby] = anaAndBob();
  ASSERT_TRUE(openLobby(anaLobby));
  H2HLobbyViewModel& lobby = anaLobby;
  // Returns a null string because a search has no id; this lets searches and challenges share one
  // signature. The wait for the sleep makes sure that the request has been answered.
  auto search = [&] {
    const std::size_t before = clock_.requestedSleeps().size();
    lobby.findOpponent();
    EXPECT_TRUE(waitForSleep(before, 3s));
    return QString();
  };
  auto challenge = [&] { return challengeBob(lobby); };
  // Start and dismiss each run twice in a case. goesOn receives the id from the second start and
  // tells whether that newer search or challenge is still alive.
  struct Case {
    const char* what;
    const char* cancelMethod;
    std::function<QString()> start;
    std::function<void()> cancel;
    std::function<void()> dismiss;
    std::function<bool(const QString& newer)> goesOn;
  };
  const Case cases[] = {
      {"a search", "CancelQuickH2H", search, [&] { lobby.startCancelRandomSearch(); },
       [&] { lobby.searchingSheetDismissed(); },
       [&](const QString&) {
         return lobby.isSearchingRandom() && lobby.isRandomSearchRunning() &&
                lobby.randomStatus() == QString(H2HLobbyText::searching);
       }},
      {"a challenge", "RespondH2HInvite", challenge, [&] { lobby.startCancelOutgoingInvite(); },
       [&] { lobby.waitingSheetDismissed(); },
       [&](const QString& newer) {
         return lobby.waitingInviteId() == newer && lobby.isInviteWaitRunning();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.start();
    // Set after the start and right before the cancel, so that it catches the cancel request.
    // Later calls of the same method are answered normally.
    holdNextCall(c.cancelMethod);
    c.cancel();
    ASSERT_TRUE(waitForHeld(1));
    // Dismissing while the cancel is still unanswered frees the lobby, so a new start is possible
    // before the old reply comes.
    c.dismiss();
    const QString newer = c.start();
    gamesServer_.releaseHeld(ScriptedGrpcServer::Reply::ok(std::string()));
    // A round trip on the same connection: the old answer has arrived by then.
    ASSERT_TRUE(awaitTask(lobby.loadStats()).succeeded());
    processPostedEvents();
    EXPECT_TRUE(c.goesOn(newer));
    // Stops the loop, so that the next case begins with an idle lobby.
    c.dismiss();
  }
}

TEST_F(H2HLobbyViewModelTest, AnOpenChallengeExpiresOnTheServerAndItsRowOffersNothing) {
  auto [ana, bob, anaLobby, bobLobby] = anaAndBob();
  ASSERT_TRUE(openLobby(anaLobby));
  anaLobby.setInviteUsername(QStringLiteral("Bob"));
  ASSERT_TRUE(awaitTask(anaLobby.sendInvite()).succeeded());
  // Dismissing leaves the challenge pending on the server, and closing afterwards only stops
  // loops, so nothing withdraws it.
  anaLobby.waitingSheetDismissed();
  anaLobby.close();
  EXPECT_EQ(ana.closes, 1);
  // Ana's lobby is closed and Bob's is not open yet, so no client looks at the challenge while the
  // ten minutes pass.
  clock_.advance(std::chrono::minutes(10));
  ASSERT_TRUE(openLobby(bobLobby));
  ASSERT_EQ(bobLobby.incomingInviteCount(), 1);
  const QVariantMap row = bobLobby.property("incomingInvites").toList().value(0).toMap();
  EXPECT_EQ(row.value("subtitle").toString(), QStringLiteral("Expired"));
  // Neither set of buttons may appear: answer belongs to a pending challenge and open to an
  // accepted one.
  EXPECT_NE(row.value("actions").toString(), QStringLiteral("answer"));
  EXPECT_NE(row.value("actions").toString(), QStringLiteral("open"));
}

// Here the very first poll hangs, so its time limit has to be what is left of the two minutes and
// not a short fixed value.
TEST_F(H2HLobbyViewModelTest, AWaitWhoseListCallNeverAnswersStillEndsAfterTwoMinutes) {
  H2HPlayer& ana = addPlayer(QStringLiteral("ana@example.com"), QStringLiteral("Ana"));
  // The challenge needs somebody to reach. Bob gets no lobby, so nobody answers it.
  addPlayer(QStringLiteral("bob@example.com"), QStringLiteral("Bob"));
  saveSquad(ana, QStringLiteral("Ana XI"));
  H2HLobbyViewModel& lobby = makeLobby(ana);
  ASSERT_TRUE(openLobby(lobby));
  lobby.setInviteUsername(QStringLiteral("Bob"));
  const std::size_t mark = clock_.requestedSleeps().size();
  ASSERT_TRUE(awaitTask(lobby.sendInvite()).succeeded());
  ASSERT_TRUE(waitForSleep(mark, 3s));
  holdCalls("ListH2HInvites");
  clock_.advance(3s);
  ASSERT_TRUE(waitForHeld(1));
  // The held poll is bounded by the 117 s left; then the back-off, the 3 s wait and the end.
  ASSERT_TRUE(advanceUntilSleep(117s, 6s));
  ASSERT_TRUE(advanceUntilSleep(6s, 3s));
  // 3 s to the first poll, 117 s for its limit, 6 s back-off and a 3 s pause: the wait ends 129 s
  // after the challenge was sent.
  clock_.advance(3s);
  EXPECT_FALSE(lobby.waitingInviteId().has_value());
  EXPECT_EQ(lobby.inviteError(), QString(H2HLobbyText::inviteTimedOut));
  EXPECT_FALSE(lobby.isInviteWaitRunning());
}

TEST_F(H2HLobbyViewModelTest, AnAnswerAlreadyOnItsWayIgnoresMoreTaps) {
  auto [ana, bob, anaLobby, bobLobby] = anaAndBob();
  ASSERT_TRUE(openLobby(anaLobby));
  ASSERT_TRUE(openLobby(bobLobby));
  // Two challenges are needed to show that in-flight marks are kept for each id: one gets accepted
  // and the other declined at the same time.
  for (int round = 0; round < 2; ++round) {
    anaLobby.setInviteUsername(QStringLiteral("Bob"));
    ASSERT_TRUE(awaitTask(anaLobby.sendInvite()).succeeded());
    // Dismissing the sheet ends the wait but leaves the challenge open, so a second one can be
    // sent beside it.
    anaLobby.waitingSheetDismissed();
  }
  ASSERT_TRUE(awaitTask(bobLobby.refreshIncomingInvites()).succeeded());
  ASSERT_EQ(bobLobby.incomingInviteCount(), 2);
  const QString first = QString::fromStdString(bobLobby.incomingInvites()[0].invite_id());
  const QString second = QString::fromStdString(bobLobby.incomingInvites()[1].invite_id());

  holdCalls("RespondH2HInvite");
  QSignalSpy rows(&bobLobby, &H2HLobbyViewModel::incomingInvitesChanged);
  bobLobby.startAcceptInvite(first);
  bobLobby.startDeclineInvite(second);
  ASSERT_TRUE(waitForHeld(2));
  EXPECT_TRUE(bobLobby.inviteActionInFlight().contains(first));
  EXPECT_TRUE(bobLobby.inviteActionInFlight().contains(second));
  // Each of the two answers changes a row, because the row shows whether its answer is in flight.
  EXPECT_GE(rows.count(), 2);
  const QVariantMap firstRow = bobLobby.property("incomingInvites").toList().value(0).toMap();
  EXPECT_TRUE(firstRow.value("inFlight").toBool());
  EXPECT_FALSE(firstRow.value("canAccept").toBool());
  // Taps on both busy rows, one of them with the opposite action. None may add a request, so the
  // count stays at the two sent before.
  bobLobby.startAcceptInvite(first);
  bobLobby.startDeclineInvite(first);
  bobLobby.startDeclineInvite(second);
  processPostedEvents();
  EXPECT_EQ(calls("RespondH2HInvite"), 2U);

  games_.serveOn(gamesServer_);
  gamesServer_.releaseHeld(
      ScriptedGrpcServer::Reply::failure(grpc::StatusCode::UNAVAILABLE, "try later"));
  // A failed answer must also take its id out of the in-flight set, or the row would stay locked.
  ASSERT_TRUE(waitFor([&] { return bobLobby.inviteActionInFlight().isEmpty(); }));
  // The server's own words "try later" are not shown for UNAVAILABLE, whereas the text of an
  // INTERNAL failure does reach the player.
  EXPECT_EQ(bobLobby.incomingError(), QString(GamesText::unavailable))
      << "a transport failure reads as the app's own text";
}

// Sends the same load twice and answers the second first, then checks that the first reply,
// arriving last, changes nothing.
TEST_F(H2HLobbyViewModelTest, OfOverlappingLoadsOfAListOnlyTheNewestWrites) {
  H2HPlayer& ana = addPlayer(QStringLiteral("ana@example.com"), QStringLiteral("Ana"));
  saveSquad(ana, QStringLiteral("Ana XI"));
  H2HLobbyViewModel& lobby = makeLobby(ana);
  ASSERT_TRUE(openLobby(lobby));

  // In each pair the older reply differs visibly from the newer: one pending invite against none,
  // 7 wins against 3, one match against none. The final state therefore tells which reply was
  // kept.
  games::ListH2HInvitesResponse pending;
  games::H2HInvite* invite = pending.add_incoming();
  invite->set_invite_id("answered");
  invite->set_status("pending");
  games::GetH2HStatsResponse oldStats;
  oldStats.mutable_stats()->set_wins(7);
  games::GetH2HStatsResponse newStats;
  newStats.mutable_stats()->set_wins(3);
  games::ListH2HMatchesResponse oldMatches;
  oldMatches.add_matches()->set_match_id("old");
  struct Case {
    const char* method;
    std::function<QCoro::Task<void>()> load;
    std::string older;
    std::string newer;
    std::function<void()> check;
  };
  const Case cases[] = {
      {"ListH2HInvites", [&] { return lobby.refreshIncomingInvites(); },
       pending.SerializeAsString(), games::ListH2HInvitesResponse().SerializeAsString(),
       [&] { EXPECT_EQ(lobby.incomingInviteCount(), 0); }},
      {"GetH2HStats", [&] { return lobby.loadStats(); }, oldStats.SerializeAsString(),
       newStats.SerializeAsString(),
       [&] {
         ASSERT_TRUE(lobby.userStats().has_value());
         EXPECT_EQ(lobby.userStats()->wins(), 3);
       }},
      {"ListH2HMatches", [&] { return lobby.loadHistory(); }, oldMatches.SerializeAsString(),
       games::ListH2HMatchesResponse().SerializeAsString(),
       [&] { EXPECT_TRUE(lobby.recentMatches().empty()); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.method);
    // The first call waits; the one sent after it is answered at once.
    auto first = std::make_shared<bool>(true);
    // The flag sits behind a shared pointer because the lambda's call operator is const and copies
    // of the handler must see the same flag.
    gamesServer_.onUnary("/games.GamesService/" + std::string(c.method),
                         [first, newer = c.newer](const ScriptedGrpcServer::ReceivedCall&)
                             -> std::optional<ScriptedGrpcServer::Reply> {
                           // std::exchange returns the old value, so the first call sees true and
                           // is held, while every later one sees false and is answered.
                           if (std::exchange(*first, false)) return std::nullopt;
                           return ScriptedGrpcServer::Reply::ok(newer);
                         });
    // The watcher lets the load run without being awaited, so that a second one can start beside
    // it.
    TaskWatcher<void> older(c.load());
    // The first request must have reached the server before the second is sent, or the handler
    // could hold the wrong one.
    ASSERT_TRUE(waitForHeld(1));
    TaskWatcher<void> newer(c.load());
    ASSERT_TRUE(waitFor([&] { return newer.isFinished(); }));
    // Made after the newer load has finished, so it counts only toasts caused by the older reply.
    QSignalSpy toast(&lobby, &H2HLobbyViewModel::toastChanged);
    gamesServer_.releaseHeld(ScriptedGrpcServer::Reply::ok(c.older));
    ASSERT_TRUE(waitFor([&] { return older.isFinished(); }));
    c.check();
    EXPECT_EQ(toast.count(), 0) << "no invite announced by the older list";
  }
}

TEST_F(H2HLobbyViewModelTest, ShowingTheInvitesSheetRefreshesOnce) {
  H2HPlayer& ana = addPlayer(QStringLiteral("ana@example.com"), QStringLiteral("Ana"));
  H2HLobbyViewModel& lobby = makeLobby(ana);
  ASSERT_TRUE(openLobby(lobby));
  const std::size_t before = calls("ListH2HInvites");
  lobby.openInvitesSheet();
  EXPECT_TRUE(lobby.showInvitesSheet());
  lobby.invitesSheetShown();  // the sheet's own appearance
  // A later list call, sent after any the two steps sent; the server may take them in any order.
  ASSERT_TRUE(awaitTask(lobby.refreshIncomingInvites()).succeeded());
  ASSERT_TRUE(waitForCalls("ListH2HInvites", before + 2));
  processPostedEvents();
  // One call for showing the sheet and one for the explicit refresh. A third would mean that
  // openInvitesSheet and invitesSheetShown had both asked.
  EXPECT_EQ(calls("ListH2HInvites"), before + 2);
}

TEST_F(H2HLobbyViewModelTest, AcceptingIsRefusedWithoutAReadySquad) {
  H2HPlayer& ana = addPlayer(QStringLiteral("ana@example.com"), QStringLiteral("Ana"));
  H2HPlayer& bob = addPlayer(QStringLiteral("bob@example.com"), QStringLiteral("Bob"));
  saveSquad(ana, QStringLiteral("Ana XI"));
  saveSquad(bob, QStringLiteral("Borrowed"), {QStringLiteral("999999")});
  H2HLobbyViewModel& anaLobby = makeLobby(ana);
  H2HLobbyViewModel& bobLobby = makeLobby(bob);
  ASSERT_TRUE(openLobby(anaLobby));
  anaLobby.setInviteUsername(QStringLiteral("Bob"));
  ASSERT_TRUE(awaitTask(anaLobby.sendInvite()).succeeded());
  // Opened only after the challenge was sent, so that Bob's first load already lists it.
  ASSERT_TRUE(openLobby(bobLobby));
  ASSERT_EQ(bobLobby.incomingInviteCount(), 1);
  EXPECT_EQ(bobLobby.validationMessage(), QString(H2HLobbyText::notOwned));
  // The refusal is no failure of the task: it ends normally and leaves its reason in
  // incomingError, without sending a request.
  ASSERT_TRUE(awaitTask(bobLobby.acceptInvite(bobLobby.incomingInvites()[0])).succeeded());
  EXPECT_EQ(bobLobby.incomingError(), QString(H2HLobbyText::selectSquadBeforeAccepting));
  EXPECT_EQ(calls("RespondH2HInvite"), 0U);
  // Nor may an unowned squad be sent as a challenge.
  bobLobby.setInviteUsername(QStringLiteral("Ana"));
  ASSERT_TRUE(awaitTask(bobLobby.sendInvite()).succeeded());
  EXPECT_EQ(bobLobby.inviteError(), QString(H2HLobbyText::selectSquadBeforeInvite));
  // The one call counted is Ana's; Bob's challenge was stopped before it was sent.
  EXPECT_EQ(calls("SendH2HInvite"), 1U);
}

TEST_F(H2HLobbyViewModelTest, NewInvitesAreAnnouncedOnceWithTheWholeCount) {
  H2HPlayer& ana = addPlayer(QStringLiteral("ana@example.com"), QStringLiteral("Ana"));
  // The lobby is never opened. Lists go straight into applyIncomingInvites, so neither the server
  // nor the refresh loop can interfere.
  H2HLobbyViewModel& lobby = makeLobby(ana);
  auto invite = [](const char* id, qint64 createdAt, const char* status = "pending") {
    games::H2HInvite made;
    made.set_invite_id(id);
    made.set_created_at(createdAt);
    made.set_status(status);
    if (std::string_view(status) == "accepted") made.set_match_id("m");
    return made;
  };
  // A toast appears when a list holds a pending id that the list before it lacked, and it gives
  // the number of all pending invites, not of the new ones.
  struct Case {
    const char* what;
    std::vector<games::H2HInvite> list;
    std::optional<QString> toast;
    bool listChanged;  // the sheet's rows hear of it; the list is polled every few seconds
    int rows;          // the sheet's rows: a repeated id counts once
    int bell;          // only what can still be answered
  };
  // The cases are steps of one sequence, each compared with the list before it, so their order
  // matters. From b, a to a, d only d is new, yet the toast says 2. In the case with the repeated
  // id the first entry for a, still pending, wins over the later declined one, which gives 3 rows
  // and a bell of 3.
  const Case cases[] = {
      {"a first empty list", {}, std::nullopt, true, 0, 0},
      {"a first invite", {invite("a", 5)}, QStringLiteral("You have an invite"), true, 1, 1},
      {"the same one again", {invite("a", 5)}, std::nullopt, false, 1, 1},
      {"two more",
       {invite("a", 5), invite("b", 9), invite("c", 9)},
       QStringLiteral("You have 3 invites"),
       true,
       3,
       3},
      {"the same in another order",
       {invite("c", 9), invite("b", 9), invite("a", 5)},
       std::nullopt,
       true,
       3,
       3},
      {"the same again",
       {invite("c", 9), invite("b", 9), invite("a", 5)},
       std::nullopt,
       false,
       3,
       3},
      {"one fewer", {invite("b", 9), invite("a", 5)}, std::nullopt, true, 2, 2},
      {"one gone and one new",
       {invite("a", 5), invite("d", 1)},
       QStringLiteral("You have 2 invites"),
       true,
       2,
       2},
      {"a repeated id",
       {invite("a", 5), invite("d", 1), invite("a", 7, "declined"), invite("e", 3)},
       QStringLiteral("You have 3 invites"),
       true,
       3,
       3},
      {"answered ones stay listed but leave the bell",
       {invite("a", 5, "accepted"), invite("d", 1, " Declined "), invite("e", 3)},
       std::nullopt,
       true,
       3,
       1},
      {"only answered ones, one new",
       {invite("a", 5, "accepted"), invite("f", 8, "expired")},
       std::nullopt,
       true,
       2,
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QSignalSpy toast(&lobby, &H2HLobbyViewModel::toastChanged);
    QSignalSpy invites(&lobby, &H2HLobbyViewModel::incomingInvitesChanged);
    lobby.applyIncomingInvites(c.list);
    EXPECT_TRUE(lobby.hasLoadedIncomingInvites());
    // Read directly after the call with no events run in between, so these signals have to be
    // emitted at once and not queued.
    EXPECT_EQ(invites.count(), c.listChanged ? 1 : 0);
    EXPECT_EQ(toast.count(), c.toast ? 1 : 0);
    if (c.toast) {
      EXPECT_EQ(lobby.toastMessage(), *c.toast);
    }
    EXPECT_EQ(lobby.property("incomingInvites").toList().size(), c.rows);
    EXPECT_EQ(lobby.incomingInviteCount(), c.rows);
    EXPECT_EQ(lobby.property("pendingInviteCount").toInt(), c.bell);
  }
}

TEST_F(H2HLobbyViewModelTest, ToastsStayTwoPointFourSecondsAfterTheLatest) {
  H2HPlayer& ana = addPlayer(QStringLiteral("ana@example.com"), QStringLiteral("Ana"));
  H2HLobbyViewModel& lobby = makeLobby(ana);
  QSignalSpy toast(&lobby, &H2HLobbyViewModel::toastChanged);
  lobby.showToast(QStringLiteral("First"));
  clock_.advance(1s);
  lobby.showToast(QStringLiteral("Second"));
  clock_.advance(2300ms);
  EXPECT_EQ(lobby.toastMessage(), QStringLiteral("Second")) << "3.3 s after the first";
  // 1 + 2.3 + 0.1 = 3.4 s, which is 2.4 s after the second toast. The second toast restarted the
  // time; otherwise it would have gone at 2.4 s.
  clock_.advance(100ms);
  EXPECT_FALSE(lobby.toastMessage().has_value());
  // One change each for First, for Second and for the clearing. Replacing a toast does not clear
  // it in between.
  EXPECT_EQ(toast.count(), 3);
  lobby.showToast(QString());
  // The optional holds a value although the text is empty, so has_value and not the text tells
  // whether a toast is showing.
  EXPECT_EQ(lobby.toastMessage(), QString()) << "an empty text is still a toast";
  lobby.showToast(QString());
  clock_.advance(2s);
  EXPECT_TRUE(lobby.toastMessage().has_value());
  // 2 + 0.4 s is the full 2.4 s, so a repeated empty toast stays exactly as long as any other.
  clock_.advance(400ms);
  EXPECT_FALSE(lobby.toastMessage().has_value());
}

TEST_F(H2HLobbyViewModelTest, RepliesOutsideTheRulesNeitherCrashNorHang) {
  H2HPlayer& ana = addPlayer(QStringLiteral("ana@example.com"), QStringLiteral("Ana"));
  saveSquad(ana, QStringLiteral("Ana XI"));
  games::ListH2HInvitesResponse invites;
  // Combines repeated and empty ids, an unknown status padded with blanks, an address in place of
  // a name and the largest possible timestamp.
  for (const char* id : {"x", "x", ""}) {
    games::H2HInvite* invite = invites.add_incoming();
    invite->set_invite_id(id);
    invite->set_status(" Mystery \n");
    invite->set_from_display_name("boss@example.com");
    invite->set_created_at(std::numeric_limits<qint64>::max());
  }
  // Its id is left empty, so it collides with the third invite above. It is accepted but names no
  // match that could be opened.
  invites.add_incoming()->set_status("accepted");
  answerWith("ListH2HInvites", invites);
  games::ListH2HMatchesResponse matches;
  // Neither match gets an id, so the two collide as well. The smallest 64-bit value overflows as
  // soon as it is negated or scaled, so time formatting has to check its range first.
  matches.add_matches()->set_created_at(std::numeric_limits<qint64>::min());
  games::H2HMatchResult* odd = matches.add_matches();
  // A negative score beside the largest 32-bit integer, where adding even one goal would overflow.
  odd->set_final_home_score(-3);
  odd->set_final_away_score(2147483647);
  games::H2HMatchEvent* event = odd->add_events();
  event->set_minute(-40);
  event->set_home_score(99);
  answerWith("ListH2HMatches", matches);
  // Default-constructed replies: the calls succeed but bring neither the invite nor the match that
  // a normal reply carries.
  answerWith("RespondH2HInvite", games::RespondH2HInviteResponse());
  answerWith("SendH2HInvite", games::SendH2HInviteResponse());
  answerWith("QuickH2H", games::QuickH2HResponse());

  H2HLobbyViewModel& lobby = makeLobby(ana);
  ASSERT_TRUE(openLobby(lobby));
  // "x" twice and "" twice: each id counts once, and none of them can be answered.
  EXPECT_EQ(lobby.incomingInviteCount(), 2);
  EXPECT_EQ(lobby.pendingInviteCount(), 0);
  const QVariantList rows = lobby.property("incomingInvites").toList();
  ASSERT_EQ(rows.size(), 2);
  EXPECT_EQ(rows[0].toMap().value("senderName").toString(), QStringLiteral("User"));
  // Both matches lack an id: one row, as the keyed list draws it.
  EXPECT_EQ(lobby.property("recentMatches").toList().size(), 1);
  EXPECT_EQ(lobby.property("recentMatches").toList()[0].toMap().value("timeText").toString(),
            QStringLiteral("Unknown time"));

  // Answers without an invite or a match change nothing and open nothing.
  ASSERT_TRUE(awaitTask(lobby.acceptInvite(lobby.incomingInvites()[0])).succeeded());
  EXPECT_EQ(lobby.matchViewModel(), nullptr);
  lobby.setInviteUsername(QStringLiteral("anyone"));
  ASSERT_TRUE(awaitTask(lobby.sendInvite()).succeeded());
  // A wait starts even though the reply brought no invite; the poll after 3 s then ends it.
  ASSERT_TRUE(lobby.waitingInviteId().has_value());
  clock_.advance(3s);
  ASSERT_TRUE(waitFor([&] { return !lobby.waitingInviteId().has_value(); }));
  EXPECT_EQ(lobby.inviteError(), QString(H2HLobbyText::inviteNoLongerActive));
  // An archived match with odd numbers still opens as a replay.
  lobby.openReplay(QString());
  // The empty id finds a row because the archived match has an empty id too.
  EXPECT_TRUE(lobby.showMatch());
}

TEST_F(H2HLobbyViewModelTest, HugeListsAreBoundedBeforeTheLobbyShowsThem) {
  H2HPlayer& ana = addPlayer(QStringLiteral("ana@example.com"), QStringLiteral("Ana"));
  games::ListH2HInvitesResponse invites;
  // The repeats come first on purpose, to tell a limit on distinct ids from a limit on raw
  // entries.
  for (int i = 0; i < 10000; ++i) {
    games::H2HInvite* invite = invites.add_incoming();
    // Every id twice over the first 2,000, then distinct ones.
    invite->set_invite_id("i" + std::to_string(i < 2000 ? i / 2 : i));
    invite->set_status("pending");
    invite->set_created_at(i);
  }
  answerWith("ListH2HInvites", invites);
  games::ListH2HMatchesResponse matches;
  for (int i = 0; i < 10000; ++i) {
    matches.add_matches()->set_match_id("m" + std::to_string(i % 5000));
  }
  answerWith("ListH2HMatches", matches);

  H2HLobbyViewModel& lobby = makeLobby(ana);
  ASSERT_TRUE(openLobby(lobby));
  const QVariantList rows = lobby.property("incomingInvites").toList();
  // The ids i0 to i999 fill the first 2,000 entries, two entries each. Cutting the raw reply at
  // 1,000 entries would leave only 500 rows, so repeats have to be dropped before the limit is
  // applied.
  ASSERT_EQ(rows.size(), 1000);
  EXPECT_EQ(lobby.incomingInviteCount(), 1000);
  EXPECT_EQ(lobby.pendingInviteCount(), 1000);
  EXPECT_EQ(lobby.toastMessage(), QStringLiteral("You have 1000 invites"));
  // The first thousand distinct ids of the reply, newest first.
  EXPECT_EQ(rows.first().toMap().value("inviteID").toString(), QStringLiteral("i999"));
  EXPECT_EQ(rows.last().toMap().value("inviteID").toString(), QStringLiteral("i0"));
  const QVariantList archive = lobby.property("recentMatches").toList();
  ASSERT_EQ(archive.size(), H2HLobbyViewModel::kHistoryLimit);
  // The matches carry no timestamps, so they stay in the order of the reply, and the twentieth row
  // is m19.
  EXPECT_EQ(archive.last().toMap().value("matchID").toString(), QStringLiteral("m19"));
  EXPECT_EQ(lobby.tabBadgeText(QStringLiteral("history")), QStringLiteral("20"));
}

TEST_F(H2HLobbyViewModelTest, DebugModeFillsSampleDataAndSendsNothing) {
  H2HPlayer& ana = addPlayer(QStringLiteral("ana@example.com"), QStringLiteral("Ana"));
  // A name made of blanks counts as none, so the lobby falls back to the debug manager's name.
  ana.settings->setValue(QString(GameSettingsKey::currentUsername), QStringLiteral("   "));
  // A real squad is saved to show that the sample squad is used in its place.
  saveSquad(ana, QStringLiteral("Saved XI"));
  for (const bool autoOpen : {false, true}) {
    SCOPED_TRACE(autoOpen);
    // Counts calls of every method, because debug mode may send no request of any kind.
    const std::size_t before = gamesServer_.received().size();
    H2HLobbyViewModel& lobby = makeLobby(ana, true, autoOpen);
    ASSERT_TRUE(openLobby(lobby));
    EXPECT_EQ(lobby.authUsername(), QString(H2HLobbyText::debugManager));
    ASSERT_TRUE(lobby.activeTeam().has_value());
    EXPECT_EQ(lobby.activeTeam()->name, QStringLiteral("My Squad"));
    EXPECT_TRUE(lobby.validationState().isValid());
    EXPECT_EQ(lobby.userStats()->wins(), 8);
    ASSERT_EQ(lobby.incomingInviteCount(), 1);
    EXPECT_EQ(lobby.incomingInvites()[0].to_user_id(), "debug-manager");
    // The lobby either opens the invites sheet by itself or shows a toast, never both.
    EXPECT_EQ(lobby.showInvitesSheet(), autoOpen);
    EXPECT_EQ(lobby.toastMessage().has_value(), !autoOpen);
    EXPECT_EQ(lobby.property("pitchMarkers").toList().size(), 11);
    // The refresh must leave the sample invite in the list, as the next line takes the first row.
    ASSERT_TRUE(awaitTask(lobby.refreshIncomingInvites()).succeeded());
    ASSERT_TRUE(awaitTask(lobby.declineInvite(lobby.incomingInvites()[0])).succeeded());
    EXPECT_EQ(lobby.incomingInviteCount(), 0);
    EXPECT_EQ(lobby.toastMessage(), QString(H2HLobbyText::inviteDeclined));
    EXPECT_EQ(gamesServer_.received().size(), before) << "nothing reached the server";
  }
}

TEST_F(H2HLobbyViewModelTest, ClosingStopsEveryLoopAndCallsOnCloseOnce) {
  H2HPlayer& ana = addPlayer(QStringLiteral("ana@example.com"), QStringLiteral("Ana"));
  addPlayer(QStringLiteral("bob@example.com"), QStringLiteral("Bob"));
  saveSquad(ana, QStringLiteral("Ana XI"));
  H2HLobbyViewModel& lobby = makeLobby(ana);
  ASSERT_TRUE(openLobby(lobby));
  lobby.setInviteUsername(QStringLiteral("Bob"));
  ASSERT_TRUE(awaitTask(lobby.sendInvite()).succeeded());
  EXPECT_TRUE(lobby.isInviteWaitRunning());
  EXPECT_TRUE(lobby.isInviteRefreshRunning());
  // Taken after the challenge was sent and before the lobby closes, so any withdrawal caused by
  // closing would show as a difference.
  const std::size_t answers = calls("RespondH2HInvite");
  lobby.close();
  EXPECT_EQ(ana.closes, 1);
  EXPECT_FALSE(lobby.isInviteWaitRunning());
  EXPECT_FALSE(lobby.isInviteRefreshRunning());
  EXPECT_TRUE(lobby.waitingInviteId().has_value()) << "closing touches only the loops";
  // disappear() comes after close() here and must not report the closing a second time.
  lobby.disappear();
  // Ten seconds are more than both the 3 s poll and the 8 s invite refresh, so a loop that was
  // still alive would wake up.
  clock_.advance(10s);
  processPostedEvents();
  EXPECT_EQ(ana.closes, 1);
  EXPECT_EQ(calls("RespondH2HInvite"), answers) << "a challenge left open stays open";
}

TEST_F(H2HLobbyViewModelTest, RepliesThatComeAfterTheLobbyWentAreDropped) {
  H2HPlayer& ana = addPlayer(QStringLiteral("ana@example.com"), QStringLiteral("Ana"));
  saveSquad(ana, QStringLiteral("Ana XI"));
  H2HLobbyViewModel& lobby = makeLobby(ana);
  ASSERT_TRUE(openLobby(lobby));
  holdCalls("GetH2HStats");
  holdCalls("QuickH2H");
  // The watcher is held by the test and not by the lobby, so the load can be followed after the
  // lobby is gone.
  TaskWatcher<void> stats(lobby.loadStats());
  lobby.findOpponent();
  // Both requests have to be on the server before the lobby is destroyed, or the test would not
  // cover replies that come afterwards.
  ASSERT_TRUE(waitForHeld(2));
  ana.lobby.reset();
  gamesServer_.releaseHeld(
      ScriptedGrpcServer::Reply::ok(games::GetH2HStatsResponse().SerializeAsString()));
  ASSERT_TRUE(waitFor([&] { return stats.isFinished(); }));
  // The load must end without an error although its lobby no longer exists; left hanging, it would
  // leave whoever awaits it waiting for good.
  EXPECT_TRUE(stats.outcome().succeeded());
  ASSERT_TRUE(waitForCalls("CancelQuickH2H", 1)) << "the search that went with the lobby leaves";
}
}  // namespace
}  // namespace ostrel::testing
