#pragma once

#include <QtQml/qqmlregistration.h>

#include <QObject>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

namespace ostrel {

// The reveal's layout tables for QML: the card size, the badge intro's side and the identity
// rain's chips at a time.
class CinematicRules : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON

public:
  using QObject::QObject;

  // {width, height} of the card in a container this wide, in a window this wide (regular from
  // 700 points).
  Q_INVOKABLE QVariantMap cardSize(double containerWidth, double windowWidth) const;
  Q_INVOKABLE double badgeIntroSide(double width, double height) const;
  // {identity, filename, subdirectory, x, y, side, angle, opacity, scale} per chip; ids are
  // numbers or undefined.
  Q_INVOKABLE QVariantList rainChips(const QVariant& clubId, const QVariant& nationId,
                                     const QVariant& leagueId, double seconds, double width,
                                     double height) const;
};

}  // namespace ostrel
