/*
 * Renders QML off the gallery and from inline snippets, then judges the result by the warnings
 * raised and by sampled pixels. Gallery demos need only load and draw cleanly, while the component
 * tests wrap a snippet in a black rectangle and read colours at chosen points. Where a property
 * matters more than a picture, the snippet checks it itself and writes a console warning, which
 * fails the test.
 */
#include <gtest/gtest.h>

#include <QQmlExtensionPlugin>

#include "support/QmlSmoke.h"

// A statically linked QML plugin must be referenced like this, or the linker may drop it and the
// imports below would not resolve.
Q_IMPORT_QML_PLUGIN(Ostrel_UiPlugin)
Q_IMPORT_QML_PLUGIN(Ostrel_Ui_GalleryPlugin)

namespace ostrel {
namespace {

// Draws one gallery demo with motion reduced, so that presentations are drawn where they rest.
// The demo is made once the wrapper is in its window, as screens are, so that its pop-ups find
// the window's overlay.
testing::QmlSmokeResult drawDemo(const QString& demo) {
  // The raw string breaks off inside the URL so that the demo's name can be spliced in: "Sheet"
  // loads SheetDemo.qml. The Loader waits for both conditions, because the window and the reduced
  // motion setting may arrive in either order.
  const QByteArray source = QByteArrayLiteral(R"(
    import QtQuick
    import Ostrel.Ui
    Item {
      Binding { target: WindowMetrics; property: "window"; value: Window.window }
      Component.onCompleted: Motion.reduceMotion = true
      Loader {
        anchors.fill: parent
        active: Motion.reduceMotion && Window.window !== null
        source: "qrc:/qt/qml/Ostrel/Ui/Gallery/)") +
                            demo.toUtf8() + QByteArrayLiteral(R"(Demo.qml"
      }
    })");
  return testing::loadQmlSmokeSource(QStringLiteral("ui_") + demo.toLower(), source);
}

class UiGalleryDemo : public ::testing::TestWithParam<const char*> {};

TEST_P(UiGalleryDemo, DrawsWithoutWarnings) {
  const auto result = drawDemo(QString::fromLatin1(GetParam()));
  EXPECT_QML_SMOKE_OK(result);
}

// Each name is both the prefix of a demo's file and the test's suffix, so it must keep to letters,
// digits and underscores, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(Demos, UiGalleryDemo,
                         ::testing::Values("Shapes", "Gradients", "Shadows", "BlurMaterial",
                                           "Blend", "Symbols", "AppFont", "Controls", "Presence",
                                           "Toast", "Sheet", "FixedSheet", "FullScreenCover",
                                           "Navigation", "Alert", "ConfirmationDialog", "Menu"),
                         [](const auto& info) { return std::string(info.param); });

TEST(UiGallery, GalleryWindowLoads) {
  const auto result =
      testing::loadQmlSmoke(QStringLiteral("ui_gallery_window"),
                            QUrl(QStringLiteral("qrc:/qt/qml/Ostrel/Ui/Gallery/Gallery.qml")));
  EXPECT_QML_SMOKE_OK(result);
}

// A pixel of the drawn picture in the component's own points.
QColor pixelAt(const testing::QmlSmokeResult& result, double x, double y) {
  // The picture may hold several pixels per point. At a ratio of 2, point (100, 51) is read from
  // pixel (200, 102).
  const qreal ratio = result.image.devicePixelRatio();
  return result.image.pixelColor(qRound(x * ratio), qRound(y * ratio));
}

// The snippets place their items in points for this size, so a test that needs more room passes
// its own.
testing::QmlSmokeResult drawInline(const char* name, const char* body, QSize size = {200, 200}) {
  const QByteArray source = QByteArrayLiteral(
                                "import QtQuick\nimport Ostrel.Ui\n"
                                "Rectangle { color: \"black\"\n") +
                            body + "\n}";
  return testing::loadQmlSmokeSource(QString::fromLatin1(name), source, {.size = size});
}

TEST(UiComponents, ContinuousRectangleFillsInsideItsCorners) {
  const auto result = drawInline("ui_check_rectangle", R"(
      ContinuousRectangle { x: 50; y: 50; width: 100; height: 100; radius: 30; color: "red" })");
  // ASSERT rather than EXPECT, since the pixel reads that follow mean nothing without a good
  // picture.
  ASSERT_QML_SMOKE_OK(result);
  EXPECT_EQ(pixelAt(result, 100, 100), QColor(Qt::red));
  EXPECT_EQ(pixelAt(result, 100, 51), QColor(Qt::red));
  // Two points in from the square's corner is still outside the rounding: for a plain arc of
  // radius 30 centred on (80, 80), the distance is about 39.6. Point (100, 51) is as close to an
  // edge, but on its straight part.
  EXPECT_EQ(pixelAt(result, 52, 52), QColor(Qt::black));
  EXPECT_EQ(pixelAt(result, 148, 148), QColor(Qt::black));
}

TEST(UiComponents, GradientsRunInTheDesignsDirections) {
  const auto result = drawInline("ui_check_gradients", R"(
      ContinuousRectangle {
        width: 100; height: 100
        fillGradient: UnitLinearGradient {
          GradientStop { position: 0; color: "red" }
          GradientStop { position: 1; color: "blue" }
        }
      }
      AngularGradientFill {
        x: 100; width: 100; height: 100
        gradient: Gradient {
          GradientStop { position: 0; color: "red" }
          GradientStop { position: 0.25; color: "lime" }
          GradientStop { position: 0.5; color: "blue" }
          GradientStop { position: 0.75; color: "yellow" }
          GradientStop { position: 1; color: "red" }
        }
      }
      ContinuousRectangle {
        y: 100; width: 200; height: 100
        fillGradient: UnitRadialGradient {
          center: Qt.point(0.5, 0.5); startRadius: 10; endRadius: 60
          GradientStop { position: 0; color: "white" }
          GradientStop { position: 1; color: "blue" }
        }
      })");
  ASSERT_QML_SMOKE_OK(result);
  // Linear, top to bottom.
  EXPECT_GT(pixelAt(result, 50, 3).red(), 240);
  EXPECT_GT(pixelAt(result, 50, 97).blue(), 240);
  // Angular: clockwise from the trailing side, so green below the centre and yellow above.
  EXPECT_GT(pixelAt(result, 195, 52).red(), 200);
  // Straight down from the centre (150, 50) is a quarter turn, the lime stop. Yellow is also
  // strong in green, so the low red is what tells the two apart.
  EXPECT_GT(pixelAt(result, 150, 95).green(), 200);
  EXPECT_LT(pixelAt(result, 150, 95).red(), 80);
  EXPECT_GT(pixelAt(result, 150, 5).red(), 200);
  EXPECT_GT(pixelAt(result, 150, 5).green(), 200);
  // Radial: the start colour inside the start radius, the end colour past the end radius.
  EXPECT_EQ(pixelAt(result, 100, 150), QColor(Qt::white));
  // This point is 80 from the centre (100, 150), beyond the end radius of 60.
  EXPECT_EQ(pixelAt(result, 20, 150), QColor(Qt::blue));
}

TEST(UiComponents, ShadowsFallBelowTheirShape) {
  const auto result = drawInline("ui_check_shadow", R"(
      Rectangle { anchors.fill: parent; color: "white" }
      ContinuousRectangle {
        x: 50; y: 40; width: 100; height: 60; radius: 12; color: "white"
        shadows: [{ color: Qt.rgba(1, 0, 0, 0.9), radius: 4, x: 0, y: 14 }]
      })");
  ASSERT_QML_SMOKE_OK(result);
  // The shape ends at y = 100 and its shadow, moved down by 14, at 114 before blurring, so 106
  // lies in the shadow alone. White would pass the red check too; the drop in green is what proves
  // the shadow.
  const QColor below = pixelAt(result, 100, 106);
  EXPECT_GT(below.red(), 200);
  EXPECT_LT(below.green(), 200) << "no red shadow under the shape";
  EXPECT_EQ(pixelAt(result, 100, 30), QColor(Qt::white)) << "a shadow above the shape";
}

TEST(UiComponents, UnknownSymbolsDrawTheFallbackGlyph) {
  const auto result = drawInline("ui_check_symbols", R"(
      SymbolIcon { x: 20; y: 20; size: 60; systemName: "no.such.symbol" }
      SymbolIcon { x: 120; y: 20; size: 60; systemName: "xmark" })");
  ASSERT_QML_SMOKE_OK(result);
  int lit = 0;
  // Every second point of the 60-point box is sampled, 900 in all; more than 40 must be bright
  // against the black.
  for (int y = 20; y < 80; y += 2) {
    for (int x = 20; x < 80; x += 2) lit += pixelAt(result, x, y).lightness() > 128;
  }
  EXPECT_GT(lit, 40) << "the fallback glyph is not visible";
}

// How much light the glyphs inside a box of the picture give off.
double inkIn(const testing::QmlSmokeResult& result, QRect box) {
  double ink = 0;
  // QRect's bottom() and right() are the last row and column inside the box, hence <=. Black adds
  // nothing to the sum, so it grows with the weight of the strokes.
  for (int y = box.top(); y <= box.bottom(); ++y) {
    for (int x = box.left(); x <= box.right(); ++x) ink += pixelAt(result, x, y).lightnessF();
  }
  return ink;
}

TEST(UiComponents, BoldMarkupDrawsVisiblyHeavierThanTheTextAroundIt) {
  const auto result = drawInline("ui_check_bold_markup", R"(
      Text {
        x: 10; y: 10; color: "white"; textFormat: Text.RichText
        font: AppFont.font(14, AppFont.Regular); text: "player@gmail.com"
      }
      Text {
        x: 10; y: 50; color: "white"; textFormat: Text.RichText
        font: AppFont.font(14, AppFont.Regular); text: AppFont.boldMarkup("player@gmail.com")
      }
      Text {
        x: 10; y: 90; color: "white"; textFormat: Text.RichText
        font: AppFont.font(14, AppFont.Regular); text: AppFont.boldMarkup("<i>a</i> & b")
      })");
  ASSERT_QML_SMOKE_OK(result);
  // Each text sits in its own strip, 40 points high, so the same words are compared in both
  // weights without overlap.
  const double regular = inkIn(result, QRect(0, 0, 200, 40));
  const double bold = inkIn(result, QRect(0, 40, 200, 40));
  EXPECT_GT(bold, regular * 1.2) << regular << " " << bold;
  // Markup in the text shows as typed: its brackets take room on the line.
  EXPECT_GT(inkIn(result, QRect(60, 80, 140, 40)), 0.5);
}

TEST(UiComponents, LetterSymbolsAreFilledCirclesOfTheirSizeWithTheLetterCutOut) {
  const auto result = drawInline("ui_check_letter_symbol", R"(
      SymbolIcon { x: 20; y: 20; size: 20; systemName: "g.circle.fill" }
      SymbolIcon { x: 100; y: 20; size: 60; systemName: "g.circle.fill" })");
  ASSERT_QML_SMOKE_OK(result);
  struct Case {
    double x, y, size;
  };
  for (const Case& c : {Case{20, 20, 20}, Case{100, 20, 60}}) {
    // Filled out to the circle's edge on every side, inside the symbol's square.
    const double r = c.size / 2, cx = c.x + r, cy = c.y + r, edge = r - std::max(1.5, c.size / 12);
    // The four probes stop short of the rim by a twelfth of the size, but at least 1.5 points, to
    // avoid its smoothed edge: 25 from the centre for size 60, about 8.3 for size 20.
    for (const QPointF p : {QPointF(cx - edge, cy), QPointF(cx + edge, cy), QPointF(cx, cy - edge),
                            QPointF(cx, cy + edge)}) {
      EXPECT_GT(pixelAt(result, p.x(), p.y()).lightness(), 200)
          << c.size << " " << p.x() << " " << p.y();
    }
    EXPECT_LT(pixelAt(result, c.x - 1, cy).lightness(), 40) << c.size << " wider than its size";
    // The letter is cut out: dark pixels inside the circle.
    int dark = 0;
    // The searched square reaches r / 2 each way, so its corners are about 0.71 r from the centre.
    // It stays inside the circle, and a dark sample there cannot be the background around it.
    for (double y = cy - r / 2; y < cy + r / 2; y += 0.5) {
      for (double x = cx - r / 2; x < cx + r / 2; x += 0.5)
        dark += pixelAt(result, x, y).lightness() < 60;
    }
    EXPECT_GT(dark, 0) << c.size << " no letter cut out";
  }
}

TEST(UiComponents, EmojiAreDrawnInColour) {
  const auto result = drawInline("ui_check_emoji", R"(
      Text { x: 10; y: 10; text: "🇧🇷 🔥"; font.pixelSize: 60 })",
                                 {240, 100});
  ASSERT_QML_SMOKE_OK(result);
  int coloured = 0;
  for (int y = 10; y < 90; y += 2) {
    // White, grey and black have no saturation, so emoji drawn as plain outlines would not count.
    for (int x = 10; x < 230; x += 2) coloured += pixelAt(result, x, y).hsvSaturation() > 120;
  }
  EXPECT_GT(coloured, 200);
}

