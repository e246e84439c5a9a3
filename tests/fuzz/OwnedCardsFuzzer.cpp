// The owned-card file: the sealed file opened with the cache key, and the card-id list inside it.
// The first byte chooses whether the rest is the file or its plaintext. A list that decodes must
// encode to a list that decodes to the same ids.

#include <cstddef>
#include <cstdint>

#include "FuzzInput.h"
#include "platform/AppError.h"
#include "platform/Crypto.h"
#include "players/NewCardCache.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace ostrel;
  if (size == 0) return 0;
  QByteArray plaintext = fuzz::bytesOf(data + 1, size - 1);
  if (!(data[0] & 1)) {
    try {
      plaintext = AesGcm::open(plaintext, fuzz::fuzzSealingKey());
    } catch (const AppError&) {
      return 0;
    }
  }
  const QSet<QString> cardIds = decodeOwnedCardIds(plaintext);
  if (cardIds.isEmpty()) return 0;
  const QByteArray encoded = encodeOwnedCardIds(cardIds);
  fuzz::require(decodeOwnedCardIds(encoded) == cardIds);
  fuzz::CountingRandom random;
  const QByteArray sealed = AesGcm::seal(encoded, fuzz::fuzzSealingKey(), random);
  fuzz::require(AesGcm::open(sealed, fuzz::fuzzSealingKey()) == encoded);
  return 0;
}
