/*
 * Drives the keepy-uppy game tick by tick on a virtual clock and checks its motion, scoring,
 * stored best, pausing and reports to a local games server. Most tests take a game from
 * makeGame(), move it with tick() or play(), then read its properties, the settings or the
 * requests the server received. Time passes only when a test advances the clock, so ball positions
 * can be compared with exact numbers, while reports travel over real connections and have to be
 * waited for. The hub tests at the end reuse the same fixture and check which screen is presented
 * and when its object is destroyed.
 */
#include <gtest/gtest.h>

#include <QPointer>
#include <QSignalSpy>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariantMap>
#include <chrono>
#include <limits>
#include <memory>
#include <set>

#include "h2h/GamesKeys.h"
#include "h2h/GamesViewModel.h"
#include "h2h/KeepyUppyGame.h"
#include "messages/games.pb.h"
#include "net/GRPCLoginService.h"
#include "net/GameClientKeys.h"
#include "net/GamesGRPCService.h"
#include "net/KeychainService.h"
#include "net/SbcSetsCache.h"
#include "platform/Clock.h"
#include "platform/NotificationCenter.h"
#include "platform/Random.h"
#include "platform/ScenePhase.h"
#include "platform/SecretStore.h"
#include "platform/Settings.h"
#include "support/AwaitTask.h"
#include "support/LocalGameFixture.h"
#include "support/WindowWaits.h"
#include "teams/MyTeamStore.h"
#include "testing/ScriptedGrpcServer.h"
#include "testing/TestCertificateAuthority.h"
#include "testing/standalone/GameWorld.h"
#include "testing/standalone/GamesWorld.h"

namespace ostrel::testing {
namespace {

using namespace std::chrono_literals;

const QString kKeepyUppyPlayer = QStringLiteral("kim@example.com");

// The keepy-uppy game on the virtual clock and a manual scene phase, with settings of its own,
// reporting through the app's clients to the local game and games worlds (TLS on loopback).
class KeepyUppyGameTest : public LocalGamesFixture {
protected:
  ~KeepyUppyGameTest() override {
    // The game holds bare pointers to the clock, phase, settings and clients, so it goes first.
    // Events it left in the queue are then delivered while those objects still exist.
    model_.reset();
    processPostedEvents();
  }

  void signIn() {
    LocalGameFixture::signIn(kKeepyUppyPlayer);
    settings_.setValue(QString(GameSettingsKey::tradingDisplayName), QStringLiteral("Kim"));
  }

  // The signed-in account's key (nobody's while nobody is signed in).
  QString bestKey() const { return keepyUppyBestKey(settings_); }

  KeepyUppyGame::Environment environment() {
    // These are borrowed pointers: the fixture keeps ownership, and a game built from them must
    // not outlive it.
    return {.settings = &settings_,
            .clock = &clock_,
            .scenePhase = &phase_,
            .gameClient = client_.get(),
            .gamesClient = gamesClient_.get()};
  }

  // A new screen's game with a playfield of `width` x 420 on screen.
  KeepyUppyGame& makeGame(double width = 390) {
    // The new game is built before the assignment destroys the former one. A reference from an
    // earlier makeGame() call dangles from here on, so tests that call it twice must not go back
    // to the first game.
    model_ = std::make_unique<KeepyUppyGame>(environment(), [this] { ++closes_; });
    model_->playfieldDidAppear(width, 420);
    return *model_;
  }

  // One wake of the game's timer: exactly one tick, whoever else sleeps on the clock.
  void tick(int count = 1) {
    // The clock moves one interval at a time because the game takes one step per wake, however
    // much time has passed.
    for (int i = 0; i < count; ++i) clock_.advance(KeepyUppyGame::tickInterval);
  }

