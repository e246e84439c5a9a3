#pragma once

#include <QtQml/qqmlregistration.h>

#include <QObject>
#include <QString>

namespace ostrel {

// The main menu's display rules for its QML views, as one singleton.
class MainMenuRules : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON

public:
  using QObject::QObject;

  // A percentage rounded half away from zero with "%"; "0%" when it cannot be shown.
  Q_INVOKABLE static QString percentText(double percent);
  // `value` clamped to 0...1; 0 when it is not finite.
  Q_INVOKABLE static double unitProgress(double value);
  // Grouped digits with the sign kept (the HUD's coins and XP).
  Q_INVOKABLE static QString decimalText(double value);
};

}  // namespace ostrel
