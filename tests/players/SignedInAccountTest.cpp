/*
 * Drives the signed-in account through a real settings file in a temporary directory, then checks
 * the scopes taken from it. Sign-in, sign-out and the name lookup share one Settings object, which
 * also carries a generation number that has grown by the end of a run of sign-ins and sign-outs.
 * An AccountScope remembers the account of the moment it is built, and isCurrent() later compares
 * that with the settings. The order of sign-in, scope and change is therefore what each scope case
 * is about.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "net/SignedInAccount.h"
#include "platform/Settings.h"
#include "players/AccountScope.h"

namespace ostrel {
namespace {

TEST(SignedInAccountTest, OneValueSetBySignInAndClearedBySignOut) {
  QTemporaryDir dir;
  Settings settings(dir.filePath("settings.ini"));
  EXPECT_FALSE(SignedInAccount::name(settings));
  const quint64 before = SignedInAccount::generation(settings);
  SignedInAccount::signIn(settings, QStringLiteral(" alex@example.com "));
  EXPECT_EQ(SignedInAccount::name(settings), "alex@example.com");
  // A blank name trims to nothing, so this sign-in ends the session of the account signed in just
  // above instead of leaving it in place.
  SignedInAccount::signIn(settings, QStringLiteral("  "));
  EXPECT_FALSE(SignedInAccount::name(settings));
  SignedInAccount::signIn(settings, QStringLiteral("alex@example.com"));
  SignedInAccount::signOut(settings);
  EXPECT_FALSE(SignedInAccount::name(settings));
  // Only growth is checked, so the step per sign-in or sign-out can change without breaking this
  // test.
  EXPECT_GT(SignedInAccount::generation(settings), before);
  // A restart reads what the last launch left.
  SignedInAccount::signIn(settings, QStringLiteral("sam"));
  settings.sync();
  Settings next(dir.filePath("settings.ini"));
  EXPECT_EQ(SignedInAccount::name(next), "sam");
}

TEST(SignedInAccountTest, AnAddressIsOneAccountHoweverItIsTyped) {
  QTemporaryDir dir;
  Settings settings(dir.filePath("settings.ini"));
  const struct {
    QString typed;
    QString value;
  } cases[] = {
      {" Alex.B@Example.COM ", "alex.b@example.com"},
      {"alex.b@example.com", "alex.b@example.com"},
      // A name the session check gives that is no address keeps its spelling.
      {"Relay_7", "Relay_7"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed.toStdString());
    SignedInAccount::signIn(settings, c.typed);
    EXPECT_EQ(SignedInAccount::name(settings), c.value);
  }
  // A value an earlier version stored as typed reads as the account's.
  settings.setValue("current_username", "Alex.B@Example.com");
  // setValue goes around signIn, so the lower case here has to come from the read.
  EXPECT_EQ(SignedInAccount::name(settings), "alex.b@example.com");
}

TEST(AccountScopeTest, AScopeIsCurrentOnlyForTheAccountSignedInWhenItWasTaken) {
  QTemporaryDir dir;
  Settings settings(dir.filePath("settings.ini"));
  struct Case {
    const char* name;
    std::optional<QString> before;  // signed in when the scope is taken
    std::function<void()> meanwhile;
    bool current;
  };
  const auto signIn = [&](const char* name) {
    return [&settings, name] { SignedInAccount::signIn(settings, QString(name)); };
  };
  const Case cases[] = {
      {"nobody signed in, still nobody", std::nullopt, [] {}, false},
      {"nobody signed in, then an account", std::nullopt, signIn("ana"), false},
      {"the same account all along", "ana", [] {}, true},
      {"another account since", "ana", signIn("ben"), false},
      {"signed out since", "ana", [&] { SignedInAccount::signOut(settings); }, false},
      {"signed out and in again since", "ana",
       [&] {
         // The name is the same before and after, so comparing names alone would wrongly call the
         // scope current.
         SignedInAccount::signOut(settings);
         SignedInAccount::signIn(settings, "ana");
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // All cases share one settings object, so the account left by the previous case has to go
    // before the next scope is taken.
    SignedInAccount::signOut(settings);
    if (c.before) SignedInAccount::signIn(settings, *c.before);
    const AccountScope scope(settings);
    EXPECT_EQ(scope.user(), c.before);
    c.meanwhile();
    EXPECT_EQ(scope.isCurrent(), c.current);
  }
}

}  // namespace
}  // namespace ostrel
