// The sealed player-list cache as the app reads it back: open the file with the cache key, then
// decode the document and build its lookup. The first byte chooses whether the rest is the file
// itself (almost always refused by the seal) or a document that is sealed first, so that the
// decoding behind the seal is reached too.

#include <cstddef>
#include <cstdint>

#include "FuzzInput.h"
#include "platform/AppError.h"
#include "platform/Crypto.h"
#include "players/PlayerLookup.h"
#include "players/PlayersFullPayload.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace ostrel;
  if (size == 0) return 0;
  const QByteArray rest = fuzz::bytesOf(data + 1, size - 1);
  QByteArray file = rest;
  if (data[0] & 1) {
    fuzz::CountingRandom random;
    file = AesGcm::seal(rest, fuzz::fuzzSealingKey(), random);
  }
  QByteArray document;
  try {
    document = AesGcm::open(file, fuzz::fuzzSealingKey());
  } catch (const AppError&) {
    return 0;
  }
  if (data[0] & 1) fuzz::require(document == rest);
  reservePlayerListPadding(document);
  try {
    (void)buildPlayerLookup(decodePlayersFullPayload(document).players);
  } catch (const AppError&) {
  }
  return 0;
}
