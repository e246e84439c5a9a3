// The collection image prefetcher's file: any bytes decode to a set of ids or to none, never a
// crash. A set that decodes encodes to bytes that decode to the same set.

#include <cstddef>
#include <cstdint>

#include "FuzzInput.h"
#include "collection/CollectionCacheFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace ostrel;
  const auto ids = decodeCollectionImageIds(fuzz::bytesOf(data, size));
  if (!ids) return 0;
  fuzz::require(decodeCollectionImageIds(encodeCollectionImageIds(*ids)) == ids);
  return 0;
}
