// The published wire examples of the four packages: each record encodes to exactly these bytes and
// the bytes decode back to an equal record.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "WireBytes.h"
#include "messages/GameRecords.h"
#include "messages/GamesRecords.h"
#include "messages/MarketRecords.h"
#include "messages/TradingRecords.h"

namespace ostrel {
namespace {

using testing::bytesFromHex;
using testing::hexOf;

struct WireExample {
  std::string name;
  std::function<std::unique_ptr<google::protobuf::Message>()> build;
  std::string hex;
};

template <class R, class Fill>
WireExample example(std::string name, std::string hex, Fill fill) {
  return {std::move(name),
          [fill] {
            auto record = std::make_unique<R>();
            fill(*record);
            return std::unique_ptr<google::protobuf::Message>(std::move(record));
          },
          std::move(hex)};
}

template <class R>
WireExample defaults(std::string name) {
  return example<R>(std::move(name), "", [](R&) {});
}

constexpr const char* kMinusOne = "FF FF FF FF FF FF FF FF FF 01";
std::string withMinusOne(const std::string& tag) {
  return tag + " " + kMinusOne;
}

void fillTeamA(Games_H2HTeam& team) {
  team.set_team_name("A");
  team.set_formation("4-3-3");
}

std::vector<WireExample> gamePackageExamples() {
  return {
      // Accounts and sessions.
      defaults<Game_CheckSessionRequest>("CheckSessionRequest without session"),
      example<Game_CheckSessionRequest>("CheckSessionRequest with an empty token", "0A 00",
                                        [](auto& r) { r.mutable_session(); }),
      example<Game_LoginResponse>("LoginResponse banned", "10 01",
                                  [](auto& r) { r.set_banned(true); }),
      example<Game_LoginResponse>("LoginResponse token in field 1", "0A 01 74",
                                  [](auto& r) { r.set_session_token("t"); }),
      example<Game_CheckSessionResponse>("CheckSessionResponse valid", "08 01",
                                         [](auto& r) { r.set_valid(true); }),
      example<Game_CheckSessionResponse>("CheckSessionResponse token in field 6", "32 01 74",
                                         [](auto& r) { r.set_session_token("t"); }),
      example<Game_StartEmailVerificationResponse>("StartEmailVerificationResponse ok and sent",
                                                   "08 01 10 01",
                                                   [](auto& r) {
                                                     r.set_ok(true);
                                                     r.set_sent(true);
                                                   }),
      example<Game_StartEmailVerificationResponse>("StartEmailVerificationResponse error tag 32",
                                                   "32 01 78", [](auto& r) { r.set_error("x"); }),
      example<Game_ResendEmailVerificationCodeResponse>(
          "ResendEmailVerificationCodeResponse error tag 2A", "2A 01 78",
          [](auto& r) { r.set_error("x"); }),
      example<Game_GetEmailVerificationStatusResponse>(
          "attempts_remaining 3", "38 03", [](auto& r) { r.set_attempts_remaining(3); }),
      example<Game_GetEmailVerificationStatusResponse>(
          "attempts_remaining 0", "", [](auto& r) { r.set_attempts_remaining(0); }),
      example<Game_GetEmailVerificationStatusResponse>(
          "attempts_remaining -1", withMinusOne("38"),
          [](auto& r) { r.set_attempts_remaining(-1); }),
      example<Game_GetEmailVerificationStatusResponse>(
          "server_time_ms", "20 80 D0 95 FF BC 31",
          [](auto& r) { r.set_server_time_ms(1700000000000); }),
      example<Game_DeleteAccountResponse>("DeleteAccountResponse two empty e-mails", "22 00 22 00",
                                          [](auto& r) {
                                            r.add_blocked_emails("");
                                            r.add_blocked_emails("");
                                          }),
      // Packs.
      defaults<Game_GetPacksRequest>("GetPacksRequest without session"),
      example<Game_GetPackImageRequest>("GetPackImageRequest without session", "12 01 70",
                                        [](auto& r) { r.set_path("p"); }),
      example<Game_OpenPackResponse>(
          "OpenPackResponse",
          "0A 02 63 31 0A 02 63 32 10 9C FF FF FF FF FF FF FF FF 01 32 02 5A 55",
          [](auto& r) {
            r.add_cards("c1");
            r.add_cards("c2");
            r.set_coins_delta(-100);
            r.add_card_ratings(90);
            r.add_card_ratings(85);
          }),
      example<Game_PurchasePackRequest>("PurchasePackRequest without session",
                                        "12 01 70 18 03 20 01",
                                        [](auto& r) {
                                          r.set_pack_id("p");
                                          r.set_quantity(3);
                                          r.set_save_for_later(true);
                                        }),
      example<Game_PurchasePackRequest>("PurchasePackRequest quantity 0, not saved", "12 01 70",
                                        [](auto& r) { r.set_pack_id("p"); }),
      example<Game_PurchasePackRequest>("PurchasePackRequest session first",
                                        "0A 03 0A 01 74 12 01 70 18 03 20 01",
                                        [](auto& r) {
                                          r.mutable_session()->set_session_token("t");
                                          r.set_pack_id("p");
                                          r.set_quantity(3);
                                          r.set_save_for_later(true);
                                        }),
      example<Game_OwnedPack>("OwnedPack without pack", "0A 01 6F",
                              [](auto& r) { r.set_owned_id("o"); }),
      example<Game_OwnedPack>("OwnedPack acquired_at 300", "20 AC 02",
                              [](auto& r) { r.set_acquired_at(300); }),
      // Player data.
      defaults<Game_GetAppConfigRequest>("GetAppConfigRequest without session"),
      example<Game_GetPlayersFullResponse>("GetPlayersFullResponse empty payload", "",
                                           [](auto& r) { r.set_payload(""); }),
      example<Game_GetOwnedCardsResponse>("GetOwnedCardsResponse", "0A 01 61 0A 01 62 12 02 02 01",
                                          [](auto& r) {
                                            r.add_card_ids("a");
                                            r.add_card_ids("b");
                                            r.add_counts(2);
                                            r.add_counts(1);
                                          }),
      defaults<Game_GetUserStatsResponse>("GetUserStatsResponse all zero"),
      example<Game_GetUserStatsResponse>("level_progress_bps 10000", "38 90 4E",
                                         [](auto& r) { r.set_level_progress_bps(10000); }),
      example<Game_GetCollectionProgressResponse>("GetCollectionProgressResponse total only",
                                                  "10 F4 03",
                                                  [](auto& r) { r.set_total_count(500); }),
      // Rewards and lightning rounds.
      defaults<Game_GetDailyLoginStatusRequest>("GetDailyLoginStatusRequest without session"),
      example<Game_GetDailyLoginStatusRequest>("GetDailyLoginStatusRequest with an empty token",
                                               "0A 00", [](auto& r) { r.mutable_session(); }),
      defaults<Game_GetLightningRoundStatusRequest>(
          "GetLightningRoundStatusRequest without session"),
      example<Game_GetLightningRoundStatusRequest>(
          "GetLightningRoundStatusRequest with an empty token", "0A 00",
          [](auto& r) { r.mutable_session(); }),
      example<Game_ClaimDailyLoginRewardRequest>("ClaimDailyLoginRewardRequest tripled",
                                                 "10 01 1A 0B 64 61 69 6C 79 5F 6C 6F 67 69 6E",
                                                 [](auto& r) {
                                                   r.set_triple_with_ad(true);
                                                   r.set_placement("daily_login");
                                                 }),
      example<Game_ClaimDailyLoginRewardRequest>("ClaimDailyLoginRewardRequest plain",
                                                 "1A 0B 64 61 69 6C 79 5F 6C 6F 67 69 6E",
                                                 [](auto& r) { r.set_placement("daily_login"); }),
      example<Game_GrantAdRewardRequest>("GrantAdRewardRequest",
                                         "10 C0 B8 02 1A 0B 70 61 63 6B 5F 6F 70 65 6E 65 72",
                                         [](auto& r) {
                                           r.set_coins(40000);
                                           r.set_placement("pack_opener");
                                         }),
      example<Game_OpenLightningPackRequest>("OpenLightningPackRequest",
                                             "10 07 1A 04 67 6F 6C 64 20 01",
                                             [](auto& r) {
                                               r.set_round_id(7);
                                               r.set_pack_id("gold");
                                               r.set_save_for_later(true);
                                             }),
      example<Game_GetDailyLoginStatusResponse>("GetDailyLoginStatusResponse",
                                                "08 01 10 01 20 03 28 05 4A 05 08 03 10 F4 03",
                                                [](auto& r) {
                                                  r.set_enabled(true);
                                                  r.set_claimable(true);
                                                  r.set_day(3);
                                                  r.set_streak_day(5);
                                                  auto* reward = r.add_rewards();
                                                  reward->set_day(3);
                                                  reward->set_coins(500);
                                                }),
      example<Game_GetLightningRoundStatusResponse>("GetLightningRoundStatusResponse error last",
                                                    "20 80 D0 95 FF BC 31 6A 01 78",
                                                    [](auto& r) {
                                                      r.set_error("x");
                                                      r.set_server_time_ms(1700000000000);
                                                    }),
      example<Game_GetLightningRoundStatusResponse>("round_id -1", withMinusOne("28"),
                                                    [](auto& r) { r.set_round_id(-1); }),
      example<Game_OpenLightningPackResponse>("opened_card_ratings packed", "5A 02 5A 55",
                                              [](auto& r) {
                                                r.add_opened_card_ratings(90);
                                                r.add_opened_card_ratings(85);
                                              }),
      defaults<Game_LightningPackOffer>("LightningPackOffer without pack"),
      // Swaps and SBCs.
      defaults<Game_GetSwapsRequest>("GetSwapsRequest without session"),
      example<Game_GetSwapsRequest>("GetSwapsRequest with an empty token", "0A 00",
                                    [](auto& r) { r.mutable_session(); }),
      defaults<Game_GetSbcSetsRequest>("GetSbcSetsRequest without session"),
      example<Game_GetSbcSetsRequest>("GetSbcSetsRequest with an empty token", "0A 00",
                                      [](auto& r) { r.mutable_session(); }),
      example<Game_SwapDefinition>("SwapDefinition", "0A 02 73 31 3A 05 0A 01 63 10 02 42 02 08 64",
                                   [](auto& r) {
                                     r.set_id("s1");
                                     auto* card = r.add_required_cards();
                                     card->set_card_id("c");
                                     card->set_count(2);
                                     r.mutable_rewards()->set_coins(100);
                                   }),
      example<Game_SwapDefinition>("SwapDefinition with empty rewards", "0A 02 73 31 42 00",
                                   [](auto& r) {
                                     r.set_id("s1");
                                     r.mutable_rewards();
                                   }),
      example<Game_SwapDefinition>("SwapDefinition without rewards", "0A 02 73 31",
                                   [](auto& r) { r.set_id("s1"); }),
      example<Game_SwapRewardPackResult>("SwapRewardPackResult",
                                         "0A 01 70 12 01 61 12 01 62 1A 02 50 51",
                                         [](auto& r) {
                                           r.set_pack_id("p");
                                           r.add_card_ids("a");
                                           r.add_card_ids("b");
                                           r.add_card_ratings(80);
                                           r.add_card_ratings(81);
                                         }),
      example<Game_ApplySbcSquadRequest>("ApplySbcSquadRequest",
                                         "12 01 73 1A 01 71 22 01 61 22 01 62",
                                         [](auto& r) {
                                           r.set_set_id("s");
                                           r.set_squad_id("q");
                                           r.add_card_ids("a");
                                           r.add_card_ids("b");
                                         }),
      example<Game_ApplySwapResponse>("ApplySwapResponse",
                                      "08 01 18 FA 01 20 32 2A 03 0A 01 70 32 02 63 37",
                                      [](auto& r) {
                                        r.set_ok(true);
                                        r.set_coins_delta(250);
                                        r.set_xp_delta(50);
                                        r.add_reward_packs()->set_pack_id("p");
                                        r.add_new_card_ids("c7");
                                      }),
      example<Game_SbcSetDefinition>("SbcSetDefinition expires_at", "30 80 D0 EA B6 B7 33",
                                     [](auto& r) { r.set_expires_at(1767225600000); }),
      example<Game_SbcSetDefinition>("SbcSetDefinition tile card after squads", "52 00 5A 02 63 39",
                                     [](auto& r) {
                                       r.set_tile_card_id("c9");
                                       r.add_squads();
                                     }),
      example<Game_GetSwapsResponse>("GetSwapsResponse two default swaps", "0A 00 0A 00",
                                     [](auto& r) {
                                       r.add_swaps();
                                       r.add_swaps();
                                     }),
      example<Game_SbcSquadDefinition>("SbcSquadDefinition", "0A 02 71 31 22 02 7B 7D 30 01",
                                       [](auto& r) {
                                         r.set_id("q1");
                                         r.set_constraints_json("{}");
                                         r.set_user_completed(true);
                                       }),
      // Server administration.
      example<Game_BanUserResponse>("BanUserResponse ok", "08 01", [](auto& r) { r.set_ok(true); }),
      defaults<Game_BanUserResponse>("BanUserResponse not ok"),
      example<Game_GrantUserXpRequest>("GrantUserXpRequest without secret",
                                       "12 01 75 18 32 2A 02 65 31",
                                       [](auto& r) {
                                         r.set_username("u");
                                         r.set_xp(50);
                                         r.set_event_id("e1");
                                       }),
      example<Game_GrantUserXpResponse>("GrantUserXpResponse",
                                        "08 01 12 01 75 18 32 20 E2 09 28 07 30 01",
                                        [](auto& r) {
                                          r.set_ok(true);
                                          r.set_username("u");
                                          r.set_applied_xp(50);
                                          r.set_total_xp(1250);
                                          r.set_level(7);
                                          r.set_duplicate(true);
                                        }),
      example<Game_TradeDelta>("TradeDelta negative packed delta",
                               "0A 01 75 12 01 61 1A 0A " + std::string(kMinusOne),
                               [](auto& r) {
                                 r.set_username("u");
                                 r.add_card_ids("a");
                                 r.add_counts_delta(-1);
                               }),
      example<Game_ApplyTradeRequest>("ApplyTradeRequest one empty delta", "12 03 0A 01 75",
                                      [](auto& r) { r.add_deltas()->set_username("u"); }),
      example<Game_GetDisplayNamesResponse>(
          "GetDisplayNamesResponse", "0A 09 0A 01 75 12 04 4E 61 6D 65",
          [](auto& r) { (*r.mutable_display_names())["u"] = "Name"; }),
      example<Game_VerifyCardOwnershipResponse>("VerifyCardOwnershipResponse missing card",
                                                "12 01 78",
                                                [](auto& r) { r.add_missing_card_ids("x"); }),
  };
}

std::vector<WireExample> gamesPackageExamples() {
  const std::string submitEvent = "12 01 75 1a 0e 0a 0a 6b 65 65 70 79 5f 75 70 70 79 10 0c";
  auto fillSubmitEvent = [](Games_SubmitEventRequest& r) {
    r.set_username("u");
    r.mutable_event()->set_type("keepy_uppy");
    r.mutable_event()->set_amount(12);
  };
  return {
      example<Games_SubmitEventRequest>("SubmitEventRequest without session", submitEvent,
                                        fillSubmitEvent),
      example<Games_SubmitEventRequest>("SubmitEventRequest with an empty token",
                                        "0a 00 " + submitEvent,
                                        [fillSubmitEvent](auto& r) {
                                          r.mutable_session();
                                          fillSubmitEvent(r);
                                        }),
      example<Games_Event>("Event", "0a 09 70 61 63 6b 5f 6f 70 65 6e 10 05",
                           [](auto& r) {
                             r.set_type("pack_open");
                             r.set_amount(5);
                           }),
      example<Games_Event>("Event amount -1", withMinusOne("10"),
                           [](auto& r) { r.set_amount(-1); }),
      example<Games_GetLeaderboardRequest>("GetLeaderboardRequest as the screen sends it", "10 64",
                                           [](auto& r) { r.set_limit(100); }),
      example<Games_SubmitOverallCollectionPercentResponse>(
          "SubmitOverallCollectionPercentResponse", "08 01 10 90 4e",
          [](auto& r) {
            r.set_ok(true);
            r.set_percent_bps(10000);
          }),
      defaults<Games_SubmitOverallCollectionPercentResponse>(
          "SubmitOverallCollectionPercentResponse not ok"),
      example<Games_LeaderboardEntry>("LeaderboardEntry", "0a 01 75 10 03 1a 01 55",
                                      [](auto& r) {
                                        r.set_username("u");
                                        r.set_points(3);
                                        r.set_display_name("U");
                                      }),
      example<Games_ReportDuelRoundRequest>("ReportDuelRoundRequest tap times", "32 03 64 fa 01",
                                            [](auto& r) {
                                              r.add_tap_times_ms(100);
                                              r.add_tap_times_ms(250);
                                            }),
      example<Games_ReportDuelRoundRequest>("ReportDuelRoundRequest field order",
                                            "20 02 28 07 3a 01 78",
                                            [](auto& r) {
                                              r.set_coin_flip_choice("x");
                                              r.set_score(7);
                                              r.set_round_index(2);
                                            }),
      example<Games_StartDuelRoundResponse>("StartDuelRoundResponse", "08 01 10 80 d0 95 ff bc 31",
                                            [](auto& r) {
                                              r.set_ok(true);
                                              r.set_server_time_ms(1700000000000);
                                            }),
      defaults<Games_AcceptDuelResponse>("AcceptDuelResponse not ok"),
      example<Games_AcceptDuelResponse>("AcceptDuelResponse ok", "08 01",
                                        [](auto& r) { r.set_ok(true); }),
      defaults<Games_ListDuelsResponse>("ListDuelsResponse without matches"),
      example<Games_H2HTeamSlot>("H2HTeamSlot goalkeeper", "12 02 63 31 1A 02 47 4B",
                                 [](auto& r) {
                                   r.set_card_id("c1");
                                   r.set_position("GK");
                                 }),
      example<Games_H2HTeamSlot>("H2HTeamSlot 10", "08 0A 12 02 63 31 1A 02 53 54",
                                 [](auto& r) {
                                   r.set_index(10);
                                   r.set_card_id("c1");
                                   r.set_position("ST");
                                 }),
      example<Games_QuickH2HRequest>("QuickH2HRequest without session",
                                     "12 0A 0A 01 41 12 05 34 2D 33 2D 33",
                                     [](auto& r) { fillTeamA(*r.mutable_team()); }),
      example<Games_QuickH2HRequest>("QuickH2HRequest session first",
                                     "0A 00 12 0A 0A 01 41 12 05 34 2D 33 2D 33",
                                     [](auto& r) {
                                       fillTeamA(*r.mutable_team());
                                       r.mutable_session();
                                     }),
      example<Games_SendH2HInviteRequest>("SendH2HInviteRequest empty team", "12 03 62 6F 62 1A 00",
                                          [](auto& r) {
                                            r.set_to_user_id("bob");
                                            r.mutable_team();
                                          }),
      example<Games_SendH2HInviteRequest>("SendH2HInviteRequest without team", "12 03 62 6F 62",
                                          [](auto& r) { r.set_to_user_id("bob"); }),
      example<Games_RespondH2HInviteRequest>(
          "RespondH2HInviteRequest accepting",
          "12 02 69 31 18 01 22 0A 0A 01 41 12 05 34 2D 33 2D 33",
          [](auto& r) {
            r.set_invite_id("i1");
            r.set_accept(true);
            fillTeamA(*r.mutable_team());
          }),
      example<Games_RespondH2HInviteRequest>("RespondH2HInviteRequest declining", "12 02 69 31",
                                             [](auto& r) { r.set_invite_id("i1"); }),
      example<Games_H2HMatchEvent>("H2HMatchEvent",
                                   "0A 02 65 31 10 5A 1A 04 67 6F 61 6C 20 01 40 02 48 01",
                                   [](auto& r) {
                                     r.set_id("e1");
                                     r.set_minute(90);
                                     r.set_kind("goal");
                                     r.set_is_home_team(true);
                                     r.set_home_score(2);
                                     r.set_away_score(1);
                                   }),
      example<Games_H2HMatchEvent>("H2HMatchEvent minute 0, away side", "0A 02 65 31",
                                   [](auto& r) { r.set_id("e1"); }),
      example<Games_H2HMatchResult>("H2HMatchResult created_at", "70 80 D0 95 FF BC 31",
                                    [](auto& r) { r.set_created_at(1700000000000); }),
      example<Games_ListH2HMatchesRequest>("ListH2HMatchesRequest with an empty token",
                                           "0A 00 10 14",
                                           [](auto& r) {
                                             r.mutable_session();
                                             r.set_limit(20);
                                           }),
      example<Games_ListH2HMatchesRequest>("ListH2HMatchesRequest without session", "10 14",
                                           [](auto& r) { r.set_limit(20); }),
      example<Games_ListH2HLeaderboardResponse>("ListH2HLeaderboardResponse empty me", "12 00",
                                                [](auto& r) { r.mutable_me(); }),
      example<Games_QuickH2HResponse>("QuickH2HResponse queued", "08 01",
                                      [](auto& r) { r.set_queued(true); }),
  };
}

// The marketplace and trading rules, written out as bytes.
std::vector<WireExample> marketAndTradingExamples() {
  return {
      defaults<Market_GetMarketConfigRequest>("GetMarketConfigRequest"),
      example<Market_GetMarketConfigResponse>("allowed_durations packed", "2A 06 84 07 90 1C C0 70",
                                              [](auto& r) {
                                                r.add_allowed_durations(900);
                                                r.add_allowed_durations(3600);
                                                r.add_allowed_durations(14400);
                                              }),
      example<Market_ListMarketListingsRequest>("ListMarketListingsRequest without card filter",
                                                "0A 00 10 C8 01",
                                                [](auto& r) {
                                                  r.mutable_session();
                                                  r.set_limit(200);
                                                }),
      example<Market_ControlMarketNodeRequest>("ControlMarketNodeRequest unspecified action",
                                               "12 01 6B", [](auto& r) { r.set_admin_key("k"); }),
      example<Market_ControlMarketNodeRequest>(
          "ControlMarketNodeRequest action 7", "18 07",
          [](auto& r) { r.set_action(static_cast<Market_MarketNodeAdminAction>(7)); }),
      example<Market_MarketListing>("MarketListing times beyond 32 bits", "58 80 D0 95 FF BC 31",
                                    [](auto& r) { r.set_expires_at(1700000000000); }),
      example<Trading_Invite>("Invite room before invited name", "3A 01 72 42 01 6E",
                              [](auto& r) {
                                r.set_to_display_name("n");
                                r.set_room_id("r");
                              }),
      example<Trading_ListInvitesRequest>("ListInvitesRequest with an empty token", "0A 00",
                                          [](auto& r) { r.mutable_session(); }),
      defaults<Trading_ListInvitesRequest>("ListInvitesRequest without session"),
      example<Trading_UpdateOfferRequest>("UpdateOfferRequest empty offer", "1A 00",
                                          [](auto& r) { r.mutable_offer(); }),
      example<Trading_TradeOffer>("TradeOffer negative coins", withMinusOne("18"),
                                  [](auto& r) { r.set_coins(-1); }),
      example<Trading_TradeRoom>("TradeRoom display names sorted by key",
                                 "4A 06 0A 01 61 12 01 41 4A 06 0A 01 62 12 01 42",
                                 [](auto& r) {
                                   (*r.mutable_display_names())["b"] = "B";
                                   (*r.mutable_display_names())["a"] = "A";
                                 }),
      example<Trading_ListH2HLeaderboardResponse>("ListH2HLeaderboardResponse me before total",
                                                  "12 00 18 05",
                                                  [](auto& r) {
                                                    r.set_total_players(5);
                                                    r.mutable_me();
                                                  }),
  };
}

class WireExamples : public ::testing::TestWithParam<WireExample> {};

TEST_P(WireExamples, EncodesToTheseBytesAndDecodesBack) {
  const WireExample& example = GetParam();
  const std::unique_ptr<google::protobuf::Message> record = example.build();
  const std::string expected = bytesFromHex(example.hex);

  EXPECT_EQ(hexOf(encodeWireBytes(*record)), hexOf(expected));

  std::unique_ptr<google::protobuf::Message> decoded(record->New());
  const std::optional<AppError> error = mergeWireBytes(*decoded, expected);
  ASSERT_FALSE(error.has_value()) << error->message().toStdString();
  EXPECT_TRUE(recordsEqual(*decoded, *record)) << "decoded as " << hexOf(encodeWireBytes(*decoded));
}

std::string exampleName(const ::testing::TestParamInfo<WireExample>& info) {
  std::string name;
  for (char c : info.param.name)
    name.push_back(std::isalnum(static_cast<unsigned char>(c)) ? c : '_');
  return name;
}

INSTANTIATE_TEST_SUITE_P(Game, WireExamples, ::testing::ValuesIn(gamePackageExamples()),
                         exampleName);
INSTANTIATE_TEST_SUITE_P(Games, WireExamples, ::testing::ValuesIn(gamesPackageExamples()),
                         exampleName);
INSTANTIATE_TEST_SUITE_P(MarketAndTrading, WireExamples,
                         ::testing::ValuesIn(marketAndTradingExamples()), exampleName);

// Other published forms of the same records: the unpacked form of a packed list, a map entry
// without a value, and the mix of both packed and unpacked occurrences.
struct DecodingExample {
  std::string name;
  std::string hex;
  std::function<std::unique_ptr<google::protobuf::Message>()> expected;
};

template <class R, class Fill>
DecodingExample decodes(std::string name, std::string hex, Fill fill) {
  return {std::move(name), std::move(hex), example<R>("", "", fill).build};
}

class DecodingExamples : public ::testing::TestWithParam<DecodingExample> {};

TEST_P(DecodingExamples, DecodeToTheExpectedRecord) {
  const DecodingExample& example = GetParam();
  const std::unique_ptr<google::protobuf::Message> expected = example.expected();
  std::unique_ptr<google::protobuf::Message> decoded(expected->New());
  const std::optional<AppError> error = mergeWireBytes(*decoded, bytesFromHex(example.hex));
  ASSERT_FALSE(error.has_value()) << error->message().toStdString();
  EXPECT_TRUE(recordsEqual(*decoded, *expected))
      << "decoded as " << hexOf(encodeWireBytes(*decoded));
}

std::string decodingName(const ::testing::TestParamInfo<DecodingExample>& info) {
  std::string name;
  for (char c : info.param.name)
    name.push_back(std::isalnum(static_cast<unsigned char>(c)) ? c : '_');
  return name;
}

INSTANTIATE_TEST_SUITE_P(
    Published, DecodingExamples,
    ::testing::Values(
        decodes<Game_GetOwnedCardsResponse>("unpacked counts", "0A 01 61 0A 01 62 10 02 10 01",
                                            [](auto& r) {
                                              r.add_card_ids("a");
                                              r.add_card_ids("b");
                                              r.add_counts(2);
                                              r.add_counts(1);
                                            }),
        decodes<Game_OpenLightningPackResponse>("unpacked opened_card_ratings", "58 5A 58 55",
                                                [](auto& r) {
                                                  r.add_opened_card_ratings(90);
                                                  r.add_opened_card_ratings(85);
                                                }),
        decodes<Game_SwapRewardPackResult>("unpacked card_ratings",
                                           "0A 01 70 12 01 61 12 01 62 18 50 18 51",
                                           [](auto& r) {
                                             r.set_pack_id("p");
                                             r.add_card_ids("a");
                                             r.add_card_ids("b");
                                             r.add_card_ratings(80);
                                             r.add_card_ratings(81);
                                           }),
        decodes<Game_TradeDelta>("unpacked negative delta",
                                 "0A 01 75 12 01 61 18 " + std::string(kMinusOne),
                                 [](auto& r) {
                                   r.set_username("u");
                                   r.add_card_ids("a");
                                   r.add_counts_delta(-1);
                                 }),
        decodes<Game_GetDisplayNamesResponse>("map entry with only a key", "0A 03 0A 01 75",
                                              [](auto& r) {
                                                (*r.mutable_display_names())["u"] = "";
                                              }),
        decodes<Games_ReportDuelRoundRequest>("unpacked tap times", "30 64 30 fa 01",
                                              [](auto& r) {
                                                r.add_tap_times_ms(100);
                                                r.add_tap_times_ms(250);
                                              }),
        decodes<Games_ReportDuelRoundRequest>("packed then unpacked tap times",
                                              "32 03 64 fa 01 30 07 " + std::string("30 ") +
                                                  kMinusOne,
                                              [](auto& r) {
                                                r.add_tap_times_ms(100);
                                                r.add_tap_times_ms(250);
                                                r.add_tap_times_ms(7);
                                                r.add_tap_times_ms(-1);
                                              }),
        decodes<Games_H2HTeamSlot>("goalkeeper slot reads index 0", "12 02 63 31 1A 02 47 4B",
                                   [](auto& r) {
                                     r.set_card_id("c1");
                                     r.set_position("GK");
                                   }),
        decodes<Market_GetMarketConfigResponse>("unpacked allowed_durations",
                                                "28 84 07 28 90 1C 28 C0 70",
                                                [](auto& r) {
                                                  r.add_allowed_durations(900);
                                                  r.add_allowed_durations(3600);
                                                  r.add_allowed_durations(14400);
                                                }),
        decodes<Trading_TradeRoom>("a repeated map key keeps the last value",
                                   "42 06 0A 01 61 12 01 31 42 06 0A 01 61 12 01 32",
                                   [](auto& r) { (*r.mutable_status_messages())["a"] = "2"; })),
    decodingName);

}  // namespace
}  // namespace ostrel
