// The saved packs as the store lists them: a GetOwnedPacks reply grouped by pack, and each
// snapshot's filters text read for its colour chips.

#include <cstddef>
#include <cstdint>

#include "FuzzInput.h"
#include "messages/game.pb.h"
#include "packs/StoreRules.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace ostrel;
  game::GetOwnedPacksResponse reply;
  if (reply.ParseFromArray(data, static_cast<int>(size))) {
    const std::vector<game::OwnedPack> packs(reply.packs().begin(), reply.packs().end());
    std::int64_t listed = 0;
    for (const OwnedPackGroup& group : ownedPackGroups(packs)) {
      fuzz::require(!group.ownedIds.isEmpty());
      listed += group.ownedIds.size();
      const QStringList keys = snapshotFilterColorKeys(group.pack);
      for (qsizetype i = 1; i < keys.size(); ++i) fuzz::require(keys[i - 1] < keys[i]);
      (void)storeQuantityText(group.quantity);
    }
    fuzz::require(listed <= static_cast<std::int64_t>(packs.size()));
  }
  game::PackSnapshot snapshot;
  snapshot.set_filters_json(std::string(fuzz::viewOf(data, size)));
  (void)snapshotFilterColorKeys(snapshot);
  return 0;
}
