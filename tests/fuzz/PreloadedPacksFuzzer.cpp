// The GetPreloadedPacks document as the pre-rolled pack cache reads it: each decoded pack's age
// check over extreme clocks and its token, whose payload must decode back to the JSON written; no
// pack holds more cards than a pack yields.

#include <cstddef>
#include <cstdint>
#include <limits>

#include "FuzzInput.h"
#include "packs/PackCatalogue.h"
#include "packs/results/PreloadedPackToken.h"
#include "platform/AppError.h"
#include "platform/ServerLimits.h"

// Decodes the document once and then checks each pack by itself: its card and rating counts, its
// age test, and its token when the pack has all the parts one needs. The token is taken apart
// again, prefix first and then Base64, and compared with the JSON encoded from the same payload.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace ostrel;
  const QByteArray bytes = fuzz::bytesOf(data, size);
  PreloadedPacksResponse decoded;
  try {
    decoded = decodePreloadedPacksResponse(bytes);
  } catch (const AppError&) {
    return 0;
  }
  for (const PreloadedPack& pack : decoded.packs) {
    fuzz::require(static_cast<std::size_t>(pack.cards.size()) <= kMaxCardsPerPack &&
                  pack.ratings.size() <= kMaxCardsPerPack);
    // At these ends a plain subtraction could overflow: the minimum less an issuedAt of 1 does not
    // fit in 64 bits.
    for (const std::int64_t now : {std::numeric_limits<std::int64_t>::min(), std::int64_t(0),
                                   std::numeric_limits<std::int64_t>::max()}) {
      (void)isPreloadedPackUsable(pack.issuedAt, now);
    }
    // The payload dereferences all three optionals, so a pack lacking one is skipped.
    if (!pack.issuedAt || !pack.nonce || !pack.signature) continue;
    const PreloadedPackPayload payload{QStringLiteral("pack/id"),
                                       pack.cards,
                                       pack.ratings,
                                       *pack.issuedAt,
                                       *pack.nonce,
                                       *pack.signature};
    const std::optional<QByteArray> json = encodePreloadedPackPayload(payload);
    const std::optional<QString> token = preloadedPackToken(payload);
    // JSON and token must exist together; this is what makes reading *json below valid once token
    // is set.
    fuzz::require(json.has_value() == token.has_value());
    if (!token) continue;
    const QString prefix = payload.packId + kPreloadedPackTokenDelimiter;
    fuzz::require(token->startsWith(prefix));
    const QString encoded = token->mid(prefix.size());
    fuzz::require(!encoded.contains(QLatin1Char('=')) && !encoded.contains(QLatin1Char('/')) &&
                  !encoded.contains(QLatin1Char('+')));
    // The URL alphabet uses - and _ in place of + and /, and Qt decodes it without the padding.
    fuzz::require(QByteArray::fromBase64(encoded.toLatin1(), QByteArray::Base64UrlEncoding) ==
                  *json);
    // Every slash must be escaped: pack/id written as pack\/id counts one slash and one escaped
    // slash, while a bare slash would raise only the first count.
    fuzz::require(!json->contains("/") || json->count("/") == json->count("\\/"));
  }
  return 0;
}
