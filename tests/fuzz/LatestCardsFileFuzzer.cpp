// The latest-cards file: any bytes decode to a list or to nothing, never a crash. A list that
// decodes must encode to a file that decodes to the same list, and the selection of its records
// must keep at most a hundred distinct cards in order.

#include <cstddef>
#include <cstdint>
#include <unordered_set>
#include <vector>

#include "FuzzInput.h"
#include "menu/LatestCardsCache.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace ostrel;
  const auto snapshots = decodeLatestCardSnapshots(fuzz::bytesOf(data, size));
  if (!snapshots) return 0;
  fuzz::require(decodeLatestCardSnapshots(encodeLatestCardSnapshots(*snapshots)) == snapshots);
  std::vector<PlayerRecord> records;
  records.reserve(snapshots->size());
  for (const LatestCardSnapshot& snapshot : *snapshots) records.push_back(snapshot.playerRecord());
  const auto selection = LatestCardsCache::buildSnapshots(records);
  fuzz::require(selection.size() <= LatestCardsCache::kMaxSnapshots);
  std::unordered_set<std::string> keys;
  for (const LatestCardSnapshot& kept : selection) {
    fuzz::require(keys.insert(LatestCardsCache::cardKey(kept.playerRecord())).second);
  }
  return 0;
}
