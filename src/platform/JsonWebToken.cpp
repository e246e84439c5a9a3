/*
 * Decodes the middle part of a three-part token into a JSON object, giving nothing at the first
 * step that fails.
 */
#include "platform/JsonWebToken.h"

#include <QJsonDocument>
#include <QList>

namespace ostrel {

std::optional<QJsonObject> unverifiedTokenClaims(QByteArrayView token) {
  const QList<QByteArray> parts = token.toByteArray().split('.');
  // Empty parts count in the split: "a.b" has two and is refused, "a.b." has three and passes.
  if (parts.size() != 3 || parts[0].isEmpty() || parts[1].isEmpty()) return std::nullopt;
  const QByteArray::FromBase64Result claims = QByteArray::fromBase64Encoding(
      parts[1], kBase64UrlNoPadding | QByteArray::AbortOnBase64DecodingErrors);
  if (!claims) return std::nullopt;
  const QJsonDocument document = QJsonDocument::fromJson(*claims);
  if (!document.isObject()) return std::nullopt;
  return document.object();
}

}  // namespace ostrel
