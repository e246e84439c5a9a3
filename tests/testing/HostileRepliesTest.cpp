/*
 * Runs sample protobuf replies through hostileReply and parses what comes back, to pin down which
 * fields a family of rewriting touches and which it must leave alone. hostileReply sees a method
 * path and raw bytes, so the path has to match the message that was serialized. The tests go from
 * plain records to JSON documents carried in a payload string, and end with lists grown up to the
 * receive limit.
 */
#include "testing/standalone/HostileReplies.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <nlohmann/json.hpp>

#include "messages/game.pb.h"
#include "messages/trading.pb.h"

namespace ostrel::testing {
namespace {

const std::string kInvites = "/trading.TradingService/ListInvites";

// One incoming invite with an id, a user id, a display name and a number, so each family finds
// something to rewrite. The outgoing list stays empty on purpose: growing it must give zero
// entries.
trading::ListInvitesResponse invites() {
  trading::ListInvitesResponse reply;
  trading::Invite* invite = reply.add_incoming();
  invite->set_invite_id("i1");
  invite->set_from_user_id("bo@example.com");
  invite->set_from_display_name("Bo");
  invite->set_created_at(1700000000000);
  invite->set_status("pending");
  return reply;
}

trading::ListInvitesResponse rewritten(HostileFamily family,
                                       const trading::ListInvitesResponse& reply = invites()) {
  trading::ListInvitesResponse out;
  // EXPECT rather than ASSERT, because gtest's ASSERT macros return from the function without a
  // value and this helper returns a message.
  EXPECT_TRUE(
      out.ParseFromString(hostileReply({.family = family}, kInvites, reply.SerializeAsString())));
  return out;
}

TEST(HostileReplies, EachFamilyRewritesWhatItNames) {
  const auto numbers = rewritten(HostileFamily::hugeNumbers);
  EXPECT_EQ(numbers.incoming(0).created_at(), std::numeric_limits<int64_t>::max());
  EXPECT_EQ(numbers.incoming(0).from_display_name(), "Bo");

  const auto lists = rewritten(HostileFamily::hugeLists);
  ASSERT_EQ(lists.incoming_size(), kHugeListLength);
  EXPECT_EQ(lists.outgoing_size(), 0) << "an empty list has nothing to copy";
  EXPECT_EQ(lists.incoming(0).invite_id(), "i1");
  // The first entry keeps its id and a copy gets its index appended, so entry 7 of a list grown
  // from i1 is i1~7. Equal ids would let a client merge the copies into one.
  EXPECT_EQ(lists.incoming(7).invite_id(), "i1~7") << "copies have ids of their own";
  EXPECT_EQ(lists.incoming(7).from_display_name(), "Bo");

  const auto markup = rewritten(HostileFamily::markup);
  EXPECT_NE(markup.incoming(0).from_display_name().find("<img src=\"http://"), std::string::npos);
  EXPECT_EQ(markup.incoming(0).invite_id(), "i1") << "ids are another family's";
  EXPECT_EQ(markup.incoming(0).from_user_id(), "bo@example.com");

  const auto ids = rewritten(HostileFamily::malformedIds);
  EXPECT_NE(ids.incoming(0).invite_id(), "i1");
  EXPECT_NE(ids.incoming(0).from_user_id(), "bo@example.com");
  EXPECT_EQ(ids.incoming(0).from_display_name(), "Bo");
}

TEST(HostileReplies, TokensTheConfigurationAndUnknownRepliesStayAsServed) {
  game::LoginResponse login;
  login.set_session_token("secret-token");
  login.set_trading_display_name("Ana");
  game::GetAppConfigResponse config;
  config.set_payload(R"({"GameServer":"localhost:1"})");
  for (HostileFamily family : {HostileFamily::hugeNumbers, HostileFamily::hugeLists,
                               HostileFamily::markup, HostileFamily::malformedIds}) {
    game::LoginResponse out;
    ASSERT_TRUE(out.ParseFromString(
        hostileReply({.family = family}, "/game.GameService/Login", login.SerializeAsString())));
    EXPECT_EQ(out.session_token(), "secret-token");
    const std::string configBytes = config.SerializeAsString();
    // Compares raw bytes, not parsed messages, so even a harmless parse and reserialize that
    // changed the encoding would fail here.
    EXPECT_EQ(hostileReply({.family = family}, "/game.GameService/GetAppConfig", configBytes),
              configBytes);
    // These two bytes are no valid protobuf message (the first one is a tag with field number 0),
    // so a reply of an unknown method has to pass through without being parsed.
    EXPECT_EQ(hostileReply({.family = family}, "/game.GameService/Nothing", "\x01\x02"),
              "\x01\x02");
  }
}

TEST(HostileReplies, DocumentsInsideRepliesAreRewrittenToo) {
  game::GetPacksResponse packs;
  packs.set_payload(R"({"packs":[{"id":"p1","name":"Gold","price":500,"imageUrl":"gold.png"}]})");
  // The payload is a JSON string inside a protobuf message, so it is unpacked twice. The JSON
  // parser throws on malformed text, which also fails the test if a rewrite breaks the document.
  const auto document = [&](HostileFamily family) {
    game::GetPacksResponse out;
    EXPECT_TRUE(out.ParseFromString(
        hostileReply({.family = family}, "/game.GameService/GetPacks", packs.SerializeAsString())));
    return nlohmann::json::parse(out.payload());
  };
  EXPECT_EQ(document(HostileFamily::hugeLists)["packs"].size(), std::size_t(kHugeListLength));
  EXPECT_GT(document(HostileFamily::hugeNumbers)["packs"][0]["price"].get<double>(), 1e18);
  const auto marked = document(HostileFamily::markup)["packs"][0];
  EXPECT_NE(marked["name"].get<std::string>().find("<img"), std::string::npos);
  // An image file name belongs with the ids: the markup family leaves it as it was, and
  // malformedIds changes it.
  EXPECT_EQ(marked["imageUrl"], "gold.png");
  EXPECT_NE(document(HostileFamily::malformedIds)["packs"][0]["imageUrl"], "gold.png");
}

// The largest reply a real server can send: a list grown past the receive limit stops just short
// of it, a document inside a reply (the catalogue) too.
TEST(HostileReplies, HugeListsStopJustShortOfTheReceiveLimit) {
  // length counts the entries of a grown reply and gives -1 when it no longer parses, which then
  // fails the lower bound in the loop.
  struct Case {
    const char* what;
    std::string method;
    std::string reply;
    std::function<int(const std::string&)> length;
  };
  trading::ListInvitesResponse wordy = invites();
  // With a name of 400 characters a million copies would need more than 400 MB, so the size limit
  // ends the growth and not the requested length.
  wordy.mutable_incoming(0)->set_from_display_name(std::string(400, 'b'));
  game::GetPacksResponse packs;
  packs.set_payload(R"({"packs":[{"id":"p1","name":"Gold","price":500,"imageUrl":"gold.png"}]})");
  const Case cases[] = {
      {"records", kInvites, wordy.SerializeAsString(),
       [](const std::string& bytes) {
         trading::ListInvitesResponse out;
         return out.ParseFromString(bytes) ? out.incoming_size() : -1;
       }},
      {"a document's list", "/game.GameService/GetPacks", packs.SerializeAsString(),
       [](const std::string& bytes) {
         game::GetPacksResponse out;
         if (!out.ParseFromString(bytes)) return -1;
         return int(nlohmann::json::parse(out.payload())["packs"].size());
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string grown = hostileReply(
        {.family = HostileFamily::hugeLists, .hugeListLength = 1000000}, c.method, c.reply);
    // The two bounds work as a pair: the reply must fit, yet use more than 99 percent of the
    // limit, so stopping far too early fails as well.
    EXPECT_LE(grown.size(), kReceiveLimitBytes);
    EXPECT_GT(grown.size(), kReceiveLimitBytes * 99 / 100) << "as long as still fits";
    EXPECT_GT(c.length(grown), kHugeListLength / 4);
    EXPECT_LT(c.length(grown), 1000000);
  }
  // Short of the limit the length asked for holds.
  EXPECT_EQ(rewritten(HostileFamily::hugeLists).incoming_size(), kHugeListLength);
}

}  // namespace
}  // namespace ostrel::testing
