/*
 * Pins how records behave as values and on the wire. Most tests write the wire bytes as hex, turn
 * them into a record through decodeWireBytes or mergeWireBytes, read it through its getters, and
 * often encode it again to compare the bytes. The two entry points report failure differently:
 * decoding throws an AppError, while merging returns one and leaves the record untouched. Later
 * tests cover equality, hashing, copies, debug text, field name tables and open enums, where
 * unknown fields count as part of the value.
 */
#include <gtest/gtest.h>

#include <google/protobuf/stubs/logging.h>

#include <unistd.h>

#include <cstdio>
#include <string>
#include <type_traits>
#include <unordered_set>

#include "WireBytes.h"
#include "messages/GameRecords.h"
#include "messages/GamesRecords.h"
#include "messages/MarketRecords.h"
#include "messages/TradingRecords.h"

namespace ostrel {
namespace {

using testing::bytesFromHex;
using testing::hexOf;

// Checked at compile time: the prefixed names are the generated protobuf classes themselves, not
// wrappers, so protobuf's own accessors and descriptors work on them directly.
static_assert(std::is_same_v<Game_LoginRequest, game::LoginRequest>);
static_assert(std::is_same_v<Games_H2HTeam, games::H2HTeam>);
static_assert(std::is_same_v<Market_MarketNodeAdminAction, market::MarketNodeAdminAction>);
static_assert(std::is_same_v<Trading_H2HTeam, trading::H2HTeam>);
// Two packages each declare an H2HTeam. The prefix keeps them apart, and they must remain distinct
// C++ types.
static_assert(!std::is_same_v<Games_H2HTeam, Trading_H2HTeam>);

// Builds a record from readable hex. Malformed bytes leave here as a thrown AppError; tests that
// want to inspect the error call mergeWireBytes instead.
template <class R>
R decoded(std::string_view hex) {
  return decodeWireBytes<R>(bytesFromHex(hex));
}

// Everything written to the process's standard error while it lives.
class StandardErrorCapture {
public:
  StandardErrorCapture() {
    // Text buffered before the capture must go to the real standard error, otherwise it would
    // later be flushed into the pipe and counted as captured.
    std::fflush(stderr);
    // Keeps a second descriptor for the original target, because the dup2 below closes descriptor
    // 2 before reusing its number.
    saved_ = dup(STDERR_FILENO);
    if (pipe(pipe_) != 0) std::abort();
    dup2(pipe_[1], STDERR_FILENO);
  }
  ~StandardErrorCapture() { restore(); }