  // Plays a game from the start: kicks whenever the falling ball passes y = 250 until `kicks`
  // landed, then lets it drop. Returns the ticks played.
  int play(KeepyUppyGame& game, int kicks) {
    game.startGame();
    int ticks = 0;
    // The limit ends the loop if the timer never runs, for example in an inactive scene phase, and
    // the expectation below then fails instead of the test hanging.
    while (game.isRunning() && ticks < 10000) {
      // Waiting for a falling ball spaces the kicks out. A kick lifts the ball 89 points, so one
      // made just past 250 peaks near 161, well clear of the ceiling at 30.
      if (kicks > 0 && game.velocityY() > 0 && game.ballY() > 250) {
        game.handleBallTap();
        --kicks;
      }
      tick();
      ++ticks;
    }
    EXPECT_FALSE(game.isRunning());
    return ticks;
  }

  std::vector<games::SubmitEventRequest> events() const {
    // The list is rebuilt from everything the server has received so far in the test, so counts
    // add up over several games.
    std::vector<games::SubmitEventRequest> requests;
    for (const auto& call : gamesServer_.received("/games.GamesService/SubmitEvent")) {
      games::SubmitEventRequest request;
      request.ParseFromString(call.request);
      requests.push_back(request);
    }
    return requests;
  }
  bool waitForEvents(std::size_t count) {
    // This returns as soon as enough events are there and does not notice extra ones, so tests
    // that need an exact number compare events().size() afterwards.
    return waitUntil([&] { return events().size() >= count; }, 60s);
  }

