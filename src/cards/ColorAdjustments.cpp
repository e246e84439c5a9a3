/*
 * Recolours a picture pixel by pixel on a converted copy, so the caller's image stays as it was,
 * and carries each pixel's alpha over unchanged.
 */
#include "cards/ColorAdjustments.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace ostrel {

namespace {

double unit(double value) {
  return std::clamp(value, 0.0, 1.0);
}

}  // namespace

QImage adjustedColors(const QImage& image, const ColorAdjustments& adjustments) {
  if (image.isNull()) return image;
  // Straight (not premultiplied) alpha, so that colour and coverage stay apart.
  QImage result = image.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < result.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(result.scanLine(y));
    for (int x = 0; x < result.width(); ++x) {
      const QRgb pixel = line[x];
      std::array<double, 3> c{qRed(pixel) / 255.0, qGreen(pixel) / 255.0, qBlue(pixel) / 255.0};
      const double luminance = 0.2126 * c[0] + 0.7152 * c[1] + 0.0722 * c[2];
      for (double& component : c) {
        // Luminance was taken before this loop, so overwriting one component does not shift the
        // grey the others move towards. At saturation 0.5, pure red (luminance 0.2126) becomes
        // about 0.606 in red and 0.106 in green and blue.
        component = unit(luminance + adjustments.saturation * (component - luminance));
        component = unit((component - 0.5) * adjustments.contrast + 0.5);
        component = unit(component + adjustments.brightness);
      }
      line[x] = qRgba(int(std::lround(c[0] * 255)), int(std::lround(c[1] * 255)),
                      int(std::lround(c[2] * 255)), qAlpha(pixel));
    }
  }
  return result;
}

}  // namespace ostrel
