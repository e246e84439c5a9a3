// The collection cards cache's file: any bytes decode to a payload or to none, never a crash. A
// payload that decodes encodes to bytes that decode to the same payload.

#include <cstddef>
#include <cstdint>

#include "FuzzInput.h"
#include "collection/CollectionCacheFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace ostrel;
  const auto payload = decodeCollectionCardsPayload(fuzz::bytesOf(data, size));
  if (!payload) return 0;
  const auto again = decodeCollectionCardsPayload(encodeCollectionCardsPayload(*payload));
  fuzz::require(again.has_value() && *again == *payload);
  for (const CollectionCardsGroup& group : payload->groups) {
    for (const CollectionCardEntry& card : group.cards) fuzz::require(card.count >= 0);
  }
  return 0;
}
