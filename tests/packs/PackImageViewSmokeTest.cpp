/*
 * Loads nine PackImageView variants in one QML grid and expects the smoke load to succeed. The
 * views' bytes come through the shared PackImageViewSources, so the test swaps in a loader that
 * serves one drawn PNG and fails for other paths. The root's ready property turns true once both
 * gold views have their picture, and the earlier sources are put back afterwards.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QQmlExtensionPlugin>

#include "packs/PackImageViewModel.h"
#include "platform/AppError.h"
#include "support/QmlSmoke.h"

Q_IMPORT_QML_PLUGIN(Ostrel_UiPlugin)
Q_IMPORT_QML_PLUGIN(Ostrel_CardsPlugin)
Q_IMPORT_QML_PLUGIN(Ostrel_PacksPlugin)

namespace ostrel {
namespace {

QByteArray artwork() {
  // The portrait shape differs from the square 110 x 110 gold views, so the two content modes give
  // different pictures: fitted whole it is 82.5 wide, while filling the width makes it about 147
  // high before the crop.
  QImage image(120, 160, QImage::Format_ARGB32);
  image.fill(QColor(30, 90, 200));
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
}

// Every placeholder variant beside one loaded artwork, fitted and filled.
TEST(PackImageViewSmokeTest, PlaceholdersAndArtwork) {
  PackImageViewSources& shared = PackImageViewSources::shared();
  const PackImageViewSources saved = shared;
  shared.loadImage = [](QString path) -> QCoro::Task<QByteArray> {
    if (path != QStringLiteral("packs/gold.png")) {
      // The lambda is a coroutine, so this exception is stored in the task and surfaces where the
      // task is awaited, not at the call.
      throw AppError(QStringLiteral("PackImageLoader"), 5, QStringLiteral("no such pack"));
    }
    co_return artwork();
  };
  const QByteArray source = R"(
import QtQuick
import Ostrel.Packs

Rectangle {
    color: "#101014"
    readonly property bool ready: fitted.hasImage && filled.hasImage
    Grid {
        anchors.centerIn: parent
        columns: 3
        spacing: 12
        PackImageView { width: 110; height: 150; fallbackTitle: "Gold Rare Pack" }
        PackImageView {
            width: 110; height: 150; imagePath: "packs/missing.png"
            fallbackTitle: "90+ Player Pick"
            placeholderSystemName: "person.2.crop.square.stack.fill"
        }
        PackImageView { width: 110; height: 150 }
        PackImageView { width: 110; height: 150; fallbackTitle: "   "; fallbackAccent: "crimson" }
        PackImageView { width: 110; height: 150; fallbackTitle: "" }
        PackImageView { width: 110; height: 150; showsPlaceholder: false; imagePath: "none" }
        PackImageView {
            id: fitted
            width: 110; height: 110; imagePath: "packs/gold.png"; fallbackTitle: "Gold"
        }
        PackImageView {
            id: filled
            width: 110; height: 110; imagePath: "packs/gold.png"
            contentMode: Image.PreserveAspectCrop
        }
        PackImageView {
            width: 110; height: 150
            fallbackTitle: "A very long pack title that needs more than two lines to be shown"
        }
    }
}
)";
  const testing::QmlSmokeResult result = testing::loadQmlSmokeSource(
      QStringLiteral("packs_pack_image_view"), source, {.readyProperty = QStringLiteral("ready")});
  // Shared state outlives this test, so the stub has to go before other tests in the process run.
  shared = saved;
  EXPECT_QML_SMOKE_OK(result);
}

}  // namespace
}  // namespace ostrel
