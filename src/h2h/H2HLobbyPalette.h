/*
 * Gives C++ and QML one source for the lobby's colours. Each is a static function, which C++ calls
 * without an object, and also the getter of a constant property, so QML bindings expect no change
 * signal. Channels run from 0 to 1, and a colour is opaque unless a fourth number sets its alpha.
 */
#pragma once

#include <QtQml/qqmlregistration.h>

#include <QColor>
#include <QObject>

namespace ostrel {

// The head-to-head lobby's colours, for C++ and for QML (`H2HLobbyPalette.gold`, ...).
class H2HLobbyPalette : public QObject {
  Q_OBJECT
  QML_NAMED_ELEMENT(H2HLobbyPalette)
  QML_SINGLETON
  Q_PROPERTY(QColor backdropTop READ backdropTop CONSTANT)
  Q_PROPERTY(QColor backdropBottom READ backdropBottom CONSTANT)
  Q_PROPERTY(QColor panelTop READ panelTop CONSTANT)
  Q_PROPERTY(QColor panelBottom READ panelBottom CONSTANT)
  Q_PROPERTY(QColor insetTop READ insetTop CONSTANT)
  Q_PROPERTY(QColor insetBottom READ insetBottom CONSTANT)
  Q_PROPERTY(QColor gold READ gold CONSTANT)
  Q_PROPERTY(QColor goldLight READ goldLight CONSTANT)
  Q_PROPERTY(QColor slate READ slate CONSTANT)
  Q_PROPERTY(QColor green READ green CONSTANT)
  Q_PROPERTY(QColor red READ red CONSTANT)
  Q_PROPERTY(QColor mutedWhite READ mutedWhite CONSTANT)
  Q_PROPERTY(QColor ink READ ink CONSTANT)
  Q_PROPERTY(QColor fallbackDark READ fallbackDark CONSTANT)
  Q_PROPERTY(QColor fallbackGreen READ fallbackGreen CONSTANT)

public:
  using QObject::QObject;
  // In the three top and bottom pairs the top is the lighter in every channel, so a gradient
  // between them darkens downwards.
  static QColor backdropTop() { return QColor::fromRgbF(0.026F, 0.034F, 0.032F); }
  static QColor backdropBottom() { return QColor::fromRgbF(0.010F, 0.014F, 0.014F); }
  static QColor panelTop() { return QColor::fromRgbF(0.065F, 0.075F, 0.072F); }
  static QColor panelBottom() { return QColor::fromRgbF(0.024F, 0.032F, 0.030F); }
  static QColor insetTop() { return QColor::fromRgbF(0.052F, 0.062F, 0.060F); }
  static QColor insetBottom() { return QColor::fromRgbF(0.020F, 0.028F, 0.026F); }
  // Also the tint of an invite status that statusTint does not know.
  static QColor gold() { return QColor::fromRgbF(0.76F, 0.55F, 0.28F); }
  static QColor goldLight() { return QColor::fromRgbF(0.82F, 0.66F, 0.35F); }
  static QColor slate() { return QColor::fromRgbF(0.42F, 0.53F, 0.58F); }
  // Shared by accepted invites, wins and the goals-scored tile, so a change here recolours all
  // three.
  static QColor green() { return QColor::fromRgbF(0.35F, 0.55F, 0.36F); }
  static QColor red() { return QColor::fromRgbF(0.72F, 0.26F, 0.27F); }
  // At 66% alpha it takes on some of whatever lies beneath it, so it looks different on each
  // background.
  static QColor mutedWhite() { return QColor::fromRgbF(1.0F, 1.0F, 1.0F, 0.66F); }
  static QColor ink() { return QColor::fromRgbF(0.0F, 0.0F, 0.0F, 0.82F); }
  // The two colours the backdrops fall back to without their artwork.
  static QColor fallbackDark() { return QColor::fromRgbF(0.02F, 0.04F, 0.04F); }
  static QColor fallbackGreen() { return QColor::fromRgbF(0.05F, 0.10F, 0.08F); }
};

}  // namespace ostrel
