/*
 * Builds the token of a pre-rolled pack and decides whether such a pack is still young enough to
 * open. The payload is written as JSON, then base64url encoded and put behind the plain pack id
 * and the delimiter. A text that cannot be encoded stops the whole chain, so the caller gets
 * either a complete token or none.
 */
#include "packs/results/PreloadedPackToken.h"

namespace ostrel {

namespace {

// False for a lone surrogate, which has no UTF-8 form.
bool appendJsonString(QByteArray& out, const QString& text) {
  out.append('"');
  const char16_t* units = reinterpret_cast<const char16_t*>(text.utf16());
  const qsizetype size = text.size();
  for (qsizetype i = 0; i < size; ++i) {
    const char16_t unit = units[i];
    if (QChar::isHighSurrogate(unit)) {
      if (i + 1 >= size || !QChar::isLowSurrogate(units[i + 1])) return false;
      // Both halves are converted together, since neither has a UTF-8 form alone: D83D DE00
      // becomes the four bytes F0 9F 98 80. The extra step of i then passes the second half.
      out.append(QString(reinterpret_cast<const QChar*>(units + i), 2).toUtf8());
      ++i;
      continue;
    }
    if (QChar::isLowSurrogate(unit)) return false;
    switch (unit) {
      case u'"':
        out.append("\\\"");
        break;
      case u'\\':
        out.append("\\\\");
        break;
      case u'/':
        out.append("\\/");
        break;
      case u'\b':
        out.append("\\b");
        break;
      case u'\f':
        out.append("\\f");
        break;
      case u'\n':
        out.append("\\n");
        break;
      case u'\r':
        out.append("\\r");
        break;
      case u'\t':
        out.append("\\t");
        break;
      default:
        if (unit < 0x20) {
          out.append("\\u00");
          out.append("0123456789abcdef"[unit >> 4]);
          out.append("0123456789abcdef"[unit & 0xf]);
        } else {
          out.append(QString(QChar(unit)).toUtf8());
        }
    }
  }
  out.append('"');
  return true;
}

}  // namespace

std::optional<QByteArray> encodePreloadedPackPayload(const PreloadedPackPayload& payload) {
  QByteArray json;
  json.append("{\"packId\":");
  if (!appendJsonString(json, payload.packId)) return std::nullopt;
  json.append(",\"cards\":[");
  for (qsizetype i = 0; i < payload.cards.size(); ++i) {
    if (i > 0) json.append(',');
    if (!appendJsonString(json, payload.cards[i])) return std::nullopt;
  }
  json.append("],\"ratings\":[");
  for (std::size_t i = 0; i < payload.ratings.size(); ++i) {
    if (i > 0) json.append(',');
    json.append(QByteArray::number(static_cast<qlonglong>(payload.ratings[i])));
  }
  json.append("],\"issuedAt\":");
  json.append(QByteArray::number(static_cast<qlonglong>(payload.issuedAt)));
  json.append(",\"nonce\":");
  if (!appendJsonString(json, payload.nonce)) return std::nullopt;
  json.append(",\"signature\":");
  if (!appendJsonString(json, payload.signature)) return std::nullopt;
  json.append('}');
  return json;
}

std::optional<QString> preloadedPackToken(const PreloadedPackPayload& payload) {
  const std::optional<QByteArray> json = encodePreloadedPackPayload(payload);
  if (!json) return std::nullopt;
  // The base64url alphabet has no colon, so the delimiter cannot occur in the encoded part; the
  // last delimiter in a token is the one added here, even if the pack id contains the same text.
  const QByteArray encoded =
      json->toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
  return payload.packId + kPreloadedPackTokenDelimiter + QString::fromLatin1(encoded);
}

bool isPreloadedPackUsable(std::optional<std::int64_t> issuedAt, std::int64_t nowMs) {
  if (!issuedAt) return false;
  // Has to come before the subtraction, where a later issue time would wrap round to a huge age.
  if (*issuedAt > nowMs) return true;
  // now >= issuedAt, so the unsigned difference is exact even across the whole 64-bit range.
  const std::uint64_t age =
      static_cast<std::uint64_t>(nowMs) - static_cast<std::uint64_t>(*issuedAt);
  // The limit itself is too old: an age of 239999 ms passes, 240000 ms does not.
  return age < static_cast<std::uint64_t>(kPreloadedPackMaxAge.count());
}

}  // namespace ostrel
