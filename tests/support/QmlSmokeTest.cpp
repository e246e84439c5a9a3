/*
 * Tests the smoke loader itself with small inline components: a good one must give a picture and a
 * saved file, broken ones must be reported with a telling text, and an expected warning must not
 * count.
 */
#include <gtest/gtest.h>

#include <QFileInfo>

#include "support/QmlSmoke.h"

namespace ostrel::testing {
namespace {

TEST(QmlSmoke, DrawsAValidComponentAndSavesItsPicture) {
  const QmlSmokeResult result = loadQmlSmokeSource("smoke_valid", R"(
    import QtQuick
    Rectangle { color: "red"; Text { text: "hello"; color: "white" } }
  )",
                                                   {.size = {120, 80}});
  ASSERT_QML_SMOKE_OK(result);
  // The picture is in device pixels: at a ratio of 2, the 120 x 80 window gives 240 x 160.
  EXPECT_EQ(result.image.size(), QSize(120, 80) * result.image.devicePixelRatio());
  EXPECT_TRUE(QFileInfo::exists(result.screenshotPath));
  // The sampled pixel is near the bottom right corner, away from the text at the top left. The
  // Rectangle sets no size, so red there also shows that the root was stretched to the window.
  EXPECT_EQ(result.image.pixelColor(result.image.width() - 2, result.image.height() - 2),
            QColor(Qt::red));
}

struct FailureCase {
  const char* name;
  const char* source;
  const char* expectedProblem;
};

class QmlSmokeFailure : public ::testing::TestWithParam<FailureCase> {};

TEST_P(QmlSmokeFailure, FailsOnQmlProblems) {
  const FailureCase& c = GetParam();
  const QmlSmokeResult result = loadQmlSmokeSource(c.name, c.source);
  EXPECT_FALSE(result.ok());
  EXPECT_TRUE(result.report().contains(QLatin1String(c.expectedProblem)))
      << qPrintable(result.report());
}

// The cases cover different routes into the problem list: component errors for the syntax and the
// type, the engine's signal for the binding, the message handler for console.warn, and the
// loader's own check for a root that cannot be shown. The names become test names, so they keep to
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, QmlSmokeFailure,
    ::testing::Values(
        FailureCase{"syntax_error", "import QtQuick\nRectangle { width: }", "Expected token"},
        FailureCase{"unknown_type", "import QtQuick\nNoSuchThing {}", "NoSuchThing is not a type"},
        FailureCase{"binding_error", "import QtQuick\nRectangle { width: undefinedName * 2 }",
                    "undefinedName is not defined"},
        FailureCase{"console_warning",
                    "import QtQuick\nRectangle { Component.onCompleted: console.warn('careful') }",
                    "careful"},
        FailureCase{"not_visual", "import QtQml\nQtObject {}", "neither an Item nor a Window"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(QmlSmoke, ExpectedWarningsCanBeIgnored) {
  const QmlSmokeResult result = loadQmlSmokeSource(
      "smoke_ignored",
      "import QtQuick\nRectangle { Component.onCompleted: console.warn('expected noise') }",
      {.ignoredWarnings = {"expected noise"}});
  EXPECT_QML_SMOKE_OK(result);
}

}  // namespace
}  // namespace ostrel::testing
