#pragma once

#include <qcoro/qcorotask.h>

#include <QtQml/qqmlregistration.h>

#include <QObject>
#include <QSizeF>
#include <QString>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <stop_token>

#include "platform/CancellableTask.h"
#include "platform/ScenePhase.h"

namespace ostrel {

class Clock;
class GRPCLoginService;
class GamesGRPCService;
class Settings;

// The signed-in account's key of its best score, and the score stored there (0 when absent or
// not an integer).
QString keepyUppyBestKey(const Settings& settings);
std::int64_t storedKeepyUppyBest(const Settings& settings);
// The amount a score is reported with: the score held within 32 bits.
qint32 keepyUppyEventAmount(std::int64_t score);

// The keepy-uppy tap game without its screen: the ball's physics, one tick per 1/60 s of the
// clock (never scaled by elapsed time), kicks and score, the device's best score, pausing while
// the scene is not active, and the "keepy_uppy" report of every finished game. The screen
// reports taps and its playfield's size; the scene phase comes from its source. A game ends
// with its screen: once the screen has gone (`disappear`, `close`) nothing restarts and
// nothing is reported. Main thread only.
class KeepyUppyGame : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("The games hub makes the keepy-uppy game")
  Q_PROPERTY(bool isRunning READ isRunning NOTIFY stateChanged)
  Q_PROPERTY(qint64 score READ score NOTIFY stateChanged)
  Q_PROPERTY(qint64 bestScore READ bestScore NOTIFY stateChanged)
  Q_PROPERTY(QString statusText READ statusText NOTIFY stateChanged)
  Q_PROPERTY(QString startLabel READ startLabel NOTIFY stateChanged)
  Q_PROPERTY(bool tapPulse READ tapPulse NOTIFY stateChanged)
  Q_PROPERTY(double ballX READ ballX NOTIFY ballMoved)
  Q_PROPERTY(double ballY READ ballY NOTIFY ballMoved)

public:
  struct Environment {
    Settings* settings = nullptr;
    Clock* clock = nullptr;
    ScenePhaseSource* scenePhase = nullptr;  // none: always active
    GRPCLoginService* gameClient = nullptr;  // the holder of the session token
    GamesGRPCService* gamesClient = nullptr;
  };

  static constexpr double targetFrameRate = 60;
  static constexpr double launchVelocityX = 3.4;
  static constexpr double kickVelocityY = -7.2;
  static constexpr double gravityPerFrame = 0.28;
  // The collision limits: a 22-point ball radius and an 8-point margin.
  static constexpr double edgeInset = 22 + 8;
  static constexpr std::chrono::nanoseconds tickInterval{1'000'000'000 / 60};

  KeepyUppyGame(Environment environment, std::function<void()> onClose, QObject* parent = nullptr);
  ~KeepyUppyGame() override;

  Q_INVOKABLE void startGame();
  Q_INVOKABLE void handleBallTap();
  Q_INVOKABLE void playfieldDidAppear(double width, double height);
  Q_INVOKABLE void playfieldDidResize(double width, double height);
  // The screen has gone: the game ends quietly, without a report or a new best.
  Q_INVOKABLE void disappear();
  // The back button: ends the game like `disappear`, then asks the presenter to close.
  Q_INVOKABLE void close();

  void handleScenePhaseChange(ScenePhase phase);
  // One physics step; the timer's only action.
  void stepPhysics();

  bool isRunning() const { return isRunning_; }
  qint64 score() const { return score_; }
  qint64 bestScore() const { return bestScore_; }
  const QString& statusText() const { return statusText_; }
  QString startLabel() const;
  bool tapPulse() const { return tapPulse_; }
  double ballX() const { return ballX_; }
  double ballY() const { return ballY_; }
  double velocityX() const { return velocityX_; }
  double velocityY() const { return velocityY_; }
  QSizeF playfieldSize() const { return playfieldSize_; }
  bool hasTimer() const { return displayLink_.has_value(); }
  bool hasEnded() const { return screenGone_; }

Q_SIGNALS:
  void stateChanged();
  void ballMoved();
  // A kick landed: the screen springs the ball's scale.
  void kicked();

private:
  void resetBall();
  void startGameTimer();
  void stopGameTimer();
  void endGame();
  void endWithScreen();
  void submitScore();
  TaskBody gameLoop(std::stop_token stop);

  Environment env_;
  std::function<void()> onClose_;
  bool isRunning_ = false;
  qint64 score_ = 0;
  qint64 bestScore_ = 0;
  double ballX_ = 120;
  double ballY_ = 120;
  double velocityX_ = launchVelocityX;
  double velocityY_ = 0;
  QSizeF playfieldSize_{0, 0};
  std::optional<CancellableTask> displayLink_;
  QString statusText_;
  bool tapPulse_ = false;
  bool screenGone_ = false;
};

}  // namespace ostrel
