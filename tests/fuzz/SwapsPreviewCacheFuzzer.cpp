// The dashboard's swaps cache: any bytes decode to a list (empty when they are not a list of
// swaps), never a crash. A list that decodes must encode to bytes that decode to the same ids and
// reward cards.

#include <cstddef>
#include <cstdint>

#include "FuzzInput.h"
#include "menu/SwapsPreviewCache.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace ostrel;
  const auto swaps = decodeSwapsPreview(fuzz::bytesOf(data, size));
  const auto again = decodeSwapsPreview(encodeSwapsPreview(swaps));
  fuzz::require(again.size() == swaps.size());
  for (std::size_t i = 0; i < swaps.size(); ++i) {
    fuzz::require(again[i].id() == swaps[i].id());
    fuzz::require(again[i].rewards().players_size() == swaps[i].rewards().players_size());
  }
  return 0;
}
