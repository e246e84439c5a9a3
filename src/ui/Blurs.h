#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>

namespace ostrel {

// Shadow and blur radii of the design are the standard deviation of their Gaussian, in points.
// Qt's GaussianBlur and DropShadow take a kernel radius instead and derive their deviation from
// it as (radius + 1) / 3.3333; these give the kernel radius and sample count for a design radius.
double blurKernelRadius(double designRadius);
int blurSamples(double designRadius);

class Blurs : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON

public:
  explicit Blurs(QObject* parent = nullptr) : QObject(parent) {}

  Q_INVOKABLE double kernelRadius(double designRadius) const {
    return blurKernelRadius(designRadius);
  }
  Q_INVOKABLE int samples(double designRadius) const { return blurSamples(designRadius); }
};

}  // namespace ostrel
