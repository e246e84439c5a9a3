/*
 * Folds level grants and XP figures into one toast payload, words that payload, and decides when
 * the daily reward cover may show. The functions keep no state and wait for nothing.
 */
#include "app/AppOverlayRules.h"

#include <algorithm>

#include "app/OverlayKeys.h"
#include "platform/NumberRanges.h"
#include "players/TextHelpers.h"
#include "ui/NumberFormats.h"
#include "ui/NumberRangeTexts.h"

namespace ostrel {

LevelUpToastPayload makeLevelUpToastPayload(const std::vector<game::LevelRewardGrant>& grants,
                                            const UserProgressStats& stats) {
  LevelUpToastPayload payload;
  payload.level = stats.level;
  payload.levelXp = stats.levelXp;
  payload.nextLevelXp = stats.nextLevelXp;
  bool anyKept = false;
  bool anyPack = false;
  for (const game::LevelRewardGrant& grant : grants) {
    // A level no player can have is no level reached.
    if (!levelInRange(grant.level())) continue;
    // The first kept grant replaces the user's own level, and later ones can only raise it: with
    // stats at level 9 and grants for 5 and 7, the toast says 7.
    payload.level = anyKept ? std::max<qint64>(payload.level, grant.level()) : grant.level();
    anyKept = true;
    payload.coins = addCounts(payload.coins, grant.coins());
    const QString packId = QString::fromStdString(grant.pack_id());
    // Checked after the level and coins, so a grant without a usable pack still counts for those.
    if (packId.trimmed().isEmpty() || grant.pack_qty() <= 0) continue;
    // The first pack gives the name while the quantities of all packs add up: "gold" x1 and
    // "silver" x2 read "Gold x3".
    if (!anyPack) payload.packId = packId;
    anyPack = true;
    payload.packQty = addCounts(payload.packQty, grant.pack_qty());
  }
  return payload;
}

QString levelUpPackLabel(const LevelUpToastPayload& payload) {
  if (payload.packQty < 1) return {};
  QString name = payload.packId;
  name.replace(QLatin1Char('_'), QLatin1Char(' ')).replace(QLatin1Char('-'), QLatin1Char(' '));
  name = capitalizedWords(name.trimmed());
  // An id made only of separators, such as "_-", is blank after the trim and takes the default
  // name.
  if (name.isEmpty()) name = QString(OverlayText::defaultPackName);
  if (payload.packQty == 1) return name;
  return name + QStringLiteral(" x") + shortFigureText(payload.packQty);
}

QString levelUpCoinsText(qint64 coins) {
  return QStringLiteral("+") + shortFigureText(coins) + QString(OverlayText::coinsSuffix);
}

QString levelUpXpText(const LevelUpToastPayload& payload) {
  return tallyText(payload.levelXp) + QLatin1Char('/') +
         tallyText(std::max<qint64>(payload.nextLevelXp, 0)) + QString(OverlayText::xpSuffix);
}

bool shouldShowDailyLoginRewardSheet(
    bool isLoggedIn, bool isAppReady, bool isPreparingPostLoginUI,
    const std::optional<game::GetDailyLoginStatusResponse>& status) {
  // The status is tested before it is read, so the cover stays away until one has arrived.
  return isLoggedIn && isAppReady && !isPreparingPostLoginUI && status && status->enabled() &&
         status->claimable() && !status->claimed_today();
}

QString dailyLoginClaimFailureText(const game::ClaimDailyLoginRewardResponse& reply) {
  const QString error = QString::fromStdString(reply.error()).trimmed();
  return error.isEmpty() ? QString(OverlayText::claimFailed) : error;
}

}  // namespace ostrel
