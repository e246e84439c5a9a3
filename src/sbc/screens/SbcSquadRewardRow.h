#pragma once

#include <QString>
#include <QVariantList>
#include <vector>

#include "messages/game.pb.h"

namespace ostrel {

// One chip of a squad's reward row, in the row's order: coins, XP, packs, players. A pack chip
// carries the first pack's catalogue entry for its artwork.
struct SBCSquadRewardChip {
  enum class Kind { coins, xp, packs, players };
  Kind kind = Kind::coins;
  QString text;
  QString packId;  // packs only: the catalogue id of the first entry's raw id
  QString packName;
  QString packImageURL;

  bool operator==(const SBCSquadRewardChip&) const = default;
};

// The chips whose amount is 1 or more (a count below 1 adds nothing, sums are held at the largest
// count): the coins; the XP with " XP"; the packs as the two-name summary, else the total with
// " Pack"/" Packs"; the players' total with " Player"/" Players". Figures from a million are
// shortened whole.
std::vector<SBCSquadRewardChip> sbcSquadRewardChips(const game::SwapRewards& rewards);

// The chips for QML: {kind ("coins", "xp", "packs", "players"), text, packId, packName,
// packImageURL}.
QVariantList sbcSquadRewardChipsVariant(const game::SwapRewards& rewards);

}  // namespace ostrel
