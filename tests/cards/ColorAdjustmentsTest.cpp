/*
 * Checks the colour adjustments on single pixels, one control at a time and then combined, and
 * checks that the toast model applies its own set of them to the backdrop it is given. Both tests
 * expect the same result for the same orange pixel, which ties the model to the adjustment
 * function.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "cards/ColorAdjustments.h"
#include "cards/PlayersUpdateToastModel.h"
#include "cards/PlayersUpdateToastRules.h"

namespace ostrel {
namespace {

// ARGB32 stores colours without premultiplied alpha, so a translucent pixel goes in with its exact
// channels.
QRgb adjustedPixel(QRgb pixel, const ColorAdjustments& adjustments) {
  QImage image(1, 1, QImage::Format_ARGB32);
  image.setPixel(0, 0, pixel);
  return adjustedColors(image, adjustments).pixel(0, 0);
}

// Allows one step of rounding in each colour channel, but alpha must match exactly.
bool near(QRgb a, QRgb b) {
  return std::abs(qRed(a) - qRed(b)) <= 1 && std::abs(qGreen(a) - qGreen(b)) <= 1 &&
         std::abs(qBlue(a) - qBlue(b)) <= 1 && qAlpha(a) == qAlpha(b);
}

TEST(ColorAdjustments, EachControlAndTheirOrder) {
  struct Case {
    const char* name;
    QRgb in;
    ColorAdjustments adjustments;
    QRgb out;
  };
  const Case cases[] = {
      {"no change", qRgba(200, 100, 50, 255), {}, qRgba(200, 100, 50, 255)},
      {"grey keeps under saturation", qRgb(90, 90, 90), {2.0, 1, 0}, qRgb(90, 90, 90)},
      {"no saturation leaves luminance", qRgb(255, 0, 0), {0, 1, 0}, qRgb(54, 54, 54)},
      {"contrast about mid-grey", qRgb(191, 64, 128), {1, 1.5, 0}, qRgb(223, 32, 128)},
      {"contrast clamps", qRgb(191, 64, 128), {1, 2.0, 0}, qRgb(255, 0, 128)},
      {"brightness adds", qRgb(128, 128, 128), {1, 1, -0.03}, qRgb(120, 120, 120)},
      {"alpha is kept", qRgba(128, 128, 128, 77), {1, 1, 0.1}, qRgba(154, 154, 154, 77)},
      // The toast's controls on a warm orange: saturation first, then contrast, then brightness.
      {"toast backdrop", qRgb(200, 100, 50), kPlayersUpdateBackdropAdjustments, qRgb(205, 89, 30)},
  };
  // Contrast 1.5 scales the distance from mid-grey: 127.5 + (191 - 127.5) * 1.5 = 222.75, so 223.
  // Brightness is a share of the full range: 128 - 0.03 * 255 = 120.35, so 120.
  for (const Case& c : cases) {
    const QRgb got = adjustedPixel(c.in, c.adjustments);
    EXPECT_TRUE(near(got, c.out)) << c.name << ": " << qRed(got) << "," << qGreen(got) << ","
                                  << qBlue(got) << "," << qAlpha(got);
  }
}

TEST(ColorAdjustments, TheToastShowsItsBackdropAdjusted) {
  QImage backdrop(2, 1, QImage::Format_ARGB32);
  backdrop.setPixel(0, 0, qRgb(200, 100, 50));
  backdrop.setPixel(1, 0, qRgb(20, 20, 20));
  // The load function yields empty bytes; the picture under test comes from the second argument.
  PlayersUpdateToastModel model([](QString) -> QCoro::Task<QByteArray> { co_return {}; }, backdrop);
  ASSERT_TRUE(model.hasBackdropImage());
  EXPECT_TRUE(near(model.backdropImage().pixel(0, 0), qRgb(205, 89, 30)));
  EXPECT_TRUE(near(model.backdropImage().pixel(1, 0), qRgb(4, 4, 4)));  // darker shadows
}

}  // namespace
}  // namespace ostrel
