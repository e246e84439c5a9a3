/*
 * Checks the pure rules behind the sign-in and verification screens: which error an account
 * creation shows, how long a resend must wait, and when a code is complete. The functions are
 * called directly with tables of input and expected result, with no models, server or clock.
 * Expected texts come from SignInText, so a reworded message does not break the creation cases,
 * while the countdown titles are spelled out here.
 */
#include <gtest/gtest.h>

#include "app/SignInKeys.h"
#include "app/SignInRules.h"

namespace ostrel {
namespace {

struct CreationCase {
  const char* name;
  QString email;  // as the form hands it over: trimmed and lower-cased
  QString password;
  // No value means that the input passes all the checks.
  std::optional<QLatin1StringView> error;
};

TEST(AccountCreationChecks, FirstFailingCheckDecides) {
  const CreationCase cases[] = {
      {"empty e-mail", "", "password1", SignInText::enterEmailAndPassword},
      {"empty password", "a@gmail.com", "", SignInText::enterEmailAndPassword},
      {"no at sign", "player.gmail.com", "password1", SignInText::invalidEmail},
      {"no dot", "player@gmailcom", "password1", SignInText::invalidEmail},
      {"domain not listed", "player@example.com", "password1", SignInText::domainNotAccepted},
      {"subdomain of a listed domain", "player@mail.gmail.com", "password1",
       SignInText::domainNotAccepted},
      {"nothing after the at sign", "player.name@", "password1", SignInText::domainNotAccepted},
      {"two at signs, listed after the last", "a@b@outlook.com", "password1", std::nullopt},
      {"two at signs, listed before the last", "a@gmail.com@x.org", "password1",
       SignInText::domainNotAccepted},
      {"short password is checked after the domain", "player@example.com", "short",
       SignInText::domainNotAccepted},
      {"seven characters", "player@icloud.com", "1234567", SignInText::passwordTooShort},
      {"eight characters", "player@icloud.com", "12345678", std::nullopt},
      {"spaces count", "player@proton.me", "   1234 ", std::nullopt},
      {"an emoji is one character", "player@yahoo.co.uk",
       QString::fromUtf8("123456\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9"),
       SignInText::passwordTooShort},
      {"emoji up to eight", "player@aol.com",
       QString::fromUtf8("123456\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD\xE2\x9A\xBD"), std::nullopt},
  };
  for (const CreationCase& c : cases) {
    EXPECT_EQ(accountCreationError(c.email, c.password), c.error) << c.name;
  }
}

TEST(AccountCreationChecks, AllowlistHoldsTheFourteenConsumerDomains) {
  // The size together with the fourteen distinct names below pins the exact set, so an added
  // domain fails here as well as a removed one.
  EXPECT_EQ(emailDomainAllowlist().size(), 14);
  for (const char* domain : {"gmail.com", "googlemail.com", "icloud.com", "me.com", "mac.com",
                             "outlook.com", "hotmail.com", "live.com", "msn.com", "yahoo.com",
                             "yahoo.co.uk", "aol.com", "protonmail.com", "proton.me"}) {
    EXPECT_TRUE(emailDomainAllowlist().contains(QString::fromLatin1(domain))) << domain;
  }
}

TEST(VerificationCountdown, RemainingSecondsAndTitle) {
  struct Case {
    qint64 difference;
    qint64 remaining;
    QString title;
  };
  const Case cases[] = {
      {42000, 42, "Resend Code (42s)"}, {1500, 1, "Resend Code (1s)"}, {999, 0, "Resend Code"},
      {500, 0, "Resend Code"},          {0, 0, "Resend Code"},         {-500, 0, "Resend Code"},
      {-999, 0, "Resend Code"},         {-1000, 0, "Resend Code"},     {-5000, 0, "Resend Code"},
  };
  const qint64 serverTime = 1'700'000'000'000;
  for (const Case& c : cases) {
    // Whole seconds are rounded down and negative waits become 0: 1500 ms gives 1, 999 ms gives 0
    // and -5000 ms gives 0. At 0 the title drops its counter.
    const qint64 remaining = remainingResendSeconds(serverTime + c.difference, serverTime);
    EXPECT_EQ(remaining, c.remaining) << c.difference;
    EXPECT_EQ(resendTitle(remaining), c.title) << c.difference;
  }
}

TEST(VerificationCode, CompleteWhenTrimmedToSixCharacters) {
  EXPECT_TRUE(isCodeComplete("123456"));
  EXPECT_TRUE(isCodeComplete("  123456\n"));
  // Only the length counts, so letters pass as well as digits.
  EXPECT_TRUE(isCodeComplete("abcdef"));
  EXPECT_FALSE(isCodeComplete("1234567"));
  EXPECT_FALSE(isCodeComplete("12345"));
  // Blanks inside are kept by the trimming, which makes this seven characters.
  EXPECT_FALSE(isCodeComplete("123 456"));
  // Trimming also takes a Unicode space outside ASCII, and leaves the blank between the letters.
  EXPECT_EQ(trimmedText(QString::fromUtf8("\xE2\x80\x83 ab c\n\t")), "ab c");
}

}  // namespace
}  // namespace ostrel