  ManualScenePhase phase_;
  std::unique_ptr<KeepyUppyGame> model_;
  int closes_ = 0;
};

TEST_F(KeepyUppyGameTest, ANewScreenIsReadyWithTheBallAtRestAndTheStoredBest) {
  settings_.setValue(bestKey(), 7);
  KeepyUppyGame& game = makeGame(390);
  EXPECT_FALSE(game.isRunning());
  EXPECT_FALSE(game.hasTimer());
  EXPECT_EQ(game.property("statusText").toString(), GamesText::statusReady);
  EXPECT_EQ(game.property("score").toLongLong(), 0);
  EXPECT_EQ(game.property("bestScore").toLongLong(), 7);
  EXPECT_EQ(game.property("startLabel").toString(), GamesText::playAgain);
  // The ball starts in the middle of the width: 390 / 2 = 195.
  EXPECT_DOUBLE_EQ(game.property("ballX").toDouble(), 195);
  EXPECT_DOUBLE_EQ(game.property("ballY").toDouble(), 120);

  // The label depends on a best being there: with 7 stored the button already offers another game,
  // and with the key removed it offers a first one.
  settings_.remove(bestKey());
  EXPECT_EQ(makeGame().startLabel(), GamesText::start);
}

TEST_F(KeepyUppyGameTest, AStoredBestReadsAsAnIntegerOrZero) {
  struct Case {
    const char* name;
    QVariant stored;
    qint64 best;
  };
  const Case cases[] = {
      {"absent", QVariant(), 0},
      {"integer", QVariant(qint64(12)), 12},
      {"digits", QVariant(QStringLiteral("12")), 12},
      {"text", QVariant(QStringLiteral("twelve")), 0},
      {"list", QVariant(QStringList{"12"}), 0},
      {"map", QVariant(QVariantMap{{"best", 12}}), 0},
      {"data", QVariant(QByteArray("\x01\x02")), 0},
      {"huge double", QVariant(1e300), 0},
      {"not a number", QVariant(std::numeric_limits<double>::quiet_NaN()), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // An invalid QVariant marks the absent case, which removes the key so that the previous case's
    // value is not read again.
    if (c.stored.isValid()) {
      settings_.setValue(bestKey(), c.stored);
    } else {
      settings_.remove(bestKey());
    }
    // Both ways to the value are checked, the free function and a freshly built game, so they
    // cannot drift apart.
    EXPECT_EQ(storedKeepyUppyBest(settings_), c.best);
    EXPECT_EQ(makeGame().bestScore(), c.best);
  }
}

TEST_F(KeepyUppyGameTest, ABallNeverKickedDropsFrom120AndEndsOnTheFortyFourthTick) {
  KeepyUppyGame& game = makeGame(390);
  QSignalSpy state(&game, &KeepyUppyGame::stateChanged);
  game.startGame();
  EXPECT_TRUE(game.property("isRunning").toBool());
  EXPECT_EQ(game.statusText(), GamesText::statusRunning);
  EXPECT_EQ(state.count(), 1);
  // Gravity joins the velocity before each move, so after n ticks the ball has fallen n(n+1)/2
  // times gravityPerFrame: 946 times after 43 ticks and 990 times after 44. The drop from 120 to
  // the floor at 390 is 270 points, so this pins gravity between about 0.273 and 0.285.
  tick(43);
  EXPECT_TRUE(game.isRunning());
  EXPECT_LT(game.ballY(), 390);
  EXPECT_EQ(clock_.requestedSleeps().back(), KeepyUppyGame::tickInterval);
  tick();
  EXPECT_FALSE(game.isRunning());
  EXPECT_FALSE(game.hasTimer());
  EXPECT_DOUBLE_EQ(game.ballY(), 390);
  EXPECT_EQ(game.property("statusText").toString(), GamesText::statusOver);
  EXPECT_EQ(game.score(), 0);
  // One signal for the start and one for the end: the moves in between do not raise stateChanged.
  EXPECT_EQ(state.count(), 2);
  // A late tick of the clock does not move the ball: one step per wake, never by elapsed time.
  clock_.advance(10s);
  EXPECT_DOUBLE_EQ(game.ballY(), 390);
}

TEST_F(KeepyUppyGameTest, AKickLiftsTheBallOnTwentyFiveTicksBy89PointsAndKicksDoNotAddUp) {
  KeepyUppyGame& game = makeGame(390);
  // A tap between games starts one and is no kick.
  QSignalSpy kicks(&game, &KeepyUppyGame::kicked);
  game.handleBallTap();
  EXPECT_TRUE(game.isRunning());
  EXPECT_EQ(game.score(), 0);
  EXPECT_EQ(kicks.count(), 0);

  game.handleBallTap();
  game.handleBallTap();
  // The second tap sets the velocity to the kick value again instead of adding to it, yet both
  // taps score.
  EXPECT_DOUBLE_EQ(game.velocityY(), KeepyUppyGame::kickVelocityY);
  EXPECT_EQ(game.score(), 2);
  EXPECT_EQ(kicks.count(), 2);
  EXPECT_FALSE(game.tapPulse()) << "flipped twice";
  const double start = game.ballY();
  double previous = start;
  // Over 25 ticks gravity counts 1 + 2 + ... + 25 = 325 times, so the lift is 25 times the kick
  // speed less 325 times gravityPerFrame. From 120 the peak is 31, one point short of the ceiling,
  // so nothing cuts the rise off.
  for (int i = 1; i <= 25; ++i) {
    tick();
    EXPECT_LT(game.ballY(), previous) << "rising on tick " << i;
    previous = game.ballY();
  }
  EXPECT_NEAR(start - game.ballY(), 89, 1e-9);
  tick();
  EXPECT_GT(game.ballY(), previous) << "falling again";
  EXPECT_DOUBLE_EQ(game.velocityX(), KeepyUppyGame::launchVelocityX) << "a kick leaves x alone";
}

TEST_F(KeepyUppyGameTest, TheWallsTurnTheBallBackAtThirtyPoints) {
  struct Case {
    const char* name;
    double width;
    int ticks;
    double x;
    double velocityX;
  };
  // The walls sit at 30 and at width - 30. At width 100 the first tick takes the ball from 120 to
  // 123.4, which is held at 70 and turned back. Eleven more ticks bring it to 32.6, and the next
  // would reach 29.2, so it is held at 30 and turned again.
  const Case cases[] = {
      // A reset on a playfield of 240 or less puts the ball at x = 120.
      {"narrow reset", 100, 0, 120, 3.4},
      {"right wall", 100, 1, 70, -3.4},
      {"drifting left", 100, 12, 70 - 11 * 3.4, -3.4},
      {"left wall", 100, 13, 30, 3.4},
      {"wide reset", 390, 0, 195, 3.4},
      {"under 60 points both walls sit at 30", 50, 1, 30, -3.4},
      {"and turn it every tick", 50, 2, 30, 3.4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case needs a fresh game, since tick counts are measured from the reset.
    KeepyUppyGame& game = makeGame(c.width);
    game.startGame();
    tick(c.ticks);
    EXPECT_NEAR(game.ballX(), c.x, 1e-9);
    EXPECT_DOUBLE_EQ(game.velocityX(), c.velocityX);
    EXPECT_TRUE(game.isRunning());
  }
}

TEST_F(KeepyUppyGameTest, TheFloorEndsTheGameInTheTickOfAWallBounce) {
  KeepyUppyGame& game = makeGame(50);
  game.startGame();
  // At width 50 the ball touches a wall on every tick, so tick 44 handles a bounce and the floor
  // together. Both coordinates must end on their limits.
  tick(44);
  EXPECT_FALSE(game.isRunning());
  EXPECT_DOUBLE_EQ(game.ballX(), 30);
  EXPECT_DOUBLE_EQ(game.ballY(), 390);
}

TEST_F(KeepyUppyGameTest, TheCeilingHoldsTheBallAtThirtyWithoutBounce) {
  KeepyUppyGame& game = makeGame(390);
  game.startGame();
  game.handleBallTap();
  tick(10);
  // A single kick from 120 only reaches 31, so a second one on the way up is needed to meet the
  // ceiling at 30.
  game.handleBallTap();
  int ticks = 0;
  while (game.ballY() > 30 && ticks++ < 30) tick();
  EXPECT_DOUBLE_EQ(game.ballY(), 30);
  EXPECT_DOUBLE_EQ(game.velocityY(), 0);
  tick();
  // With the velocity zeroed at the ceiling, the first tick moves the ball by exactly one
  // gravityPerFrame, which shows that gravity is added before the move.
  EXPECT_NEAR(game.ballY(), 30 + KeepyUppyGame::gravityPerFrame, 1e-9);
}

TEST_F(KeepyUppyGameTest, ALaterResizeMovesOnlyTheLimits) {
  KeepyUppyGame& game = makeGame(390);
  game.startGame();
  tick(2);
  const double x = game.ballX();
  const double y = game.ballY();
  // The ball is now at x = 201.8, far outside the new width. The resize leaves it there, and the
  // next tick brings it to the new wall at 100 - 30 = 70.
  game.playfieldDidResize(100, 200);
  EXPECT_DOUBLE_EQ(game.ballX(), x);
  EXPECT_DOUBLE_EQ(game.ballY(), y);
  EXPECT_EQ(game.playfieldSize(), QSizeF(100, 200));
  tick();
  EXPECT_DOUBLE_EQ(game.ballX(), 70) << "the new right wall";
  int ticks = 0;
  while (game.isRunning() && ticks++ < 100) tick();
  EXPECT_DOUBLE_EQ(game.ballY(), 170) << "the new floor";
}

TEST_F(KeepyUppyGameTest, TheBestIsStoredOnlyWhenBeaten) {
  struct Case {
    const char* name;
    std::optional<qint64> stored;
    int kicks;
    qint64 best;
    bool written;
  };
  // A best is written only when the score is strictly higher. A game without kicks scores 0, which
  // does not beat a missing best that counts as 0, so the key stays absent.
  const Case cases[] = {
      {"first game", std::nullopt, 2, 2, true}, {"a higher score", 1, 3, 3, true},
      {"an equal score", 2, 2, 2, false},       {"a lower score", 5, 1, 5, false},
      {"no kicks", std::nullopt, 0, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.stored) {
      settings_.setValue(bestKey(), *c.stored);
    } else {
      settings_.remove(bestKey());
    }
    KeepyUppyGame& game = makeGame();
    // The spy starts after the case's own setup, so that only writes made by the game are counted.
    QSignalSpy writes(&settings_, &Settings::valueChanged);
    QSignalSpy state(&game, &KeepyUppyGame::stateChanged);
    play(game, c.kicks);
    EXPECT_EQ(game.score(), c.kicks) << "the final score stays";
    EXPECT_EQ(game.property("bestScore").toLongLong(), c.best);
    EXPECT_EQ(writes.count(), c.written ? 1 : 0);
    EXPECT_EQ(settings_.integerValue(bestKey()),
              c.written ? std::optional<qint64>(c.best) : c.stored);
    // This replaces the game under test, so `game` must not be used after it.
    EXPECT_EQ(makeGame().bestScore(), c.best) << "the next screen reads it";
  }
}

TEST_F(KeepyUppyGameTest, EachAccountHasItsOwnBestAcrossSignOutsOnOneScreen) {
  const QString userKey = QString(GameSettingsKey::currentUsername);
  // The value under the device key belongs to no account: it is not shown to this one, and by the
  // end of the next game the key is gone.
  settings_.setValue(QString(GamesKeys::deviceKeepyUppyBest), 90);  // an earlier version's
  settings_.setValue(userKey, QStringLiteral("a@example.com"));
  KeepyUppyGame game(environment(), [] {});
  game.playfieldDidAppear(390, 420);
  EXPECT_EQ(game.bestScore(), 0) << "a best nobody can tell the owner of is nobody's";
  play(game, 5);
  EXPECT_FALSE(settings_.contains(QString(GamesKeys::deviceKeepyUppyBest)));
  QSignalSpy state(&game, &KeepyUppyGame::stateChanged);
  struct Step {
    const char* account;  // nullptr: signed out
    int kicks;            // a game played after the change; 0: none
    qint64 bestBefore;
    qint64 bestAfter;
  };
  const Step steps[] = {
      {nullptr, 0, 0, 0},         {"b@example.com", 3, 0, 3}, {"b@example.com", 1, 3, 3},
      {"a@example.com", 0, 5, 5}, {"b@example.com", 0, 3, 3},
  };
  // Account a has just scored 5, so signing out in the first step is already a visible change,
  // from 5 to 0.
  qint64 shown = game.bestScore();
  for (const Step& step : steps) {
    SCOPED_TRACE(step.account ? step.account : "signed out");
    state.clear();
    if (step.account) {
      settings_.setValue(userKey, QString::fromLatin1(step.account));
    } else {
      settings_.remove(userKey);
    }
    EXPECT_EQ(game.property("bestScore").toLongLong(), step.bestBefore);
    // A signal is required only when the displayed number changes. The third step sets the same
    // account again, with 3 before and after, so none is demanded there.
    if (step.bestBefore != shown) {
      EXPECT_GE(state.count(), 1) << "QML hears of the change";
    }
    if (step.kicks > 0) play(game, step.kicks);
    EXPECT_EQ(game.bestScore(), step.bestAfter);
    EXPECT_EQ(storedKeepyUppyBest(settings_), step.bestAfter) << "a new screen reads the same";
    shown = game.bestScore();
  }
}

TEST_F(KeepyUppyGameTest, APlayAgainStartsFromZeroWithTheBallReset) {
  KeepyUppyGame& game = makeGame(390);
  play(game, 1);
  EXPECT_EQ(game.startLabel(), GamesText::playAgain);
  // The second start must clear what the first game left: its score, a ball on the floor and a
  // sideways drift from the middle.
  game.startGame();
  EXPECT_EQ(game.score(), 0);
  EXPECT_DOUBLE_EQ(game.ballX(), 195);
  EXPECT_DOUBLE_EQ(game.ballY(), 120);
  EXPECT_DOUBLE_EQ(game.velocityY(), 0);
  EXPECT_TRUE(game.hasTimer());
}

TEST_F(KeepyUppyGameTest, EveryFinishedGameIsReportedWithTheSessionAndLandsOnTheKeepyBoard) {
  signIn();
  KeepyUppyGame& game = makeGame();
  play(game, 0);
  play(game, 3);
  ASSERT_TRUE(waitForEvents(2));
  const std::vector<games::SubmitEventRequest> sent = events();
  ASSERT_EQ(sent.size(), 2u);
  // Two calls at once: the server may take either first.
  std::multiset<int> amounts;
  // A multiset compares the amounts whatever their order, and would still show a repeated one.
  for (const games::SubmitEventRequest& event : sent) amounts.insert(event.event().amount());
  EXPECT_EQ(amounts, (std::multiset<int>{0, 3})) << "a game without kicks is reported too";
  for (const games::SubmitEventRequest& event : sent) {
    EXPECT_EQ(event.event().type(), "keepy_uppy");
    EXPECT_EQ(QString::fromStdString(event.session().session_token()), *client_->sessionToken());
    EXPECT_EQ(QString::fromStdString(event.username()), kKeepyUppyPlayer);
    EXPECT_EQ(event.display_name(), "Kim");
  }
  const games::GetKeepyUppyLeaderboardResponse board =
      valueOf(gamesClient_->getKeepyUppyLeaderboard(std::nullopt, 10));
  ASSERT_GE(board.entries_size(), 1);
  EXPECT_EQ(board.entries(0).score(), 3);
}

TEST_F(KeepyUppyGameTest, WithoutASessionNothingIsSentAndTheBestIsStillStored) {
  KeepyUppyGame& game = makeGame();
  play(game, 2);
  // The key follows the signed-in account, so the best has to be read before signIn() changes who
  // that is.
  EXPECT_EQ(settings_.integerValue(bestKey()), 2);
  // The next game, signed in, is the first report the server sees.
  signIn();
  play(game, 1);
  ASSERT_TRUE(waitForEvents(1));
  processPostedEvents();
  // An exact count matters here: a report kept back from the signed-out game would make it two.
  ASSERT_EQ(events().size(), 1u);
  EXPECT_EQ(events()[0].event().amount(), 1);
}

TEST_F(KeepyUppyGameTest, TheReportedAmountIsHeldWithin32Bits) {
  struct Case {
    std::int64_t score;
    qint32 amount;
  };
  // Scores are 64-bit and the event's amount is 32-bit, so 2147483648 has to be held at 2147483647
  // instead of wrapping to a negative number.
  const Case cases[] = {
      {0, 0},
      {41, 41},
      {std::numeric_limits<qint32>::max(), std::numeric_limits<qint32>::max()},
      {std::int64_t(std::numeric_limits<qint32>::max()) + 1, std::numeric_limits<qint32>::max()},
      {std::numeric_limits<std::int64_t>::max(), std::numeric_limits<qint32>::max()},
  };
  for (const Case& c : cases) EXPECT_EQ(keepyUppyEventAmount(c.score), c.amount) << c.score;
}

TEST_F(KeepyUppyGameTest, LeavingTheActivePhasePausesInPlaceAndReturningResumes) {
  KeepyUppyGame& game = makeGame(390);
  // The reference game runs on its own clock and has no scene phase, so neither the pauses nor the
  // time that passes during them can touch it.
  VirtualClock referenceClock;
  KeepyUppyGame::Environment unpaused = environment();
  unpaused.clock = &referenceClock;
  unpaused.scenePhase = nullptr;
  KeepyUppyGame reference(unpaused, {});
  reference.playfieldDidAppear(390, 420);
  game.startGame();
  game.handleBallTap();
  tick(5);
  for (const ScenePhase away : {ScenePhase::Background, ScenePhase::Inactive}) {
    phase_.setPhase(away);
    EXPECT_FALSE(game.hasTimer());
    const double x = game.ballX();
    const double y = game.ballY();
    const double vy = game.velocityY();
    // Thirty seconds would be a great many ticks for a running timer, so an unchanged position
    // shows that it really stopped.
    clock_.advance(30s);
    EXPECT_DOUBLE_EQ(game.ballX(), x);
    EXPECT_DOUBLE_EQ(game.ballY(), y);
    EXPECT_TRUE(game.isRunning());
    EXPECT_EQ(game.statusText(), GamesText::statusRunning);
    // Coming back restores the timer with the velocity and score kept, so the tick at the end of
    // the loop continues the same flight.
    phase_.setPhase(ScenePhase::Active);
    EXPECT_TRUE(game.hasTimer());
    EXPECT_DOUBLE_EQ(game.velocityY(), vy);
    EXPECT_EQ(game.score(), 1);
    tick();
  }
  // The paused game went on exactly as one never paused.
  reference.startGame();
  reference.handleBallTap();
  // Seven wakes match the paused game's ticks: five before the loop and one after each of its two
  // pauses.
  for (int i = 0; i < 7; ++i) ASSERT_TRUE(referenceClock.advanceToNextWake());
  EXPECT_DOUBLE_EQ(game.ballX(), reference.ballX());
  EXPECT_DOUBLE_EQ(game.ballY(), reference.ballY());
  // An active phase between games starts nothing.
  play(game, 0);
  phase_.setPhase(ScenePhase::Background);
  phase_.setPhase(ScenePhase::Active);
  EXPECT_FALSE(game.hasTimer());
}

TEST_F(KeepyUppyGameTest, AScreenClosedMidGameEndsItsGameWithoutRestartOrGhostScore) {
  signIn();
  // A screen can end in two ways, and both must stop the game for good. Signing in first means
  // that a wrongly finished game could be reported and would be seen at the end.
  for (const bool byBackButton : {false, true}) {
    SCOPED_TRACE(byBackButton ? "back button" : "screen gone");
    settings_.setValue(bestKey(), 0);
    KeepyUppyGame& game = makeGame();
    QSignalSpy writes(&settings_, &Settings::valueChanged);
    game.startGame();
    game.handleBallTap();
    game.handleBallTap();
    tick(3);
    // Ending the game while it is paused is the harder case: the timer is already gone, and the
    // later return to Active must not bring it back.
    phase_.setPhase(ScenePhase::Background);
    if (byBackButton) {
      game.close();
    } else {
      game.disappear();
    }
    EXPECT_FALSE(game.property("isRunning").toBool());
    EXPECT_FALSE(game.hasTimer());
    phase_.setPhase(ScenePhase::Active);
    EXPECT_FALSE(game.hasTimer()) << "no restart at the next active phase";
    const double y = game.ballY();
    tick(100);
    EXPECT_DOUBLE_EQ(game.ballY(), y);
    game.startGame();
    game.handleBallTap();
    EXPECT_FALSE(game.hasTimer()) << "a gone screen plays no more";
    // Two kicks against a stored best of 0 would have been written had the game counted as
    // finished.
    EXPECT_EQ(writes.count(), 0) << "no best from a gone screen";
  }
  // Only close() calls the close callback. disappear() ends the game without it, so two passes of
  // the loop give one call.
  EXPECT_EQ(closes_, 1);
  // Only the next screen's finished game reaches the server.
  play(makeGame(), 1);
  ASSERT_TRUE(waitForEvents(1));
  processPostedEvents();
  ASSERT_EQ(events().size(), 1u);
  EXPECT_EQ(events()[0].event().amount(), 1);
}

// The hub over the same clients: its cards' entrance plays once, and it presents one game at a
// time, whose screen ends with the cover.
class GamesViewModelTest : public KeepyUppyGameTest {
protected:
  // The store shares the fixture's settings and clock and keeps its files in the test's own
  // directory.
  GamesViewModelTest() {
    MyTeamStore::Environment store;
    store.settings = &settings_;
    store.clock = &clock_;
    store.directory = dir_.path() + "/Documents";
    store_ = std::make_unique<MyTeamStore>(std::move(store));
  }
  // Work still pending in the store uses the base fixture's settings, clock and directory, so it
  // is waited for before any of them is destroyed.
  ~GamesViewModelTest() override { store_->waitForPendingWork(); }

  std::unique_ptr<GamesViewModel> makeHub() {
    // The hub borrows these pointers too. Tests hold it in a local variable, so it is gone before
    // the store and the clients are.
    return std::make_unique<GamesViewModel>(
        GamesViewModel::Environment{.settings = &settings_,
                                    .clock = &clock_,
                                    .scenePhase = &phase_,
                                    .gameClient = client_.get(),
                                    .gamesClient = gamesClient_.get(),
                                    .teamStore = store_.get()},
        [this] { ++hubCloses_; });
  }
  std::unique_ptr<MyTeamStore> store_;
  int hubCloses_ = 0;
};

TEST_F(GamesViewModelTest, TheCardsEnterOnceAndReturningFromAGameDoesNotReplayIt) {
  std::unique_ptr<GamesViewModel> hub = makeHub();
  QSignalSpy entrance(hub.get(), &GamesViewModel::cardsVisibleChanged);
  EXPECT_FALSE(hub->property("cardsVisible").toBool());
  hub->appear();
  EXPECT_TRUE(hub->property("cardsVisible").toBool());
  hub->openKeepyUppy();
  hub->closeKeepyUppy();
  hub->openH2H();
  hub->closeH2H();
  hub->appear();
  // Two appear() calls and two games opened and closed give a single change, since the cards stay
  // visible once they have entered.
  EXPECT_EQ(entrance.count(), 1);
  EXPECT_FALSE(makeHub()->cardsVisible()) << "a new hub starts over";

  const QVariantList modes = hub->property("gameModes").toList();
  ASSERT_EQ(modes.size(), 2);
  EXPECT_EQ(modes[0].toMap().value("destination"), "keepyUppy");
  EXPECT_EQ(modes[1].toMap().value("destination"), "h2h");
  EXPECT_LT(modes[0].toMap().value("entranceDelay").toDouble(),
            modes[1].toMap().value("entranceDelay").toDouble());
}

TEST_F(GamesViewModelTest, OneGameCoversTheHubAndClosingItEndsItsGame) {
  signIn();
  std::unique_ptr<GamesViewModel> hub = makeHub();
  QSignalSpy presentation(hub.get(), &GamesViewModel::presentationChanged);
  hub->openKeepyUppy();
  EXPECT_TRUE(hub->property("showKeepyUppy").toBool());
  KeepyUppyGame* game =
      qobject_cast<KeepyUppyGame*>(hub->property("keepyUppyGame").value<QObject*>());
  ASSERT_NE(game, nullptr);
  hub->openH2H();
  EXPECT_FALSE(hub->showH2H()) << "one cover at a time";
  // The refused openH2H() raises no signal, so the count still stands at the one from opening the
  // first game.
  EXPECT_EQ(presentation.count(), 1);

  game->playfieldDidAppear(390, 420);
  game->startGame();
  game->handleBallTap();
  tick(2);
  // The raw `game` pointer is dead once posted events have run. QPointer turns null when its
  // object is destroyed, so the destruction can be checked.
  QPointer<KeepyUppyGame> watched(game);
  game->close();  // the back button
  EXPECT_FALSE(hub->showKeepyUppy());
  EXPECT_EQ(hub->property("keepyUppyGame").value<QObject*>(), nullptr);
  EXPECT_EQ(presentation.count(), 2);
  // Closing clears the hub's property at once but leaves the deletion to the event queue, so the
  // object goes only when posted events are processed.
  processPostedEvents();
  EXPECT_TRUE(watched.isNull()) << "the game goes once the screen has let go of it";
  phase_.setPhase(ScenePhase::Background);
  phase_.setPhase(ScenePhase::Active);
  tick(100);

  hub->openH2H();
  EXPECT_TRUE(hub->property("showH2H").toBool());
  auto* lobby = qobject_cast<H2HLobbyViewModel*>(hub->property("lobbyViewModel").value<QObject*>());
  ASSERT_NE(lobby, nullptr);
  QPointer<H2HLobbyViewModel> watchedLobby(lobby);
  lobby->close();  // the lobby's close button
  EXPECT_FALSE(hub->showH2H());
  EXPECT_EQ(hub->lobbyViewModel(), nullptr);
  processPostedEvents();
  EXPECT_TRUE(watchedLobby.isNull());
  hub->openH2H();
  // Closing the hub with a game open takes down that cover as well and calls the hub's own
  // callback once.
  hub->close();
  EXPECT_FALSE(hub->showH2H());
  EXPECT_EQ(hubCloses_, 1);
  processPostedEvents();
  // The player was signed in and had a kick on the board, so an empty list shows that a game
  // closed midway is not reported, not even after the phase change and the hundred ticks.
  EXPECT_TRUE(events().empty());
}

}  // namespace
}  // namespace ostrel::testing
