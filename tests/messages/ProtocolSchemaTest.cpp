// The services of the four packages as the servers expose them: method names (the request paths),
// order, message types and kinds.
#include <gtest/gtest.h>

#include <google/protobuf/descriptor.h>

#include <string>
#include <vector>

#include "messages/GameRecords.h"
#include "messages/GamesRecords.h"
#include "messages/MarketRecords.h"
#include "messages/TradingRecords.h"
#include "messages/games.grpc.pb.h"
#include "messages/market.grpc.pb.h"
#include "messages/trading.grpc.pb.h"

namespace ostrel {
namespace {

// One row of a service as its descriptor gives it. The request and reply are full names with the
// package, such as "games.CreateDuelRequest". Because serverStreaming defaults to false, a row
// written with three values also states that the method is unary.
struct Method {
  std::string name;
  std::string request;
  std::string reply;
  bool serverStreaming = false;
};

// Flattens the service of a .proto file into rows, in declaration order, so that an expected table
// can be compared by index. Only service 0 is read, and the count check makes a second service in
// the same file show up as a failure.
std::vector<Method> methodsOf(const google::protobuf::FileDescriptor& file) {
  EXPECT_EQ(file.service_count(), 1);
  const google::protobuf::ServiceDescriptor& service = *file.service(0);
  std::vector<Method> methods;
  for (int i = 0; i < service.method_count(); ++i) {
    const google::protobuf::MethodDescriptor& method = *service.method(i);
    // Method has no member for client streaming, so it is ruled out here for every method of every
    // service that passes through.
    EXPECT_FALSE(method.client_streaming());
    methods.push_back({method.name(), method.input_type()->full_name(),
                       method.output_type()->full_name(), method.server_streaming()});
  }
  return methods;
}

void expectMethods(const std::vector<Method>& actual, const std::vector<Method>& expected) {
  // A fatal check: on different sizes it returns from this helper before the loop, which keeps
  // actual[i] in range. It does not end the calling test by itself.
  ASSERT_EQ(actual.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    // Names the expected method in each failure below, so a swapped pair is reported at both of
    // its positions.
    SCOPED_TRACE(expected[i].name);
    EXPECT_EQ(actual[i].name, expected[i].name);
    EXPECT_EQ(actual[i].request, expected[i].request);
    EXPECT_EQ(actual[i].reply, expected[i].reply);
    EXPECT_EQ(actual[i].serverStreaming, expected[i].serverStreaming);
  }
}

TEST(ProtocolSchema, GamesServiceHasItsTwentyFourUnaryMethodsInOrder) {
  // gRPC builds the request path from this name and the method name, for example
  // "/games.GamesService/CreateDuel", so a renamed package or service would change every path.
  EXPECT_STREQ(games::GamesService::service_full_name(), "games.GamesService");
  // Three leaderboard methods share this request and reply, and three rank methods share the next
  // pair. The KeepyUppy methods have message types of their own and go through own() instead.
  const std::string leaderboardRequest = "games.GetLeaderboardRequest";
  const std::string leaderboardReply = "games.GetLeaderboardResponse";
  const std::string rankRequest = "games.GetMyRankRequest";
  const std::string rankReply = "games.GetMyRankResponse";
  // Covers the methods whose messages follow their name: own("CreateDuel") expects
  // games.CreateDuelRequest and games.CreateDuelResponse.
  auto own = [](const std::string& name) {
    return Method{name, "games." + name + "Request", "games." + name + "Response"};
  };
  // The message serves only as a handle: its descriptor leads to the .proto file that declares it,
  // and that file to the service.
  expectMethods(methodsOf(*Games_SessionToken::descriptor()->file()),
                {
                    own("SubmitEvent"),
                    {"GetLeaderboard", leaderboardRequest, leaderboardReply},
                    {"GetMyRank", rankRequest, rankReply},
                    own("SubmitOverallCollectionPercent"),
                    {"GetOverallPercentageLeaderboard", leaderboardRequest, leaderboardReply},
                    {"GetMyOverallPercentageRank", rankRequest, rankReply},
                    {"GetTradingProfitLeaderboard", leaderboardRequest, leaderboardReply},
                    {"GetMyTradingProfitRank", rankRequest, rankReply},
                    own("GetKeepyUppyLeaderboard"),
                    own("GetMyKeepyUppyRank"),
                    own("CreateDuel"),
                    own("AcceptDuel"),
                    own("StartDuelRound"),
                    own("ReportDuelRound"),
                    own("ListDuels"),
                    own("SendH2HInvite"),
                    own("ListH2HInvites"),
                    own("RespondH2HInvite"),
                    own("GetH2HMatch"),
                    own("ListH2HMatches"),
                    own("QuickH2H"),
                    own("CancelQuickH2H"),
                    own("GetH2HStats"),
                    own("ListH2HLeaderboard"),
                });
}

TEST(ProtocolSchema, MarketplaceServiceStreamsTwoListsWithTheTypesOfTheirUnaryTwins) {
  EXPECT_STREQ(market::MarketplaceService::service_full_name(), "market.MarketplaceService");
  auto own = [](const std::string& name) {
    return Method{name, "market." + name + "Request", "market." + name + "Response"};
  };
  // The two Subscribe rows reuse the request and reply of their List method, and the trailing true
  // marks them as server streaming. The other seven rows keep the default and must be unary.
  expectMethods(methodsOf(*Market_SessionMetadata::descriptor()->file()),
                {
                    own("GetMarketConfig"),
                    own("GetSellQuote"),
                    own("ListMarketListings"),
                    {"SubscribeMarketListings", "market.ListMarketListingsRequest",
                     "market.ListMarketListingsResponse", true},
                    own("ListMyListings"),
                    {"SubscribeMyListings", "market.ListMyListingsRequest",
                     "market.ListMyListingsResponse", true},
                    own("CreateListing"),
                    own("CancelListing"),
                    own("BuyListing"),
                });
}

TEST(ProtocolSchema, TradingServiceHasTheFourteenMethodsTheAppCalls) {
  EXPECT_STREQ(trading::TradingService::service_full_name(), "trading.TradingService");
  std::vector<Method> expected;
  for (const char* name : {"Login", "EnsureProfile", "GetWishlist", "UpdateWishlist", "SendInvite",
                           "ListInvites", "RespondInvite", "GetRoom", "UpdateOffer", "LeaveRoom",
                           "ConfirmTrade", "CompleteTrade", "RandomTrade", "CancelRandomTrade"}) {
    // The prefix is made a std::string first because name is a plain character pointer, and two of
    // those cannot be joined with +. The streaming flag is left out, so all fourteen must be
    // unary.
    expected.push_back({name, std::string("trading.") + name + "Request",
                        std::string("trading.") + name + "Response"});
  }
  expectMethods(methodsOf(*Trading_SessionMetadata::descriptor()->file()), expected);
}

TEST(ProtocolSchema, GameServiceHasTheThirtyOneMethodsTheAppCalls) {
  const std::vector<Method> methods = methodsOf(*Game_SessionMetadata::descriptor()->file());
  // Fatal, so that front() and back() below are not reached with an empty list.
  ASSERT_EQ(methods.size(), 31u);
  for (const Method& method : methods) {
    SCOPED_TRACE(method.name);
    // The expected types are derived from the method's own name, so a rename passes only when both
    // messages are renamed with it. The order is pinned at the two ends, by the first and last
    // name.
    EXPECT_EQ(method.request, "game." + method.name + "Request");
    EXPECT_EQ(method.reply, "game." + method.name + "Response");
  }
  EXPECT_EQ(methods.front().name, "Login");
  EXPECT_EQ(methods.back().name, "ApplySbcSquad");
}

// Pins the size of each package, so adding or removing a message means updating its row. The
// counts cover top-level declarations; the entry type that protobuf generates for a map field is
// nested in its message and is not counted.
TEST(ProtocolSchema, PackagesHoldTheirMessages) {
  struct Case {
    const google::protobuf::FileDescriptor* file;
    const char* package;
    int messages;
    int enums;
  } cases[] = {
      {Game_SessionMetadata::descriptor()->file(), "game", 99, 0},
      {Games_SessionToken::descriptor()->file(), "games", 52, 0},
      {Market_SessionMetadata::descriptor()->file(), "market", 18, 1},
      {Trading_SessionMetadata::descriptor()->file(), "trading", 61, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.package);
    EXPECT_EQ(c.file->package(), c.package);
    EXPECT_EQ(c.file->message_type_count(), c.messages);
    EXPECT_EQ(c.file->enum_type_count(), c.enums);
    for (int i = 0; i < c.file->message_type_count(); ++i) {
      const google::protobuf::Descriptor& message = *c.file->message_type(i);
      SCOPED_TRACE(message.full_name());
      // Field numbers run 1, 2, 3 ... without a gap, and no scalar has explicit presence.
      for (int f = 0; f < message.field_count(); ++f) {
        // field(f) follows declaration order, so this also requires the fields to be declared by
        // ascending number: field(0) must be number 1. Dropping a field from the middle would
        // leave a gap and fail here.
        EXPECT_EQ(message.field(f)->number(), f + 1);
        EXPECT_FALSE(message.field(f)->has_optional_keyword());
        // protobuf puts a proto3 optional field into a oneof of its own, and that one is returned
        // here too, so the check excludes both written and generated oneofs.
        EXPECT_EQ(message.field(f)->containing_oneof(), nullptr);
      }
    }
  }
}

}  // namespace
}  // namespace ostrel
