#pragma once

#include <QtQml/qqmlregistration.h>

#include <QImage>
#include <QObject>
#include <QPointF>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <array>

namespace ostrel {

// The nine player markers of the drawn mini pitch, as fractions of its width and height.
inline constexpr std::array<QPointF, 9> kPitchMarkerPositions = {{
    {0.50, 0.14},
    {0.25, 0.32},
    {0.75, 0.32},
    {0.50, 0.42},
    {0.34, 0.57},
    {0.66, 0.57},
    {0.25, 0.76},
    {0.50, 0.80},
    {0.75, 0.76},
}};

// The main menu's display rules for its QML views, as one singleton.
class MainMenuRules : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON

public:
  using QObject::QObject;

  // A percentage rounded half away from zero with "%"; "0%" when it cannot be shown.
  Q_INVOKABLE static QString percentText(double percent);
  // The Collection tile's subtitle: the percentage as `percentText` rounds it, then "% complete".
  Q_INVOKABLE static QString completionText(double percent);
  // `value` clamped to 0...1; 0 when it is not finite.
  Q_INVOKABLE static double unitProgress(double value);
  // Grouped digits with the sign kept (the HUD's coins and XP).
  Q_INVOKABLE static QString decimalText(double value);
  // The same shortened whole to fit a small place ("2.1B"), for the HUD's coins and XP.
  Q_INVOKABLE static QString shortFigureText(double value);
  // A level's digits, or "-" for a level no player can have.
  Q_INVOKABLE static QString levelText(double level);
  Q_INVOKABLE static QVariantList pitchMarkerPositions();
  // The stadium picture as the backdrop draws it: saturation 0.88, contrast 0.94, brightness
  // -0.04. Graded once, not every frame.
  static QImage gradedStadiumBackdrop(const QImage& picture);
  // The same grading as colour adjustments, for a BundlePicture to apply off the main thread.
  Q_INVOKABLE static QVariantMap stadiumGrading();
};

}  // namespace ostrel
