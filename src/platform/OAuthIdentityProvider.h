#pragma once

#include <QString>
#include <QUrl>
#include <functional>

#include "platform/AppConfiguration.h"
#include "platform/AppError.h"
#include "platform/IdentityProvider.h"
#include "platform/Random.h"

namespace ostrel {

// The failures of a web sign-in, in the provider's error domain. A user who denies the request,
// and a stop request, end with the cancellation code of `IdentityProviderError`.
namespace OAuthSignInError {
inline constexpr int missingIdentityToken = 0;
inline constexpr int failed = 2;
}  // namespace OAuthSignInError

namespace OAuthSignInTexts {
inline const QString cancelled = QStringLiteral("Sign-in was cancelled.");
// "%1" is the provider's name.
inline const QString failed = QStringLiteral("%1 sign-in could not be completed.");
}  // namespace OAuthSignInTexts

// One provider of a web sign-in.
struct OAuthProviderSettings {
  QString name;                 // "Google", for the texts
  QString errorDomain;          // "GoogleSignIn"
  QString missingTokenMessage;  // the failure of a reply without a usable identity token
  SignInProviderEndpoints endpoints;
  QString trustRootsFile;  // empty: the app configuration's
};

// A third-party sign-in through OAuth 2.0 with OpenID Connect, as a native app does it: the
// authorization-code flow with PKCE (S256) in the system browser, whose answer comes back to a
// loopback listener (http://127.0.0.1:<port>/oauth2/callback) that lives only as long as one
// attempt. The code is exchanged for tokens at the token endpoint over https; the credential is
// the ID token, with the e-mail and the subject read from its claims (the game server verifies
// the token, the app does not).
//
// Written directly on QTcpServer and HttpsSession instead of QtNetworkAuth, whose 6.4 flow has no
// PKCE, makes its own state from a generator that cannot be injected, sends its token request on
// a network manager without our trust roots, and goes silent when the token endpoint answers
// with an error.
//
// Nothing of the exchange (code, verifier, state, tokens) is written anywhere. Main thread only.
class OAuthIdentityProvider final : public IdentityProvider {
public:
  // Shows the authorization page; false when it could not be shown.
  using OpenUrl = std::function<bool(const QUrl&)>;

  static inline const QString callbackPath = QStringLiteral("/oauth2/callback");

  // `openUrl` empty: the system browser.
  explicit OAuthIdentityProvider(OAuthProviderSettings settings,
                                 RandomSource& random = systemRandom(), OpenUrl openUrl = {});

  QCoro::Task<IdentityCredential> signIn(QWindow* presentingWindow,
                                         std::stop_token stop = {}) override;
  // No refresh token or session is kept between attempts, so there is nothing to forget.
  void signOut() override {}

  const OAuthProviderSettings& settings() const { return settings_; }

private:
  AppError failure(const QString& cause) const;
  AppError cancellation() const;
  IdentityCredential credentialFrom(const QByteArray& tokenReply) const;

  OAuthProviderSettings settings_;
  RandomSource& random_;
  OpenUrl openUrl_;
};

// The PKCE S256 challenge of a verifier: base64url (unpadded) of its SHA-256.
QByteArray pkceChallenge(const QByteArray& verifier);

}  // namespace ostrel
