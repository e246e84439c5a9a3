/*
 * Renders the player pick's QML view in its main states, at a phone and a tablet size, and checks
 * that each one loads. `makePick` builds a view model, starts it and waits for its card pictures;
 * `show` then wraps the view in a small QML scene around that model. The states come from real
 * model calls, with the fixture's server accepting the confirmation, so the pictures follow the
 * same path as the screen.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QTest>

#include "cards/CardsKeys.h"
#include "net/GameClientFixture.h"
#include "packs/results/PlayerPickViewModel.h"
#include "support/AwaitTask.h"
#include "support/QmlSmoke.h"

namespace ostrel::testing {
namespace {

// Card art of the pictures: a coloured card with a darker band where a face would be.
QByteArray cardArt(QColor color) {
  QImage image(300, 450, QImage::Format_ARGB32);
  // A new `QImage` holds undefined pixels. Filling it with transparency also keeps the corners
  // outside the rounded rectangle clear.
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setBrush(color);
  painter.setPen(Qt::NoPen);
  painter.drawRoundedRect(QRectF(0, 0, 300, 450), 24, 24);
  painter.setBrush(color.darker(160));
  painter.drawEllipse(QRectF(90, 70, 120, 150));
  // Painting has to be finished before the image is encoded below; the painter would otherwise
  // still be active on it.
  painter.end();
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
}

// Unlike a bare candidate this one carries a full item, which the review rows need. `phy` is left
// unset, so one stat shows its missing form.
PackCardDisplay candidate(const char* id, const char* name, std::int64_t rating, bool isNew) {
  PlayerFaceItem item;
  item.id = QString::fromLatin1(id);
  item.cardId = item.id;
  item.name = QString::fromLatin1(name);
  item.position = QStringLiteral("ST");
  item.rating = rating;
  item.pac = 90;
  item.sho = 88;
  item.pas = 79;
  item.dri = 85;
  item.def = 41;
  PackCardDisplay card;
  card.id = item.id;
  card.item = item;
  card.rating = rating;
  card.isNew = isNew;
  return card;
}

class PlayerPickViewSmokeTest : public GameClientFixture {
protected:
  PlayerPickViewSmokeTest() { signIn(); }

  std::unique_ptr<PlayerPickViewModel> makePick(bool reduceEffects) {
    PlayerPickViewModel::Environment environment;
    environment.gameClient = &service();
    environment.clock = &clock_;
    environment.settings = &settings_;
    environment.reduceEffects = [reduceEffects] { return reduceEffects; };
    environment.loadCardImage = [](QString cardId) -> QCoro::Task<QByteArray> {
      // One of the five pictures fails, so each screen also shows a card without art next to cards
      // that have it.
      if (cardId == "c5") throw AppError(QStringLiteral("Images"), 404, QStringLiteral("gone"));
      const QColor colors[] = {QColor(212, 175, 55), QColor(190, 190, 200), QColor(40, 120, 220),
                               QColor(170, 40, 60), QColor(30, 160, 110)};
      // The id's last digit picks the colour: "c1" to "c4" give 1 to 4, which keeps the neighbours
      // distinct.
      co_return cardArt(colors[cardId.back().digitValue() % 5]);
    };
    auto pick = std::make_unique<PlayerPickViewModel>(
        QStringLiteral("Icon Player Pick"), QStringLiteral("session-1"),
        std::vector<PackCardDisplay>{
            candidate("c1", "alex_river", 91, true), candidate("c2", "Bruno Costa Vale", 88, false),
            candidate("c3", "Kim", 86, true), candidate("c4", "jon_de_la_cruz", 84, false),
            candidate("c5", "Sami Ortega", 83, false)},
        std::move(environment), PlayerPickViewModel::Callbacks{});
    pick->appear();
    // The decoded pictures appear together once the last load has ended, so a map that is not
    // empty means that the art is complete. The clock is not moved, so without reduced effects the
    // cards remain face down.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !pick->cardImagesVariant().isEmpty(); }, 20000));
    return pick;
  }

  // The model is passed as a plain object pointer, so the caller has to keep it alive for the
  // whole call. The inline scene also gives `WindowMetrics` its window.
  QmlSmokeResult show(const QString& name, QSize size, PlayerPickViewModel& pick) {
    QmlSmokeOptions options;
    options.size = size;
    options.properties = {{QStringLiteral("pick"), QVariant::fromValue<QObject*>(&pick)}};
    return loadQmlSmokeSource(
        name,
        "import QtQuick\nimport Ostrel.Ui\nimport Ostrel.Packs\n"
        "Item {\n  id: root\n  property QtObject pick\n"
        "  Binding { target: WindowMetrics; property: 'window'; value: Window.window }\n"
        "  PlayerPickView { anchors.fill: parent; model: root.pick }\n}\n",
        options);
  }
};

TEST_F(PlayerPickViewSmokeTest, FaceDownChoosingConfirmedAndReviewOnPhoneAndTablet) {
  game::ConfirmPlayerPickResponse accepted;
  accepted.set_ok(true);
  replyTo("ConfirmPlayerPick", accepted);
  for (const QSize size : {QSize(390, 844), QSize(820, 1180)}) {
    const QString suffix =
        size.width() > 700 ? QStringLiteral("_tablet") : QStringLiteral("_phone");
    // The end of the previous round switches the placeholder mode on, so it has to be cleared
    // before the tablet's ordinary pictures are made.
    settings_.setValue(kReviewPlaceholderModeKey, false);

    auto faceDown = makePick(false);
    ASSERT_EQ(faceDown->phase(), PlayerPickViewModel::faceDown);
    EXPECT_QML_SMOKE_OK(show(QStringLiteral("player_pick_face_down") + suffix, size, *faceDown));

    auto choosing = makePick(true);
    choosing->toggleSelection(2);
    EXPECT_QML_SMOKE_OK(show(QStringLiteral("player_pick_choosing") + suffix, size, *choosing));

    // The same model moves on from choosing to confirmed, so the third picture shows the card
    // selected for the second one.
    choosing->confirmSelection();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !choosing->isConfirming(); }, 20000));
    ASSERT_EQ(choosing->phase(), PlayerPickViewModel::confirmed);
    EXPECT_QML_SMOKE_OK(show(QStringLiteral("player_pick_confirmed") + suffix, size, *choosing));

    // Review needs a new model, since the previous one is confirmed and accepts no more taps.
    settings_.setValue(kReviewPlaceholderModeKey, true);
    auto review = makePick(true);
    review->toggleSelection(0);
    EXPECT_QML_SMOKE_OK(show(QStringLiteral("player_pick_review") + suffix, size, *review));
  }
}

}  // namespace
}  // namespace ostrel::testing
