// The swaps screen's cached list: any bytes decode to a list (empty when one record breaks the
// rules), never a crash. A list that decodes must encode to bytes that decode to the same
// definitions.

#include <cstddef>
#include <cstdint>

#include "FuzzInput.h"
#include "swaps/SwapsCache.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace ostrel;
  const std::vector<CachedSwap> swaps = decodeSwapsCache(fuzz::bytesOf(data, size));
  const std::vector<CachedSwap> again = decodeSwapsCache(encodeSwapsCache(swaps));
  fuzz::require(again.size() == swaps.size());
  for (std::size_t i = 0; i < swaps.size(); ++i) {
    // Texts that are not UTF-8 are replaced on the way out, so compare what survives a round.
    const std::vector<CachedSwap> third = decodeSwapsCache(encodeSwapsCache({again[i]}));
    fuzz::require(third.size() == 1);
    fuzz::require(third[0].toDefinition().SerializeAsString() ==
                  again[i].toDefinition().SerializeAsString());
    fuzz::require(again[i].requiredCards.size() == swaps[i].requiredCards.size());
    fuzz::require(again[i].expiresAt == swaps[i].expiresAt);
  }
  return 0;
}
