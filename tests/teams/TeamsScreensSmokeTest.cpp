/*
 * Draws the squad screens one after another, each picture waiting for a QML condition on the
 * model. The test takes one team from the create sheet through the builder, its dialogs and the
 * picker back to the list, first at the phone size and then at the tablet one. The steps share the
 * fixture's store, clock and offline flag, so a picture depends on the edits made before it. The
 * builder and picker are reached through the list model, which is the one object show() hands to
 * QML.
 */
#include <gtest/gtest.h>

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <memory>

#include "TeamsScreensFixture.h"
#include "support/QmlSmoke.h"
#include "support/WindowWaits.h"
#include "teams/MyTeamBuilderViewModel.h"
#include "teams/OwnedCardPickerViewModel.h"

namespace ostrel::testing {
namespace {

// The team list, the builder, the picker and their sheet, overlay and dialogs over the real view
// models, drawn at the phone size and in the tablet idiom, empty and filled.
class TeamsScreensSmokeTest : public ::testing::Test, public TeamsScreensFixture {
protected:
  // The list screen over `model`; the picture is taken once `ready` holds.
  QmlSmokeResult show(const QString& name, MyTeamListViewModel* model, QSize size,
                      const char* ready) {
    QmlSmokeOptions options;
    options.size = size;
    options.properties = {{QStringLiteral("model"), QVariant::fromValue<QObject*>(model)}};
    options.readyProperty = QStringLiteral("ready");
    // `ready` is pasted in as a QML expression, so it becomes a live binding that is evaluated
    // again as the model changes.
    const QByteArray source = QByteArray(
                                  "import QtQuick\nimport Ostrel.Ui\nimport Ostrel.Teams\n"
                                  "Item {\n  id: root\n  property QtObject model\n"
                                  "  property bool ready: ") +
                              ready +
                              "\n"
                              "  Binding { target: WindowMetrics; property: 'window'; value: "
                              "Window.window }\n"
                              "  Component.onCompleted: Motion.reduceMotion = true\n"
                              "  MyTeamListView { anchors.fill: parent; model: root.model }\n"
                              "}\n";
    return loadQmlSmokeSource(name, source, options);
  }

  // Fills every slot of the open builder from the owned cards, in slot order.
  void fillSquad(MyTeamBuilderViewModel* builder) {
    const QVariantList slots = builder->slotRows();
    int next = 0;
    for (const QVariant& slot : slots) {
      const QVariantMap row = slot.toMap();
      const QString position = row.value(QStringLiteral("position")).toString();
      // `next` runs forward across the slots and is not reset, so no card is used twice. A card
      // passed over for one slot is not tried for a later one.
      for (; next < 30; ++next) {
        if (QString::fromLatin1(kPositions[next % 11]) == position) break;
      }
      // With the cards used up, the slots that are left stay empty.
      if (next >= 30) break;
      builder->assignCard(QStringLiteral("card%1").arg(next++), row.value("id").toLongLong());
    }
  }
};

TEST_F(TeamsScreensSmokeTest, EveryScreenSheetOverlayAndDialogEmptyAndFilled) {
  for (const QSize size : {QSize(390, 844), QSize(1024, 1366)}) {
    const bool tablet = size.width() > 700;
    const QString suffix = tablet ? QStringLiteral("_wide") : QString();
    SCOPED_TRACE(suffix.toStdString());
    // The second size has to start without the first one's team, or model.isEmpty would not come
    // true for its first picture.
    store_->reset();
    std::unique_ptr<MyTeamListViewModel> list = makeList(tablet);

    EXPECT_QML_SMOKE_OK(show("teams_list_empty" + suffix, list.get(), size, "model.isEmpty"));

    list->openCreate();
    EXPECT_QML_SMOKE_OK(show("teams_create_sheet" + suffix, list.get(), size, "model.showCreate"));

    list->setCreateName(QStringLiteral("  Weekend XI  "));
    list->confirmCreate();
    ASSERT_NE(list->builder(), nullptr);
    // Kept as text because reopen closes the builder it is read from and needs the id to open the
    // team again.
    const QString teamId = list->builder()->teamId();
    EXPECT_QML_SMOKE_OK(
        show("teams_builder_empty" + suffix, list.get(), size, "!model.builder.isLoading"));

    // Each picture below shows a builder of its own, as each opening of the cover does.
    auto reopen = [&] {
      list->closeBuilder();
      list->openTeam(teamId);
      return list->builder();
    };
    fillSquad(reopen());
    // Takes the clock past the 250 ms a builder waits after an edit before it checks ownership.
    clock_.advance(std::chrono::milliseconds(300));
    reopen();
    EXPECT_QML_SMOKE_OK(show("teams_builder_filled" + suffix, list.get(), size,
                             "!model.builder.isLoading && model.builder.filledSlotCount > 0"));

    struct Presentation {
      const char* name;
      void (MyTeamBuilderViewModel::*set)(bool);
      const char* ready;
    };
    const Presentation presentations[] = {
        {"teams_formation_picker", &MyTeamBuilderViewModel::setShowFormationPicker,
         "model.builder.showFormationPicker"},
        {"teams_actions", &MyTeamBuilderViewModel::setShowTeamActions,
         "model.builder.showTeamActions"},
        {"teams_clear_confirm", &MyTeamBuilderViewModel::setShowClearSquadConfirm,
         "model.builder.showClearSquadConfirm"},
        {"teams_delete_confirm", &MyTeamBuilderViewModel::setShowDeleteTeamConfirm,
         "model.builder.showDeleteTeamConfirm"},
    };
    for (const Presentation& presentation : presentations) {
      MyTeamBuilderViewModel* builder = reopen();
      (builder->*presentation.set)(true);
      EXPECT_QML_SMOKE_OK(show(QString::fromLatin1(presentation.name) + suffix, list.get(), size,
                               presentation.ready));
    }

    // The picker of an emptied slot, with rows; then of an empty squad, offline with none.
    MyTeamBuilderViewModel* builder = reopen();
    // The slot's id outlives the builder it is read from: the clearing, and the selection in the
    // next builder, name the slot by it.
    const qint64 lastSlot = builder->slotRows().last().toMap().value("id").toLongLong();
    builder->clearSlot(lastSlot);
    builder = reopen();
    builder->appear();  // the picker offers what the builder's lookup knows
    // The picker is made from the builder's lookup when the slot is selected, so the load has to
    // end first.
    ASSERT_TRUE(waitUntil([&] { return !builder->isLoading(); }));
    builder->selectSlot(lastSlot);
    ASSERT_NE(builder->picker(), nullptr);
    EXPECT_QML_SMOKE_OK(show("teams_picker_filled" + suffix, list.get(), size,
                             "model.builder.picker !== null && !model.builder.picker.isLoading"));

    reopen()->clearSquad();
    // Set after the squad is cleared and before the new builder is opened, so owned card requests
    // from here on fail.
    offline = true;
    builder = reopen();
    builder->selectSlot(0);
    EXPECT_QML_SMOKE_OK(show("teams_picker_empty" + suffix, list.get(), size,
                             "model.builder.picker !== null && !model.builder.picker.isLoading"));
    // The fixture is shared with the next pass of the loop, which needs the owned cards again.
    offline = false;

    list->closeBuilder();
    // The squad has been cleared by now, but the list counts teams and not cards, so it is not
    // empty.
    EXPECT_QML_SMOKE_OK(show("teams_list_filled" + suffix, list.get(), size, "!model.isEmpty"));
  }
}

}  // namespace
}  // namespace ostrel::testing
