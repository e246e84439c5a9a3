/*
 * Builds the sign-in provider for a kind by filling one settings object with that provider's name,
 * error texts and endpoints, then handing it to the shared OAuth implementation.
 */
#include "platform/IdentityProviderFactory.h"

#include "platform/AppConfiguration.h"
#include "platform/OAuthIdentityProvider.h"

namespace ostrel {

std::unique_ptr<IdentityProvider> makeIdentityProvider(IdentityProviderKind kind,
                                                       const AppConfiguration& configuration) {
  OAuthProviderSettings settings;
  if (kind == IdentityProviderKind::google) {
    settings.name = QStringLiteral("Google");
    settings.errorDomain = IdentityProviderTexts::googleErrorDomain;
    settings.missingTokenMessage = IdentityProviderTexts::googleMissingToken;
    settings.endpoints = configuration.googleSignIn();
  } else {
    settings.name = QStringLiteral("Apple");
    settings.errorDomain = IdentityProviderTexts::appleErrorDomain;
    settings.missingTokenMessage = IdentityProviderTexts::appleMissingToken;
    settings.endpoints = configuration.appleSignIn();
  }
  // Callers must check for null: it means this kind has no usable endpoints in the configuration,
  // not that a sign-in failed.
  if (!settings.endpoints.isConfigured()) return nullptr;
  settings.trustRootsFile = configuration.trustRootsFile();
  return std::make_unique<OAuthIdentityProvider>(std::move(settings));
}

}  // namespace ostrel
