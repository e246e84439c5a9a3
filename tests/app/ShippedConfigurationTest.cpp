/*
 * Loads the configuration at the app's built-in path and expects no console output, port 443 and a
 * non-empty game server host.
 */
#include <gtest/gtest.h>

#include "platform/AppConfiguration.h"
#include "platform/Console.h"

namespace ostrel {
namespace {

TEST(ShippedConfiguration, IsBuiltIntoTheAppAndReads) {
  // Must exist before the read: the check on its lines covers only what is printed while it
  // captures.
  ConsoleCapture console;
  const AppConfiguration configuration = AppConfiguration::fromFile(AppConfiguration::builtInPath);
  EXPECT_TRUE(console.lines().isEmpty()) << qPrintable(console.lines().join('\n'));
  EXPECT_EQ(configuration.gameServer().port, 443);
  EXPECT_FALSE(configuration.gameServer().host.isEmpty());
}

}  // namespace
}  // namespace ostrel
