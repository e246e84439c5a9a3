#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>

namespace ostrel {

// Shadow and blur radii of the design are the standard deviation of their Gaussian, in points.
// The blur (BlurEffect) reads a kernel of `blurKernelRadius` points on each side and weighs it
// with a Gaussian of `blurDeviation`: the design radius, less where the kernel is capped. The
// kernel and the deviation relate as in Qt's own Gaussian blur, (radius + 1) / 3.3333.
double blurKernelRadius(double designRadius);
double blurDeviation(double designRadius);

class Blurs : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON

public:
  explicit Blurs(QObject* parent = nullptr) : QObject(parent) {}

  Q_INVOKABLE double kernelRadius(double designRadius) const {
    return blurKernelRadius(designRadius);
  }
  Q_INVOKABLE double deviation(double designRadius) const { return blurDeviation(designRadius); }
};

}  // namespace ostrel
