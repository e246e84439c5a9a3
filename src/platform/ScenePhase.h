#pragma once

#include <QObject>
#include <QPointer>
#include <QWindow>

namespace ostrel {

// Whether the app's scene is in front: active, inactive (in front but not taking input, as while
// the system covers it for a moment) or in the background. Polling loops read `phase` at every
// pass; `phaseChanged` fires on changes only, not for the first value.
class ScenePhaseSource : public QObject {
  Q_OBJECT
  Q_PROPERTY(Phase phase READ phase NOTIFY phaseChanged)

public:
  enum class Phase { Active, Inactive, Background };
  Q_ENUM(Phase)

  Phase phase() const { return phase_; }
  bool isActive() const { return phase_ == Phase::Active; }

Q_SIGNALS:
  void phaseChanged(ostrel::ScenePhaseSource::Phase phase);

protected:
  explicit ScenePhaseSource(Phase initial, QObject* parent = nullptr);
  void setPhase(Phase phase);

private:
  Phase phase_;
};

using ScenePhase = ScenePhaseSource::Phase;

// The phase of the running application and its window. A minimised window, a window hidden after
// it was shown, or an application the system has hidden or suspended, is in the background. The
// platform's inactive state counts only on phones and tablets: a desktop reports every unfocused
// window as inactive, but a visible window there is in front as much as a scene beside another one
// on a tablet.
class ApplicationScenePhase final : public ScenePhaseSource {
  Q_OBJECT

public:
  explicit ApplicationScenePhase(QWindow* window = nullptr, QObject* parent = nullptr);
  void setWindow(QWindow* window);

private:
  Phase currentPhase() const;
  void update();

  QPointer<QWindow> window_;
  QMetaObject::Connection windowConnection_;
  bool windowWasShown_ = false;  // a window not shown yet is about to come to the front
};

// A phase that tests set.
class ManualScenePhase final : public ScenePhaseSource {
  Q_OBJECT

public:
  explicit ManualScenePhase(Phase initial = Phase::Active, QObject* parent = nullptr)
      : ScenePhaseSource(initial, parent) {}
  using ScenePhaseSource::setPhase;
};

}  // namespace ostrel
