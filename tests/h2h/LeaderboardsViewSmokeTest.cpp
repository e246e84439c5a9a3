/*
 * Draws the leaderboards view in rows, error, empty and loading states, at two window sizes and
 * with or without bundle art, and checks that the bundle holds the trophy pictures. A draw takes
 * three steps in order: useArt points the global icon cache at one of two image caches, makeModel
 * builds a model over scripted reads, and draw loads a small QML wrapper around the view. The
 * wrapper's ready property tells the loader when the model has reached the wanted state.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <chrono>
#include <memory>
#include <optional>

#include "cards/BundleIcons.h"
#include "cards/BundleImageCache.h"
#include "cards/ReviewPlaceholderAssets.h"
#include "h2h/LeaderboardsViewModel.h"
#include "messages/games.pb.h"
#include "net/GameClientKeys.h"
#include "net/GrpcCall.h"
#include "platform/AppBundle.h"
#include "platform/Clock.h"
#include "platform/Settings.h"
#include "support/AwaitTask.h"
#include "support/QmlSmoke.h"

namespace ostrel::testing {
namespace {

using namespace std::chrono_literals;

// The keepy board gets an empty reply in `rows` as well, so that value fills four of the five
// boards.
enum class Boards { rows, failed, empty, loading };

// The leaderboards screen over its model with scripted boards, at the phone size and the tablet
// size, with the bundle's art and without any (the drawn stand-ins).
class LeaderboardsViewSmokeTest : public ::testing::Test {
protected:
  // The same name as the fourth made-up manager, so the model finds a row of the current user.
  LeaderboardsViewSmokeTest() {
    settings_.setValue(QString(GameSettingsKey::tradingDisplayName), QStringLiteral("Ana Trades"));
  }
  ~LeaderboardsViewSmokeTest() override {
    // The model goes before the clock moves on. The hour is far more than the one second a read
    // sleeps, and the posted events are run before the cache pointer is cleared and the image
    // caches are destroyed.
    model_.reset();
    clock_.advance(1h);  // a load still sleeping ends
    processPostedEvents();
    BundleIcons::cache() = nullptr;
  }

  // Sets a pointer shared by the whole process, so it has to be called before the view is drawn.
  void useArt(bool withArt) { BundleIcons::cache() = withArt ? &images_ : &noImages_; }

  // Each read waits 1 s of the virtual clock while `Boards::loading`, else answers at once.
  template <class Reply>
  LeaderboardsViewModel::BoardRead<Reply> read(Boards boards, Reply reply) {
    return [this, boards, reply]() -> QCoro::Task<Reply> {
      if (boards == Boards::loading) co_await clock_.sleep(1s);
      if (boards == Boards::failed) {
        throw GrpcCallFailure(14, QStringLiteral("failed to connect to all addresses"));
      }
      Reply copy = reply;
      co_return copy;
    };
  }

  LeaderboardsViewModel& makeModel(Boards boards) {
    games::ListH2HLeaderboardResponse h2h;
    games::GetLeaderboardResponse points;
    if (boards == Boards::rows) {
      // The fourth name matches the stored trading name, and entry 3 is copied into `me` below
      // with rank 4. The last name is there to overflow its row.
      const char* names[] = {"Alba Moss", "Bruno Vale", "Cato Brook", "Ana Trades",
                             "A manager with a name far too long for one row of the board"};
      for (int i = 0; i < 5; ++i) {
        games::H2HLeaderboardEntry* entry = h2h.add_entries();
        entry->set_rank(i + 1);
        entry->set_display_name(names[i]);
        entry->set_points(30 - 4 * i);
        entry->set_wins(9 - i);
        entry->set_draws(i);
        entry->set_losses(i / 2);
        // Runs 12, 7, 2, -3, -8, so both signs are drawn.
        entry->set_goal_difference(12 - 5 * i);
        games::LeaderboardEntry* row = points.add_entries();
        row->set_username(names[i]);
        // Runs from 1234567 down to 434567 in steps of 200000, so the packs board shows shortened
        // figures such as 1.2M as well as figures written in full.
        row->set_points(1234567 - 200000 * i);
      }
      *h2h.mutable_me() = h2h.entries(3);
    }
    LeaderboardsViewModel::Environment env;
    env.settings = &settings_;
    env.listH2HLeaderboard = read(boards, h2h);
    env.getLeaderboard = read(boards, points);
    env.getKeepyUppyLeaderboard = read(boards, games::GetKeepyUppyLeaderboardResponse{});
    env.getOverallPercentageLeaderboard = read(boards, points);
    env.getTradingProfitLeaderboard = read(boards, points);
    model_ = std::make_unique<LeaderboardsViewModel>(std::move(env), [] {});
    return *model_;
  }

  // Needs makeModel first, since the current model is handed to the wrapper. `ready` is pasted
  // into the QML source as a binding, so it must be a valid expression over the wrapper's `model`
  // property and is evaluated again as the model changes.
  QmlSmokeResult draw(const QString& name, QSize size, const char* ready) {
    QmlSmokeOptions options;
    options.size = size;
    options.properties = {{QStringLiteral("model"), QVariant::fromValue<QObject*>(model_.get())}};
    options.readyProperty = QStringLiteral("ready");
    const QByteArray source =
        QByteArray(
            "import QtQuick\nimport Ostrel.Ui\nimport Ostrel.H2H\n"
            "Item {\n  id: root\n  property QtObject model\n  property bool ready: ") +
        ready +
        "\n  Binding { target: WindowMetrics; property: 'window'; value: Window.window }\n"
        "  Component.onCompleted: Motion.reduceMotion = true\n"
        "  LeaderboardsView { anchors.fill: parent; model: root.model }\n}\n";
    return loadQmlSmokeSource(name, source, options);
  }

  // Declared first and so destroyed last, after the model whose reads may sleep on it.
  VirtualClock clock_;
  QTemporaryDir dir_;
  QTemporaryDir emptyBundle_;
  Settings settings_{dir_.filePath("settings.ini")};
  AppBundle bundle_{QStringLiteral(OSTREL_BUNDLE_RESOURCES_DIR)};
  ReviewPlaceholderAssets placeholders_{bundle_, settings_};
  BundleImageCache images_{bundle_, settings_, placeholders_};
  AppBundle missingBundle_{emptyBundle_.path()};
  ReviewPlaceholderAssets noPlaceholders_{missingBundle_, settings_};
  BundleImageCache noImages_{missingBundle_, settings_, noPlaceholders_};
  std::unique_ptr<LeaderboardsViewModel> model_;
};

TEST_F(LeaderboardsViewSmokeTest, TheBundleShipsTheThreeTrophies) {
  for (const char* metal : {"gold", "silver", "bronze"}) {
    const std::optional<QImage> trophy =
        images_.image(QStringLiteral("leaderboard_trophy_") + QLatin1String(metal),
                      QStringLiteral("png"), QStringLiteral("appImages"));
    // Fatal, because the optional is dereferenced next to check that the picture is square.
    ASSERT_TRUE(trophy) << metal;
    EXPECT_EQ(trophy->width(), trophy->height());
  }
}

TEST_F(LeaderboardsViewSmokeTest, RowsErrorEmptyAndLoadingOnAPhoneAndATablet) {
  struct State {
    const char* name;
    Boards boards;
    int scope;
    const char* ready;
  };
  // The number is the tab: 0 is h2h, 2 keepy and 3 trading. An absent user row reaches QML as
  // undefined, which the first expression waits out. The loading state is ready at once and lasts,
  // because nothing advances the virtual clock during a draw.
  const State states[] = {
      {"rows", Boards::rows, 0, "!model.isLoading && model.currentUserRow !== undefined"},
      {"rows_trading", Boards::rows, 3, "!model.isLoading"},
      {"error", Boards::failed, 0, "!model.isLoading && model.contentState === 'error'"},
      {"empty", Boards::empty, 2, "!model.isLoading && model.contentState === 'empty'"},
      {"loading", Boards::loading, 0, "model.isLoading"},
  };
  // Two art settings, two sizes and five states make 20 draws, each over a new model.
  for (const bool art : {true, false}) {
    useArt(art);
    for (const QSize size : {QSize(390, 844), QSize(1024, 1366)}) {
      for (const State& state : states) {
        // The name is unique per draw, for example leaderboards_rows_390x844 with art and
        // leaderboards_rows_390x844_no_art without.
        const QString name = QStringLiteral("leaderboards_%1_%2x%3%4")
                                 .arg(QLatin1String(state.name))
                                 .arg(size.width())
                                 .arg(size.height())
                                 .arg(art ? QString() : QStringLiteral("_no_art"));
        SCOPED_TRACE(name.toStdString());
        LeaderboardsViewModel& model = makeModel(state.boards);
        model.selectScope(state.scope);
        EXPECT_QML_SMOKE_OK(draw(name, size, state.ready));
      }
    }
  }
}

}  // namespace
}  // namespace ostrel::testing
