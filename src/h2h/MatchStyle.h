/*
 * Gives QML six fixed colours as constant properties of a singleton, through static getters that
 * C++ can call without an instance.
 */
#pragma once

#include <QtQml/qqmlregistration.h>

#include <QColor>
#include <QObject>

namespace ostrel {

// The match screen's palette for QML: `MatchStyle.green`, ...
class MatchStyle : public QObject {
  Q_OBJECT
  QML_NAMED_ELEMENT(MatchStyle)
  QML_SINGLETON
  Q_PROPERTY(QColor green READ green CONSTANT)
  Q_PROPERTY(QColor amber READ amber CONSTANT)
  Q_PROPERTY(QColor blue READ blue CONSTANT)
  Q_PROPERTY(QColor secondaryText READ secondaryText CONSTANT)
  Q_PROPERTY(QColor panelLight READ panelLight CONSTANT)
  Q_PROPERTY(QColor panelDark READ panelDark CONSTANT)

public:
  using QObject::QObject;
  // Channels run from 0 to 1, so 0.28 is about 71 of 255. The properties have no change signal, so
  // these values must stay fixed at run time.
  static QColor green() { return QColor::fromRgbF(0.28F, 0.68F, 0.42F); }
  static QColor amber() { return QColor::fromRgbF(0.88F, 0.63F, 0.25F); }
  static QColor blue() { return QColor::fromRgbF(0.42F, 0.62F, 0.78F); }
  static QColor secondaryText() { return QColor::fromRgbF(1.0F, 1.0F, 1.0F, 0.66F); }
  static QColor panelLight() { return QColor::fromRgbF(0.09F, 0.11F, 0.105F); }
  static QColor panelDark() { return QColor::fromRgbF(0.035F, 0.05F, 0.048F); }
};

}  // namespace ostrel
