#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>

namespace ostrel {

// The animation helpers screens reach from QML: the SpringAnimation parameters for a spring
// given as response and damping fraction, and the reduce-motion switch that the kit's
// presentations and transitions follow.
class Motion : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
  Q_PROPERTY(bool reduceMotion READ reduceMotion WRITE setReduceMotion NOTIFY reduceMotionChanged)

public:
  explicit Motion(QObject* parent = nullptr);

  bool reduceMotion() const { return reduceMotion_; }
  void setReduceMotion(bool reduce);

  Q_INVOKABLE double qtSpring(double response, double dampingFraction) const;
  Q_INVOKABLE double qtDamping(double response, double dampingFraction) const;
  Q_INVOKABLE double qtMass(double response, double dampingFraction) const;
  // Milliseconds until a unit move of the spring stays within 0.1 % of its target.
  Q_INVOKABLE int settlingMilliseconds(double response, double dampingFraction) const;

Q_SIGNALS:
  void reduceMotionChanged();

private:
  bool reduceMotion_ = false;
};

}  // namespace ostrel
