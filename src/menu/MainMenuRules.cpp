/*
 * Turns raw numbers into the texts, fractions, colour settings and marker positions that the
 * menu's QML draws. The functions are static and keep no state; the number functions accept any
 * double, including NaN and infinities, and settle those before converting to an integer.
 */
#include "menu/MainMenuRules.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "cards/ColorAdjustments.h"
#include "menu/MainMenuViewModel.h"
#include "menu/MenuKeys.h"
#include "ui/NumberFormats.h"
#include "ui/NumberRangeTexts.h"

namespace ostrel {

QString MainMenuRules::percentText(double percent) {
  return roundedPercentText(percent);
}

QString MainMenuRules::completionText(double percent) {
  QString figure = roundedPercentText(percent);
  // roundedPercentText() ends in "%" in its fallback "0%" too, so one character can be dropped in
  // each case: "57%" becomes "57".
  figure.chop(1);  // its "%"
  return figure + QString(MainMenuText::completeSuffix);
}

double MainMenuRules::unitProgress(double value) {
  return MainMenuViewModel::unitProgress(value);
}

QString MainMenuRules::decimalText(double value) {
  // QML numbers are doubles; the root's 64-bit figures fit them exactly below 2^53.
  if (!std::isfinite(value)) return formatDecimalInteger(0);
  // A 64-bit integer ends near 9.22e18, and casting a double beyond that is undefined, so 1e20 is
  // first pulled down to 9.0e18.
  const double bounded = std::clamp(value, -9.0e18, 9.0e18);
  return formatDecimalInteger(static_cast<std::int64_t>(bounded));
}

QString MainMenuRules::shortFigureText(double value) {
  if (!std::isfinite(value)) return ostrel::shortFigureText(0);
  return ostrel::shortFigureText(static_cast<std::int64_t>(std::clamp(value, -9.0e18, 9.0e18)));
}

QString MainMenuRules::levelText(double level) {
  if (!std::isfinite(level)) return QString(kNoNumberText);
  return ostrel::levelText(static_cast<std::int64_t>(std::clamp(level, -9.0e18, 9.0e18)));
}

namespace {

constexpr ColorAdjustments kStadiumGrading{
    .saturation = 0.88, .contrast = 0.94, .brightness = -0.04};

}  // namespace

QImage MainMenuRules::gradedStadiumBackdrop(const QImage& picture) {
  return adjustedColors(picture, kStadiumGrading);
}

// Reads the same constants as gradedStadiumBackdrop(), so both ways of grading the picture stay in
// step.
QVariantMap MainMenuRules::stadiumGrading() {
  return {{QStringLiteral("saturation"), kStadiumGrading.saturation},
          {QStringLiteral("contrast"), kStadiumGrading.contrast},
          {QStringLiteral("brightness"), kStadiumGrading.brightness}};
}

QVariantList MainMenuRules::pitchMarkerPositions() {
  QVariantList positions;
  for (const QPointF& position : kPitchMarkerPositions) positions.append(position);
  return positions;
}

}  // namespace ostrel
