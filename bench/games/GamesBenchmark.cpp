// Also the match screen's frame times while a replay plays (each frame one tick of the replay's
// clock) beside the same screen paused, reported the same way.
//
// The keepy-uppy screen's frame times while a game runs (each frame one tick of the game: the
// ball moves, and is kicked whenever it falls low, so the game never ends) beside the same screen
// standing still between games, drawn in turn in one run on the same display, every frame asked
// for at once after the last. Reports both medians, `moving_over_still` (target: at most 1.5) and
// `moving_median_over_16_7ms` (the moving median against one frame at 60 Hz).
// Run under the test display: dbus-run-session -- scripts/lib/in-test-session
// build/<preset>/bench/games/games_bench

#include <benchmark/benchmark.h>

#include <QtQml/qqmlextensionplugin.h>
#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "BundleImagesFixture.h"
#include "ScreenBenchmark.h"
#include "h2h/H2HMatchViewModel.h"
#include "h2h/KeepyUppyGame.h"
#include "platform/Clock.h"
#include "platform/Settings.h"

Q_IMPORT_QML_PLUGIN(Ostrel_UiPlugin)
Q_IMPORT_QML_PLUGIN(Ostrel_CardsPlugin)
Q_IMPORT_QML_PLUGIN(Ostrel_H2HPlugin)

namespace {

using namespace ostrel;

constexpr int kFramesPerRound = 30;

// One keepy-uppy screen, its game on a virtual clock of its own.
double millisecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
      .count();
}

class KeepyUppyOnScreen {
public:
  KeepyUppyOnScreen(bool inPlay, Settings& settings)
      : inPlay_(inPlay),
        game_(std::make_unique<KeepyUppyGame>(
            KeepyUppyGame::Environment{.settings = &settings, .clock = &clock_}, [] {})),
        screen_(
            "import QtQuick\nimport Ostrel.H2H\n"
            "KeepyUppyGameView { required property QtObject keepy; game: keepy }\n",
            {{QStringLiteral("keepy"), QVariant::fromValue<QObject*>(game_.get())}}) {
    if (inPlay_) game_->startGame();
    // The first frames compile shaders: not measured.
    drawFrames(5, nullptr);
    screen_.hide();
  }

  void show() {
    screen_.show();
    drawFrames(2, nullptr);
  }
  void hide() { screen_.hide(); }

  // Draws `count` frames, each asked for when the last one is on screen; in play, one tick of the
  // game before each. Each frame's wall time goes to `times`.
  void drawFrames(int count, std::vector<double>* times) {
    for (int i = 0; i < count; ++i) {
      const auto start = std::chrono::steady_clock::now();
      if (inPlay_) {
        if (game_->velocityY() > 0 && game_->ballY() > 300) game_->handleBallTap();
        clock_.advanceToNextWake();
      }
      screen_.drawFrame();
      if (times) times->push_back(millisecondsSince(start));
    }
  }

private:
  bool inPlay_;
  VirtualClock clock_;
  std::unique_ptr<KeepyUppyGame> game_;
  bench::ScreenWindow screen_;
};

// A replay with an event every few minutes, so that the feed, the timeline and the key-moment
// card all change while it plays.
SimulatedMatch benchMatch() {
  SimulatedMatch match;
  match.homeTeamName = QStringLiteral("Harbour FC");
  match.awayTeamName = QStringLiteral("Valley Town");
  const MatchEventKind kinds[] = {MatchEventKind::chance, MatchEventKind::goal,
                                  MatchEventKind::foul,   MatchEventKind::yellowCard,
                                  MatchEventKind::corner, MatchEventKind::save};
  for (int minute = 0, index = 0; minute <= 90; minute += 3, ++index) {
    MatchEvent event;
    event.id = QUuid::createUuidV5(QUuid(), QString::number(index));
    event.minute = minute;
    event.kind = kinds[index % 6];
    event.isHomeTeam = index % 2 == 0;
    event.playerName = QStringLiteral("Player %1").arg(index);
    event.commentary = QStringLiteral("Something happens in minute %1.").arg(minute);
    match.events.push_back(event);
  }
  return match;
}

