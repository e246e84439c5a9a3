/*
 * Keeps the constants that the sign-in rules and the sign-in model draw on, with no state or logic
 * of its own. The rules choose a refusal text and compare against the lengths; the model turns
 * texts into QString when it shows them or puts them in an AppError. Some values are tied together
 * without the compiler knowing it, such as a length and the sentence that names it, so such pairs
 * have to change together. The views point at literals and hold Latin-1 text only.
 */
#pragma once

// The texts, settings keys and timings of the signed-out screens: the sign-in form, the provider
// sign-in and the e-mail verification screen.

#include <QLatin1StringView>
#include <chrono>

namespace ostrel {

namespace SignInSettingsKey {
// These names address stored values, so renaming one orphans what was saved under it.
// SignInViewModel also recognises them by the "login_logo_" prefix: a key without it would not
// refresh the logo.
inline constexpr QLatin1StringView logoScalePhone{"login_logo_scale_phone"};
inline constexpr QLatin1StringView logoOffsetXPhone{"login_logo_offset_x_phone"};
inline constexpr QLatin1StringView logoOffsetYPhone{"login_logo_offset_y_phone"};
inline constexpr QLatin1StringView logoScalePad{"login_logo_scale_pad"};
inline constexpr QLatin1StringView logoOffsetXPad{"login_logo_offset_x_pad"};
inline constexpr QLatin1StringView logoOffsetYPad{"login_logo_offset_y_pad"};
}  // namespace SignInSettingsKey

namespace SignInDefault {
// Used value by value for a key that has no setting, with the same three numbers for phone and
// pad.
inline constexpr double logoScale = 15.35;
inline constexpr double logoOffsetX = 2;
inline constexpr double logoOffsetY = 32;
}  // namespace SignInDefault

namespace SignInText {
inline constexpr QLatin1StringView brand{"kickvault"};
inline constexpr QLatin1StringView emailPlaceholder{"Email"};
inline constexpr QLatin1StringView passwordPlaceholder{"Password"};
inline constexpr QLatin1StringView logIn{"Log In"};
inline constexpr QLatin1StringView signingIn{"Signing in..."};
inline constexpr QLatin1StringView createAccount{"Create Account"};
inline constexpr QLatin1StringView separator{"or"};
inline constexpr QLatin1StringView continueWithApple{"Continue with Apple"};
inline constexpr QLatin1StringView continueWithGoogle{"Continue with Google"};
inline constexpr QLatin1StringView cancelSignIn{"Cancel"};

// Shown when the login call answers with a plain refusal; a call that throws shows the exception's
// text instead.
inline constexpr QLatin1StringView invalidCredentials{"Invalid credentials. Please try again."};
// This text and the next three refusals belong to accountCreationError, which returns the first
// that applies.
inline constexpr QLatin1StringView enterEmailAndPassword{
    "Enter an email and password to create an account."};
inline constexpr QLatin1StringView invalidEmail{"Please enter a valid email address."};
inline constexpr QLatin1StringView domainNotAccepted{
    "Only Gmail, iCloud, and Outlook email addresses are accepted."};
// Names the number in SignInTiming::minimumPasswordLength, so the two have to change together.
inline constexpr QLatin1StringView passwordTooShort{"Password must be at least 8 characters."};
inline constexpr QLatin1StringView couldNotCreateAccount{
    "Could not create account. Try different credentials."};
// The trailing space matters, because the address is appended directly.
inline constexpr QLatin1StringView codeSentPrefix{"Code sent to "};
// Stands in for the "Code sent to" message when the code could not be sent after a login; the next
// text does so after account creation.
inline constexpr QLatin1StringView tapResendAfterLogin{"Tap Resend to get a verification code."};
inline constexpr QLatin1StringView accountCreatedTapResend{
    "Account created. Tap Resend to get a code."};
// Fallback for a refused send when the server gives no text.
inline constexpr QLatin1StringView failedToSendCode{"Failed to send code."};

inline constexpr QLatin1StringView missingRootViewController{"Missing root view controller"};
inline constexpr QLatin1StringView missingPresentationWindow{"Missing presentation window"};
inline constexpr QLatin1StringView missingIdToken{"Missing ID token"};
inline constexpr QLatin1StringView missingAppleIdentityToken{"Missing Apple identity token"};
inline constexpr QLatin1StringView googleSignInFailed{"Google sign-in failed."};
inline constexpr QLatin1StringView appleSignInFailed{"Apple sign-in failed."};
inline constexpr QLatin1StringView signedInWithGoogle{"Signed in with Google."};
inline constexpr QLatin1StringView signedInWithApple{"Signed in with Apple."};
// A provider sign-in that the player cancelled, or that got no answer in time: the words of the
// web sign-in's own cancellation, so that every way of giving up reads the same.
inline constexpr QLatin1StringView signInCancelled{"Sign-in was cancelled."};
inline constexpr QLatin1StringView googleNotConfigured{
    "Sign in with Google is not set up in this build."};
inline constexpr QLatin1StringView appleNotConfigured{
    "Sign in with Apple is not set up in this build."};
}  // namespace SignInText

namespace SignInErrorDomain {
// The domain tells whose error it is, since numbers repeat between domains.
inline constexpr QLatin1StringView emailVerification{"EmailVerification"};
inline constexpr QLatin1StringView googleSignIn{"GoogleSignIn"};
inline constexpr QLatin1StringView appleSignIn{"AppleSignIn"};
}  // namespace SignInErrorDomain

namespace SignInErrorCode {
// Numbers within the emailVerification domain; the provider domains do not use them.
inline constexpr int sendCodeFailed = 1;
inline constexpr int resendRefused = 2;
inline constexpr int verificationRefused = 3;
}  // namespace SignInErrorCode

namespace VerificationText {
inline constexpr QLatin1StringView title{"Verify Your Email"};
inline constexpr QLatin1StringView subtitlePrefix{"We sent a code to "};
// States the length held in SignInTiming::codeLength.
inline constexpr QLatin1StringView codePlaceholder{"6-digit code"};
inline constexpr QLatin1StringView verifyAndContinue{"Verify & Continue"};
inline constexpr QLatin1StringView verifying{"Verifying..."};
// Also the stem of the countdown title: resendTitle appends the seconds to it.
inline constexpr QLatin1StringView resendCode{"Resend Code"};
inline constexpr QLatin1StringView backToLogin{"Back to Login"};
inline constexpr QLatin1StringView verificationFailed{"Verification failed."};
inline constexpr QLatin1StringView failedToResend{"Failed to resend code."};
inline constexpr QLatin1StringView verified{"Verified!"};
inline constexpr QLatin1StringView codeResent{"Code resent."};
}  // namespace VerificationText

namespace SignInTiming {
using namespace std::chrono_literals;
// A plain number of seconds, as withTimeout is given it. When it runs out the status counts as
// unknown, which lets a login through.
inline constexpr double statusTimeoutSeconds = 4.0;
inline constexpr std::chrono::milliseconds verifiedHold = 400ms;
inline constexpr std::chrono::seconds verificationTick = 1s;
// The same tick as verificationTick, as a bare number; change both together.
inline constexpr qint64 verificationTickMs = 1000;
inline constexpr int codeLength = 6;
// Counted in characters as the user sees them, not in bytes or UTF-16 units.
inline constexpr int minimumPasswordLength = 8;
// A provider sign-in in the browser that has brought no answer by then ends as a cancellation.
inline constexpr std::chrono::minutes providerSignInTimeout{5};
}  // namespace SignInTiming

}  // namespace ostrel
