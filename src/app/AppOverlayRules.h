#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "messages/GameRecords.h"
#include "messages/TradingRecords.h"
#include "net/UserProgressStats.h"

namespace ostrel {

// The level-up toast's payload.
struct LevelUpToastPayload {
  qint64 level = 0;
  qint64 levelXp = 0;
  qint64 nextLevelXp = 0;
  qint64 coins = 0;
  QString packId;
  qint64 packQty = 0;
  bool operator==(const LevelUpToastPayload&) const = default;
};

// The toast for level-reward grants: the highest level granted (else the user's level), the
// coins and packs of the grants of level 1 or more, and the user's XP progress.
LevelUpToastPayload makeLevelUpToastPayload(const std::vector<game::LevelRewardGrant>& grants,
                                            const UserProgressStats& stats);

// The toast's pack chip: "Gold Pack x3"; empty without packs.
QString levelUpPackLabel(const LevelUpToastPayload& payload);
// The toast's coin chip, "+1,250 coins" in the locale's digit grouping.
QString levelUpCoinsText(qint64 coins);
// The toast's line without chips: "120/800 XP".
QString levelUpXpText(const LevelUpToastPayload& payload);

// Whether the daily reward cover may show.
bool shouldShowDailyLoginRewardSheet(
    bool isLoggedIn, bool isAppReady, bool isPreparingPostLoginUI,
    const std::optional<game::GetDailyLoginStatusResponse>& status);

// What the daily reward cover shows after a claim reply that was neither ok nor already
// claimed: the server's error, or "Claim failed.".
QString dailyLoginClaimFailureText(const game::ClaimDailyLoginRewardResponse& reply);

}  // namespace ostrel
