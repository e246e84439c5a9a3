/*
 * Runs a ball game in fixed steps, then stores and reports its score. A loop sleeps one tick and
 * steps the physics; a tap throws the ball up, and reaching the floor ends the game, saves a new
 * best and sends the score. isRunning_ says a game is on, while displayLink_ says it is ticking:
 * leaving the active phase drops the loop but keeps the game, so it resumes where it stood.
 * screenGone_ is never reset and blocks any restart.
 */
#include "h2h/KeepyUppyGame.h"

#include <QPointer>
#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>

#include "h2h/GamesKeys.h"
#include "net/GRPCLoginService.h"
#include "net/GameClientKeys.h"
#include "net/GamesGRPCService.h"
#include "net/SignedInAccount.h"
#include "platform/Clock.h"
#include "platform/Settings.h"
#include "players/PerUserNames.h"
#include "players/PlayersKeys.h"
#include "ui/Haptics.h"

namespace ostrel {

namespace {

// Strings are taken by value because the coroutine can outlive the caller's locals. Standard
// exceptions are caught here since nobody awaits the task.
QCoro::Task<void> sendScore(GamesGRPCService* games, QString token, QString username,
                            QString displayName, qint32 amount) {
  try {
    co_await games->submitEvent(std::move(token), std::move(username), std::move(displayName),
                                QString(GamesKeys::keepyUppyEvent), amount);
  } catch (const std::exception&) {
    // The report feeds the leaderboards only; the game shows nothing.
  }
}

}  // namespace

QString keepyUppyBestKey(const Settings& settings) {
  return signedInUserKey(settings, GamesKeys::keepyUppyBestPrefix);
}

std::int64_t storedKeepyUppyBest(const Settings& settings) {
  return settings.integerValue(keepyUppyBestKey(settings)).value_or(0);
}

qint32 keepyUppyEventAmount(std::int64_t score) {
  // A score of 3,000,000,000 is sent as 2,147,483,647 instead of wrapping to a negative amount.
  return static_cast<qint32>(std::clamp<std::int64_t>(score, std::numeric_limits<qint32>::min(),
                                                      std::numeric_limits<qint32>::max()));
}

KeepyUppyGame::KeepyUppyGame(Environment environment, std::function<void()> onClose,
                             QObject* parent)
    : QObject(parent),
      env_(environment),
      onClose_(std::move(onClose)),
      statusText_(GamesText::statusReady) {
  if (env_.settings) {
    bestScore_ = storedKeepyUppyBest(*env_.settings);
    connect(env_.settings, &Settings::valueChanged, this, [this](const QString& key) {
      // The best score's key depends on the signed-in account, so a change of user means reading
      // another entry.
      if (key != PlayersKeys::currentUsername) return;
      const std::int64_t best = storedKeepyUppyBest(*env_.settings);
      if (best == bestScore_) return;
      bestScore_ = best;
      Q_EMIT stateChanged();
    });
  }
  if (env_.scenePhase) {
    connect(env_.scenePhase, &ScenePhaseSource::phaseChanged, this,
            &KeepyUppyGame::handleScenePhaseChange);
  }
}

KeepyUppyGame::~KeepyUppyGame() = default;

QString KeepyUppyGame::startLabel() const {
  // Goes by the best score, not by games played: a first game that ends on 0 still offers the
  // start label.
  return bestScore_ < 1 ? QString(GamesText::start) : QString(GamesText::playAgain);
}

// Also restarts a game in progress, whose score is then neither saved nor reported.
void KeepyUppyGame::startGame() {
  if (screenGone_) return;
  score_ = 0;
  statusText_ = GamesText::statusRunning;
  isRunning_ = true;
  resetBall();
  startGameTimer();
  Q_EMIT stateChanged();
}

void KeepyUppyGame::handleBallTap() {
  // The tap that starts a game is not a kick: the score stays 0 and the ball falls from rest.
  if (!isRunning_) {
    startGame();
    return;
  }
  // Set, not added, so a kick is equally strong at any falling speed. With y growing downwards and
  // 0.28 of gravity per tick, the ball rises for 25 ticks, about 89 points.
  velocityY_ = kickVelocityY;
  ++score_;
  // Flipping the value makes each kick a visible change of the property.
  tapPulse_ = !tapPulse_;
  playImpact(ImpactStyle::Light);
  Q_EMIT stateChanged();
  Q_EMIT kicked();
}

void KeepyUppyGame::playfieldDidAppear(double width, double height) {
  playfieldSize_ = QSizeF(width, height);
  resetBall();
}

void KeepyUppyGame::playfieldDidResize(double width, double height) {
  // The ball stays where it is; the next physics step brings it inside the new limits.
  playfieldSize_ = QSizeF(width, height);
}

void KeepyUppyGame::disappear() {
  endWithScreen();
}

void KeepyUppyGame::close() {
  endWithScreen();
  if (onClose_) onClose_();
}

void KeepyUppyGame::endWithScreen() {
  if (screenGone_) return;
  screenGone_ = true;
  stopGameTimer();
  if (env_.scenePhase) disconnect(env_.scenePhase, nullptr, this, nullptr);
  if (!isRunning_) return;
  // Cleared here and not through endGame, which would save a best and send a report.
  isRunning_ = false;
  Q_EMIT stateChanged();
}

void KeepyUppyGame::handleScenePhaseChange(ScenePhase phase) {
  if (phase != ScenePhase::Active) {
    stopGameTimer();
    return;
  }
  // The displayLink_ check leaves a loop that is already ticking alone.
  if (isRunning_ && !displayLink_ && !screenGone_) startGameTimer();
}

void KeepyUppyGame::resetBall() {
  const double width = playfieldSize_.width();
  // Widths up to 240, including the initial 0, put the ball at 120; a width of 390 puts it at 195.
  ballX_ = width <= 240 ? 240 * 0.5 : width * 0.5;
  ballY_ = 120;
  velocityX_ = launchVelocityX;
  velocityY_ = 0;
  Q_EMIT ballMoved();
}

void KeepyUppyGame::startGameTimer() {
  displayLink_.reset();
  displayLink_.emplace(
      [this](std::stop_token stop) -> TaskBody { co_await gameLoop(std::move(stop)); });
}

void KeepyUppyGame::stopGameTimer() {
  displayLink_.reset();
}

TaskBody KeepyUppyGame::gameLoop(std::stop_token stop) {
  const QPointer<KeepyUppyGame> self(this);
  Clock* clock = env_.clock ? env_.clock : &Clock::shared();
  while (true) {
    co_await clock->sleep(tickInterval, stop);
    // The game object may be destroyed during the sleep, so self is checked before any member is
    // used. The clock is fetched before the loop for the same reason.
    if (!self || stop.stop_requested()) co_return;
    stepPhysics();
  }
}

void KeepyUppyGame::stepPhysics() {
  const double width = playfieldSize_.width();
  const double height = playfieldSize_.height();
  // Speed changes before position, so the first tick from rest moves the ball from 120 to 120.28.
  velocityY_ += gravityPerFrame;
  ballY_ += velocityY_;
  ballX_ += velocityX_;
  // Below a width of 60 the right limit would fall left of the left one; max makes both 30.
  const double right = std::max(width - edgeInset, edgeInset);
  if (ballX_ <= edgeInset) {
    ballX_ = edgeInset;
    // abs fixes the direction away from the wall, where a plain sign flip could send a ball still
    // at the limit back into it.
    velocityX_ = std::abs(velocityX_);
  } else if (ballX_ >= right) {
    ballX_ = right;
    velocityX_ = -std::abs(velocityX_);
  }
  const double floor = height - edgeInset;
  if (ballY_ >= floor) {
    ballY_ = floor;
    // Emitted before endGame so the ball is shown on the floor when the game stops.
    Q_EMIT ballMoved();
    endGame();
    return;
  }
  if (ballY_ <= edgeInset) {
    ballY_ = edgeInset;
    // The ball doesn't bounce off the top: it loses its speed and falls.
    velocityY_ = 0;
  }
  Q_EMIT ballMoved();
}

void KeepyUppyGame::endGame() {
  // stepPhysics is public and can get here with no game on; this keeps a finished game from being
  // reported twice.
  if (!isRunning_) return;
  isRunning_ = false;
  stopGameTimer();
  statusText_ = GamesText::statusOver;
  if (bestScore_ < score_) {
    bestScore_ = score_;
    if (env_.settings) {
      env_.settings->setValue(keepyUppyBestKey(*env_.settings), score_);
      env_.settings->remove(QString(GamesKeys::deviceKeepyUppyBest));
    }
  }
  Q_EMIT stateChanged();
  submitScore();
}

void KeepyUppyGame::submitScore() {
  if (!env_.gameClient || !env_.gamesClient) return;
  const std::optional<QString>& token = env_.gameClient->sessionToken();
  if (!token) return;
  QString username;
  QString displayName;
  if (env_.settings) {
    username = SignedInAccount::name(*env_.settings).value_or(QString());
    displayName = env_.settings->stringValue(QString(GameSettingsKey::tradingDisplayName))
                      .value_or(QString());
  }
  // Read now and passed by value, because a new game sets score_ back to 0 while the report may
  // still be under way.
  const qint32 amount = keepyUppyEventAmount(score_);
  // Runs to its end by itself; the games client outlives it (the app owns it).
  QCoro::Task<void> report =
      sendScore(env_.gamesClient, *token, std::move(username), std::move(displayName), amount);
}

}  // namespace ostrel
