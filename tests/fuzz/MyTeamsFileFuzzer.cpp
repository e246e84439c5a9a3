// The saved squads file: any bytes, opened under the squads key or read as the plaintext itself,
// decode to a list or to nothing, never a crash. A list that decodes encodes to bytes that decode
// to the same squads.

#include <cstddef>
#include <cstdint>

#include "FuzzInput.h"
#include "platform/Crypto.h"
#include "teams/MyTeam.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace ostrel;
  const QByteArray bytes = fuzz::bytesOf(data, size);
  try {
    (void)decodeMyTeams(AesGcm::open(bytes, fuzz::fuzzSealingKey()));
  } catch (const AppError&) {
  }
  const std::optional<std::vector<MyTeam>> teams = decodeMyTeams(bytes);
  if (!teams) return 0;
  const std::optional<std::vector<MyTeam>> again = decodeMyTeams(encodeMyTeams(*teams));
  fuzz::require(again.has_value() && again->size() == teams->size());
  const std::optional<std::vector<MyTeam>> third = decodeMyTeams(encodeMyTeams(*again));
  // Texts that are not UTF-8 are replaced on the way out, so compare what survives a round.
  fuzz::require(third.has_value() && *third == *again);
  for (std::size_t i = 0; i < teams->size(); ++i) {
    fuzz::require((*again)[i].id == (*teams)[i].id);
    fuzz::require((*again)[i].slots.size() == (*teams)[i].slots.size());
  }
  return 0;
}
