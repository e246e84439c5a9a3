// The tuning screen's stored values (numbers from the settings file) and its sample-card choice
// over hostile records: every value read back is in range, and a chosen card is rated 90 or more.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "FuzzInput.h"
#include "packs/reveal/TimewarpVideoTuningKeys.h"
#include "packs/reveal/TimewarpVideoTuningRules.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace ostrel;
  for (std::size_t at = 0; at + sizeof(double) <= size; at += sizeof(double)) {
    double value = 0;
    std::memcpy(&value, data + at, sizeof value);
    const double offset = clampTimewarpOffset(value);
    fuzz::require(offset >= -kTimewarpOffsetLimit && offset <= kTimewarpOffsetLimit);
    const double scale = clampTimewarpScale(value);
    fuzz::require(scale >= kTimewarpMinimumScale && scale <= kTimewarpMaximumScale);
    const double column = timewarpStatColumnWidth(value);
    fuzz::require(column >= 44 && column <= 64);
  }

  // Records of one rating byte and a colour text each, split at zero bytes.
  std::vector<PlayerRecord> records;
  const std::string_view text = fuzz::viewOf(data, size);
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = std::min(text.find('\0', start), text.size());
    const std::string_view part = text.substr(start, end - start);
    PlayerRecord record;
    record.id = std::to_string(records.size());
    if (!part.empty()) {
      record.rating = static_cast<std::uint8_t>(part.front());
      record.color = std::string(part.substr(1));
    }
    records.push_back(std::move(record));
    start = end + 1;
  }
  const std::optional<PlayerRecord> chosen = timewarpSampleCard(records);
  fuzz::require(!chosen || (chosen->rating && *chosen->rating >= 90));
  return 0;
}
