/*
 * Checks which profile names are accepted and how an accepted name turns into application,
 * secret-store and environment settings. A candidate goes through named(), which yields either a
 * profile or nothing plus a message. The profile then derives its other names from a base name.
 * The last test takes the same path but reads the name from an environment variable, which is
 * state shared by the whole process, so that test puts the old value back.
 */
#include <gtest/gtest.h>

#include "platform/AppProfile.h"

namespace ostrel {
namespace {

TEST(AppProfileTest, NamesOfOnlyLettersDigitsUnderscoresAndHyphensAreAllowed) {
  struct Case {
    QString name;
    bool allowed;
  };
  // The rows of 64 and 65 characters pin both sides of the length limit.
  const Case cases[] = {
      {"", true},  // the default profile
      {"second", true},
      {"Player_2", true},
      {"a-b_C-9", true},
      {QString(64, 'x'), true},
      {QString(65, 'x'), false},  // longer than a folder name should get
      {"two words", false},
      {"../home", false},
      {"a/b", false},
      {"a.b", false},  // would make another profile's secret-store service
      {"tab\there", false},
      {"zwei\u00dfig", false},  // letters outside A-Z and a-z
      {"\u0661", false},        // a digit outside 0-9
      {"semi;colon", false},
      {" second", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name.toStdString());
    QString problem;
    const std::optional<AppProfile> profile = AppProfile::named(c.name, &problem);
    EXPECT_EQ(profile.has_value(), c.allowed);
    if (c.allowed) {
      EXPECT_EQ(profile->name(), c.name);
      // An accepted name must leave the message empty, so a caller may show it without checking
      // the result first.
      EXPECT_TRUE(problem.isEmpty());
    } else {
      EXPECT_EQ(problem, "the profile name \"" + c.name +
                             "\" is not allowed: use at most 64 letters (A-Z, a-z), digits, "
                             "\"_\" and \"-\"");
    }
  }
}

TEST(AppProfileTest, TheDefaultProfileKeepsTodaysNamesAndAnotherHasItsOwn) {
  struct Case {
    QString profile;
    QString applicationName;
    QString authService;
    QString cachesService;
  };
  const Case cases[] = {
      {"", "ostrel", "app.ostrel.client.auth", "ostrel.caches"},
      {"second", "ostrel.second", "app.ostrel.client.auth.second", "ostrel.caches.second"},
      {"tests", "ostrel.tests", "app.ostrel.client.auth.tests", "ostrel.caches.tests"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.profile.toStdString());
    // The result is dereferenced unchecked, so each row here must hold a name that named()
    // accepts.
    const AppProfile profile = *AppProfile::named(c.profile);
    EXPECT_EQ(profile.isDefault(), c.profile.isEmpty());
    // The default profile returns the base unchanged; another adds a dot and its name, as in
    // "ostrel" and "second" giving "ostrel.second".
    EXPECT_EQ(profile.applicationName("ostrel"), c.applicationName);
    EXPECT_EQ(profile.secretService("app.ostrel.client.auth"), c.authService);
    EXPECT_EQ(profile.secretService("ostrel.caches"), c.cachesService);
  }
  EXPECT_TRUE(AppProfile().isDefault());
  EXPECT_TRUE(AppProfile::current().isDefault()) << "until the app installs another";
}

TEST(AppProfileTest, TheEnvironmentNamesTheProfileAndARefusalSaysWhichVariable) {
  const QByteArray saved = qgetenv(AppProfile::environmentVariable);
  // An unset variable and an empty one both read as an empty array, so whether it was set is kept
  // separately for the restore below.
  const bool wasSet = qEnvironmentVariableIsSet(AppProfile::environmentVariable);
  // Cleared first, so that a value from the shell running the tests can't decide the result.
  qunsetenv(AppProfile::environmentVariable);
  EXPECT_TRUE(AppProfile::fromEnvironment()->isDefault());
  qputenv(AppProfile::environmentVariable, "");
  EXPECT_TRUE(AppProfile::fromEnvironment()->isDefault());
  qputenv(AppProfile::environmentVariable, "second");
  EXPECT_EQ(AppProfile::fromEnvironment()->name(), "second");
  qputenv(AppProfile::environmentVariable, "no way");
  QString problem;
  EXPECT_FALSE(AppProfile::fromEnvironment(&problem));
  // Only the start is compared: the variable's name comes before the same message that named()
  // gives.
  EXPECT_TRUE(problem.startsWith("OSTREL_PROFILE: the profile name \"no way\" is not allowed"))
      << problem.toStdString();
  if (wasSet) {
    qputenv(AppProfile::environmentVariable, saved);
  } else {
    qunsetenv(AppProfile::environmentVariable);
  }
}

}  // namespace
}  // namespace ostrel
