#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>

namespace ostrel {

// Impact haptics. This platform has no haptic engine, so an impact does nothing; screens still
// make the call where the design plays one, so that a platform with haptics only has to fill in
// `playImpact`.
enum class ImpactStyle { Light, Medium, Heavy, Soft, Rigid };

void playImpact(ImpactStyle style);

class Haptics : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON

public:
  enum Style { Light, Medium, Heavy, Soft, Rigid };
  Q_ENUM(Style)

  explicit Haptics(QObject* parent = nullptr);

  Q_INVOKABLE void impact(Style style = Medium) const;
};

}  // namespace ostrel
