#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QPointer>
#include <QQuickWindow>

namespace ostrel {

// The window environment that screens lay themselves out by: the window's size, its safe-area
// insets and the horizontal size class derived from its width. The root window registers itself
// by setting `window`; the insets are set by the platform layer (they stay zero on desktops).
class WindowMetrics : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
  Q_PROPERTY(QQuickWindow* window READ window WRITE setWindow NOTIFY windowChanged)
  Q_PROPERTY(double width READ width NOTIFY sizeChanged)
  Q_PROPERTY(double height READ height NOTIFY sizeChanged)
  Q_PROPERTY(SizeClass horizontalSizeClass READ horizontalSizeClass NOTIFY sizeChanged)
  Q_PROPERTY(bool isRegularWidth READ isRegularWidth NOTIFY sizeChanged)
  Q_PROPERTY(double safeAreaTop READ safeAreaTop WRITE setSafeAreaTop NOTIFY safeAreaChanged)
  Q_PROPERTY(
      double safeAreaBottom READ safeAreaBottom WRITE setSafeAreaBottom NOTIFY safeAreaChanged)
  Q_PROPERTY(double safeAreaLeft READ safeAreaLeft WRITE setSafeAreaLeft NOTIFY safeAreaChanged)
  Q_PROPERTY(double safeAreaRight READ safeAreaRight WRITE setSafeAreaRight NOTIFY safeAreaChanged)

public:
  enum SizeClass { Compact, Regular };
  Q_ENUM(SizeClass)

  explicit WindowMetrics(QObject* parent = nullptr);

  QQuickWindow* window() const;
  void setWindow(QQuickWindow* window);

  double width() const;
  double height() const;
  SizeClass horizontalSizeClass() const;
  bool isRegularWidth() const { return horizontalSizeClass() == Regular; }

  double safeAreaTop() const { return top_; }
  double safeAreaBottom() const { return bottom_; }
  double safeAreaLeft() const { return left_; }
  double safeAreaRight() const { return right_; }
  void setSafeAreaTop(double inset) { setInset(top_, inset); }
  void setSafeAreaBottom(double inset) { setInset(bottom_, inset); }
  void setSafeAreaLeft(double inset) { setInset(left_, inset); }
  void setSafeAreaRight(double inset) { setInset(right_, inset); }

Q_SIGNALS:
  void windowChanged();
  void sizeChanged();
  void safeAreaChanged();

private:
  void setInset(double& field, double inset);

  QPointer<QQuickWindow> window_;
  QMetaObject::Connection widthConnection_;
  QMetaObject::Connection heightConnection_;
  double top_ = 0;
  double bottom_ = 0;
  double left_ = 0;
  double right_ = 0;
};

}  // namespace ostrel
