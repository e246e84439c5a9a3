#pragma once

#include <memory>

#include "platform/IdentityProvider.h"

namespace ostrel {

class AppConfiguration;

enum class IdentityProviderKind { google, apple };

// The error domains and the missing-token texts of the two providers.
namespace IdentityProviderTexts {
inline const QString googleErrorDomain = QStringLiteral("GoogleSignIn");
inline const QString appleErrorDomain = QStringLiteral("AppleSignIn");
inline const QString googleMissingToken = QStringLiteral("Missing ID token");
inline const QString appleMissingToken = QStringLiteral("Missing Apple identity token");
}  // namespace IdentityProviderTexts

// The provider of that kind as the configuration describes it (client id and endpoints), or
// none when the configuration leaves it unset.
std::unique_ptr<IdentityProvider> makeIdentityProvider(IdentityProviderKind kind,
                                                       const AppConfiguration& configuration);

}  // namespace ostrel
