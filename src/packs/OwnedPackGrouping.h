#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <map>
#include <vector>

#include "messages/game.pb.h"

namespace ostrel {

// One kind of saved pack: the snapshot of its first entry, every entry's owned id in list
// order and their quantities summed. Identified by `id`.
struct OwnedPackGroup {
  QString id;
  game::PackSnapshot pack;
  QStringList ownedIds;
  std::int64_t quantity = 0;
};

// The saved packs by the pack id of their snapshot ("" for an entry without one), each group
// in the order of `packs`.
std::map<QString, std::vector<game::OwnedPack>> groupOwnedPacksByPackID(
    const std::vector<game::OwnedPack>& packs);

// The saved packs as groups in one pass, in the order each pack id first comes: at most `limit`
// groups (entries of further ids are left out), quantities added without overflow. An entry of
// no quantity (below 1) holds nothing to open and is left out; `keep` (when given) chooses the
// entries that count.
std::vector<OwnedPackGroup> collectOwnedPackGroups(const std::vector<game::OwnedPack>& packs,
                                                   int limit,
                                                   bool (*keep)(const game::OwnedPack&) = nullptr);

}  // namespace ostrel
