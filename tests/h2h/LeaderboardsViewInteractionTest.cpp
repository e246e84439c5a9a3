/*
 * Drives the leaderboards QML view with mouse clicks in a 390 by 844 window and checks the model
 * behind it. The fixture gives the model five scripted reads that share one counter, so a test can
 * tell a tab change, which leaves the counter alone, from a refresh, which adds five. The view
 * holds the model by raw pointer and its appearance starts the first load, so the model is built
 * before the view and torn down after it.
 */
#include <gtest/gtest.h>

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "cards/BundleIcons.h"
#include "cards/BundleImageCache.h"
#include "cards/ReviewPlaceholderAssets.h"
#include "h2h/LeaderboardsViewModel.h"
#include "messages/games.pb.h"
#include "platform/AppBundle.h"
#include "platform/Settings.h"
#include "support/InlineQml.h"
#include "support/VisualTree.h"
#include "support/WindowWaits.h"

namespace ostrel::testing {
namespace {

// The leaderboards screen in a window over a model whose five reads answer at once with a
// three-row board each, counted; tapped as a player taps it.
class LeaderboardsViewInteractionTest : public ::testing::Test {
protected:
  LeaderboardsViewInteractionTest() {
    BundleIcons::cache() = &noImages_;
    games::GetLeaderboardResponse points;
    games::ListH2HLeaderboardResponse h2h;
    for (const char* name : {"Alba", "Bruno", "Cato"}) {
      games::LeaderboardEntry* entry = points.add_entries();
      entry->set_username(name);
      entry->set_points(7);
      h2h.add_entries()->set_display_name(name);
    }
    LeaderboardsViewModel::Environment env;
    env.listH2HLeaderboard = counted(h2h);
    env.getLeaderboard = counted(points);
    // An empty reply, so the keepy board has no rows and its tab shows the message instead.
    env.getKeepyUppyLeaderboard = counted(games::GetKeepyUppyLeaderboardResponse{});
    env.getOverallPercentageLeaderboard = counted(points);
    env.getTradingProfitLeaderboard = counted(points);
    model_ = std::make_unique<LeaderboardsViewModel>(std::move(env), [this] { ++closes_; });

    view_ =
        createInlineQml(engine_, "import QtQuick\nimport Ostrel.H2H\nLeaderboardsView {}\n",
                        QUrl(QStringLiteral("inline:/leaderboards.qml")),
                        {{QStringLiteral("model"), QVariant::fromValue<QObject*>(model_.get())}});
    auto* item = qobject_cast<QQuickItem*>(view_.get());
    EXPECT_TRUE(item);
    // A constructor cannot use the ASSERT macros, so the failed cast is recorded above and the
    // window is skipped.
    if (!item) return;
    EXPECT_TRUE(showInWindow(window_, *item, QSize(390, 844)));
  }

  ~LeaderboardsViewInteractionTest() override {
    // The view goes before the model it points to, and the icon cache pointer is cleared before
    // noImages_ is destroyed with the other members.
    view_.reset();
    model_.reset();
    BundleIcons::cache() = nullptr;
  }

  template <class Reply>
  LeaderboardsViewModel::BoardRead<Reply> counted(Reply reply) {
    return [this, reply]() -> QCoro::Task<Reply> {
      ++reads_;
      // Captures are const inside the lambda, so a local copy is made to be moved out while the
      // stored reply serves the next read.
      Reply copy = reply;
      co_return copy;
    };
  }

  QQuickItem* find(const QString& name) const {
    return findNamedItem(qobject_cast<QQuickItem*>(view_.get()), name);
  }
  // An invisible item ends the descent, so its whole subtree counts as zero; a null start gives
  // zero too.
  int countVisible(QQuickItem* from, const QString& name) const {
    if (!from || !from->isVisible()) return 0;
    int count = from->objectName() == name ? 1 : 0;
    for (QQuickItem* child : from->childItems()) count += countVisible(child, name);
    return count;
  }
  void tap(const QString& name) {
    QQuickItem* target = find(name);
    // A fatal failure here leaves this helper but not the calling test, which runs on to its next
    // step.
    ASSERT_TRUE(target) << name.toStdString();
    ASSERT_TRUE(waitUntilLaidOut(&window_));
    const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
    QTest::mouseClick(&window_, Qt::LeftButton, {}, centre.toPoint());
  }

  // A bundle without pictures: the drawn stand-ins.
  QTemporaryDir dir_;
  QTemporaryDir emptyBundle_;
  // Members are built in this order: the settings and the bundle need their directories, and the
  // image cache needs the three objects above it.
  Settings settings_{dir_.filePath("settings.ini")};
  AppBundle missingBundle_{emptyBundle_.path()};
  ReviewPlaceholderAssets noPlaceholders_{missingBundle_, settings_};
  BundleImageCache noImages_{missingBundle_, settings_, noPlaceholders_};
  int reads_ = 0;
  int closes_ = 0;
  std::unique_ptr<LeaderboardsViewModel> model_;
  QQmlEngine engine_;
  QQuickWindow window_;
  std::unique_ptr<QObject> view_;
};

TEST_F(LeaderboardsViewInteractionTest, TabsSwitchWithoutARequestRefreshLoadsAgainCloseCloses) {
  ASSERT_TRUE(waitUntil([&] { return !model_->isLoading(); }));
  EXPECT_EQ(reads_, 5) << "the screen's appearance loads the five boards once";
  EXPECT_EQ(find(QStringLiteral("boardCount"))->property("text").toString(), "3 shown");
  QQuickItem* rows = find(QStringLiteral("boardRows"));
  EXPECT_EQ(countVisible(rows, QStringLiteral("rowDivider")), 2) << "none after the last row";

  tap(QStringLiteral("leaderboardTab_2"));
  ASSERT_TRUE(waitUntil([&] { return model_->property("selectedScope").toInt() == 2; }));
  EXPECT_EQ(find(QStringLiteral("heroTitle"))->property("text").toString(), "Keepy Uppy");
  EXPECT_TRUE(find(QStringLiteral("boardMessage"))->isVisible()) << "No scores yet.";
  EXPECT_EQ(reads_, 5);

  tap(QStringLiteral("leaderboardsRefresh"));
  // Both conditions count: right after the tap isLoading may still be false from the first load,
  // so the tenth read shows that the refresh has begun.
  ASSERT_TRUE(waitUntil([&] { return reads_ == 10 && !model_->isLoading(); }));
  EXPECT_EQ(model_->reloadToken(), 1);
  EXPECT_EQ(model_->property("selectedScope").toInt(), 2) << "the board stays";

  tap(QStringLiteral("leaderboardsClose"));
  EXPECT_EQ(closes_, 1);
}

}  // namespace
}  // namespace ostrel::testing
