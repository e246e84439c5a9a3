/*
 * Drives a GamesGRPCService against a scripted gRPC server and checks the requests it sends, the
 * results it hands back, and the errors and notifications that follow a failure. Three tables
 * group the client's operations by where their session comes from: the held game session, a token
 * argument, or none at all. A typical test scripts replies by method path, sets the session in the
 * game client, runs a task to its end and then reads the request the server recorded. The client
 * under test borrows the fixture's game client and notification center, so a session restored or
 * ended in a test changes what later calls in that test do.
 */
#include <grpcpp/grpcpp.h>
#include <gtest/gtest.h>

#include <functional>

#include "GameClientFixture.h"
#include "net/GamesGRPCService.h"
#include "net/GrpcCall.h"
#include "platform/Console.h"

namespace ostrel {
namespace {

using testing::errorOf;
using testing::ScriptedGrpcServer;
using testing::valueOf;

// The result, such as "/games.GamesService/QuickH2H", is the key under which the server both
// scripts a reply and records a request, so the two sides must build it the same way.
std::string gamesMethod(const std::string& name) {
  return "/games.GamesService/" + name;
}

// The GrpcCallFailure a task must fail with, unchanged.
template <class T>
std::optional<GrpcCallFailure> callFailureOf(QCoro::Task<T> task) {
  auto outcome = testing::runToCompletion(std::move(task));
  if (outcome.index() == 0) {
    ADD_FAILURE() << "the task succeeded";
    return std::nullopt;
  }
  // The outcome holds the task's value at index 0 and an exception pointer at index 1. Rethrowing
  // is how the type behind that pointer can be told apart.
  try {
    std::rethrow_exception(std::get<1>(outcome));
  } catch (const GrpcCallFailure& failure) {
    // Returned by value, because the reference ends with the handler.
    return failure;
  } catch (...) {
    // A mapped error that is not a GrpcCallFailure ends up here. The test is marked as failed and
    // the caller gets nullopt, so callers must check the result before reading it.
    ADD_FAILURE() << "the task failed with another error";
  }
  return std::nullopt;
}

// Two teams built with the same name have equal content. The invite test relies on this when it
// compares the serialized bytes of a sent team with those of a freshly built one.
games::H2HTeam team(const std::string& name) {
  games::H2HTeam t;
  t.set_team_name(name);
  t.set_formation("4-4-2");
  t.add_slots()->set_card_id("card-1");
  return t;
}

// One operation of the games client, with the method it calls.
struct GamesCall {
  // The bare method name, without the service path. It must name the method that run really calls,
  // or the per-method request counts in the tests come out as 0.
  const char* method;
  // Takes the client as an argument instead of capturing one, so the same static table also works
  // after a test has replaced games_.
  std::function<QCoro::Task<void>(GamesGRPCService&)> run;
};

// Operations that take their token from the game client and fail without one. The table is a
// function static, built on first use and kept to the end of the program, so tests may hold
// pointers to it. The release test takes its first entry as the sample for this family.
const std::vector<GamesCall>& gameSessionCalls() {
  using testing::discard;
  static const std::vector<GamesCall> calls = {
      {"SendH2HInvite", [](auto& s) { return discard(s.sendH2HInvite("u2", team("A"))); }},
      {"ListH2HInvites", [](auto& s) { return discard(s.listH2HInvites()); }},
      {"RespondH2HInvite",
       [](auto& s) { return discard(s.respondH2HInvite("i1", true, std::nullopt)); }},
      {"GetH2HMatch", [](auto& s) { return discard(s.getH2HMatch("m1")); }},
      {"ListH2HMatches", [](auto& s) { return discard(s.listH2HMatches(10)); }},
      {"QuickH2H", [](auto& s) { return discard(s.quickH2H(team("A"))); }},
      {"CancelQuickH2H", [](auto& s) { return discard(s.cancelQuickH2H()); }},
      {"GetH2HStats", [](auto& s) { return discard(s.getH2HStats(std::nullopt)); }},
      {"ListH2HLeaderboard", [](auto& s) { return discard(s.listH2HLeaderboard(10)); }},
  };
  return calls;
}

// These get their token as an argument. "arg-tok" differs from the "game-tok" that the tests put
// in the game client, so a request shows which of the two was used.
const std::vector<GamesCall>& submissionCalls() {
  static const std::vector<GamesCall> calls = {
      {"SubmitEvent", [](auto& s) { return s.submitEvent("arg-tok", "u", "U", "pack", 3); }},
      {"SubmitOverallCollectionPercent",
       [](auto& s) {
         return testing::discard(s.submitOverallCollectionPercent("arg-tok", "u", "U"));
       }},
  };
  return calls;
}

// Operations that neither take a token nor need a held game session. Their failures also come back
// in another form than those of the other two families: as the raw GrpcCallFailure.
const std::vector<GamesCall>& leaderboardCalls() {
  using testing::discard;
  static const std::vector<GamesCall> calls = {
      {"GetLeaderboard", [](auto& s) { return discard(s.getLeaderboard("2024-05-01", 10)); }},
      {"GetKeepyUppyLeaderboard",
       [](auto& s) { return discard(s.getKeepyUppyLeaderboard(std::nullopt, 10)); }},
      {"GetOverallPercentageLeaderboard",
       [](auto& s) { return discard(s.getOverallPercentageLeaderboard(10)); }},
      {"GetTradingProfitLeaderboard",
       [](auto& s) { return discard(s.getTradingProfitLeaderboard(10)); }},
  };
  return calls;
}

// The session field of a received request: field 1, a message with the token as its field 1.
std::optional<std::string> sessionOf(const std::string& requestBytes) {
  // One request type serves to read the session of other request types too, since protobuf decodes
  // by field number and not by message name. This holds as long as those requests keep their
  // session in field 1.
  const auto session = decodeWireBytes<games::ListH2HInvitesRequest>(requestBytes);
  // Keeps a request without a session apart from one whose session is present but holds an empty
  // token.
  if (!session.has_session()) return std::nullopt;
  return session.session().session_token();
}

class GamesClientTest : public testing::GameClientFixture {
protected:
  // Initialized after the base fixture is constructed but before SetUp() runs, so makeGames() may
  // rely only on what the base constructor has prepared.
  std::unique_ptr<GamesGRPCService> games_ = makeGames();

