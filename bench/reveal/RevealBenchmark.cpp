// The card reveal's frame rate at its busiest moment (2.8 s: flashing lights, confetti, glow,
// identity rain, corner lights, the card and the prompt with its sheen) beside its reduced mode
// (the finished card alone), drawn in turn in one run on the same display, every frame asked for at
// once after the last. Reports both rates and `busiest_over_reduced` (1 would be no cost at all).
// Run under the test display: dbus-run-session -- scripts/lib/in-test-session
// build/<preset>/bench/reveal/reveal_bench

#include <benchmark/benchmark.h>

#include <QtQml/qqmlextensionplugin.h>
#include <QTimer>
#include <chrono>
#include <memory>

#include "BundleImagesFixture.h"
#include "ScreenBenchmark.h"
#include "cards/BundleImageCache.h"
#include "cards/ReviewPlaceholderAssets.h"
#include "packs/reveal/PackOpeningCinematicViewModel.h"
#include "platform/AppError.h"
#include "platform/Clock.h"
#include "platform/Settings.h"

Q_IMPORT_QML_PLUGIN(Ostrel_UiPlugin)
Q_IMPORT_QML_PLUGIN(Ostrel_CardsPlugin)
Q_IMPORT_QML_PLUGIN(Ostrel_PacksPlugin)

namespace {

using namespace ostrel;
using namespace std::chrono_literals;

constexpr int kFramesPerRound = 20;

// One reveal on screen, frozen on its virtual clock at one moment of the sequence; the effects'
// own animations and timelines run on.
class RevealOnScreen {
public:
  RevealOnScreen(bool reduced, BundleImageCache& images, Settings& settings,
                 const ReviewPlaceholderAssets& placeholders) {
    PlayerFaceItem item;
    item.id = item.cardId = QStringLiteral("bench-1");
    item.name = QStringLiteral("Alba Moreno");
    item.color = QStringLiteral("toty");
    item.position = QStringLiteral("ST");
    item.rating = 94;
    item.clubId = 1301;
    item.leagueId = 13;
    item.nationId = 14;
    PackOpeningCinematicViewModel::Environment environment;
    environment.settings = &settings;
    environment.clock = &clock_;
    environment.bundleImages = &images;
    environment.placeholders = &placeholders;
    environment.loadRarityImage = [](QString) -> QCoro::Task<QByteArray> {
      throw AppError(QStringLiteral("Images"), 1, QStringLiteral("offline"));
      co_return QByteArray();
    };
    environment.shouldReduceEffects = [reduced] { return reduced; };
    model_ = std::make_unique<PackOpeningCinematicViewModel>(
        PackOpeningCinematicViewModel::Inputs{item, std::nullopt, std::nullopt}, environment,
        PackOpeningCinematicViewModel::Callbacks{});
    model_->appear();
    clock_.advance(2800ms);

    screen_ = std::make_unique<bench::ScreenWindow>(
        "import QtQuick\nimport Ostrel.Packs\n"
        "PackOpeningCinematicView { required property QtObject reveal; model: reveal }\n",
        QVariantMap{{QStringLiteral("reveal"), QVariant::fromValue<QObject*>(model_.get())}});
    // The first frames compile shaders: not measured.
    drawFrames(5);
    screen_->hide();
  }

  void show() {
    screen_->show();
    drawFrames(2);
  }
  void hide() { screen_->hide(); }

  // Draws `count` frames, each asked for when the last one is on screen; their wall time.
  std::chrono::duration<double> drawFrames(int count) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < count; ++i) screen_->drawFrame();
    return std::chrono::steady_clock::now() - start;
  }

private:
  VirtualClock clock_;
  std::unique_ptr<PackOpeningCinematicViewModel> model_;
  std::unique_ptr<bench::ScreenWindow> screen_;
};

// Both in every iteration, so that the ratio comes from one stretch of the machine's time.
void BM_BusiestBesideReduced(benchmark::State& state) {
  bench::BundleImagesFixture& f = bench::bundleImagesFixture();
  RevealOnScreen busiest(false, f.images, f.settings, f.placeholders);
  RevealOnScreen reduced(true, f.images, f.settings, f.placeholders);
  double busiestFps = 0;
  double reducedFps = 0;
  for (auto _ : state) {
    busiest.show();
    const double busy = busiest.drawFrames(kFramesPerRound).count();
    busiest.hide();
    reduced.show();
    const double calm = reduced.drawFrames(kFramesPerRound).count();
    reduced.hide();
    state.SetIterationTime(busy + calm);
    busiestFps = std::max(busiestFps, kFramesPerRound / busy);
    reducedFps = std::max(reducedFps, kFramesPerRound / calm);
  }
  state.counters["busiest_fps"] = busiestFps;
  state.counters["reduced_fps"] = reducedFps;
  state.counters["busiest_over_reduced"] = busiestFps / reducedFps;
}
BENCHMARK(BM_BusiestBesideReduced)->UseManualTime()->Iterations(8)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return ostrel::bench::runScreenBenchmarks(argc, argv);
}
