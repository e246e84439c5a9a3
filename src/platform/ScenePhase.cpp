/*
 * Derives a scene phase from the application state and one window's visibility. Both signals lead
 * to `update`, which recomputes the phase from scratch, and `setPhase` announces it only if it
 * differs.
 */
#include "platform/ScenePhase.h"

#include <QGuiApplication>

namespace ostrel {

ScenePhaseSource::ScenePhaseSource(Phase initial, QObject* parent)
    : QObject(parent), phase_(initial) {}

void ScenePhaseSource::setPhase(Phase phase) {
  if (phase == phase_) return;
  phase_ = phase;
  Q_EMIT phaseChanged(phase);
}

ApplicationScenePhase::ApplicationScenePhase(QWindow* window, QObject* parent)
    : ScenePhaseSource(Phase::Active, parent) {
  connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, &ApplicationScenePhase::update);
  // Also runs the first `update`, replacing the provisional Active with the phase that holds now.
  setWindow(window);
}

void ApplicationScenePhase::setWindow(QWindow* window) {
  // Without this the previous window would keep triggering updates.
  disconnect(windowConnection_);
  window_ = window;
  // Shown-before belongs to one window: a new one still hidden must count as Active, not
  // Background.
  windowWasShown_ = false;
  if (window) {
    windowConnection_ =
        connect(window, &QWindow::visibilityChanged, this, &ApplicationScenePhase::update);
  }
  update();
}

ScenePhaseSource::Phase ApplicationScenePhase::currentPhase() const {
  switch (QGuiApplication::applicationState()) {
    case Qt::ApplicationSuspended:
    case Qt::ApplicationHidden:
      return Phase::Background;
    case Qt::ApplicationInactive:
#if defined(Q_OS_IOS) || defined(Q_OS_ANDROID)
      return Phase::Inactive;
#else
      break;
#endif
    case Qt::ApplicationActive:
      break;
  }
  if (window_) {
    const QWindow::Visibility visibility = window_->visibility();
    if (visibility == QWindow::Minimized) return Phase::Background;
    if (visibility == QWindow::Hidden && windowWasShown_) return Phase::Background;
  }
  return Phase::Active;
}

void ApplicationScenePhase::update() {
  // Recorded before the phase is computed and never on Hidden, so hiding the window later reads as
  // Background.
  if (window_ && window_->visibility() != QWindow::Hidden) windowWasShown_ = true;
  setPhase(currentPhase());
}

}  // namespace ostrel
