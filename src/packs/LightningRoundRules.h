#pragma once

#include <QString>
#include <cstdint>
#include <optional>

#include "messages/GameRecords.h"

namespace ostrel {

// The rules a lightning round status gives, shared by the dashboard's tile and the round's own
// screen. `displayNowMs` is the screen's local clock; the round is judged at the later of it and
// the server's time of the status, so a device clock behind the server never ends a round early.
std::int64_t lightningRoundNowMs(const std::optional<game::GetLightningRoundStatusResponse>& status,
                                 std::int64_t displayNowMs);
// The server runs the round and now lies in its window (start inclusive, end exclusive). Stock
// plays no part.
bool isLightningRoundLive(const std::optional<game::GetLightningRoundStatusResponse>& status,
                          std::int64_t displayNowMs);

// The offer at `index` of the status: absent when there is no status or the index lies outside
// the offers; an offer without a pack gives the default snapshot.
std::optional<game::PackSnapshot> lightningOfferSnapshot(
    const std::optional<game::GetLightningRoundStatusResponse>& status, int index);
// Whether the selected offer may be opened or saved now: a live round with stock left, an offer
// at `index` with a price (not below 0) that `coins` can pay, nothing in flight.
bool canOpenLightningOffer(const std::optional<game::GetLightningRoundStatusResponse>& status,
                           std::int64_t displayNowMs, int index, bool isOpening,
                           std::int64_t coins);
// "Loading..." without a status, "Ends in ..." while live, else "Starts in ..." the next round.
QString lightningRoundStatusLine(const std::optional<game::GetLightningRoundStatusResponse>& status,
                                 std::int64_t displayNowMs);
// The stock bar's fill: remaining over total (at least 1), kept within the track, 0...1.
double lightningStockFraction(const game::GetLightningRoundStatusResponse& status);
// "12 / 50 remaining": a negative remaining stock counts as 0, a total below 1 as 1.
QString lightningStockText(const game::GetLightningRoundStatusResponse& status);

// Digits grouped by "," whatever the locale (1250 gives "1,250"): the prices of the round's
// buttons.
QString formatCoinsGrouped(std::int64_t value);
// The open and save buttons' titles for the selected snapshot.
QString lightningOpenTitle(const std::optional<game::PackSnapshot>& pack, bool isOpening);
QString lightningSaveTitle(const std::optional<game::PackSnapshot>& pack);

}  // namespace ostrel
