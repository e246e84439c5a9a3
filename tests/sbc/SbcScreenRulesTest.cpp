/*
 * Tests the rules behind the SBC screens without building any view: pack names and pictures, the
 * sorting of sets into segments, reward badges and texts, and short number formats. rewardsOf and
 * addSquad build the protobuf messages that the rule functions take, and the results are compared
 * as texts or small structs. Odd input is part of the contract, so blank ids, counts below 1 and
 * figures near the 32-bit limit recur throughout. How a count below 1 reads depends on the
 * function, so changing one rule need not suit the others.
 */
#include <gtest/gtest.h>

#include <QColor>

#include "sbc/screens/SbcCompactCounts.h"
#include "sbc/screens/SbcRewardPacks.h"
#include "sbc/screens/SbcRewardViewRules.h"
#include "sbc/screens/SbcSetRules.h"

namespace ostrel::testing {
namespace {

const QString kCdn = QStringLiteral("https://cdn.example.com");

// Ids and counts go in unchanged, blank or negative ones included, so that cleaning them up is
// left to the function under test.
game::SwapRewards rewardsOf(std::int32_t coins, std::int32_t xp,
                            std::vector<std::pair<std::string, std::int32_t>> packs,
                            std::vector<std::pair<std::string, std::int32_t>> players = {}) {
  game::SwapRewards rewards;
  rewards.set_coins(coins);
  rewards.set_xp(xp);
  for (const auto& [id, count] : packs) {
    game::SwapPackReward* pack = rewards.add_packs();
    pack->set_pack_id(id);
    pack->set_count(count);
  }
  for (const auto& [id, count] : players) {
    game::SwapPlayerReward* player = rewards.add_players();
    player->set_card_id(id);
    player->set_count(count);
  }
  return rewards;
}

// The set owns the returned squad; callers use the pointer to fill in rewards.
game::SbcSquadDefinition* addSquad(game::SbcSetDefinition& set, bool completed,
                                   std::string constraints = {}) {
  game::SbcSquadDefinition* squad = set.add_squads();
  // add_squads has already raised the size, so the first squad becomes q1.
  squad->set_id("q" + std::to_string(set.squads_size()));
  squad->set_user_completed(completed);
  squad->set_constraints_json(std::move(constraints));
  return squad;
}

TEST(SbcRewardPacks, NormalisesAndNamesPackIds) {
  struct Case {
    const char* id;
    const char* normalized;
    const char* name;
    const char* path;
  };
  // Ids are trimmed and lowercased, and some spellings fold into one id: gold_pack becomes gold
  // and small_electrum_players_pack becomes rainbow. The ending is not dropped in general, as
  // sbc_86x8_completion_pack keeps it. A blank id still gets a name, "Reward Pack", and the gold
  // picture. "My  Pack" has two spaces because the word between the two separators is removed and
  // both remain.
  const Case cases[] = {
      {" Gold_Pack ", "gold", "Gold Pack", "/packs/pack_gold_v12.png"},
      {"GOLD", "gold", "Gold Pack", "/packs/pack_gold_v12.png"},
      {"gold_pack", "gold", "Gold Pack", "/packs/pack_gold_v12.png"},
      {"valuo_pack_mega_pack", "ultimate", "Ultimate Pack", "/packs/pack_ultimate_v12.png"},
      {"valuo_pack_gold", "valuo_pack_gold", "Gold", "/packs/pack_gold_v12.png"},
      {"valuo_pack_promo_bronze", "valuo_pack_promo_bronze", "Promo Bronze",
       "/packs/pack_bg_1.png"},
      {"team_of_the_week_silver", "team_of_the_week_silver", "Team Of The Week Silver",
       "/packs/pack_silver_v12.png"},
      {"mixed_bag", "mixed_bag", "Mixed Bag", "/packs/pack_rainbow_v13.png"},
      {"small_electrum_players_pack", "rainbow", "Rainbow Pack", "/packs/pack_rainbow_v13.png"},
      {"sbc_86x8_completion_pack", "sbc_86x8_completion_pack", "86x8 Completion Pack",
       "/packs/pack_bg_42.png"},
      {"", "", "Reward Pack", "/packs/pack_gold_v12.png"},
      {" \n ", "", "Reward Pack", "/packs/pack_gold_v12.png"},
      {"valuo_pack_", "valuo_pack_", "Reward Pack", "/packs/pack_gold_v12.png"},
      {"my_valuo_pack", "my_valuo_pack", "My  Pack", "/packs/pack_gold_v12.png"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(normalizeSbcRewardPackId(QString::fromUtf8(c.id)), QString::fromUtf8(c.normalized));
    // The base address is passed with a trailing slash and the expected paths start with one, so
    // the function must join them with a single slash.
    const SBCRewardPackInfo info = sbcRewardPackInfo(QString::fromUtf8(c.id), kCdn + "/");
    EXPECT_EQ(info.id, QString::fromUtf8(c.normalized));
    EXPECT_EQ(info.name, QString::fromUtf8(c.name));
    EXPECT_EQ(info.imageURL, kCdn + QString::fromUtf8(c.path));
  }
}

TEST(SbcRewardPacks, SummarisesTheFirstPacksWithAnId) {
  // A count of 0 reads as one pack and shows no multiplier. The blank id is dropped before the
  // limit of 2 applies, so rare_x still gets the second place.
  EXPECT_EQ(
      sbcRewardPackSummary(rewardsOf(0, 0, {{"gold", 0}, {"  ", 4}, {"rare_x", 2}}).packs(), 2),
      QStringLiteral("Gold Pack \u2022 Rare X x2"));
  EXPECT_EQ(
      sbcRewardPackSummary(rewardsOf(0, 0, {{"gold", 1}, {"rare", 3}, {"silver", 1}}).packs(), 2),
      QStringLiteral("Gold Pack \u2022 Rare Pack x3 \u2022 +1 more"));
  EXPECT_EQ(
      sbcRewardPackSummary(
          rewardsOf(0, 0, {{"gold", 1}, {"rare", 2}, {"a", 1}, {"b", 1}, {"c", 1}}).packs(), 2),
      QStringLiteral("Gold Pack \u2022 Rare Pack x2 \u2022 +3 more"));
  // With no usable id the result is no value rather than an empty text.
  EXPECT_EQ(sbcRewardPackSummary(rewardsOf(0, 0, {{" ", 1}, {"", 5}}).packs(), 2), std::nullopt);
  EXPECT_EQ(sbcRewardPackSummary(rewardsOf(0, 0, {}).packs(), 2), std::nullopt);
}

TEST(SbcRewardPacks, CleansPriceAnnotationsFromSubtitles) {
  struct Case {
    const char* subtitle;
    const char* cleaned;
  };
  // A price is cut only together with the bullet before it, so "PC: 5" on its own stays. Text
  // behind the price is kept, and the result is trimmed.
  const Case cases[] = {
      {"Elite squad \u2022 Console: 1,250,000 \u2022 PC: 1,100,000", "Elite squad"},
      {"Elite squad \u2022 PC: 11,900 and more", "Elite squad and more"},
      {"PC: 5", "PC: 5"},
      {" \u2022 Console: 90,000", ""},
      {"  plain  ", "plain"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.subtitle);
    EXPECT_EQ(cleanSbcSubtitle(QString::fromUtf8(c.subtitle)), QString::fromUtf8(c.cleaned));
  }
}

TEST(SbcSetRules, SortsSetsIntoSegmentsByCompletedSquads) {
  std::vector<game::SbcSetDefinition> sets(4);
  sets[0].set_id("S1");
  // S1 has used up its completions but has no squads, and it still counts as active, because
  // segments look at completed squads alone. One of two done puts S2 in progress, and two of two
  // completes S3.
  sets[0].set_user_completions(3);
  sets[0].set_max_completions_per_user(3);
  sets[1].set_id("S2");
  addSquad(sets[1], true);
  addSquad(sets[1], false);
  sets[2].set_id("S3");
  addSquad(sets[2], true);
  addSquad(sets[2], true);
  sets[3].set_id("S4");
  addSquad(sets[3], false);
  sets[3].mutable_set_reward()->add_packs()->set_pack_id(" ");
  // The lambda holds sets by reference, so calls after the later edit see the new reward.
  const auto ids = [&](SBCSegment segment) {
    QStringList shown;
    for (const game::SbcSetDefinition* set : sbcSetsForSegment(segment, sets))
      shown.append(QString::fromStdString(set->id()));
    return shown;
  };
  EXPECT_EQ(ids(SBCSegment::active), (QStringList{"S1", "S4"}));
  EXPECT_EQ(ids(SBCSegment::inProgress), QStringList{"S2"});
  EXPECT_EQ(ids(SBCSegment::completed), QStringList{"S3"});
  // Blank pack ids pay no pack.
  EXPECT_EQ(ids(SBCSegment::packs), QStringList{});
  // Index 1 is the second squad. Its reward alone brings S2 into the packs segment, which
  // therefore looks at squad rewards and not just the set reward. S2 stays in progress as well, so
  // segments can overlap.
  sets[1].mutable_squads(1)->mutable_rewards()->add_packs()->set_pack_id("gold");
  EXPECT_EQ(ids(SBCSegment::packs), QStringList{"S2"});

  for (SBCSegment segment : kSbcSegments) {
    EXPECT_EQ(sbcSegmentFromRawValue(sbcSegmentRawValue(segment)), segment);
  }
  EXPECT_EQ(sbcSegmentFromRawValue(QStringLiteral("in progress")), std::nullopt);
  EXPECT_EQ(sbcSegmentEmptyText(SBCSegment::packs),
            QStringLiteral("No SBC reward packs available yet."));
}

TEST(SbcSetRules, SumsRewardPacksByNormalisedId) {
  game::SbcSetDefinition set;
  *set.mutable_set_reward() = rewardsOf(0, 0, {{" gold ", 0}, {"", 3}, {"rare", -2}});
  addSquad(set, false)
      ->mutable_rewards()
      ->CopyFrom(rewardsOf(0, 0, {{"gold", 2}, {"GOLD_PACK", 1}}));
  addSquad(set, false);
  // Counts below 1 add one: gold is 1 from the set reward plus 2 and 1 from the squad, 4 in all,
  // and rare with -2 gives 1. The blank id is left out.
  EXPECT_EQ(sbcSetRewardPacks(set), (std::vector<SBCRewardPackEntry>{{QStringLiteral("gold"), 4},
                                                                     {QStringLiteral("rare"), 1}}));
}

TEST(SbcSetRules, OddsFollowTheHighestRequirements) {
  struct Case {
    std::vector<std::string> documents;
    const char* odds;
  };
  // With an average of 83, a card rating of 83 gives medium odds and 82 only standard. Unreadable
  // documents add no requirement, so the text "90" does not lift the odds. In the last case the
  // rating of 89 comes from the second squad, which shows that the highest value across squads
  // decides, not the first squad's.
  const Case cases[] = {
      {{}, "Standard odds: starter SBC rewards"},
      {{R"({"minAvgRating":84})"}, "Medium odds: balanced upgrade curve"},
      {{R"({"minAvgRating":83,"minCardRating":83})"}, "Medium odds: balanced upgrade curve"},
      {{R"({"minAvgRating":83,"minCardRating":82})"}, "Standard odds: starter SBC rewards"},
      {{R"({"minTotalChemistry":26})"}, "Elite odds: strongest 90+ chance"},
      {{R"({"minTotalChemistry":18})"}, "High odds: boosted high-rated pulls"},
      {{"", "not json", R"({"minAvgRating":"90"})"}, "Standard odds: starter SBC rewards"},
      {{R"({"minAvgRating":80})", R"({"minCardRating":89})"}, "Elite odds: strongest 90+ chance"},
  };
  for (const Case& c : cases) {
    game::SbcSetDefinition set;
    for (const std::string& document : c.documents) addSquad(set, false, document);
    SCOPED_TRACE(c.odds);
    EXPECT_EQ(sbcSetOddsSummary(set), QString::fromUtf8(c.odds));
  }
}

TEST(SbcSetRules, AccentColourFromHexText) {
  const QColor expected = QColor::fromRgb(0x1A, 0x2B, 0x3C);
  for (const char* text : {"1a2b3c", "#1A2B3C", "  #1a2b3c\n"}) {
    SCOPED_TRACE(text);
    EXPECT_EQ(colorFromHex(QString::fromUtf8(text)).rgba(), expected.rgba());
  }
  // Exactly six hex digits are needed after the optional # and the trimming; three-digit short
  // forms are not expanded. Comparing rgba() checks 8-bit channels, so it does not matter how
  // either colour was built.
  const QColor fallback = QColor::fromRgbF(0.6f, 0.2f, 0.3f, 1.0f);
  for (const char* text : {"abc", "", "zzzzzz", "#12345", "1234567"}) {
    SCOPED_TRACE(text);
    EXPECT_EQ(colorFromHex(QString::fromUtf8(text)).rgba(), fallback.rgba());
  }
}

TEST(SbcSetRules, FeaturedCardTakesTheFirstNonBlankCandidate) {
  game::SbcSetDefinition set;
  set.set_tile_card_id("  ");
  set.mutable_set_reward()->add_players()->set_card_id(" ");
  // Only the first player of a reward is a candidate. That one is blank here, so "second" is
  // passed over and the search ends at "abc" in the third squad.
  set.mutable_set_reward()->add_players()->set_card_id("second");
  addSquad(set, false)->mutable_rewards()->add_players()->set_card_id("");
  addSquad(set, false);
  addSquad(set, false)->mutable_rewards()->add_players()->set_card_id("abc");
  EXPECT_EQ(sbcSetFeaturedCardId(set), QStringLiteral("abc"));
  set.set_tile_card_id(" tile ");
  EXPECT_EQ(sbcSetFeaturedCardId(set), QStringLiteral("tile"));
  EXPECT_EQ(sbcSetFeaturedCardId(game::SbcSetDefinition()), std::nullopt);
}

TEST(SbcSetRules, ProgressAndExpiry) {
  game::SbcSetDefinition empty;
  // A set without squads counts as 0 of 1, which gives a fraction of 0 and keeps it from looking
  // complete.
  const SBCSetProgress none = sbcSetProgress(empty);
  EXPECT_EQ(none.completed, 0);
  EXPECT_EQ(none.total, 1);
  EXPECT_FALSE(none.complete);
  EXPECT_EQ(none.fraction, 0);

  game::SbcSetDefinition done;
  for (int i = 0; i < 3; ++i) addSquad(done, true);
  EXPECT_TRUE(sbcSetProgress(done).complete);
  EXPECT_EQ(sbcSetProgress(done).fraction, 1.0);

  const std::int64_t now = 1'700'000'000'000;
  game::SbcSetDefinition open;
  addSquad(open, false);
  EXPECT_FALSE(sbcSetShowsExpired(open, now));
  open.set_expires_at(now - 1);
  EXPECT_TRUE(sbcSetShowsExpired(open, now));
  // Expiry is strict: a set expiring exactly now is still open, and one unit earlier it is not. A
  // missing or negative time means no expiry, and a completed set does not show as expired even
  // when its time has passed.
  open.set_expires_at(now);
  EXPECT_FALSE(sbcSetShowsExpired(open, now));
  open.set_expires_at(-5);
  EXPECT_FALSE(sbcSetShowsExpired(open, now));
  done.set_expires_at(now - 1);
  EXPECT_FALSE(sbcSetShowsExpired(done, now));
}

TEST(SbcRewardViewRules, StackShowsPacksCoinsXpOrThePlayerTile) {
  struct Case {
    const char* name;
    game::SwapRewards rewards;
    bool compact;
    QStringList packCounts;
    std::optional<QString> coins;
    std::optional<QString> xp;
    std::optional<QString> player;
  };
  // Coins win over XP when both are paid, and the player tile appears only when nothing else is
  // shown. Its count sums all players, so 1 and 2 give "x3". A pack with count 0 still shows as
  // "x1" and hides the player. Short forms cut off rather than round: 12500 gives 12K and
  // 1,250,000 gives 1M.
  const Case cases[] = {
      {"player total", rewardsOf(0, 0, {}, {{"p", 3}}), false, {}, {}, {}, QStringLiteral("x3")},
      {"two players",
       rewardsOf(0, 0, {}, {{"p", 1}, {"q", 2}}),
       true,
       {},
       {},
       {},
       QStringLiteral("x3")},
      {"coins hide the player",
       rewardsOf(1, 0, {{"gold", 1}}, {{"p", 1}}),
       false,
       {"x1"},
       QStringLiteral("1"),
       {},
       {}},
      {"pack hides the player",
       rewardsOf(0, 0, {{"gold", 0}}, {{"p", 1}}),
       false,
       {"x1"},
       {},
       {},
       {}},
      {"xp without coins", rewardsOf(0, 150, {}), false, {}, {}, QStringLiteral("150"), {}},
      {"coins before xp", rewardsOf(5, 150, {}), false, {}, QStringLiteral("5"), {}, {}},
      {"compact shows one pack",
       rewardsOf(0, 0, {{"a", 2}, {"b", -1}, {"c", 1}}),
       true,
       {"x2"},
       {},
       {},
       {}},
      {"regular shows two",
       rewardsOf(0, 0, {{"a", 2}, {"b", -1}, {"c", 1}}),
       false,
       {"x2", "x1"},
       {},
       {},
       {}},
      {"thousands", rewardsOf(12500, 0, {}), false, {}, QStringLiteral("12K"), {}, {}},
      {"millions", rewardsOf(1'250'000, 0, {}), false, {}, QStringLiteral("1M"), {}, {}},
      {"nothing", rewardsOf(0, -3, {}, {{"p", 0}}), false, {}, {}, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const SBCRewardStackContent content = sbcRewardStackContent(c.rewards, c.compact);
    QStringList packCounts;
    for (const auto& pack : content.packs) packCounts.append(pack.countText);
    EXPECT_EQ(packCounts, c.packCounts);
    EXPECT_EQ(content.coinsText, c.coins);
    EXPECT_EQ(content.xpText, c.xp);
    EXPECT_EQ(content.playerText, c.player);
  }
  const SBCRewardStackContent gold = sbcRewardStackContent(rewardsOf(500, 0, {{"gold", 2}}), false);
  EXPECT_EQ(gold.packs[0].accessibilityLabel, QStringLiteral("Gold Pack x2"));
  EXPECT_EQ(gold.coinsAccessibilityLabel, QStringLiteral("500 coins"));
  EXPECT_EQ(sbcRewardStackContent(rewardsOf(0, 0, {}, {{"p", 4}}), false).playerAccessibilityLabel,
            QStringLiteral("Player reward x4"));
}

TEST(SbcRewardViewRules, BadgesAndSummaryPills) {
  const auto texts = [](const game::SwapRewards& rewards) {
    QStringList shown;
    for (const SBCRewardBadge& badge : sbcRewardBadges(rewards)) shown.append(badge.text);
    return shown;
  };
  // Badges come in the order coins, XP, packs, players. The coin badge writes a small k, unlike
  // the stack's 12K, and has no step for millions, hence 1250k.
  EXPECT_EQ(texts(rewardsOf(12500, 40, {{"gold", 1}, {"rare", 2}}, {{"p", 2}})),
            (QStringList{"12k", "40 XP", "Gold Pack \u2022 Rare Pack x2", "2 Players"}));
  EXPECT_EQ(texts(rewardsOf(1'250'000, 0, {})), QStringList{"1250k"});
  // A pack without an id cannot be named, so the badge falls back to a count.
  EXPECT_EQ(texts(rewardsOf(999, 0, {{" ", 1}}, {{"p", 1}})),
            (QStringList{"999", "1 Pack", "1 Player"}));
  EXPECT_EQ(texts(rewardsOf(0, 0, {{"", 2}, {"", 1}})), QStringList{"3 Packs"});
  // Unlike in the stack and the pack summary, a pack with count 0 gives nothing here.
  EXPECT_EQ(texts(rewardsOf(0, 0, {{"gold", 0}}, {{"p", -1}})), QStringList{});
  // A count below 1 takes nothing from the others' sum.
  EXPECT_EQ(texts(rewardsOf(0, 0, {{"", 3}, {"", -5}}, {{"p", 2}, {"q", -2147483647 - 1}})),
            (QStringList{"3 Packs", "2 Players"}));

  const std::vector<SBCRewardBadge> packBadge = sbcRewardBadges(rewardsOf(0, 0, {{"rare", 1}}));
  ASSERT_EQ(packBadge.size(), 1u);
  EXPECT_EQ(packBadge[0].pack.name, QStringLiteral("Rare Pack"));

  QStringList pills;
  // Pills show 12500 in full where the badge shortens it, and their pack count of 3 includes the
  // pack with a blank id.
  for (const SBCRewardSummaryPill& pill :
       sbcRewardSummaryPills(rewardsOf(12500, 40, {{"gold", 2}, {"", 1}}, {{"p", 2}})))
    pills.append(pill.symbol + "=" + pill.number);
  EXPECT_EQ(pills, (QStringList{"c.circle.fill=12500", "bolt.circle.fill=40", "shippingbox.fill=3",
                                "person.fill=2"}));

  // Figures past their room read shortened whole; the coin badge keeps its thousands.
  const game::SwapRewards huge = rewardsOf(2147483647, 2147483647, {{"", 2147483647}, {"", 5}},
                                           {{"p", 2147483647}, {"q", 2147483647}});
  EXPECT_EQ(texts(huge), (QStringList{"2147483k", "2.1B XP", "2.1B Packs", "2.1B Players"}));
  pills.clear();
  for (const SBCRewardSummaryPill& pill : sbcRewardSummaryPills(huge)) pills.append(pill.number);
  EXPECT_EQ(pills, (QStringList{"2.1B", "2.1B", "2.1B", "2.1B"}));
  EXPECT_EQ(sbcRewardStackContent(rewardsOf(0, 2147483647, {}), false).xpText, "2.1B");
}

TEST(SbcRewardViewRules, CompletionToastShowsOnlyGains) {
  struct Case {
    std::int64_t coins;
    std::int64_t xp;
    bool setCompleted;
    const char* text;
  };
  // Gains of zero or less are left out along with their sign and comma. An XP gain far past 32
  // bits is held at 2147483647 and reads 2.1B, while 12500 coins stay in full.
  const Case cases[] = {
      {500, 120, true, "SBC complete! +500 coins, +120 XP. Set completed! Check your packs!"},
      {-5, 120, false, "SBC complete! +120 XP. Check your packs!"},
      {500, 0, false, "SBC complete! +500 coins. Check your packs!"},
      {-2147483648LL, -1, true, "SBC complete! Set completed! Check your packs!"},
      {12500, 9223372036854775807LL, false,
       "SBC complete! +12500 coins, +2.1B XP. Check your packs!"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(sbcCompletionToastText(c.coins, c.xp, c.setCompleted), QString::fromLatin1(c.text));
  }
}

TEST(SbcRewardViewRules, RewardsSurviveTheTripThroughQml) {
  const game::SwapRewards rewards = rewardsOf(7, 8, {{"gold", 2}}, {{"p", 3}});
  const game::SwapRewards back = sbcRewardsFromVariant(sbcRewardsVariant(rewards));
  // Protobuf messages have no equality operator, so the serialized bytes are compared; that covers
  // all the fields at once.
  EXPECT_EQ(back.SerializeAsString(), rewards.SerializeAsString());
  // Whatever QML hands in reads as a reward, never a crash.
  const QVariantMap hostile{
      {QStringLiteral("coins"), QStringLiteral("lots")},
      {QStringLiteral("xp"), 1e300},
      {QStringLiteral("packs"), QVariantList{42, QVariantMap{{"count", "x"}}}},
      {QStringLiteral("players"), QStringLiteral("none")}};
  // A text that is no number reads as 0 coins. Both pack entries survive, even the bare 42 that is
  // no map, while a text in place of the player list gives no players. The XP of 1e300 needs a
  // range check, since converting it straight to an integer type is undefined.
  const game::SwapRewards read = sbcRewardsFromVariant(hostile);
  EXPECT_EQ(read.coins(), 0);
  EXPECT_EQ(read.packs_size(), 2);
  EXPECT_EQ(read.players_size(), 0);
  EXPECT_EQ(sbcRewardsFromVariant(QVariant()).SerializeAsString(), std::string());
}

TEST(SbcRewardViewRules, ConditionsLabelAndSlant) {
  struct Case {
    int completed;
    int total;
    bool allMet;
    const char* text;
  };
  // No conditions at all does not count as all met, while more completed than required does. A
  // negative total is shown as 0.
  for (const Case& c : {Case{0, 0, false, "0/0"}, Case{7, 6, true, "7/6"}, Case{6, 6, true, "6/6"},
                        Case{3, 6, false, "3/6"}, Case{0, -2, false, "0/0"}}) {
    SCOPED_TRACE(c.text);
    const SBCConditionsLabelContent content = sbcConditionsLabelContent(c.completed, c.total);
    EXPECT_EQ(content.allMet, c.allMet);
    EXPECT_EQ(content.countText, QString::fromUtf8(c.text));
  }
  // The results agree with the smallest of three values: the third argument, a fifth of the first
  // and 0.48 of the second. So 100 gives 20, 40 gives 19.2, and with 300 and 60 the full 24
  // remains.
  EXPECT_DOUBLE_EQ(sbcSlantCut(100, 52, 24), 20);
  EXPECT_DOUBLE_EQ(sbcSlantCut(300, 40, 24), 19.2);
  EXPECT_DOUBLE_EQ(sbcSlantCut(300, 60, 24), 24);
}

TEST(SbcCompactCounts, ThousandsAndMillions) {
  EXPECT_EQ(compactCountText(999), QStringLiteral("999"));
  EXPECT_EQ(compactCountText(1000), QStringLiteral("1K"));
  // Cutting off keeps 999,999 at 999K; rounding would give 1000K. Negative numbers are written in
  // full, so -5000 gets no K.
  EXPECT_EQ(compactCountText(999'999), QStringLiteral("999K"));
  EXPECT_EQ(compactCountText(1'000'000), QStringLiteral("1M"));
  EXPECT_EQ(compactCountText(-5000), QStringLiteral("-5000"));
  EXPECT_EQ(compactCoinText(12500), QStringLiteral("12k"));
  EXPECT_EQ(compactCoinText(2'000'000'000), QStringLiteral("2000000k"));
  EXPECT_EQ(compactCoinText(-1), QStringLiteral("-1"));
}

}  // namespace
}  // namespace ostrel::testing