  // Ends the capture and returns what was written. Later output goes to the real standard error
  // again, and a second call returns an empty string because the pipe has been drained.
  std::string text() {
    // Must come before the reading loop: read reports the end of the data only once every write
    // end is closed. With descriptor 2 still on the pipe, the loop would wait forever.
    restore();
    std::string text;
    char buffer[4096];
    ssize_t n;
    while ((n = read(pipe_[0], buffer, sizeof buffer)) > 0) text.append(buffer, size_t(n));
    return text;
  }

private:
  void restore() {
    // Makes a second call harmless, which is needed because text() and the destructor both come
    // through here.
    if (saved_ < 0) return;
    // Pushes text still held in the stdio buffer into the pipe while descriptor 2 points there.
    std::fflush(stderr);
    // Puts the original target back and at the same time closes the pipe's write end that
    // descriptor 2 held. Closing pipe_[1] below removes the other one.
    dup2(saved_, STDERR_FILENO);
    close(saved_);
    close(pipe_[1]);
    saved_ = -1;
  }
  // The original standard error while redirected; -1 means there is nothing to restore.
  int saved_ = -1;
  // Index 0 is the read end, index 1 the write end.
  int pipe_[2] = {-1, -1};
};

// Scalars at their default are not written, so an untouched record encodes to zero bytes, and zero
// bytes are therefore a valid encoding rather than an error.
TEST(RecordDefaults, EncodeToNothingAndZeroBytesDecodeToDefaults) {
  EXPECT_EQ(encodeWireBytes(Game_PurchasePackResponse()), "");
  EXPECT_EQ(encodeWireBytes(Games_H2HMatchResult()), "");
  EXPECT_EQ(encodeWireBytes(Market_GetMarketConfigRequest()), "");
  EXPECT_EQ(encodeWireBytes(Trading_TradeRoom()), "");
  EXPECT_EQ(decodeWireBytes<Game_GetSbcSetsResponse>(""), Game_GetSbcSetsResponse());
  EXPECT_EQ(decodeWireBytes<Trading_TradeRoom>(""), Trading_TradeRoom());
}

TEST(RecordPresence, APresentEmptySubRecordDiffersFromAnAbsentOne) {
  Game_CheckSessionRequest absent;
  Game_CheckSessionRequest present;
  present.mutable_session();

  // 0A is field 1 with a length (1 << 3 | 2) and 00 is that length: presence alone costs two
  // bytes.
  EXPECT_EQ(hexOf(encodeWireBytes(present)), "0A 00");
  EXPECT_NE(present, absent);
  EXPECT_FALSE(absent.has_session());
  EXPECT_TRUE(decoded<Game_CheckSessionRequest>("0A 00").has_session());
  EXPECT_FALSE(decoded<Game_CheckSessionRequest>("").has_session());
}

TEST(RecordPresence, ReadingAnAbsentSubRecordLeavesItAbsentAndWritingInPlaceMakesItPresent) {
  Game_OwnedPack owned;
  // The getter of an absent sub-record returns a shared default instance, so it can be read
  // without a check and without creating anything.
  EXPECT_EQ(owned.pack(), Game_PackSnapshot());
  EXPECT_FALSE(owned.has_pack());

  // The name stays at its default, so it is the call to mutable_pack() that makes the sub-record
  // present, not the value set.
  owned.mutable_pack()->set_name("");
  EXPECT_TRUE(owned.has_pack());
  owned.clear_pack();
  EXPECT_FALSE(owned.has_pack());
  EXPECT_EQ(encodeWireBytes(owned), "");
}

TEST(RecordUnknownFields, SurviveARoundTripAfterTheKnownFields) {
  // level 5, an unknown field 99 between the known ones, coins 7.
  const auto grant = decoded<Game_LevelRewardGrant>("08 05 98 06 01 10 07");
  EXPECT_EQ(grant.level(), 5);
  EXPECT_EQ(grant.coins(), 7);
  // 98 06 is the tag of field 99 as a varint: 0x18 + (6 << 7) = 792 = 99 << 3. The field arrived
  // between level and coins but is written after both, so a round trip keeps the content, not
  // necessarily the byte order.
  EXPECT_EQ(hexOf(encodeWireBytes(grant)), "08 05 10 07 98 06 01");
}

TEST(RecordUnknownFields, AKnownNumberWithTheWrongWireTypeIsKeptAsUnknown) {
  // pack_id (field 3) arriving as a varint.
  const auto grant = decoded<Game_LevelRewardGrant>("18 05 08 02");
  EXPECT_EQ(grant.pack_id(), "");
  EXPECT_EQ(grant.level(), 2);
  // 18 is field 3 as a varint, while a string would have tag 1A. The mismatch is no error: the
  // field keeps its default and the bytes are written back behind the known level.
  EXPECT_EQ(hexOf(encodeWireBytes(grant)), "08 02 18 05");

  // A string field arriving as a fixed32, inside a sub-record.
  const auto request = decoded<Game_CheckSessionRequest>("0A 05 0D 01 02 03 04");
  EXPECT_TRUE(request.has_session());
  EXPECT_EQ(request.session().session_token(), "");
  // The mismatched field stays inside the session it arrived in, so the sub-record still has
  // length 5: one tag byte and four value bytes.
  EXPECT_EQ(hexOf(encodeWireBytes(request)), "0A 05 0D 01 02 03 04");
}

TEST(RecordUnknownFields, StayInTheOrderTheyArrived) {
  const auto grant = decoded<Game_LevelRewardGrant>("A0 06 02 98 06 01 A0 06 03");
  // Fields 100, 99 and 100 again: unknown fields are neither sorted by number nor grouped, and a
  // repeated one does not replace the earlier one.
  EXPECT_EQ(hexOf(encodeWireBytes(grant)), "A0 06 02 98 06 01 A0 06 03");
}

TEST(RecordDecoding, InvalidUtf8InAStringFails) {
  struct Case {
    const char* name;
    std::string hex;
  } cases[] = {
      {"top-level string", "0A 02 C3 28"}, {"string in a sub-record", "0A 04 0A 02 C3 28"},
      {"repeated string", "22 01 FF"},     {"overlong encoding", "0A 02 C0 AF"},
      {"surrogate", "0A 03 ED A0 80"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Game_ApplySbcSquadRequest squad;
    Game_CheckSessionRequest session;
    // The casts give both arms one type, since the two generated classes are unrelated except
    // through Message. Tag 22 is field 4 with a length, the repeated string of the squad request.
    google::protobuf::Message& record = c.hex.starts_with("22")
                                            ? static_cast<google::protobuf::Message&>(squad)
                                            : static_cast<google::protobuf::Message&>(session);
    const std::optional<AppError> error = mergeWireBytes(record, bytesFromHex(c.hex));
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->domain(), recordDecodingErrorDomain());
    EXPECT_EQ(error->code(), kRecordDecodingErrorCode);
  }
  // A bytes field takes any bytes.
  EXPECT_EQ(decoded<Game_GetPacksResponse>("0A 02 C3 28").payload(), "\xC3\x28");
}

TEST(RecordDecoding, InvalidUtf8PrintsNothing) {
  std::optional<AppError> error;
  std::string printed;
  {
    StandardErrorCapture capture;
    Game_LoginRequest login;
    // C3 opens a two-byte UTF-8 sequence, but 28 is not a continuation byte, so the username is
    // rejected.
    error = mergeWireBytes(login, bytesFromHex("0A 02 C3 28"));
    // Read inside the block and checked after it, so that standard error is back in place before
    // any assertion runs.
    printed = capture.text();
  }
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(printed, "");
  // protobuf's own explanation travels in the error instead; it names the field, not its bytes.
  ASSERT_TRUE(error->cause().has_value());
  EXPECT_TRUE(error->cause()->contains(QStringLiteral("game.LoginRequest.username")))
      << error->cause()->toStdString();
  EXPECT_EQ(error->message(),
            QStringLiteral("Could not decode Game_LoginRequest: the data is malformed."));
}

// Merging is all or nothing. In the "zero tag" case 08 01 is a well-formed field that is read
// before the bad tag, and it must not remain in the record. Equality includes unknown fields, so
// even such a leftover would be noticed.
TEST(RecordDecoding, MalformedInputFailsAndLeavesTheRecordAsItWas) {
  struct Case {
    const char* name;
    const char* hex;
  } cases[] = {
      {"varint cut short", "08 FF"},
      {"tag cut short", "98"},
      {"length past the end", "12 05 61"},
      {"length of a sub-record past its end", "0A 02 0A 05 61 62"},
      {"zero tag", "08 01 00"},
      {"field number zero", "02 00"},
      {"end-group tag at the top", "0C"},
      {"group never ended", "0B 08 01"},
      {"group ended with another number", "0B 14"},
      {"wire type 6", "0E 00"},
      {"varint longer than ten bytes", "08 FF FF FF FF FF FF FF FF FF FF 01"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Game_PurchasePackRequest record;
    // Filled beforehand, in a sub-record as well, so that a failed merge that cleared or overwrote
    // something would show.
    record.set_pack_id("kept");
    record.mutable_session()->set_session_token("t");
    const Game_PurchasePackRequest before = record;
    EXPECT_TRUE(mergeWireBytes(record, bytesFromHex(c.hex)).has_value());
    EXPECT_EQ(record, before);
    EXPECT_THROW(decoded<Game_PurchasePackRequest>(c.hex), AppError);
  }
}

TEST(RecordDecoding, MergesLikeASecondOccurrence) {
  Game_PurchasePackRequest record;
  record.set_pack_id("p");
  record.set_quantity(2);
  record.mutable_session()->set_session_token("t");
  // quantity 0 written explicitly, save_for_later true, an empty session.
  ASSERT_FALSE(mergeWireBytes(record, bytesFromHex("18 00 20 01 0A 00")).has_value());
  EXPECT_EQ(record.pack_id(), "p");
  EXPECT_EQ(record.quantity(), 0);
  EXPECT_TRUE(record.save_for_later());
  EXPECT_EQ(record.session().session_token(), "t");
}

TEST(RecordDecoding, ASecondOccurrenceOfASubRecordMerges) {
  EXPECT_EQ(decoded<Game_CheckSessionRequest>("0A 03 0A 01 74 0A 00").session().session_token(),
            "t");
  EXPECT_EQ(
      decoded<Game_CheckSessionRequest>("0A 03 0A 01 74 0A 03 0A 01 75").session().session_token(),
      "u");
  // Lists of the sub-record append, members it does not carry stay.
  const auto swap = decoded<Game_SwapDefinition>("42 04 08 64 10 05 42 06 1A 04 0A 02 70 31");
  // Tag 42 is field 8, the rewards. The first occurrence brings coins 64 (100) and xp 5, the
  // second only a pack, and the result holds all three.
  EXPECT_EQ(swap.rewards().coins(), 100);
  EXPECT_EQ(swap.rewards().xp(), 5);
  ASSERT_EQ(swap.rewards().packs_size(), 1);
  EXPECT_EQ(swap.rewards().packs(0).pack_id(), "p1");
}

TEST(RecordDecoding, PackedAndUnpackedOccurrencesAppendInArrivalOrder) {
  // Field 6 arrives three times: 32 02 is a packed block with 5A 55 (90, 85), 30 07 a single
  // unpacked value, and 32 01 08 another block. A reader has to accept both forms, whichever one
  // the field declares.
  const auto reply = decoded<Game_OpenPackResponse>("32 02 5A 55 30 07 32 01 08");
  EXPECT_EQ(std::vector<int>(reply.card_ratings().begin(), reply.card_ratings().end()),
            (std::vector<int>{90, 85, 7, 8}));
}

TEST(RecordDecoding, TheLastOccurrenceOfASingularFieldWins) {
  const auto response = decoded<Game_GetPlayersFullResponse>("0A 01 61 0A 01 62");
  EXPECT_EQ(response.payload(), "b");
  // The value is above the int32 range, so this also shows that points is held in 64 bits.
  const auto entry = decoded<Games_LeaderboardEntry>("10 80 E4 97 D0 12");
  EXPECT_EQ(entry.points(), 5000000000);
  // An int32 keeps the low 32 bits of a longer varint; a bool is true for any non-zero varint.
  EXPECT_EQ(decoded<Games_Event>("10 FF FF FF FF 1F").amount(), -1);
  EXPECT_TRUE(decoded<Games_AcceptDuelResponse>("08 02").ok());
}

TEST(RecordDecoding, AcceptsUpToTheNestingLimit) {
  // Groups inside unknown fields are the only way to nest this deep; the record itself and every
  // group count one level.
  auto groups = [](int depth) {
    std::string bytes;
    for (int i = 0; i < depth; ++i) bytes += bytesFromHex("93 03");  // field 50, start group
    for (int i = 0; i < depth; ++i) bytes += bytesFromHex("94 03");  // field 50, end group
    return bytes;
  };
  Game_GetSbcSetsResponse top;
  // The record itself uses one level, which leaves kRecordNestingLimit - 1 for groups; one group
  // more must fail.
  EXPECT_FALSE(mergeWireBytes(top, groups(kRecordNestingLimit - 1)).has_value());
  EXPECT_EQ(encodeWireBytes(top), groups(kRecordNestingLimit - 1));
  EXPECT_TRUE(mergeWireBytes(top, groups(kRecordNestingLimit)).has_value());

  // Sub-records count too: response, invite, team and slot are four levels.
  auto nested = [&](int depth) {
    // Writes a tag, the body's length as a varint and the body. Each length byte takes seven bits,
    // lowest first, with the high bit set while more follow: 200 becomes C8 01. Bodies of 128
    // bytes or more need this longer form.
    auto delimited = [](char tag, const std::string& body) {
      std::string bytes(1, tag);
      for (std::size_t n = body.size();; n >>= 7) {
        bytes.push_back(static_cast<char>((n & 0x7F) | (n >= 0x80 ? 0x80 : 0)));
        if (n < 0x80) break;
      }
      return bytes + body;
    };
    std::string slot = groups(depth);
    // From the outside in: invite (0A, field 1), from_team (42, field 8) and a slot (1A, field 3),
    // with the groups as unknown fields of the slot.
    return delimited('\x0A', delimited('\x42', delimited('\x1A', slot)));
  };
  Games_RespondH2HInviteResponse response;
  // The four record levels leave room for kRecordNestingLimit - 4 groups. The slot count below
  // confirms that the bytes landed in the known fields and were not merely kept as unknown ones.
  EXPECT_FALSE(mergeWireBytes(response, nested(kRecordNestingLimit - 4)).has_value());
  EXPECT_EQ(response.invite().from_team().slots_size(), 1);
  EXPECT_TRUE(mergeWireBytes(response, nested(kRecordNestingLimit - 3)).has_value());
}

TEST(RecordEquality, RecordsThatDifferOnlyInUnknownFieldsAreUnequal) {
  const auto plain = decoded<Game_LevelRewardGrant>("08 01");
  const auto withUnknown = decoded<Game_LevelRewardGrant>("08 01 98 06 01");
  EXPECT_NE(plain, withUnknown);
  EXPECT_NE(decoded<Game_LevelRewardGrant>("08 01 98 06 02"), withUnknown);
  // Nested unknown fields count as well.
  EXPECT_NE(decoded<Game_CheckSessionRequest>("0A 03 98 06 01"),
            decoded<Game_CheckSessionRequest>("0A 00"));
  // Unknown fields compare byte for byte, so their order matters.
  EXPECT_NE(decoded<Game_LevelRewardGrant>("98 06 01 A0 06 02"),
            decoded<Game_LevelRewardGrant>("A0 06 02 98 06 01"));
  EXPECT_EQ(decoded<Game_LevelRewardGrant>("08 01 98 06 01"), withUnknown);
}

TEST(RecordEquality, ComparesValuesListsAndTypes) {
  Game_OpenPackResponse a;
  a.add_cards("c1");
  a.add_card_ratings(90);
  Game_OpenPackResponse b = a;
  EXPECT_EQ(a, b);
  b.add_cards("c2");
  EXPECT_NE(a, b);
  b = a;
  b.set_card_ratings(0, 91);
  EXPECT_NE(a, b);

  // Same shape, other type.
  Game_SessionMetadata game;
  Games_SessionToken games;
  // Both records are empty and would encode to the same zero bytes, so only the type can tell them
  // apart.
  EXPECT_FALSE(recordsEqual(game, games));
  EXPECT_TRUE(recordsEqual(game, Game_SessionMetadata()));
}

TEST(RecordEquality, MapsCompareAndHashAsSetsOfPairs) {
  Game_GetDisplayNamesResponse forward;
  (*forward.mutable_display_names())["a"] = "A";
  (*forward.mutable_display_names())["b"] = "B";
  Game_GetDisplayNamesResponse backward;
  (*backward.mutable_display_names())["b"] = "B";
  (*backward.mutable_display_names())["a"] = "A";
  // The same pairs from the wire, "b" first: each entry is a small record with the key in field 1
  // (0A 01 62) and the value in field 2 (12 01 42).
  const auto decodedBackward =
      decoded<Game_GetDisplayNamesResponse>("0A 06 0A 01 62 12 01 42 0A 06 0A 01 61 12 01 41");

  EXPECT_EQ(forward, backward);
  EXPECT_EQ(forward, decodedBackward);
  // Equal records must hash alike, so the hash may not depend on the order in which pairs were
  // inserted or arrived.
  EXPECT_EQ(recordHash(forward), recordHash(backward));
  EXPECT_EQ(recordHash(forward), recordHash(decodedBackward));

  (*backward.mutable_display_names())["b"] = "C";
  EXPECT_NE(forward, backward);
}

TEST(RecordHashing, EqualRecordsHashAlikeAndRecordsServeAsSetKeys) {
  const auto a = decoded<Game_SwapDefinition>("0A 02 73 31 42 02 08 64 98 06 01");
  Game_SwapDefinition b;
  b.set_id("s1");
  b.mutable_rewards()->set_coins(100);
  // An unknown field has no setter, so b receives it by merging its bytes. Without it, a and b
  // would be unequal.
  ASSERT_FALSE(mergeWireBytes(b, bytesFromHex("98 06 01")).has_value());
  EXPECT_EQ(a, b);
  EXPECT_EQ(recordHash(a), recordHash(b));

  std::unordered_set<Game_SwapDefinition> set{a, b, Game_SwapDefinition()};
  // a and b fall together as one key, and the default record is the other.
  EXPECT_EQ(set.size(), 2u);
}

TEST(RecordCopies, AreIndependentValues) {
  Game_PurchasePackResponse first;
  first.mutable_pack()->mutable_pack()->set_pack_id("p");
  Game_PurchasePackResponse copy = first;
  EXPECT_EQ(copy, first);
  copy.set_coins(5);
  // Changes a sub-record two levels down, where a copy that shared its sub-records would also
  // alter first.
  copy.mutable_pack()->mutable_pack()->set_pack_id("q");
  EXPECT_EQ(first.coins(), 0);
  EXPECT_EQ(first.pack().pack().pack_id(), "p");
  EXPECT_NE(copy, first);

  Games_RespondH2HInviteResponse response;
  Games_RespondH2HInviteResponse responseCopy = response;
  responseCopy.mutable_match();
  EXPECT_FALSE(response.has_match());
  EXPECT_EQ(Games_RespondH2HInviteResponse(), Games_RespondH2HInviteResponse());
}

// Debug text consists of the record's name alone, so secrets and user names held in the fields do
// not reach whatever prints it. The name is the prefixed alias, not protobuf's
// "game.GrantUserXpRequest".
TEST(RecordDebugText, NamesTheRecordAndNeverAFieldValue) {
  Game_GrantUserXpRequest grant;
  grant.set_admin_secret("hunter2-admin-secret");
  grant.set_username("someone@example.com");
  Market_ControlMarketNodeRequest control;
  control.set_admin_key("market-admin-key");
  Trading_LoginRequest login;
  login.set_user_id("trader");
  Games_SessionToken token;
  token.set_session_token("token-value");

  struct Case {
    const google::protobuf::Message& record;
    QString expected;
  } cases[] = {
      {grant, QStringLiteral("ostrel.Game_GrantUserXpRequest")},
      {control, QStringLiteral("ostrel.Market_ControlMarketNodeRequest")},
      {login, QStringLiteral("ostrel.Trading_LoginRequest")},
      {token, QStringLiteral("ostrel.Games_SessionToken")},
  };
  for (const Case& c : cases) EXPECT_EQ(debugText(c.record), c.expected);
  EXPECT_FALSE(debugText(grant).contains(QStringLiteral("hunter2")));
}

TEST(RecordFieldNames, ListFieldsInNumberOrderWithProtoAndJsonNames) {
  const std::vector<FieldName>& pack = fieldNameTable<Game_PackSnapshot>();
  ASSERT_EQ(pack.size(), 12u);
  // Entries are ordered by number and the numbers start at 1, so index i holds field i + 1. The
  // JSON name drops each underscore and capitalises the next letter: pack_id becomes packId.
  EXPECT_EQ(pack[0].number, 1);
  EXPECT_EQ(pack[0].protoName, "pack_id");
  EXPECT_EQ(pack[0].jsonName, "packId");
  EXPECT_EQ(pack[2].protoName, "description");
  EXPECT_EQ(pack[2].jsonName, "description");
  EXPECT_EQ(pack[9].jsonName, "ratingWeightsJson");

  const std::vector<FieldName>& entry = fieldNameTable<Games_H2HLeaderboardEntry>();
  ASSERT_EQ(entry.size(), 11u);
  EXPECT_EQ(entry[5].protoName, "draws");
  EXPECT_EQ(entry[10].jsonName, "matchesPlayed");

  EXPECT_EQ(fieldNameTable<Market_GetSellQuoteResponse>()[3].jsonName, "valuoBasePrice");
  EXPECT_EQ(fieldNameTable<Trading_TradeRoom>()[1].jsonName, "userIds");
  EXPECT_TRUE(fieldNameTable<Market_GetMarketConfigRequest>().empty());
  // Built once: the same table every time.
  EXPECT_EQ(&fieldNameTable<Game_PackSnapshot>(), &pack);
}

TEST(RecordEnum, KeepsAnUnrecognisedNumberAndWritesItBack) {
  const auto request = decoded<Market_ControlMarketNodeRequest>("18 07");
  // The enum is open: 7 has no declared name but is stored in the field as it is, not moved to the
  // unknown fields or reset to zero. Code that switches on an action must therefore expect
  // undeclared values.
  EXPECT_EQ(static_cast<int>(request.action()), 7);
  EXPECT_FALSE(market::MarketNodeAdminAction_IsValid(request.action()));
  EXPECT_EQ(hexOf(encodeWireBytes(request)), "18 07");
  EXPECT_EQ(static_cast<int>(decoded<Market_ControlMarketNodeRequest>("18 7F").action()), 127);
  EXPECT_EQ(market::MarketNodeAdminAction_Name(market::MARKET_NODE_ADMIN_ACTION_SHUTDOWN),
            "MARKET_NODE_ADMIN_ACTION_SHUTDOWN");
  // The default is the enum's zero value, so an action that was never sent reads as UNSPECIFIED.
  EXPECT_EQ(Market_ControlMarketNodeRequest().action(),
            market::MARKET_NODE_ADMIN_ACTION_UNSPECIFIED);
}

}  // namespace
}  // namespace ostrel
