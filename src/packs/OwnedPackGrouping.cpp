#include "packs/OwnedPackGrouping.h"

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

}  // namespace ostrel
