// The identity token's claims, read without the signature. Claims that are read must survive
// being written into a token again.

#include <QJsonDocument>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "FuzzInput.h"
#include "platform/JsonWebToken.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace ostrel;
  const QByteArray token = fuzz::bytesOf(data, size);
  const std::optional<QJsonObject> claims = unverifiedTokenClaims(token);
  if (!claims) return 0;
  const QByteArray rewritten =
      "eyJhbGciOiJub25lIn0." +
      QJsonDocument(*claims).toJson(QJsonDocument::Compact).toBase64(kBase64UrlNoPadding) + ".c2ln";
  const std::optional<QJsonObject> again = unverifiedTokenClaims(rewritten);
  fuzz::require(again.has_value() && *again == *claims);
  return 0;
}
