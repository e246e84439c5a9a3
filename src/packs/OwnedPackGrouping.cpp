/*
 * Gathers saved packs under their snapshot's pack id, either keeping whole entries in a map or
 * folding them into capped, summed groups in one pass.
 */
#include "packs/OwnedPackGrouping.h"

#include <QHash>

#include "platform/NumberRanges.h"

namespace ostrel {

std::map<QString, std::vector<game::OwnedPack>> groupOwnedPacksByPackID(
    const std::vector<game::OwnedPack>& packs) {
  std::map<QString, std::vector<game::OwnedPack>> groups;
  for (const game::OwnedPack& pack : packs) {
    const QString id = pack.has_pack() ? QString::fromStdString(pack.pack().pack_id()) : QString();
    groups[id].push_back(pack);
  }
  return groups;
}

std::vector<OwnedPackGroup> collectOwnedPackGroups(const std::vector<game::OwnedPack>& packs,
                                                   int limit,
                                                   bool (*keep)(const game::OwnedPack&)) {
  std::vector<OwnedPackGroup> groups;
  // Holds positions in `groups` rather than pointers, because push_back may reallocate the vector.
  QHash<QString, std::size_t> places;
  for (const game::OwnedPack& entry : packs) {
    if (keep && !keep(entry)) continue;
    if (!countInRange(entry.quantity())) continue;  // nothing to open
    const QString id =
        entry.has_pack() ? QString::fromStdString(entry.pack().pack_id()) : QString();
    auto place = places.constFind(id);
    if (place == places.cend()) {
      // Skips rather than stops: with limit 2 and ids A, B, C, A, the C is dropped but the last A
      // still adds to its group.
      if (static_cast<int>(groups.size()) >= limit) continue;
      place = places.insert(id, groups.size());
      OwnedPackGroup group;
      group.id = id;
      // Entries skipped above never supply the snapshot, even when they come first.
      if (entry.has_pack()) group.pack = entry.pack();
      groups.push_back(std::move(group));
    }
    OwnedPackGroup& group = groups[*place];
    group.ownedIds.append(QString::fromStdString(entry.owned_id()));
    group.quantity = addCounts(group.quantity, entry.quantity());
  }
  return groups;
}

}  // namespace ostrel