  // Builds a client wired to the fixture's game client and notification center, both passed as
  // plain pointers. As a member of the derived class, games_ is destroyed before the base part
  // that holds center_. Tests call this again to swap in a client with another transport builder
  // or to replace a released one.
  std::unique_ptr<GamesGRPCService> makeGames(TransportBuilder builder = {}) {
    GamesGRPCService::Environment environment;
    environment.connection = GamesGRPCService::connectionSpec(configuration());
    environment.transportBuilder = std::move(builder);
    environment.gameClient = &service();
    environment.notifications = &center_;
    return std::make_unique<GamesGRPCService>(std::move(environment));
  }

  // Dereferences games_ anew on each call. It must not be used between games_.reset() and the next
  // makeGames(), and a reference kept from before a replacement dangles.
  GamesGRPCService& games() { return *games_; }

  void answerAllWithEmptyReplies() {
    for (const auto* list : {&gameSessionCalls(), &submissionCalls(), &leaderboardCalls()}) {
      for (const GamesCall& call : *list) {
        // A reply body of no bytes decodes as a message with its fields at their defaults, which
        // is why one reply can serve methods with different response types.
        tls_.server.onUnary(gamesMethod(call.method),
                            [](const auto&) { return ScriptedGrpcServer::Reply::ok(""); });
      }
    }
  }

