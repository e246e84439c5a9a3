/*
 * Checks how AppConfiguration reads its JSON: values that fit are taken, the others fall back to
 * defaults, and a file that cannot be used costs one console line instead of an error. It also
 * checks that resources are found under the configured folder. Configurations are built from bytes
 * or from a file, with ConsoleCapture counting the lines.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/AppConfiguration.h"
#include "platform/Console.h"

namespace ostrel {
namespace {

TEST(AppConfiguration, ValuesComeFromTheFileAndDefaultsFillTheRest) {
  const AppConfiguration configuration = AppConfiguration::fromJson(R"({
    "GameServerHost": " localhost ", "GameServerPort": 50443,
    "TrustRootsFile": "/tmp/ca.pem", "GADApplicationIdentifier": 7
  })");
  // The spaces around the host in the file are trimmed.
  EXPECT_EQ(configuration.gameServer().host, "localhost");
  EXPECT_EQ(configuration.gameServer().port, 50443);
  EXPECT_EQ(configuration.gamesServer().host, "games.ostrel.app");
  EXPECT_EQ(configuration.gamesServer().port, 443);
  EXPECT_EQ(configuration.trustRootsFile(), "/tmp/ca.pem");
  EXPECT_EQ(configuration.appIdentifier(), "app.ostrel.client");
  // Raw values stay as written for readers with their own rules.
  EXPECT_EQ(configuration.value("GADApplicationIdentifier").toInt(), 7);
}

TEST(AppConfiguration, InvalidPortKeepsTheDefault) {
  // A port must lie between 1 and 65535, so 0 and 70000 fall just as "x" does, which is no number.
  for (const char* json : {R"({"MarketServerPort": 0})", R"({"MarketServerPort": 70000})",
                           R"({"MarketServerPort": "x"})"}) {
    EXPECT_EQ(AppConfiguration::fromJson(json).marketServer().port, 443) << json;
  }
}

TEST(AppConfiguration, UnreadableOrBrokenFilesLeaveDefaultsWithOneLine) {
  QTemporaryDir dir;
  const QString broken = dir.path() + "/broken.json";
  QFile file(broken);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("{ not json");
  // Closing writes the buffered bytes out, so the file is complete when it is read below.
  file.close();
  for (const QString& path : {broken, dir.path() + "/missing.json"}) {
    // A new capture for each path, so the count of one holds for each file on its own.
    ConsoleCapture console;
    const AppConfiguration configuration = AppConfiguration::fromFile(path);
    EXPECT_EQ(configuration.gameServer().host, "game.ostrel.app");
    ASSERT_EQ(console.lines().size(), 1);
    EXPECT_TRUE(console.lines()[0].startsWith("[AppConfiguration] Warning: ")) << qPrintable(path);
  }
  ConsoleCapture console;
  // Valid JSON, but an array and not an object, so it is reported like a broken file.
  AppConfiguration::fromJson("[1, 2]");
  EXPECT_EQ(console.lines().size(), 1);
}

TEST(AppConfiguration, ResourcesAreFoundByNameAndExtensionInsideTheirFolder) {
  QTemporaryDir dir;
  QFile certificate(dir.path() + "/server.cert.pem");
  ASSERT_TRUE(certificate.open(QIODevice::WriteOnly));
  certificate.close();
  const AppConfiguration configuration = AppConfiguration::fromJson(
      QStringLiteral(R"({"ResourcesDirectory": "%1"})").arg(dir.path()).toUtf8());
  // Name and extension are joined with a dot, so both ways of splitting "server.cert.pem" find the
  // same file.
  EXPECT_EQ(configuration.resourcePath("server", "cert.pem"), dir.path() + "/server.cert.pem");
  EXPECT_EQ(configuration.resourcePath("server.cert", "pem"), dir.path() + "/server.cert.pem");
  EXPECT_EQ(configuration.resourcePath("missing", "pem"), std::nullopt);
  EXPECT_EQ(configuration.resourcePath("../server", "cert.pem"), std::nullopt);
}

}  // namespace
}  // namespace ostrel
