#include <gtest/gtest.h>

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <memory>

#include "SwapsViewFixture.h"
#include "support/AwaitTask.h"
#include "support/InlineQml.h"
#include "support/WindowWaits.h"

namespace ostrel::testing {
namespace {

// The swaps screen over a fixture model in a window of `size`, with the kit's transitions off,
// tapped as a player taps it.
class SwapsWindow {
public:
  SwapsWindow(SwapsViewModel* model, QSize size) {
    object_ = createInlineQml(
        engine_,
        "import QtQuick\nimport Ostrel.Ui\nimport Ostrel.Swaps\n"
        "Item {\n  id: root\n  property QtObject model\n"
        "  Binding { target: WindowMetrics; property: 'window'; value: Window.window }\n"
        "  Component.onCompleted: Motion.reduceMotion = true\n"
        "  SwapsView { anchors.fill: parent; model: root.model }\n}\n",
        QUrl(QStringLiteral("inline:/swaps.qml")),
        {{QStringLiteral("model"), QVariant::fromValue<QObject*>(model)}});
    auto* item = qobject_cast<QQuickItem*>(object_.get());
    if (!item) return;
    EXPECT_TRUE(showInWindow(window_, *item, size));
  }
  ~SwapsWindow() {
    object_.reset();
    processPostedEvents();
  }

  // The visible items named `name`, in the order of the visual tree.
  std::vector<QQuickItem*> find(const char* name) const {
    std::vector<QQuickItem*> found;
    collect(window_.contentItem(), name ? QString::fromLatin1(name) : QString(), found);
    return found;
  }
  // The first visible item named `name` (any name when null) showing `text`.
  QQuickItem* findWithText(const char* name, const QString& text) const {
    for (QQuickItem* item : find(name)) {
      if (item->property("text").toString() == text) return item;
    }
    return nullptr;
  }
  void tap(QQuickItem* target) {
    ASSERT_TRUE(target);
    ASSERT_TRUE(waitUntilLaidOut(&window_));
    const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
    QTest::mouseClick(&window_, Qt::LeftButton, {}, centre.toPoint());
    processPostedEvents();
  }

  // A finger dragging from `from` by `by`, in small steps, then lifted.
  void drag(QPoint from, QPoint by) {
    ASSERT_TRUE(waitUntilLaidOut(&window_));
    QTest::mousePress(&window_, Qt::LeftButton, {}, from);
    constexpr int kSteps = 24;
    for (int step = 1; step <= kSteps; ++step) {
      QTest::mouseMove(&window_, from + by * step / kSteps, 16);
    }
    QTest::mouseRelease(&window_, Qt::LeftButton, {}, from + by, 16);
    processPostedEvents();
  }

private:
  static void collect(QQuickItem* from, const QString& name, std::vector<QQuickItem*>& found) {
    if (!from || !from->isVisible()) return;
    if (name.isNull() || from->objectName() == name) found.push_back(from);
    for (QQuickItem* child : from->childItems()) collect(child, name, found);
  }

