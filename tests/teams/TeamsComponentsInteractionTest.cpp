/*
 * Shows single QML components in a real window, clicks on them and reads back what they reported.
 * The QML under test counts its signals in properties of its own root object, so the C++ side
 * needs no slots and compares those properties after the taps. ComponentWindow creates the object,
 * finds items by name and turns an item or a point into a click.
 */
#include <gtest/gtest.h>

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <memory>

#include "support/InlineQml.h"
#include "support/VisualTree.h"
#include "support/WindowWaits.h"

namespace ostrel::testing {
namespace {

// One QML component of the squad screens in a window, tapped as a player taps it.
class ComponentWindow {
public:
  // The imports are put in front here, so a body starts directly with its root element, which has
  // to be an Item to be shown.
  ComponentWindow(const QByteArray& body, QSize size) {
    object_ =
        createInlineQml(engine_, "import QtQuick\nimport Ostrel.Ui\nimport Ostrel.Teams\n" + body,
                        QUrl(QStringLiteral("inline:/component.qml")));
    auto* item = qobject_cast<QQuickItem*>(object_.get());
    if (!item) return;
    EXPECT_TRUE(showInWindow(window_, *item, size));
  }

  QObject* root() const { return object_.get(); }
  // Through the item tree: a Repeater's rows are not QObject children.
  QQuickItem* find(const QString& name) const {
    return findNamedItem(qobject_cast<QQuickItem*>(object_.get()), name);
  }
  // Takes scene coordinates, which are the window's own. It waits for the layout first, since a
  // click on unfinished geometry could miss.
  void tapAt(QPointF point) {
    ASSERT_TRUE(waitUntilLaidOut(&window_));
    QTest::mouseClick(&window_, Qt::LeftButton, {}, point.toPoint());
  }
  // Clicks the item's centre. The wait comes before mapToScene, because a position computed before
  // the layout is done would be out of date by the time of the click.
  void tap(QQuickItem* target) {
    ASSERT_TRUE(target);
    ASSERT_TRUE(waitUntilLaidOut(&window_));
    tapAt(target->mapToScene(QPointF(target->width() / 2, target->height() / 2)));
  }

private:
  // Members are destroyed from the last to the first, so object_ goes while its window and engine
  // still exist.
  QQmlEngine engine_;
  QQuickWindow window_;
  std::unique_ptr<QObject> object_;
};

// chosen is replaced through concat, since pushing into a var array would signal no change.
// Keeping every name in order makes a choice reported twice show up as a longer list.
constexpr const char* kOverlay = R"(
FormationPickerOverlay {
  property int closes: 0
  property var chosen: []
  current: '4-2-3-1'
  formationNames: ['4-3-3', '4-4-2', '4-2-3-1', '3-5-2', '4-1-2-1-2']
  onCloseRequested: closes += 1
  onSelected: name => chosen = chosen.concat([name])
})";

TEST(FormationPickerOverlay, MarksOnlyTheCurrentRowAndReportsTapsOnce) {
  ComponentWindow window(kOverlay, {390, 844});
  const char* names[] = {"4-3-3", "4-4-2", "4-2-3-1", "3-5-2", "4-1-2-1-2"};
  for (const char* name : names) {
    QQuickItem* row = window.find(QStringLiteral("formationRow_") + name);
    ASSERT_TRUE(row) << name;
    EXPECT_EQ(row->property("isCurrent").toBool(), QByteArray(name) == "4-2-3-1") << name;
  }
  // The card stops 22 points from each edge of a phone.
  QQuickItem* first = window.find(QStringLiteral("formationRow_4-3-3"));
  // 22 outside the card and 18 inside it on both sides: 390 - 44 - 36 = 310.
  EXPECT_DOUBLE_EQ(first->width(), 390 - 2 * 22 - 2 * 18);

  // The current row still reports its name; the overlay does not close itself on a choice.
  window.tap(window.find(QStringLiteral("formationRow_4-2-3-1")));
  window.tap(window.find(QStringLiteral("formationRow_3-5-2")));
  EXPECT_EQ(window.root()->property("chosen").toStringList(),
            QStringList({QStringLiteral("4-2-3-1"), QStringLiteral("3-5-2")}));
  EXPECT_EQ(window.root()->property("closes").toInt(), 0);

  // Inside the card between rows: nothing. The dimmed area: one close. The close button: one more.
  const QPointF gap = first->mapToScene(QPointF(first->width() / 2, first->height() + 4));
  window.tapAt(gap);
  EXPECT_EQ(window.root()->property("closes").toInt(), 0);
  // Halfway across and 20 below the top edge, above the card.
  window.tapAt(QPointF(195, 20));
  EXPECT_EQ(window.root()->property("closes").toInt(), 1);
  window.tap(window.find(QStringLiteral("formationClose")));
  EXPECT_EQ(window.root()->property("closes").toInt(), 2);
  EXPECT_EQ(window.root()->property("chosen").toStringList().size(), 2);
}

TEST(FormationPickerOverlay, AnUnknownCurrentNameMarksNoRow) {
  // The new name differs from a listed one only by its leading space, so names must match exactly,
  // untrimmed. The line end in the search text limits the replacement to current; in
  // formationNames the same name is followed by a comma.
  ComponentWindow window(QByteArray(kOverlay).replace("'4-2-3-1'\n", "' 4-3-3'\n"), {1024, 1366});
  for (const char* name : {"4-3-3", "4-4-2", "4-2-3-1", "3-5-2", "4-1-2-1-2"}) {
    QQuickItem* row = window.find(QStringLiteral("formationRow_") + name);
    ASSERT_TRUE(row) << name;
    EXPECT_FALSE(row->property("isCurrent").toBool()) << name;
  }
  // On a tablet the card stops at 360.
  EXPECT_DOUBLE_EQ(window.find(QStringLiteral("formationRow_4-3-3"))->width(), 360 - 2 * 18);
}

TEST(MySquadStatPill, RunsItsActionOncePerTapOnlyWhenInteractive) {
  // The second pill never sets interactive, so it also checks that a pill does not react to taps
  // by default. Separate counters tell a missed tap from one that went to the wrong pill.
  ComponentWindow window(R"(
Item {
  property int taps: 0
  property int quietTaps: 0
  MySquadStatPill { objectName: 'active'; width: 120; title: 'Squad'; value: '0/11'
                    interactive: true; onTapped: parent.taps += 1 }
  MySquadStatPill { objectName: 'quiet'; y: 100; width: 120; title: 'Rating'; value: '0'
                    onTapped: parent.quietTaps += 1 }
})",
                         {390, 844});
  window.tap(window.find(QStringLiteral("active")));
  window.tap(window.find(QStringLiteral("quiet")));
  EXPECT_EQ(window.root()->property("taps").toInt(), 1);
  EXPECT_EQ(window.root()->property("quietTaps").toInt(), 0);
}

}  // namespace
}  // namespace ostrel::testing
