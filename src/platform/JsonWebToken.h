#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QJsonObject>
#include <optional>

namespace ostrel {

// Base64url without padding, as JSON Web Tokens and PKCE write it.
inline constexpr QByteArray::Base64Options kBase64UrlNoPadding =
    QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals;

// The claims of a JSON Web Token ("header.claims.signature", each part base64url), read
// without checking the signature: the party that relies on the token checks it. None when the
// text is not such a token or its claims are not a JSON object.
std::optional<QJsonObject> unverifiedTokenClaims(QByteArrayView token);

}  // namespace ostrel
