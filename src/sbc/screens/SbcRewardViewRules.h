#pragma once

#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <cstdint>
#include <optional>
#include <vector>

#include "messages/game.pb.h"
#include "sbc/screens/SbcRewardPacks.h"

namespace ostrel {

// A reward as QML sees it: {coins, xp, packs: [{packId, count}], players: [{cardId, count}]}.
// Reading it back is lenient: missing or mistyped entries count as absent or 0.
QVariantMap sbcRewardsVariant(const game::SwapRewards& rewards);
game::SwapRewards sbcRewardsFromVariant(const QVariant& value);

// The sums of `count` over the packs and over the players; a count below 1 adds nothing.
std::int64_t sbcRewardPackTotal(const game::SwapRewards& rewards);
std::int64_t sbcRewardPlayerTotal(const game::SwapRewards& rewards);

// The toast of an accepted squad: "SBC complete! +500 coins, +120 XP.", then " Set completed!"
// when it completed the set and " Check your packs!". A gain below 1 is left out.
QString sbcCompletionToastText(std::int64_t coinsDelta, std::int64_t xpDelta, bool setCompleted);

// What the large reward column of a set card shows, top to bottom: up to 1 (compact) or 2 packs,
// then the coins or else the XP, then the player tile when there are no coins and no pack shown.
struct SBCRewardStackContent {
  struct Pack {
    SBCRewardPackInfo info;
    QString countText;  // "x" and the count, at least 1
    QString accessibilityLabel;
  };
  std::vector<Pack> packs;
  std::optional<QString> coinsText;
  QString coinsAccessibilityLabel;
  std::optional<QString> xpText;
  // "x" and the player total.
  std::optional<QString> playerText;
  QString playerAccessibilityLabel;
};
SBCRewardStackContent sbcRewardStackContent(const game::SwapRewards& rewards, bool compact);

// One capsule of the reward badge row: kind "coins", "xp", "packs" or "players".
struct SBCRewardBadge {
  QString kind;
  QString symbol;  // none for the pack badge, which shows the first pack's artwork
  QString tint;    // a named colour
  QString text;
  SBCRewardPackInfo pack;  // the pack badge's artwork
};
std::vector<SBCRewardBadge> sbcRewardBadges(const game::SwapRewards& rewards);

// One pill of the builder's reward summary: a symbol, its tint and a bare number.
struct SBCRewardSummaryPill {
  QString symbol;
  QString tint;
  QString number;
};
std::vector<SBCRewardSummaryPill> sbcRewardSummaryPills(const game::SwapRewards& rewards);

// The requirements button's state: every row passes (and there is at least one), and the
// "completed/total" text with a negative total shown as 0.
struct SBCConditionsLabelContent {
  bool allMet = false;
  QString countText;
};
SBCConditionsLabelContent sbcConditionsLabelContent(int completed, int total);

// How far the slanted button's corners are cut in a w by h rectangle.
double sbcSlantCut(double width, double height, double slant);

}  // namespace ostrel
