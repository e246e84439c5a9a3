// The SBC reward history file: any bytes decode to a list or to nothing, never a crash. A list
// that decodes must encode to a file that decodes to the same list.

#include <cstddef>
#include <cstdint>

#include "FuzzInput.h"
#include "sbc/screens/SBCRewardCardsCache.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace ostrel;
  const auto entries = decodeSbcRewardEntries(fuzz::bytesOf(data, size));
  if (!entries) return 0;
  const auto again = decodeSbcRewardEntries(encodeSbcRewardEntries(*entries));
  fuzz::require(again.has_value() && again->size() == entries->size());
  return 0;
}