  // Request selects only how the recorded bytes are decoded and is not checked against the method
  // name. The limit test uses this to read several request types through one.
  template <class Request>
  Request lastGamesRequest(const std::string& name) const {
    return lastRequestOf<Request>(gamesMethod(name));
  }
};

// --- Session placement

TEST_F(GamesClientTest, EachCallFamilySendsItsSession) {
  answerAllWithEmptyReplies();
  service().restoreSession("game-tok");
  struct Family {
    const std::vector<GamesCall>* calls;
    std::optional<std::string> session;
  };
  for (const Family& family :
       {Family{&gameSessionCalls(), "game-tok"}, Family{&submissionCalls(), "arg-tok"},
        Family{&leaderboardCalls(), std::nullopt}}) {
    for (const GamesCall& call : *family.calls) {
      // Names the table entry in a failure message, since the assertions below are shared by the
      // whole loop.
      SCOPED_TRACE(call.method);
      valueOf(call.run(games()));
      const auto received = tls_.server.received(gamesMethod(call.method));
      // Each method is called once in this test, so exactly one request is expected. ASSERT stops
      // the test here before received[0] could index an empty list.
      ASSERT_EQ(received.size(), 1u);
      // Leaderboard requests have no field 1 message; their day must not read as a session.
      if (family.session) {
        EXPECT_EQ(sessionOf(received[0].request), family.session);
      }
      // The token travels in the request message. Even with a game session held, none may show up
      // in the call's metadata.
      EXPECT_EQ(received[0].metadata.count("authorization"), 0u);
    }
  }
  EXPECT_EQ(lastGamesRequest<games::GetLeaderboardRequest>("GetLeaderboard").day(), "2024-05-01");
}

TEST_F(GamesClientTest, WithoutAGameSessionTheH2HCallsFailBeforeSending) {
  answerAllWithEmptyReplies();
  // Code 1 is the client's own here and does not come from the server, as no request is sent.
  const AppError missing("Games", 1, "Missing game session");
  for (const GamesCall& call : gameSessionCalls()) {
    SCOPED_TRACE(call.method);
    EXPECT_EQ(errorOf(call.run(games())), missing);
    EXPECT_TRUE(tls_.server.received(gamesMethod(call.method)).empty());
  }
  // The others need no game session.
  for (const auto* list : {&submissionCalls(), &leaderboardCalls()}) {
    for (const GamesCall& call : *list) {
      SCOPED_TRACE(call.method);
      valueOf(call.run(games()));
      EXPECT_EQ(tls_.server.received(gamesMethod(call.method)).size(), 1u);
    }
  }
  // Notifications are looked at after settle(), because one may still be on its way when the task
  // has already ended.
  settle();
  EXPECT_TRUE(invalidations_.empty());
}

TEST_F(GamesClientTest, AnEmptyGameTokenIsSentAsItIs) {
  answerAllWithEmptyReplies();
  service().restoreSession("");
  valueOf(games().listH2HInvites());
  const auto request = lastGamesRequest<games::ListH2HInvitesRequest>("ListH2HInvites");
  EXPECT_TRUE(request.has_session());
  EXPECT_EQ(request.session().session_token(), "");
}

// --- Requests

TEST_F(GamesClientTest, LimitsAreClampedOnlyForTheH2HLists) {
  answerAllWithEmptyReplies();
  service().restoreSession("game-tok");
  struct Case {
    std::function<QCoro::Task<void>(GamesGRPCService&, qint32)> run;
    const char* method;
    qint32 limit;
    // The limit expected on the wire, which differs from the one passed in wherever the client
    // clamps.
    qint32 sent;
  };
  const auto matches = [](GamesGRPCService& s, qint32 l) {
    return testing::discard(s.listH2HMatches(l));
  };
  const auto board = [](GamesGRPCService& s, qint32 l) {
    return testing::discard(s.listH2HLeaderboard(l));
  };
  const auto points = [](GamesGRPCService& s, qint32 l) {
    return testing::discard(s.getLeaderboard(std::nullopt, l));
  };
  const auto keepyUppy = [](GamesGRPCService& s, qint32 l) {
    return testing::discard(s.getKeepyUppyLeaderboard(std::nullopt, l));
  };
  // The cases pin both ends of each range. Matches are held to 1 to 50, so -5 is sent as 1 and
  // 1000 as 50; the head-to-head board is held to 1 to 100, so 500 is sent as 100. The other
  // leaderboards pass the number through, even 0 and -3.
  const std::vector<Case> cases = {
      {matches, "ListH2HMatches", 0, 1},       {matches, "ListH2HMatches", -5, 1},
      {matches, "ListH2HMatches", 20, 20},     {matches, "ListH2HMatches", 1000, 50},
      {board, "ListH2HLeaderboard", 0, 1},     {board, "ListH2HLeaderboard", 100, 100},
      {board, "ListH2HLeaderboard", 500, 100}, {points, "GetLeaderboard", 0, 0},
      {points, "GetLeaderboard", 1000, 1000},  {keepyUppy, "GetKeepyUppyLeaderboard", -3, -3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.method) + " " + std::to_string(c.limit));
    // The call must be finished before the next line reads the latest request. Several cases share
    // a method, so an earlier case's request is already on record.
    valueOf(c.run(games(), c.limit));
    // Every one of these requests has its limit as field 2.
    EXPECT_EQ(lastGamesRequest<games::ListH2HMatchesRequest>(c.method).limit(), c.sent);
  }
  // This is the request of the case with limit 1000. The keepy-uppy case after it goes to another
  // method and does not displace it.
  const auto request = lastGamesRequest<games::GetLeaderboardRequest>("GetLeaderboard");
  EXPECT_EQ(request.day(), "");
}

TEST_F(GamesClientTest, OptionalPartsAreSentOnlyWhenGiven) {
  answerAllWithEmptyReplies();
  service().restoreSession("game-tok");

  valueOf(games().submitEvent("tok", "user", "User", std::nullopt, 7));
  auto event = lastGamesRequest<games::SubmitEventRequest>("SubmitEvent");
  // Leaving out the type does not leave out the event: the message is still sent, with the amount
  // in it.
  EXPECT_TRUE(event.has_event());
  EXPECT_EQ(event.event().type(), "");
  EXPECT_EQ(event.event().amount(), 7);
  EXPECT_EQ(event.username(), "user");
  EXPECT_EQ(event.display_name(), "User");

  // An absent user ID and an empty one must look the same to the server.
  for (const std::optional<QString>& userID :
       {std::optional<QString>(), std::optional<QString>("")}) {
    valueOf(games().getH2HStats(userID));
    const auto stats = lastGamesRequest<games::GetH2HStatsRequest>("GetH2HStats");
    EXPECT_EQ(stats.user_id(), "");
  }
  valueOf(games().getH2HStats(QString("rival")));
  EXPECT_EQ(lastGamesRequest<games::GetH2HStatsRequest>("GetH2HStats").user_id(), "rival");

  valueOf(games().respondH2HInvite("inv", false, std::nullopt));
  auto respond = lastGamesRequest<games::RespondH2HInviteRequest>("RespondH2HInvite");
  // A message field has presence in protobuf, so an absent team can be told from an empty one. The
  // invite at the end of this test shows the other side, where the team is sent regardless.
  EXPECT_FALSE(respond.has_team());
  EXPECT_EQ(respond.invite_id(), "inv");
  EXPECT_FALSE(respond.accept());
  valueOf(games().respondH2HInvite("inv", true, team("Blues")));
  respond = lastGamesRequest<games::RespondH2HInviteRequest>("RespondH2HInvite");
  EXPECT_EQ(respond.team().SerializeAsString(), team("Blues").SerializeAsString());

  valueOf(games().sendH2HInvite("u9", games::H2HTeam()));
  const auto invite = lastGamesRequest<games::SendH2HInviteRequest>("SendH2HInvite");
  EXPECT_TRUE(invite.has_team());  // always present, even when empty
  EXPECT_EQ(invite.to_user_id(), "u9");
}

// --- Replies

TEST_F(GamesClientTest, MissingReplyPartsComeBackEmptyAndNoOkIsExamined) {
  answerAllWithEmptyReplies();
  service().restoreSession("game-tok");
  EXPECT_EQ(valueOf(games().sendH2HInvite("u", team("A"))).SerializeAsString(), "");
  EXPECT_EQ(valueOf(games().getH2HMatch("m")).SerializeAsString(), "");
  const games::H2HUserStats stats = valueOf(games().getH2HStats(std::nullopt));
  EXPECT_EQ(stats.wins(), 0);
  EXPECT_EQ(stats.user_id(), "");
  // The result is read from the reply, so a reply that leaves it out counts as not cancelled.
  EXPECT_FALSE(valueOf(games().cancelQuickH2H()));

  games::SubmitEventResponse refused;
  refused.set_ok(false);
  answer(gamesMethod("SubmitEvent"), refused);
  // valueOf() needs the task to succeed, so a reply that refuses the event must not turn into an
  // error.
  valueOf(games().submitEvent("tok", "u", "U", "pack_open", 1));  // completes

  games::ListH2HMatchesResponse list;
  list.add_matches()->set_match_id("m1");
  list.add_matches()->set_match_id("m2");
  // Takes the place of the empty reply scripted for this method at the start of the test.
  answer(gamesMethod("ListH2HMatches"), list);
  const auto matches = valueOf(games().listH2HMatches(5));
  ASSERT_EQ(matches.size(), 2u);
  EXPECT_EQ(matches[1].match_id(), "m2");
}

// A server that sends longer lists than were asked for sizes nothing past the limit sent: each
// list keeps its first entries (a limit of 0 or less asks for the server's own number), and the
// matches that are kept carry their events.
TEST_F(GamesClientTest, RepliesLongerThanTheLimitAskedForKeepTheirFirstEntries) {
  service().restoreSession("game-tok");
  // Larger than each limit asked for below, so each of those replies has something to cut. It is
  // constexpr so that the braces of a Case accept the int as a std::size_t; a non-constant int
  // would be a narrowing error.
  constexpr int kSent = 300;
  games::ListH2HMatchesResponse matches;
  games::GetLeaderboardResponse points;
  games::ListH2HLeaderboardResponse h2h;
  for (int i = 0; i < kSent; ++i) {
    games::H2HMatchResult* match = matches.add_matches();
    match->set_match_id("m" + std::to_string(i));
    // One event in each match lets the test see that shortening the list leaves the content of the
    // kept matches alone.
    match->add_events()->set_commentary("kick-off");
    points.add_entries()->set_username("p" + std::to_string(i));
    h2h.add_entries()->set_user_id("h" + std::to_string(i));
  }
  answer(gamesMethod("ListH2HMatches"), matches);
  answer(gamesMethod("GetLeaderboard"), points);
  answer(gamesMethod("ListH2HLeaderboard"), h2h);
  struct Case {
    const char* what;
    std::function<std::vector<std::string>(GamesGRPCService&)> read;
    std::size_t kept;
  };
  // Copies the names out. The callers pass entries of a temporary response, which lives until the
  // end of their return statement but no longer.
  const auto usernames = [](const auto& entries) {
    std::vector<std::string> names;
    for (const auto& entry : entries) names.push_back(entry.username());
    return names;
  };
  const std::vector<Case> cases = {
      {"matches, 20 asked",
       [](GamesGRPCService& s) {
         const std::vector<games::H2HMatchResult> matches = valueOf(s.listH2HMatches(20));
         std::vector<std::string> ids;
         for (const auto& match : matches) {
           EXPECT_EQ(match.events_size(), 1) << match.match_id();
           ids.push_back(match.match_id());
         }
         return ids;
       },
       20},
      {"points, 7 asked",
       [&](GamesGRPCService& s) {
         return usernames(valueOf(s.getLeaderboard(std::nullopt, 7)).entries());
       },
       7},
      {"points, the server's number",
       [&](GamesGRPCService& s) {
         return usernames(valueOf(s.getLeaderboard(std::nullopt, 0)).entries());
       },
       kSent},
      {"head-to-head, 100 asked",
       [](GamesGRPCService& s) {
         const games::ListH2HLeaderboardResponse board = valueOf(s.listH2HLeaderboard(100));
         std::vector<std::string> ids;
         for (const auto& entry : board.entries()) ids.push_back(entry.user_id());
         return ids;
       },
       100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<std::string> got = c.read(games());
    // Guards the back() below, which must not be called on an empty list.
    ASSERT_EQ(got.size(), c.kept);
    // Shows that the first entries were kept and not the last. With 20 kept, the last ID is "m19";
    // dropping its letter gives "19", which is 20 - 1. Had the end of the list been kept, it would
    // be "299".
    EXPECT_EQ(got.back().substr(1), std::to_string(c.kept - 1));
  }
}

// --- Errors and session expiry

TEST_F(GamesClientTest, AnExpiredSessionOnAnH2HCallOnlyPostsTheNotification) {
  service().restoreSession("game-tok");
  fail(gamesMethod("ListH2HInvites"), grpc::StatusCode::UNAUTHENTICATED, "invalid session");
  // 16 is the gRPC status UNAUTHENTICATED. The error keeps the server's text behind a status
  // prefix, while the notification below carries a fixed message meant for the user.
  EXPECT_EQ(errorOf(games().listH2HInvites()),
            AppError("Games", 16, "FAILURE unauthenticated: invalid session"));
  settle();
  ASSERT_EQ(invalidations_.size(), 1);
  EXPECT_EQ(invalidations_[0].value("message").toString(),
            "Your session expired. Please sign in again.");
  // The game session is the game client's to end.
  EXPECT_EQ(service().sessionToken(), "game-tok");
}

TEST_F(GamesClientTest, MappedFailuresCarryTheStatusAndPostOnlyForAnExpiredHeldSession) {
  struct Case {
    const char* name;
    // Must hold a value in each case, as the loop dereferences it without a check.
    std::optional<QString> gameSession;
    grpc::StatusCode code;
    std::string message;
    QString expected;
    bool posts;
  };
  // An expiry is not tied to UNAUTHENTICATED: PERMISSION_DENIED with the text "Bad Token" also
  // posts. A failure such as NOT_FOUND, with a text that says nothing of a token or session, does
  // not, even though a session is held.
  const std::vector<Case> cases = {
      {"not an expiry", "tok", grpc::StatusCode::NOT_FOUND, "no such match",
       "FAILURE notFound: no such match", false},
      {"permission on a token", "tok", grpc::StatusCode::PERMISSION_DENIED, "Bad Token",
       "FAILURE permissionDenied: Bad Token", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Empties the list for each case, so that the size checked below counts this case's
    // notifications alone.
    invalidations_.clear();
    service().restoreSession(*c.gameSession);
    fail(gamesMethod("GetH2HMatch"), c.code, c.message);
    EXPECT_EQ(errorOf(games().getH2HMatch("m")), AppError("Games", c.code, c.expected));
    settle();
    EXPECT_EQ(invalidations_.size(), c.posts ? 1 : 0);
  }
  // The submissions take their token as an argument: with no game session held, nothing is posted.
  service().signOut();
  // Cleared after signOut(), so that the notification from the last case above is not counted
  // against the submission.
  invalidations_.clear();
  fail(gamesMethod("SubmitEvent"), grpc::StatusCode::UNAUTHENTICATED, "session expired");
  // The failure is still mapped to an AppError with status 16; only the notification is missing.
  EXPECT_EQ(errorOf(games().submitEvent("old", "u", "U", std::nullopt, 1)),
            AppError("Games", 16, "FAILURE unauthenticated: session expired"));
  settle();
  EXPECT_TRUE(invalidations_.empty());
}

// The session is held and the status is UNAUTHENTICATED, a pair that makes an H2H call post a
// notification. The leaderboard reads post nothing and hand on the status and text without the
// prefix of the mapped errors.
TEST_F(GamesClientTest, LeaderboardReadsPassTheRuntimeErrorUnmapped) {
  service().restoreSession("game-tok");
  for (const GamesCall& call : leaderboardCalls()) {
    SCOPED_TRACE(call.method);
    fail(gamesMethod(call.method), grpc::StatusCode::UNAUTHENTICATED, "session expired");
  }
  // An ASSERT in this lambda returns from the lambda alone, so the checks of the remaining methods
  // still run when one fails.
  const auto check = [](std::optional<GrpcCallFailure> failure) {
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->statusCode(), 16);
    EXPECT_EQ(failure->statusMessage(), "session expired");
  };
  check(callFailureOf(games().getLeaderboard(std::nullopt, 5)));
  check(callFailureOf(games().getKeepyUppyLeaderboard("d", 5)));
  check(callFailureOf(games().getOverallPercentageLeaderboard(5)));
  check(callFailureOf(games().getTradingProfitLeaderboard(5)));
  settle();
  EXPECT_TRUE(invalidations_.empty());
  EXPECT_EQ(service().sessionToken(), "game-tok");
}

// --- The disabled client

TEST_F(GamesClientTest, ADisabledClientFailsWithItsUnavailableErrorAndSendsNothing) {
  // Must exist before makeGames(), since the warnings are written while the client is being built.
  ConsoleCapture console;
  int attempts = 0;
  // The builder runs twice, once for the primary transport and once for the fallback, and the
  // counter in the error text tells the two apart. The return type has to be spelled out, because
  // a body that only throws would be deduced as void.
  games_ = makeGames([&](const TransportTarget&) -> std::shared_ptr<grpc::Channel> {
    throw TransportBuildError(QString("attempt %1").arg(++attempts));
  });
  EXPECT_EQ(console.lines(),
            (QStringList{"[GamesGRPCService] Warning: primary transport creation failed: attempt "
                         "1. Falling back to default TLS trust.",
                         "[GamesGRPCService] Warning: failed to create fallback transport: "
                         "attempt 2. Disabling service requests."}));
  // Carries the detail of the second attempt, as it is the fallback's failure that disables the
  // client.
  const AppError unavailable("GamesGRPCService", -1,
                             "Games are temporarily unavailable. Please try again.",
                             QString("attempt 2"));
  EXPECT_EQ(games().startupError(), unavailable);

  // Without a game session the H2H calls stop at their session check.
  EXPECT_EQ(errorOf(games().quickH2H(team("A"))), AppError("Games", 1, "Missing game session"));
  // With a session held, the H2H calls get past their session check and reach the same unavailable
  // error as the other two families.
  service().restoreSession("game-tok");
  for (const auto* list : {&gameSessionCalls(), &submissionCalls(), &leaderboardCalls()}) {
    for (const GamesCall& call : *list) {
      SCOPED_TRACE(call.method);
      EXPECT_EQ(errorOf(call.run(games())), unavailable);
    }
  }
  // Asked without a method name, so it covers requests to whatever method.
  EXPECT_TRUE(tls_.server.received().empty());
  settle();
  EXPECT_TRUE(invalidations_.empty());
}

// Needs neither a server nor the fixture, as the spec is computed from the configuration alone.
// The host keeps its capitals, and the roots file is carried as a path in the spec while the
// transport security stays at its default.
TEST(GamesConnectionSpec, TheConfiguredGamesServerIsReachedThroughTheConfiguredRoots) {
  const AppConfiguration configuration = AppConfiguration::fromJson(
      R"({"GamesServerHost": "Games.Example.NET", "GamesServerPort": 8443,
          "TrustRootsFile": "/etc/roots.pem"})");
  const ConnectionSpec connection = GamesGRPCService::connectionSpec(configuration);
  EXPECT_EQ(connection.typeName, "GamesGRPCService");
  EXPECT_EQ(connection.host, "Games.Example.NET");
  EXPECT_EQ(connection.port, 8443);
  EXPECT_EQ(connection.systemTrustRootsPath, "/etc/roots.pem");
  EXPECT_EQ(makeTransportSecurity(connection), TransportSecurity{});
  EXPECT_TRUE(connection.methodLimits.empty());
}

// A released client cancels what it still runs: the call ends with the unavailable error and
// touches nothing of the client.
TEST_F(GamesClientTest, AReleasedClientCancelsItsRunningCalls) {
  signIn();
  for (const GamesCall& call : {gameSessionCalls().front(), leaderboardCalls().front()}) {
    SCOPED_TRACE(call.method);
    // Each round needs a new client, because the round before ended by releasing its own.
    games_ = makeGames();
    // Returning nullopt instead of a reply leaves the call held open on the server, so it is still
    // running when the client goes away.
    tls_.server.onUnary(gamesMethod(call.method), [](const auto&) { return std::nullopt; });
    testing::TaskWatcher<void> running(call.run(games()));
    // Waits until the server has the call. Without this, the reset could come before the request
    // was sent, and the test would not exercise a running call.
    ASSERT_TRUE(tls_.server.waitForHeld(1));
    // The watcher still holds the task here, so the task outlives the client it was started on and
    // must finish without reaching back into it.
    games_.reset();
    // The time limit turns a call that is never cancelled into a failure instead of a hang.
    EXPECT_EQ(running.wait(std::chrono::seconds(10)).error,
              GamesGRPCService::makeUnavailableError(ClientRelease::releasedCause()));
    // Lets the server finish the held call once the client's outcome is settled, so that it does
    // not linger into the next round, which again waits for one held call.
    tls_.server.releaseHeld(ScriptedGrpcServer::Reply::ok(""));
  }
}

}  // namespace
}  // namespace ostrel
