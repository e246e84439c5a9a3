/*
 * Clicks through the SBC list in a real window and checks what its model reports afterwards. The
 * fixture makes shared picture loads fail, feeds the model two canned sets and builds the QML view
 * around it. Clicks land on items found by object name, and results come back through the model,
 * forced_ and closes_. The steps build on one another, since the segment picked last decides which
 * tiles can be tapped.
 */
#include <gtest/gtest.h>

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <memory>

#include "packs/PackImageViewModel.h"
#include "platform/AppError.h"
#include "platform/Clock.h"
#include "sbc/screens/SBCBannerImageModel.h"
#include "sbc/screens/SBCsViewModel.h"
#include "support/VisualTree.h"
#include "support/WindowWaits.h"

namespace ostrel::testing {
namespace {

using Sets = std::vector<game::SbcSetDefinition>;

QCoro::Task<QByteArray> noPicture(QString) {
  throw AppError(QStringLiteral("RemoteImage"), 404, QStringLiteral("HTTP 404"));
  // Never reached, but a co_return makes this a coroutine, so the error travels in the task
  // instead of being thrown at the caller.
  co_return QByteArray();
}

// The SBC list in a window over its model, tapped as a player taps it.
class SBCsViewInteractionTest : public ::testing::Test {
protected:
  SBCsViewInteractionTest() {
    savedPackImages_ = PackImageViewSources::shared();
    savedBanners_ = SBCBannerImageSources::shared();
    PackImageViewSources::shared().loadImage = &noPicture;
    SBCBannerImageSources::shared() = {&noPicture, &noPicture, &noPicture};

    SBCsViewModel::Environment env;
    env.clock = &clock_;
    env.device.idiom = DeviceIdiom::Phone;
    env.getSbcSets = [this](bool force) -> QCoro::Task<Sets> {
      forced_.push_back(force);
      Sets sets(2);
      sets[0].set_id("open");
      sets[0].set_name("Open Set");
      sets[0].add_squads()->set_id("a");
      sets[1].set_id("packs");
      sets[1].set_name("Pack Set");
      // The finished squad puts this set under Completed, and the pack reward below lists it under
      // Packs too.
      sets[1].add_squads()->set_user_completed(true);
      sets[1].mutable_set_reward()->add_packs()->set_pack_id("gold");
      co_return sets;
    };
    SBCsViewModel::Callbacks callbacks;
    callbacks.onClose = [this] { ++closes_; };
    model_ = std::make_unique<SBCsViewModel>(std::move(env), std::move(callbacks));

    engine_.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QQmlComponent component(&engine_);
    component.setData("import QtQuick\nimport Ostrel.Sbc\nSBCsView { model: null }\n",
                      QUrl(QStringLiteral("inline:/list.qml")));
    EXPECT_TRUE(waitUntil([&] { return !component.isLoading(); }));
    root_.reset(qobject_cast<QQuickItem*>(component.beginCreate(engine_.rootContext())));
    // Fatal assertions can't be used in a constructor, so the failure is recorded and the next
    // line returns by hand.
    EXPECT_TRUE(root_) << qPrintable(component.errorString());
    if (!root_) return;
    // Set between beginCreate and completeCreate, so completion handlers already see the real
    // model.
    root_->setProperty("model", QVariant::fromValue<QObject*>(model_.get()));
    component.completeCreate();
    window_.resize(390, 844);
    root_->setParentItem(window_.contentItem());
    root_->setSize(QSizeF(390, 844));
    window_.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&window_, int(windowHangGuard.count())));
  }

  ~SBCsViewInteractionTest() override {
    // The view goes first because it holds a plain pointer to the model.
    root_.reset();
    model_.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    PackImageViewSources::shared() = savedPackImages_;
    SBCBannerImageSources::shared() = savedBanners_;
  }

  void tapAt(QPointF point) {
    ASSERT_TRUE(waitUntilLaidOut(&window_));
    QTest::mouseClick(&window_, Qt::LeftButton, {}, point.toPoint());
  }
  // across is a fraction of the item's width, and the click falls at half its height. Layout must
  // settle before mapToScene, or the point would come from old geometry.
  void tap(const QString& name, double across = 0.5) {
    QQuickItem* target = findNamedItem(root_.get(), name);
    ASSERT_TRUE(target) << name.toStdString();
    ASSERT_TRUE(waitUntilLaidOut(&window_));
    tapAt(target->mapToScene(QPointF(target->width() * across, target->height() / 2)));
  }

  VirtualClock clock_;
  std::vector<bool> forced_;
  int closes_ = 0;
  PackImageViewSources savedPackImages_;
  SBCBannerImageSources savedBanners_;
  std::unique_ptr<SBCsViewModel> model_;
  QQmlEngine engine_;
  QQuickWindow window_;
  std::unique_ptr<QQuickItem> root_;
};

TEST_F(SBCsViewInteractionTest, SegmentsRefreshBackAndATappedSet) {
  ASSERT_TRUE(waitUntil([&] { return !model_->isLoading(); }));
  EXPECT_EQ(forced_, std::vector<bool>{true}) << "the first show loads from the server";
  ASSERT_TRUE(waitUntil([&] { return findNamedItem(root_.get(), "sbcSet_open") != nullptr; }));

  // With four equal segments, 7/8 is the middle of the fourth and 5/8 the middle of the third.
  tap("sbcsSegments", 7.0 / 8);
  EXPECT_EQ(model_->segment(), SBCSegment::packs);
  ASSERT_TRUE(waitUntil([&] { return findNamedItem(root_.get(), "sbcSet_packs") != nullptr; }));
  tap("sbcsSegments", 5.0 / 8);
  EXPECT_EQ(model_->segment(), SBCSegment::completed);

  tap("sbcsRefreshButton");
  ASSERT_TRUE(waitUntil([&] { return forced_.size() == 2; }));
  EXPECT_TRUE(forced_[1]);

  tap("sbcsBackButton");
  EXPECT_EQ(closes_, 1);

  // Completed is still selected and the close callback only counts, so this tile is there to tap.
  tap("sbcSet_packs");
  EXPECT_NE(model_->setDetailViewModel(), nullptr);
}

}  // namespace
}  // namespace ostrel::testing
