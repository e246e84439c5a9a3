// The collection groups cache's file: any bytes decode to a payload or to none, never a crash.
// A payload that decodes encodes to bytes that decode to the same payload.

#include <cstddef>
#include <cstdint>

#include "FuzzInput.h"
#include "collection/CollectionCacheFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace ostrel;
  const auto payload = decodeCollectionGroupsPayload(fuzz::bytesOf(data, size));
  if (!payload) return 0;
  const auto again = decodeCollectionGroupsPayload(encodeCollectionGroupsPayload(*payload));
  fuzz::require(again.has_value() && *again == *payload);
  return 0;
}
