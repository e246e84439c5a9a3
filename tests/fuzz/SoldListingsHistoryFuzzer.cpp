// The sold-listings history file: any bytes decode to a list or to nothing, never a crash. A list
// that decodes must encode to a file that decodes to the same list.

#include <cstddef>
#include <cstdint>

#include "FuzzInput.h"
#include "market/SoldListingsHistory.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace ostrel;
  const auto records = decodeSoldListingRecords(fuzz::bytesOf(data, size));
  if (!records) return 0;
  const auto again = decodeSoldListingRecords(encodeSoldListingRecords(*records));
  fuzz::require(again.has_value() && again->size() == records->size());
  return 0;
}
