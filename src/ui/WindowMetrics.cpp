/*
 * Tracks one window's size and the insets around it and signals each change. The size is read from
 * the window on demand, so a resize only has to re-emit sizeChanged, which also covers the size
 * class derived from the width.
 */
#include "ui/WindowMetrics.h"

#include <QQuickWindow>
#include <algorithm>

#include "ui/SizeClass.h"

namespace ostrel {

WindowMetrics::WindowMetrics(QObject* parent) : QObject(parent) {}

QQuickWindow* WindowMetrics::window() const {
  return window_.data();
}

// Old connections are cut first, so a replaced window's resizes no longer signal here. Null is
// accepted: width and height then read 0.
void WindowMetrics::setWindow(QQuickWindow* window) {
  if (window == window_) return;
  disconnect(widthConnection_);
  disconnect(heightConnection_);
  window_ = window;
  if (window) {
    widthConnection_ = connect(window, &QWindow::widthChanged, this, &WindowMetrics::sizeChanged);
    heightConnection_ = connect(window, &QWindow::heightChanged, this, &WindowMetrics::sizeChanged);
    // QPointer is cleared before destroyed is emitted, so readers of this signal already get 0.
    connect(window, &QObject::destroyed, this, &WindowMetrics::sizeChanged);
  }
  Q_EMIT windowChanged();
  Q_EMIT sizeChanged();
}

double WindowMetrics::width() const {
  return window_ ? window_->width() : 0.0;
}

double WindowMetrics::height() const {
  return window_ ? window_->height() : 0.0;
}

WindowMetrics::SizeClass WindowMetrics::horizontalSizeClass() const {
  return horizontalSizeClassForWidth(width()) == HorizontalSizeClass::Regular ? Regular : Compact;
}

// Negative insets are clamped before the comparison: -8 on a field at 0 changes nothing and emits
// nothing.
void WindowMetrics::setInset(double& field, double inset) {
  inset = std::max(inset, 0.0);
  if (field == inset) return;
  field = inset;
  Q_EMIT safeAreaChanged();
}

}  // namespace ostrel
