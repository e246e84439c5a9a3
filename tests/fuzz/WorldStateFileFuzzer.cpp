// The local servers' state file: any bytes decode to a world or are refused with a reason, never
// a crash. A world that decodes must encode to a file that decodes to the same world.

#include <cstddef>
#include <cstdint>

#include "FuzzInput.h"
#include "testing/standalone/WorldStateFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace ostrel::testing;
  SavedWorlds worlds;
  try {
    worlds = decodeWorldState(ostrel::fuzz::bytesOf(data, size));
  } catch (const WorldStateError&) {
    return 0;
  }
  ostrel::fuzz::require(decodeWorldState(encodeWorldState(worlds)) == worlds);
  return 0;
}