TEST(UiComponents, HapticsCallsDoNothingQuietly) {
  // The last call leaves out the style, so the default argument is exercised as well.
  const auto result = drawInline("ui_check_haptics", R"(
      Component.onCompleted: {
        Haptics.impact(Haptics.Light);
        Haptics.impact(Haptics.Medium);
        Haptics.impact();
      })");
  EXPECT_QML_SMOKE_OK(result);
}

TEST(UiComponents, HiddenPresenceDrawsNothing) {
  const auto result = drawInline("ui_check_presence", R"(
      Presence { width: 200; height: 200; shown: false
        Rectangle { anchors.fill: parent; color: "red" } })");
  ASSERT_QML_SMOKE_OK(result);
  // The red child would fill the whole picture if it were drawn, so black here shows that it is
  // hidden.
  EXPECT_EQ(pixelAt(result, 100, 100), QColor(Qt::black));
}

// Cancel is given first in both alerts. Stacking must put it last, so the shown entries carry
// their original positions as "1,0": the destructive action, then Cancel. The short titles guard
// the other way, against stacking when there is room.
TEST(UiComponents, AlertStacksTwoActionsWhoseTitlesDoNotFitWithCancelLast) {
  // The inline view warns (and so fails the smoke check) where a layout is wrong.
  const auto result = drawInline("ui_check_alert_layout", R"(
      AlertDialog {
        id: shortAlert
        actions: [{ text: "Cancel", role: "cancel" }, { text: "Delete", role: "destructive" }]
      }
      AlertDialog {
        id: longAlert
        actions: [{ text: "Cancel", role: "cancel" },
                  { text: "Delete Everything Permanently", role: "destructive" }]
      }
      Component.onCompleted: {
        if (!shortAlert.sideBySide)
          console.warn("short titles stacked");
        if (longAlert.sideBySide)
          console.warn("long titles side by side");
        if (longAlert.shownActions.map(entry => entry.index).join() !== "1,0")
          console.warn("cancel not last: " + longAlert.shownActions.map(entry => entry.index));
      })");
  EXPECT_QML_SMOKE_OK(result);
}

// A message of many lines scrolls inside the alert; its actions stay on the screen.
TEST(UiComponents, AlertWithAVeryLongMessageKeepsItsActionsOnScreen) {
  // The checks wait for Qt.callLater so that the alert has opened and been laid out. In a picture
  // 844 high, the alert may take up to 804. The actions are found as the second child of the
  // alert's content, so reordering those children would make this test measure the wrong item.
  const auto result = drawInline("ui_check_alert_long_message", R"(
      Item {
        id: screen
        anchors.fill: parent
        AlertDialog {
          id: alert
          title: "Partner status"
          message: Array(400).fill("A very long status line").join("\n")
          visible: true
        }
        Component.onCompleted: Qt.callLater(() => {
          if (!alert.opened && !alert.visible)
            console.warn("the alert did not open");
          if (alert.height > screen.height - 40)
            console.warn("alert taller than the screen: " + alert.height);
          const actions = alert.contentItem.children[1];
          if (actions.height < 44)
            console.warn("actions squeezed: " + actions.height);
        })
      })",
                                 {390, 844});
  EXPECT_QML_SMOKE_OK(result);
}

}  // namespace
}  // namespace ostrel