// One match screen, its replay on a virtual clock of its own: playing, or paused at kick-off.
class MatchOnScreen {
public:
  explicit MatchOnScreen(bool playing)
      : playing_(playing),
        model_(benchMatch(), H2HMatchViewModel::Environment{&clock_}, {}),
        screen_(
            "import QtQuick\nimport Ostrel.H2H\n"
            "H2HMatchView { required property QtObject replay; model: replay }\n",
            {{QStringLiteral("replay"), QVariant::fromValue<QObject*>(&model_)}}) {
    if (!playing_) model_.togglePlayPause();
    drawFrames(5, nullptr);
    screen_.hide();
  }

  void show() {
    screen_.show();
    drawFrames(2, nullptr);
  }
  void hide() { screen_.hide(); }

  void drawFrames(int count, std::vector<double>* times) {
    for (int i = 0; i < count; ++i) {
      const auto start = std::chrono::steady_clock::now();
      // The paused replay's timer ticks too, doing nothing: both do the same clock work.
      clock_.advance(H2HMatchViewModel::kTickInterval);
      if (model_.matchEnded()) model_.startPlayback();
      screen_.drawFrame();
      if (times) times->push_back(millisecondsSince(start));
    }
  }

private:
  bool playing_;
  VirtualClock clock_;
  H2HMatchViewModel model_;
  bench::ScreenWindow screen_;
};

double median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

struct FrameMedians {
  double moving = 0;
  double still = 0;
};

// A round of each screen in turn in every iteration, so that the ratio comes from one stretch of
// the machine's time; reports both medians and their ratio.
template <class Screen>
FrameMedians drawInTurn(benchmark::State& state, Screen& moving, Screen& still) {
  std::vector<double> movingTimes;
  std::vector<double> stillTimes;
  const auto lastRound = [](const std::vector<double>& times, double total) {
    for (std::size_t i = times.size() - kFramesPerRound; i < times.size(); ++i) total += times[i];
    return total;
  };
  for (auto _ : state) {
    moving.show();
    moving.drawFrames(kFramesPerRound, &movingTimes);
    moving.hide();
    still.show();
    still.drawFrames(kFramesPerRound, &stillTimes);
    still.hide();
    state.SetIterationTime(lastRound(stillTimes, lastRound(movingTimes, 0)) / 1000);
  }
  const FrameMedians medians{median(movingTimes), median(stillTimes)};
  state.counters["moving_median_ms"] = medians.moving;
  state.counters["still_median_ms"] = medians.still;
  state.counters["moving_over_still"] = medians.still > 0 ? medians.moving / medians.still : 0;
  return medians;
}

void BM_KeepyUppyInPlayBesideStill(benchmark::State& state) {
  bench::BundleImagesFixture& f = bench::bundleImagesFixture();
  KeepyUppyOnScreen moving(true, f.settings);
  KeepyUppyOnScreen still(false, f.settings);
  const FrameMedians medians = drawInTurn(state, moving, still);
  state.counters["moving_median_over_16_7ms"] = medians.moving / (1000.0 / 60);
}
BENCHMARK(BM_KeepyUppyInPlayBesideStill)
    ->UseManualTime()
    ->Iterations(8)
    ->Unit(benchmark::kMillisecond);

void BM_MatchPlayingBesidePaused(benchmark::State& state) {
  bench::bundleImagesFixture();
  MatchOnScreen moving(true);
  MatchOnScreen still(false);
  drawInTurn(state, moving, still);
}
BENCHMARK(BM_MatchPlayingBesidePaused)
    ->UseManualTime()
    ->Iterations(8)
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return ostrel::bench::runScreenBenchmarks(argc, argv);
}