  QQmlEngine engine_;
  std::unique_ptr<QObject> object_;
  QQuickWindow window_;
};

class SwapsViewInteractionTest : public ::testing::Test, public SwapsViewFixture {};

bool listed(SwapsViewModel& model) {
  return waitUntil([&] { return model.contentState() == QStringLiteral("list"); });
}

TEST_F(SwapsViewInteractionTest, ARowsButtonsActAloneAndATapElsewhereOpensItsRequiredCards) {
  std::unique_ptr<SwapsViewModel> model = makeModel(Load::Fixture);
  SwapsWindow window(model.get(), {390, 844});
  ASSERT_TRUE(listed(*model));

  // REWARDS opens the rewards sheet only: the focus stays and no required sheet opens.
  std::vector<QQuickItem*> rewards = window.find("rewardsButton");
  ASSERT_GE(rewards.size(), 2u);
  window.tap(rewards[1]);
  ASSERT_TRUE(model->selectedRewardSwap());
  EXPECT_EQ(model->selectedRewardSwap()->id(), "golden");
  EXPECT_FALSE(model->selectedSwap());
  EXPECT_EQ(model->focusedSwapId(), std::optional<QString>(QStringLiteral("starter")));
  model->dismissRewardsSheet();

  // The row's name is no button: the row takes the tap.
  window.tap(window.findWithText("swapName", QStringLiteral("Golden Five Exchange")));
  ASSERT_TRUE(model->selectedSwap());
  EXPECT_EQ(model->selectedSwap()->id(), "golden");
  EXPECT_EQ(model->focusedSwapId(), std::optional<QString>(QStringLiteral("golden")));
  model->dismissRequiredSheet();

  // Only the ready swap offers SWAP; its tap applies that swap once and brings up the claim.
  std::vector<QQuickItem*> apply = window.find("applyButton");
  ASSERT_EQ(apply.size(), 1u);
  window.tap(apply[0]);
  ASSERT_TRUE(waitUntil([&] { return model->rewardClaim().has_value(); }));
  EXPECT_EQ(applied, QStringList{QStringLiteral("starter")});
  ASSERT_TRUE(waitUntil([&] { return !model->applyingSwapId(); }));
  std::vector<QQuickItem*> collect = window.find("collectButton");
  ASSERT_EQ(collect.size(), 1u);
  // While the claim is up only its buttons act: neither a tap beside the card nor COLLECT reaches
  // the rows beneath.
  window.tap(window.findWithText("swapName", QStringLiteral("Starter Duplicates")));
  EXPECT_FALSE(model->selectedSwap());
  ASSERT_TRUE(model->rewardClaim());
  window.tap(collect[0]);
  EXPECT_FALSE(model->rewardClaim());
  EXPECT_FALSE(model->selectedSwap());
}

TEST_F(SwapsViewInteractionTest, TheFilterBarFiltersAndPullingTheListReloads) {
  std::unique_ptr<SwapsViewModel> model = makeModel(Load::Fixture);
  SwapsWindow window(model.get(), {390, 844});
  ASSERT_TRUE(listed(*model));
  EXPECT_EQ(window.find("swapName").size(), 4u);

  window.tap(window.findWithText(nullptr, QStringLiteral("Ready")));
  EXPECT_EQ(model->selectedFilter(), QStringLiteral("ready"));
  ASSERT_TRUE(waitUntil([&] { return window.find("swapName").size() == 1; }));
  EXPECT_TRUE(window.findWithText("swapName", QStringLiteral("Starter Duplicates")));

  const int loads = swapLoads;
  window.drag({195, 300}, {0, 260});
  EXPECT_EQ(swapLoads, loads + 1);
  ASSERT_TRUE(waitUntil([&] { return !model->isRefreshing(); }));
}

TEST_F(SwapsViewInteractionTest, TheSidebarFocusesWithoutASheetAndAMissingSwapCannotBeApplied) {
  std::unique_ptr<SwapsViewModel> model = makeModel(Load::Fixture);
  SwapsWindow window(model.get(), {1024, 1366});
  ASSERT_TRUE(listed(*model));
  ASSERT_TRUE(model->isWideLayout());
  ASSERT_TRUE(window.findWithText("swapName", QStringLiteral("Starter Duplicates")));

  std::vector<QQuickItem*> names = window.find("swapName");
  QQuickItem* golden = nullptr;
  for (QQuickItem* name : names) {
    // The sidebar's row, not the workspace's hero title.
    if (name->property("text") == QStringLiteral("Golden Five Exchange")) golden = name;
  }
  window.tap(golden);
  EXPECT_EQ(model->focusedSwapId(), std::optional<QString>(QStringLiteral("golden")));
  EXPECT_FALSE(model->selectedSwap());
  EXPECT_FALSE(model->selectedRewardSwap());

  // The workspace was built afresh for the new focus: its title and a disabled SWAP NOW.
  ASSERT_TRUE(waitUntil([&] {
    for (QQuickItem* status : window.find("statusText")) {
      if (status->property("text") == QStringLiteral("MISSING")) return true;
    }
    return false;
  }));
  std::vector<QQuickItem*> swapNow = window.find("swapNowButton");
  ASSERT_EQ(swapNow.size(), 1u);
  EXPECT_FALSE(swapNow[0]->isEnabled());
  window.tap(swapNow[0]);
  EXPECT_TRUE(applied.isEmpty());

  // Its ADD MISSING answers in the screen's alert.
  std::vector<QQuickItem*> addMissing = window.find("addMissingButton");
  ASSERT_EQ(addMissing.size(), 1u);
  window.tap(addMissing[0]);
  EXPECT_EQ(model->alertMessage(),
            std::optional<QString>(QStringLiteral("Added 3 cards to wishlist.")));
}

}  // namespace
}  // namespace ostrel::testing
