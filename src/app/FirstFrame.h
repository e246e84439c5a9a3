#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QPointer>
#include <QQuickWindow>

namespace ostrel {

// Tells when a window has put its first frame on screen, so that a view can make what that
// frame does not need afterwards. The window reports frames from its render thread; `shown`
// changes on the GUI thread.
class FirstFrame : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QQuickWindow* window READ window WRITE setWindow NOTIFY windowChanged)
  Q_PROPERTY(bool shown READ shown NOTIFY shownChanged)

public:
  explicit FirstFrame(QObject* parent = nullptr);

  QQuickWindow* window() const { return window_; }
  void setWindow(QQuickWindow* window);
  // Stays true once set, also when the window changes.
  bool shown() const { return shown_; }

Q_SIGNALS:
  void windowChanged();
  void shownChanged();

private:
  void markShown();

  QPointer<QQuickWindow> window_;
  QMetaObject::Connection frames_;
  bool shown_ = false;
};

}  // namespace ostrel
