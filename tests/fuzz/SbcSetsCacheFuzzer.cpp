// The SBC-sets cache file. A file that decodes must encode to one that decodes to the same time
// and the same sets.

#include <cstddef>
#include <cstdint>
#include <optional>

#include "FuzzInput.h"
#include "messages/RecordModel.h"
#include "net/SbcSetsCache.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace ostrel;
  installProtobufLogRedirection();
  const std::optional<SbcSetsCacheFile> file = decodeSbcSetsCacheFile(fuzz::bytesOf(data, size));
  if (!file) return 0;
  const std::optional<QByteArray> encoded = encodeSbcSetsCacheFile(*file);
  if (!encoded) return 0;
  const std::optional<SbcSetsCacheFile> again = decodeSbcSetsCacheFile(*encoded);
  fuzz::require(again.has_value());
  fuzz::require(again->timestampMs == file->timestampMs);
  fuzz::require(again->sets.size() == file->sets.size());
  for (std::size_t i = 0; i < file->sets.size(); ++i) {
    fuzz::require(encodeWireBytes(again->sets[i]) == encodeWireBytes(file->sets[i]));
  }
  return 0;
}
