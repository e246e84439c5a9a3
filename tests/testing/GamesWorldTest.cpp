/*
 * Tests a games service by calling its methods by name over a channel and checking replies,
 * statuses and later reads, with fixture worlds behind it holding accounts, cards and a clock that
 * is advanced by hand. A test usually signs users in, passes the session tokens to short helpers
 * that build requests, then reads boards, invites, matches or records back to see what the calls
 * left behind. The helpers share the channel, the game state and the clock, so the order of calls
 * within a test matters: queue polls, expiry and daily boards depend on what came before. Match
 * results are random, so the tests check relations between values instead of fixed scores.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "WorldPlayers.h"
#include "WorldsFixture.h"
#include "messages/games.pb.h"
#include "net/SessionExpiry.h"

namespace ostrel {
namespace {

using namespace std::chrono_literals;
using testing::CallOutcome;

// Method names are appended to this as they are, so the trailing slash has to stay.
const std::string kGamesPath = "/games.GamesService/";

// Builds a squad that passes the service's checks: eleven slots with indexes 0 to 10. The cards
// cycle through three ids, so index 0 gets 100001, index 2 gets 100003 and index 3 is back at
// 100001. The same card may therefore fill several slots, but the account must own all three, as a
// newly signed-in one does.
games::H2HTeam squad(const std::string& name) {
  games::H2HTeam team;
  team.set_team_name(name);
  team.set_formation("4-4-2");
  for (int index = 0; index < 11; ++index) {
    games::H2HTeamSlot* slot = team.add_slots();
    slot->set_index(index);
    slot->set_card_id("10000" + std::to_string(index % 3 + 1));
  }
  return team;
}

class GamesWorldTest : public testing::WorldsFixture {
protected:
  // Hands back the whole outcome, with status, message and optional reply, for tests that expect a
  // refusal or look at the status themselves.
  template <class Reply, class Request>
  CallOutcome<Reply> call(const std::string& method, const Request& request) {
    return testing::callMethod<Reply>(gamesChannel_, kGamesPath + method, request);
  }

  // For calls that must succeed: the caller gets the bare reply and has no status to look at.
  template <class Reply, class Request>
  Reply reply(const std::string& method, const Request& request) {
    return testing::replyOfMethod<Reply>(gamesChannel_, kGamesPath + method, request);
  }

  // Sends one event under the token's session. A refused event shows up as ok() being false in a
  // normal reply, so this can go through reply() even for bad input.
  games::SubmitEventResponse submit(const std::string& token, const std::string& type, int amount,
                                    const std::string& username = {},
                                    const std::string& displayName = {}) {
    auto request = withSession<games::SubmitEventRequest>(token);
    request.set_username(username);
    request.set_display_name(displayName);
    request.mutable_event()->set_type(type);
    request.mutable_event()->set_amount(amount);
    return reply<games::SubmitEventResponse>("SubmitEvent", request);
  }

  // Sends no session, because the boards are readable without one. An empty day asks for the
  // current day of the test clock.
  CallOutcome<games::GetLeaderboardResponse> packBoard(const std::string& day = {},
                                                       int limit = 100) {
    games::GetLeaderboardRequest request;
    request.set_day(day);
    request.set_limit(limit);
    return call<games::GetLeaderboardResponse>("GetLeaderboard", request);
  }

  // Sends a challenge with a valid squad and returns the invite. The team is named "Ana XI"
  // whoever owns the token, so the name says nothing about the sender.
  games::H2HInvite challenge(const std::string& token, const std::string& to) {
    auto request = withSession<games::SendH2HInviteRequest>(token);
    request.set_to_user_id(to);
    *request.mutable_team() = squad("Ana XI");
    return reply<games::SendH2HInviteResponse>("SendH2HInvite", request).invite();
  }

  // Answers an invite for either side. Without withSquad the team field stays unset, which
  // declining and withdrawing allow but accepting does not. The full outcome is returned because
  // many callers expect a refusal.
  CallOutcome<games::RespondH2HInviteResponse> answer(const std::string& token,
                                                      const std::string& inviteId, bool accept,
                                                      bool withSquad = true) {
    auto request = withSession<games::RespondH2HInviteRequest>(token);
    request.set_invite_id(inviteId);
    request.set_accept(accept);
    if (withSquad) *request.mutable_team() = squad("Bob United");
    return call<games::RespondH2HInviteResponse>("RespondH2HInvite", request);
  }

  // Joining the queue and polling it are the same call: the reply says either that the player is
  // queued or carries the match. Repeated calls therefore change state and are not mere reads.
  games::QuickH2HResponse quick(const std::string& token) {
    auto request = withSession<games::QuickH2HRequest>(token);
    *request.mutable_team() = squad("Quick");
    return reply<games::QuickH2HResponse>("QuickH2H", request);
  }

  // With an empty userId the service answers with the record of the session's own user; any other
  // id reads that user's record.
  games::H2HUserStats stats(const std::string& token, const std::string& userId = {}) {
    auto request = withSession<games::GetH2HStatsRequest>(token);
    request.set_user_id(userId);
    return reply<games::GetH2HStatsResponse>("GetH2HStats", request).stats();
  }

  // What holds for every simulated match: a kick-off first and the final whistle last, events in
  // minute order, and running scores that end at the final score.
  static void expectPlayable(const games::H2HMatchResult& match) {
    // The accesses below need at least one event, so a short list has to stop here. A failed
    // ASSERT leaves this helper only and the calling test runs on; it also requires the helper to
    // return void.
    ASSERT_GE(match.events_size(), 3);
    EXPECT_EQ(match.events(0).kind(), "kickoff");
    EXPECT_EQ(match.events(match.events_size() - 1).kind(), "finalWhistle");
    int goalsHome = 0;
    int goalsAway = 0;
    for (int i = 0; i < match.events_size(); ++i) {
      const games::H2HMatchEvent& event = match.events(i);
      if (i > 0) {
        // Several events may share a minute, so equal values are allowed.
        EXPECT_GE(event.minute(), match.events(i - 1).minute());
      }
      // The goal is counted before the comparison because a goal event carries the score after it:
      // at 0-0 a home goal must itself show 1-0. An event of another kind that moved the score
      // would fail here.
      if (event.kind() == "goal" || event.kind() == "penaltyGoal") {
        (event.is_home_team() ? goalsHome : goalsAway) += 1;
      }
      EXPECT_EQ(event.home_score(), goalsHome);
      EXPECT_EQ(event.away_score(), goalsAway);
    }
    EXPECT_EQ(match.final_home_score(), goalsHome);
    EXPECT_EQ(match.final_away_score(), goalsAway);
    // The limit is inclusive and holds for each side separately, not for the sum.
    EXPECT_LE(goalsHome, testing::GamesWorld::kMaxGoals);
    EXPECT_LE(goalsAway, testing::GamesWorld::kMaxGoals);
  }
};

// Covers how events become points, which name a board shows and how boards change with the day.
// Ana and Bob send different mixes of events so that a wrong count or a wrong owner shows up in
// the totals.
TEST_F(GamesWorldTest, EventsFillTheDaysBoardsUnderTheSessionsUser) {
  const std::string ana = signIn(kAna);
  const std::string bob = signIn(kBob);
  // Points count events, not amounts: opening 5 and then 3 gives 1 and then 2 points, not 8.
  EXPECT_EQ(submit(ana, "pack_open", 5, kAna, "AnaTrades").points(), 1);
  const auto second = submit(ana, "pack_open", 3, kAna, "AnaTrades");
  EXPECT_TRUE(second.ok());
  EXPECT_EQ(second.points(), 2);
  // The session decides whose event it is, not the user name in the request.
  EXPECT_EQ(submit(bob, "pack_open", 5, kAna).points(), 1);
  // These two types are accepted but add nothing to the pack board, where Bob still has 1 point
  // below.
  EXPECT_TRUE(submit(bob, "pack_buy", 3).ok());
  EXPECT_TRUE(submit(bob, "swap_complete", 1).ok());
  // An unknown type and a negative amount are both refused within the reply.
  EXPECT_FALSE(submit(bob, "coin_flip", 1).ok());
  EXPECT_FALSE(submit(bob, "keepy_uppy", -1).ok());
  // The daily score is the best game, not the sum. Ana's 12 and 8 must give 12; added up they
  // would make 20 and tie with Bob.
  submit(ana, "keepy_uppy", 12);
  submit(ana, "keepy_uppy", 8);
  submit(bob, "keepy_uppy", 20);

  // Taken from the test clock before it is advanced, since the same text is used further down to
  // ask for the day that has passed.
  const QString today = clock_.now().date().toString(Qt::ISODate);
  const auto board = testing::expectReply(packBoard());
  EXPECT_EQ(board.day(), today.toStdString());
  ASSERT_EQ(board.entries_size(), 2);
  EXPECT_EQ(board.entries(0).username(), "AnaTrades") << "the name shown, not the address";
  EXPECT_EQ(board.entries(0).points(), 2);
  EXPECT_EQ(board.entries(0).display_name(), "AnaTrades");
  EXPECT_EQ(board.entries(1).username(), kBob);
  EXPECT_EQ(board.entries(1).points(), 1);
  EXPECT_EQ(board.entries(1).display_name(), kBob) << "no display name sent: the user id";
  EXPECT_EQ(testing::expectReply(packBoard({}, 1)).entries_size(), 1);

  games::GetKeepyUppyLeaderboardRequest keepyRequest;
  keepyRequest.set_limit(100);
  const auto keepy =
      reply<games::GetKeepyUppyLeaderboardResponse>("GetKeepyUppyLeaderboard", keepyRequest);
  ASSERT_EQ(keepy.entries_size(), 2);
  EXPECT_EQ(keepy.entries(0).username(), kBob);
  EXPECT_EQ(keepy.entries(0).score(), 20);
  // The keepy-uppy events carried no display name, so this one comes from Ana's earlier pack
  // events.
  EXPECT_EQ(keepy.entries(1).username(), "AnaTrades");
  EXPECT_EQ(keepy.entries(1).score(), 12) << "the best game of the day";

  // A new day starts empty; the day before can still be asked for.
  clock_.advance(24h);
  const auto tomorrow = testing::expectReply(packBoard());
  EXPECT_NE(tomorrow.day(), board.day());
  EXPECT_EQ(tomorrow.entries_size(), 0);
  EXPECT_EQ(testing::expectReply(packBoard(today.toStdString())).entries_size(), 2);
  // Text that is not a date is refused with an error status and does not fall back to today's
  // board.
  EXPECT_EQ(packBoard("yesterday").status, 3);
}

// A missing session and an unknown one get the same status with different messages, and the
// client's expiry check must recognise both.
TEST_F(GamesWorldTest, SubmissionsNeedAKnownSessionWhileBoardsAreOpen) {
  struct Case {
    const char* what;
    std::optional<std::string> token;
    const char* message;
  };
  const Case cases[] = {
      {"no session", std::nullopt, "Missing session"},
      {"an unknown token", "not-a-session", "Invalid session"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    games::SubmitEventRequest request;
    // The session field is left out altogether for nullopt, which is a different case from sending
    // a token nobody holds.
    if (c.token) request.mutable_session()->set_session_token(*c.token);
    request.mutable_event()->set_type("pack_open");
    const auto outcome = call<games::SubmitEventResponse>("SubmitEvent", request);
    EXPECT_EQ(outcome.status, 16);
    EXPECT_EQ(outcome.statusMessage, c.message);
    EXPECT_TRUE(isSessionExpiredError(outcome.status, outcome.statusMessage));
    const auto listed =
        call<games::ListH2HInvitesResponse>("ListH2HInvites", games::ListH2HInvitesRequest{});
    EXPECT_EQ(listed.status, 16);
  }
  EXPECT_EQ(packBoard().status, 0);
}

// Checks that the collection share is worked out from the ledger's holdings and not from anything
// the client claims. The share is in hundredths of a percent, so 10000 means all cards.
TEST_F(GamesWorldTest, CollectionBoardCountsTheServedCardsEachAccountOwns) {
  const std::string ana = signIn(kAna);
  const std::string bob = signIn(kBob);
  // The built-in list has three cards; a new account owns all three of them.
  auto request = withSession<games::SubmitOverallCollectionPercentRequest>(ana);
  request.set_username(kAna);
  request.set_display_name("AnaTrades");
  const auto submitted = reply<games::SubmitOverallCollectionPercentResponse>(
      "SubmitOverallCollectionPercent", request);
  EXPECT_TRUE(submitted.ok());
  EXPECT_EQ(submitted.percent_bps(), 10000);

  // Bob hands in every copy of a card: the board follows the holdings.
  testing::Ledger::Transfer giveAway;
  // The move takes Bob's full count of the card, because a single copy left would still count it
  // as owned.
  giveAway.moves.push_back({testing::Ledger::Asset::card, "100002",
                            holdings(bob).cards.at("100002"), game_.userForSession(bob)->accountKey,
                            QString()});
  ASSERT_TRUE(game_.ledger().transfer(giveAway).ok());

  games::GetLeaderboardRequest boardRequest;
  boardRequest.set_limit(100);
  const auto board =
      reply<games::GetLeaderboardResponse>("GetOverallPercentageLeaderboard", boardRequest);
  // Only Ana has submitted, yet Bob is listed too: signing in and holding cards is enough for this
  // board.
  ASSERT_EQ(board.entries_size(), 2);
  EXPECT_EQ(board.entries(0).username(), "AnaTrades");
  EXPECT_EQ(board.entries(0).points(), 10000);
  EXPECT_EQ(board.entries(0).display_name(), "AnaTrades");
  EXPECT_EQ(board.entries(1).username(), kBob);
  // 2 of 3 is 6666.67 hundredths of a percent, and the fraction is cut off, not rounded up to
  // 6667.
  EXPECT_EQ(board.entries(1).points(), 6666) << "two of three cards";
  EXPECT_EQ(reply<games::GetLeaderboardResponse>("GetTradingProfitLeaderboard", boardRequest)
                .entries_size(),
            0)
      << "nobody has traded";
}

// Seeds the demo managers and checks each board's size and order with one real player present. The
// limit of 100 has to hold all demo managers plus Ana, or the exact sizes below would not match.
TEST_F(GamesWorldTest, DemoManagersFillEveryBoardBesideThePlayers) {
  const std::string ana = signIn(kAna);
  games_.seedDemoBoards();
  // The score has to beat every seeded one, since Ana is expected in first place.
  submit(ana, "keepy_uppy", 500, kAna, "AnaTrades");

  games::GetLeaderboardRequest request;
  request.set_limit(100);
  games::GetKeepyUppyLeaderboardRequest keepyRequest;
  keepyRequest.set_limit(100);
  const auto keepy =
      reply<games::GetKeepyUppyLeaderboardResponse>("GetKeepyUppyLeaderboard", keepyRequest);
  ASSERT_EQ(keepy.entries_size(), testing::GamesWorld::kDemoKeepyManagers + 1);
  EXPECT_EQ(keepy.entries(0).username(), "AnaTrades") << "the best score leads";
  for (int i = 1; i < keepy.entries_size(); ++i) {
    EXPECT_LE(keepy.entries(i).score(), keepy.entries(i - 1).score());
    EXPECT_GT(keepy.entries(i).score(), 0);
    EXPECT_FALSE(keepy.entries(i).display_name().empty());
  }
  // Ana's keepy-uppy event earns no pack points, so the pack board holds demo managers alone.
  EXPECT_EQ(testing::expectReply(packBoard()).entries_size(), testing::GamesWorld::kDemoManagers);
  const auto trading = reply<games::GetLeaderboardResponse>("GetTradingProfitLeaderboard", request);
  ASSERT_EQ(trading.entries_size(), testing::GamesWorld::kDemoManagers);
  // The last entry is the lowest, so one negative value there proves that losses are not filtered
  // out.
  EXPECT_LT(trading.entries(trading.entries_size() - 1).points(), 0) << "a loss shows too";
  const auto collection =
      reply<games::GetLeaderboardResponse>("GetOverallPercentageLeaderboard", request);
  // One more than the seeded managers: Ana's own cards put her on this board without a submission.
  EXPECT_EQ(collection.entries_size(), testing::GamesWorld::kDemoManagers + 1);
  for (const auto& entry : collection.entries()) {
    EXPECT_GE(entry.points(), 0);
    EXPECT_LE(entry.points(), 10000);
  }

  auto h2hRequest = withSession<games::ListH2HLeaderboardRequest>(ana);
  h2hRequest.set_limit(100);
  const auto h2h = reply<games::ListH2HLeaderboardResponse>("ListH2HLeaderboard", h2hRequest);
  ASSERT_EQ(h2h.entries_size(), testing::GamesWorld::kDemoManagers);
  for (int i = 0; i < h2h.entries_size(); ++i) {
    const auto& entry = h2h.entries(i);
    // Ranks start at 1 and follow the position in the list without gaps, which leaves 0 free to
    // mean unranked.
    EXPECT_EQ(entry.rank(), i + 1);
    EXPECT_EQ(entry.matches_played(), entry.wins() + entry.draws() + entry.losses());
    EXPECT_EQ(entry.goal_difference(), entry.goals_scored() - entry.goals_against());
  }
  // The caller's own entry is sent even when the caller is not on the board.
  EXPECT_TRUE(h2h.has_me());
  EXPECT_EQ(h2h.me().rank(), 0) << "Ana has played no match";
}

// Follows one challenge from sending to the stored match, then checks that the match, both records
// and the board agree. Cleo takes no part and shows what an outsider gets to see.
TEST_F(GamesWorldTest, AcceptedChallengePlaysTheMatchForBothSides) {
  const std::string ana = signIn(kAna);
  const std::string bob = signIn(kBob);
  const std::string cleo = signIn(kCleo);

  const games::H2HInvite invite = challenge(ana, kBob);
  EXPECT_FALSE(invite.invite_id().empty());
  EXPECT_EQ(invite.from_user_id(), kAna);
  EXPECT_EQ(invite.to_user_id(), kBob);
  EXPECT_EQ(invite.status(), "pending");
  EXPECT_EQ(invite.from_team().team_name(), "Ana XI");

  const auto bobs = reply<games::ListH2HInvitesResponse>(
      "ListH2HInvites", withSession<games::ListH2HInvitesRequest>(bob));
  ASSERT_EQ(bobs.incoming_size(), 1);
  EXPECT_EQ(bobs.incoming(0).invite_id(), invite.invite_id());

  const auto accepted = answer(bob, invite.invite_id(), true);
  ASSERT_TRUE(accepted.reply) << accepted.statusMessage.toStdString();
  EXPECT_EQ(accepted.reply->invite().status(), "accepted");
  const games::H2HMatchResult& match = accepted.reply->match();
  EXPECT_EQ(accepted.reply->invite().match_id(), match.match_id());
  EXPECT_EQ(match.match_id().size(), 36u) << "a UUID, as the app reads it";
  // The challenger plays at home, whoever triggers the match by accepting.
  EXPECT_EQ(match.home_user_id(), kAna);
  EXPECT_EQ(match.away_user_id(), kBob);
  EXPECT_EQ(match.home_team_name(), "Ana XI");
  EXPECT_EQ(match.away_team_name(), "Bob United");
  expectPlayable(match);

  auto get = withSession<games::GetH2HMatchRequest>(ana);
  get.set_match_id(match.match_id());
  // Comparing the serialized bytes covers the whole match, events included, so a stored match that
  // was simulated again would differ.
  EXPECT_EQ(reply<games::GetH2HMatchResponse>("GetH2HMatch", get).match().SerializeAsString(),
            match.SerializeAsString());
  // Same match id, but now asked for by someone who did not play: the match is refused as it would
  // be for an id that cannot be found.
  get.mutable_session()->set_session_token(cleo);
  EXPECT_EQ(call<games::GetH2HMatchResponse>("GetH2HMatch", get).status, 5);
  auto list = withSession<games::ListH2HMatchesRequest>(bob);
  list.set_limit(10);
  EXPECT_EQ(reply<games::ListH2HMatchesResponse>("ListH2HMatches", list).matches_size(), 1);

  // Both records count the match, from each side.
  const games::H2HUserStats anaStats = stats(bob, kAna);
  const games::H2HUserStats bobStats = stats(bob);
  EXPECT_EQ(anaStats.user_id(), kAna);
  EXPECT_EQ(bobStats.user_id(), kBob);
  EXPECT_EQ(anaStats.matches_played(), 1);
  EXPECT_EQ(anaStats.goals_scored(), match.final_home_score());
  EXPECT_EQ(bobStats.goals_scored(), match.final_away_score());
  // These hold for any random result. A home win gives 1 and 1, a draw 0 and 0 here with 1 and 1
  // on the next line.
  EXPECT_EQ(anaStats.wins(), bobStats.losses());
  EXPECT_EQ(anaStats.draws(), bobStats.draws());
  EXPECT_EQ(stats(cleo).matches_played(), 0);

  auto boardRequest = withSession<games::ListH2HLeaderboardRequest>(cleo);
  boardRequest.set_limit(10);
  const auto board = reply<games::ListH2HLeaderboardResponse>("ListH2HLeaderboard", boardRequest);
  // Cleo is signed in but not counted, since players enter this board with their first match.
  EXPECT_EQ(board.total_players(), 2);
  ASSERT_EQ(board.entries_size(), 2);
  EXPECT_EQ(board.entries(0).rank(), 1);
  // A draw leaves both with the same points, so the order can only be checked as not rising.
  EXPECT_GE(board.entries(0).points(), board.entries(1).points());
  EXPECT_EQ(board.me().user_id(), kCleo);
  EXPECT_EQ(board.me().rank(), 0) << "Cleo has not played";
}

// Walks through who may accept, decline or withdraw a challenge, and which challenges cannot be
// sent at all.
TEST_F(GamesWorldTest, ChallengesFollowWhoMayAnswerThem) {
  const std::string ana = signIn(kAna);
  const std::string bob = signIn(kBob);
  const std::string cleo = signIn(kCleo);

  // Declining works without a squad, and no match is played.
  const auto declined = answer(bob, challenge(ana, kBob).invite_id(), false, false);
  ASSERT_TRUE(declined.reply);
  EXPECT_EQ(declined.reply->invite().status(), "declined");
  EXPECT_FALSE(declined.reply->has_match());

  const std::string open = challenge(ana, kBob).invite_id();
  // The three refusals must leave the challenge open, because Ana still withdraws it afterwards.
  // Cleo, who is neither side, gets a different status from the two parties.
  EXPECT_EQ(answer(ana, open, true).status, 3) << "the challenger cannot accept";
  EXPECT_EQ(answer(bob, open, true, false).status, 3) << "accepting needs a squad";
  EXPECT_EQ(answer(cleo, open, false).status, 5);
  // The same accept=false means "declined" from the receiver and "canceled" from the sender.
  const auto withdrawn = answer(ana, open, false, false);
  ASSERT_TRUE(withdrawn.reply);
  EXPECT_EQ(withdrawn.reply->invite().status(), "canceled");
  // Once withdrawn, the challenge cannot be accepted even by the right user with a valid squad.
  EXPECT_EQ(answer(bob, open, true).status, 9);

  struct Case {
    const char* what;
    std::string to;
    bool withSquad;
    int status;
  };
  const Case cases[] = {
      {"oneself", kAna, true, 3},
      {"an unknown user", "nobody@example.com", true, 5},
      {"no squad", kBob, false, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto request = withSession<games::SendH2HInviteRequest>(ana);
    request.set_to_user_id(c.to);
    if (c.withSquad) *request.mutable_team() = squad("Ana XI");
    EXPECT_EQ(call<games::SendH2HInviteResponse>("SendH2HInvite", request).status, c.status);
  }
}

// Shows the queue's full cycle: wait, poll, pair, collect the match, and cancel.
TEST_F(GamesWorldTest, QuickMatchPairsTwoWaitingPlayers) {
  const std::string ana = signIn(kAna);
  const std::string bob = signIn(kBob);
  EXPECT_TRUE(quick(ana).queued());
  // A second call by the same player must not pair her with her own waiting entry.
  const auto polled = quick(ana);
  EXPECT_TRUE(polled.queued()) << "the lobby's poll keeps Ana waiting";
  EXPECT_EQ(polled.match_id(), "");
  EXPECT_FALSE(polled.has_match());

  const auto bobs = quick(bob);
  EXPECT_FALSE(bobs.queued());
  EXPECT_FALSE(bobs.match_id().empty());
  // The player who waited first is the home side.
  EXPECT_EQ(bobs.match().home_user_id(), kAna);
  expectPlayable(bobs.match());

  // Ana was not the caller when the match was made, so it is kept for her next poll. That poll
  // uses it up, which is why the call after the failed cancel queues her again.
  const auto anas = quick(ana);
  EXPECT_FALSE(anas.queued());
  EXPECT_EQ(anas.match_id(), bobs.match_id());
  EXPECT_EQ(anas.match().SerializeAsString(), bobs.match().SerializeAsString());

  const auto cancel = withSession<games::CancelQuickH2HRequest>(ana);
  // Collecting the match took Ana out of the queue, so there is nothing to cancel.
  EXPECT_FALSE(reply<games::CancelQuickH2HResponse>("CancelQuickH2H", cancel).ok());
  EXPECT_TRUE(quick(ana).queued());
  EXPECT_TRUE(reply<games::CancelQuickH2HResponse>("CancelQuickH2H", cancel).ok());
  EXPECT_TRUE(quick(bob).queued()) << "Ana left the queue";
}

// Plays many matches against the built-in opponent and checks the content of each: event kinds,
// player names, ratings, chemistry and man of the match.
TEST_F(GamesWorldTest, TheQuickMatchOpponentPlaysAtOnceWithEveryKindAndTheSquadsNames) {
  games_.setQuickMatchOpponent(true);
  const std::string ana = signIn(kAna);
  const std::set<std::string> names = {"Tomas Verlaan", "Iker Salvat", "Ruben Ostergaard"};
  // The simulation draws at random: enough rounds that a rare draw shows up.
  for (int round = 0; round < 200; ++round) {
    EXPECT_TRUE(quick(ana).queued()) << "first in the queue, for somebody else to pair with";
    // Exactly the wait time and no more: the opponent must be there when the limit is reached, not
    // just after it. The poll that follows collects the match, so the next round starts with an
    // empty queue.
    clock_.advance(std::chrono::milliseconds(testing::GamesWorld::kQuickMatchOpponentWaitMs));
    const auto answer = quick(ana);
    EXPECT_FALSE(answer.queued());
    ASSERT_TRUE(answer.has_match());
    const games::H2HMatchResult& match = answer.match();
    EXPECT_EQ(answer.match_id(), match.match_id());
    expectPlayable(match);
    EXPECT_EQ(match.home_team_name(), "Quick");
    EXPECT_EQ(match.away_user_id(), testing::GamesWorld::kQuickMatchOpponentId.toStdString());
    EXPECT_GT(match.home_rating(), 0);
    EXPECT_GT(match.away_rating(), 0);
    // Chemistry as the app counts it (out of 33): the same squads always get the same.
    EXPECT_GE(match.home_chemistry(), 0);
    EXPECT_LE(match.home_chemistry(), 33);
    EXPECT_LE(match.away_chemistry(), 33);
    std::set<std::string> kinds;
    std::map<std::string, int> goalsBy;
    for (const auto& event : match.events()) {
      kinds.insert(event.kind());
      EXPECT_FALSE(event.commentary().empty());
      // These events belong to no player, so they are left out of the name check, though their
      // kinds were already counted above.
      if (event.kind() == "kickoff" || event.kind() == "halftime" ||
          event.kind() == "finalWhistle") {
        continue;
      }
      EXPECT_TRUE(names.count(event.player_name())) << event.player_name();
      if (event.kind() == "goal" || event.kind() == "penaltyGoal") ++goalsBy[event.player_name()];
    }
    // Every single match must contain all 19 kinds, the three skipped ones included, not merely
    // the 200 rounds together.
    EXPECT_EQ(kinds.size(), 19U);
    int most = 0;
    for (const auto& [name, goals] : goalsBy) most = std::max(most, goals);
    // Goals are summed by name over both teams. With a tie any top scorer will do, and in a match
    // without goals both sides are 0, because looking up a missing name yields 0.
    EXPECT_EQ(goalsBy[match.man_of_the_match()], most);
    auto get = withSession<games::GetH2HMatchRequest>(ana);
    get.set_match_id(match.match_id());
    EXPECT_EQ(reply<games::GetH2HMatchResponse>("GetH2HMatch", get).match().SerializeAsString(),
              match.SerializeAsString());
  }
}

// Covers finding the receiver by name and the life of a challenge on the test clock: pending at 9
// minutes, expired at 10, gone from both lists a day later.
TEST_F(GamesWorldTest, ChallengesFindTheManagerByDisplayNameCarrySecondsAndExpire) {
  const std::string ana = signIn(kAna);
  const std::string bob = signIn(kBob);
  const auto bobUser = game_.userForSession(bob);
  ASSERT_TRUE(bobUser);
  game_.setTradingDisplayName(bobUser->accountKey, QStringLiteral("BobTheBuilder"));

  const qint64 sentAt = clock_.now().toSecsSinceEpoch();
  // The spaces around the name and the lower case are deliberate: the lookup must ignore both.
  const games::H2HInvite byName = challenge(ana, "  bobthebuilder ");
  EXPECT_EQ(byName.to_user_id(), kBob) << "the display name in any case names Bob";
  EXPECT_EQ(byName.created_at(), sentAt) << "seconds, not milliseconds";
  // This also creates a second challenge, hence the two incoming ones below.
  EXPECT_EQ(challenge(ana, kBob).to_user_id(), kBob) << "the user id still works";

  auto list = [&](const std::string& token) {
    return reply<games::ListH2HInvitesResponse>("ListH2HInvites",
                                                withSession<games::ListH2HInvitesRequest>(token));
  };
  clock_.advance(std::chrono::minutes(9));
  const games::ListH2HInvitesResponse early = list(bob);
  ASSERT_EQ(early.incoming_size(), 2);
  EXPECT_EQ(early.incoming(0).status(), "pending");
  clock_.advance(std::chrono::minutes(1));
  const games::ListH2HInvitesResponse late = list(bob);
  for (const auto& invite : late.incoming()) EXPECT_EQ(invite.status(), "expired");
  EXPECT_EQ(answer(bob, byName.invite_id(), true).status, 9) << "an expired challenge is over";
  clock_.advance(std::chrono::hours(24));
  EXPECT_EQ(list(bob).incoming_size(), 0) << "old challenges go";
  EXPECT_EQ(list(ana).outgoing_size(), 0);
}

// Bob's first calls name him by his address (he had no trading name yet); once he has one,
// that is the name his challenges and the boards show.
TEST_F(GamesWorldTest, ATradingNameWinsOverTheAddressSentBeforeIt) {
  const std::string ana = signIn(kAna);
  const std::string bob = signIn(kBob);
  // The address is sent as display name first, so that there is an older name the trading name has
  // to replace.
  auto request = withSession<games::SubmitOverallCollectionPercentRequest>(bob);
  request.set_username(kBob);
  request.set_display_name(kBob);
  EXPECT_TRUE(reply<games::SubmitOverallCollectionPercentResponse>("SubmitOverallCollectionPercent",
                                                                   request)
                  .ok());
  game_.setTradingDisplayName(game_.userForSession(bob)->accountKey,
                              QStringLiteral("BobTheBuilder"));

  EXPECT_EQ(challenge(bob, kAna).from_display_name(), "BobTheBuilder");
  const auto incoming = reply<games::ListH2HInvitesResponse>(
      "ListH2HInvites", withSession<games::ListH2HInvitesRequest>(ana));
  ASSERT_EQ(incoming.incoming_size(), 1);
  EXPECT_EQ(incoming.incoming(0).from_display_name(), "BobTheBuilder");
  games::GetLeaderboardRequest boardRequest;
  boardRequest.set_limit(100);
  const auto board =
      reply<games::GetLeaderboardResponse>("GetOverallPercentageLeaderboard", boardRequest);
  // Ana and Bob both own the full collection and tie, so the names are checked as a set and not by
  // position.
  std::set<std::string> names;
  for (const auto& entry : board.entries()) names.insert(entry.display_name());
  EXPECT_EQ(names.count("BobTheBuilder"), 1u);
  EXPECT_EQ(names.count(kBob), 0u);
}

// Tries the same faulty squads on the quick match and on a challenge, then one on accepting, since
// a squad can enter by all three ways.
TEST_F(GamesWorldTest, OnlyElevenOwnedCardsInSlotsZeroToTenMakeASquad) {
  const std::string ana = signIn(kAna);
  const std::string bob = signIn(kBob);
  // slot is the position in the list and index the number written into it. Everything else stays
  // valid, so each case has one fault: position 4 with index 3 repeats the index of position 3,
  // while the list still has eleven entries.
  const auto withSlot = [](int slot, int index, const std::string& card) {
    games::H2HTeam team = squad("Ana XI");
    team.mutable_slots(slot)->set_index(index);
    team.mutable_slots(slot)->set_card_id(card);
    return team;
  };
  games::H2HTeam ten = squad("Ten");
  ten.mutable_slots()->RemoveLast();
  struct Case {
    const char* what;
    games::H2HTeam team;
  };
  const Case cases[] = {
      {"a card Ana does not own", withSlot(4, 4, "999999")},
      {"ten slots", ten},
      {"a slot index twice", withSlot(4, 3, "100001")},
      {"a slot index past 10", withSlot(4, 11, "100001")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto quickRequest = withSession<games::QuickH2HRequest>(ana);
    *quickRequest.mutable_team() = c.team;
    // A faulty squad gets a different status from a missing one, which is refused with 3 in the
    // challenge test.
    EXPECT_EQ(call<games::QuickH2HResponse>("QuickH2H", quickRequest).status, 9);
    auto invite = withSession<games::SendH2HInviteRequest>(ana);
    invite.set_to_user_id(kBob);
    *invite.mutable_team() = c.team;
    EXPECT_EQ(call<games::SendH2HInviteResponse>("SendH2HInvite", invite).status, 9);
  }
  // The challenge itself is valid, so the refusal can come only from the squad Bob accepts with.
  const std::string open = challenge(ana, kBob).invite_id();
  auto accept = withSession<games::RespondH2HInviteRequest>(bob);
  accept.set_invite_id(open);
  accept.set_accept(true);
  *accept.mutable_team() = withSlot(0, 0, "999999");
  EXPECT_EQ(call<games::RespondH2HInviteResponse>("RespondH2HInvite", accept).status, 9);
}

// The built-in opponent must not get in the way of real players: Bob's call after three seconds
// still pairs him with Ana, and her next poll returns that same match.
TEST_F(GamesWorldTest, WithTheQuickMatchOpponentOnTwoWaitingPlayersStillMeetEachOther) {
  games_.setQuickMatchOpponent(true);
  const std::string ana = signIn(kAna);
  const std::string bob = signIn(kBob);
  EXPECT_TRUE(quick(ana).queued());
  clock_.advance(std::chrono::seconds(3));
  const auto bobs = quick(bob);
  ASSERT_TRUE(bobs.has_match());
  EXPECT_EQ(bobs.match().home_user_id(), kAna);
  EXPECT_EQ(bobs.match().away_user_id(), kBob);
  EXPECT_EQ(quick(ana).match_id(), bobs.match_id());
}

// Bob calls 61 seconds after Ana joined and 31 seconds after her last poll; by then her entry must
// be gone.
TEST_F(GamesWorldTest, AQueuedPlayerWhoStopsPollingLeavesTheQueue) {
  const std::string ana = signIn(kAna);
  const std::string bob = signIn(kBob);
  EXPECT_TRUE(quick(ana).queued());
  clock_.advance(std::chrono::seconds(30));
  EXPECT_TRUE(quick(ana).queued());
  clock_.advance(std::chrono::seconds(31));
  EXPECT_TRUE(quick(bob).queued()) << "Ana's squad went: Bob waits instead of playing it";
  // Ana's return counts as a new join. Bob is now the one who waited, so he plays at home.
  const auto anas = quick(ana);
  EXPECT_FALSE(anas.queued());
  EXPECT_EQ(anas.match().home_user_id(), kBob);
}

// Both calls carry a valid session, so the status comes from the methods themselves and not from
// the session check.
TEST_F(GamesWorldTest, DuelsAndRanksAreUnimplemented) {
  const std::string ana = signIn(kAna);
  EXPECT_EQ(
      call<games::ListDuelsResponse>("ListDuels", withSession<games::ListDuelsRequest>(ana)).status,
      12);
  EXPECT_EQ(
      call<games::GetMyRankResponse>("GetMyRank", withSession<games::GetMyRankRequest>(ana)).status,
      12);
}

}  // namespace
}  // namespace ostrel
