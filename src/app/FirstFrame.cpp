#include "app/FirstFrame.h"

#include <QTimer>

namespace ostrel {

FirstFrame::FirstFrame(QObject* parent) : QObject(parent) {}

void FirstFrame::setWindow(QQuickWindow* window) {
  if (window_ == window) return;
  disconnect(frames_);
  window_ = window;
  if (window && !shown_) {
    frames_ = connect(window, &QQuickWindow::frameSwapped, this, &FirstFrame::markShown,
                      Qt::QueuedConnection);
    // A window that is already up draws again only when something changes.
    window->update();
  }
  Q_EMIT windowChanged();
}

void FirstFrame::markShown() {
  disconnect(frames_);
  // Once the events that the frame queued have been handled, so that what waited for the frame
  // comes first.
  QTimer::singleShot(0, this, [this] {
    if (shown_) return;
    shown_ = true;
    Q_EMIT shownChanged();
  });
}

}  // namespace ostrel
