#include <gtest/gtest.h>

#include <QQmlExtensionPlugin>

#include "cards/CardsKeys.h"
#include "cards/gallery/GalleryCardArt.h"
#include "platform/Settings.h"
#include "support/QmlSmoke.h"

Q_IMPORT_QML_PLUGIN(Ostrel_UiPlugin)
Q_IMPORT_QML_PLUGIN(Ostrel_CardsPlugin)
Q_IMPORT_QML_PLUGIN(Ostrel_Cards_GalleryPlugin)

namespace ostrel {
namespace {

class CardsGallery : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    installGalleryCardSources(QStringLiteral(OSTREL_BUNDLE_RESOURCES_DIR));
  }
  void TearDown() override {
    Settings::standard().remove(kHidePlayerFacesKey);
    Settings::standard().remove(kReviewPlaceholderModeKey);
  }

  static testing::QmlSmokeResult draw(const char* name, const char* demo,
                                      QVariantMap properties = {}) {
    return testing::loadQmlSmoke(
        QString::fromLatin1(name),
        QUrl(QStringLiteral("qrc:/qt/qml/Ostrel/Cards/Gallery/") + QLatin1String(demo) +
             QStringLiteral(".qml")),
        {.properties = std::move(properties), .size = {400, 580}, .readyProperty = "ready"});
  }
};

TEST_F(CardsGallery, FaceCardsInEveryColour) {
  EXPECT_QML_SMOKE_OK(draw("cards_face_colours", "FaceCardsDemo"));
}

TEST_F(CardsGallery, FaceCardsWithStats) {
  EXPECT_QML_SMOKE_OK(draw("cards_face_stats", "FaceCardsDemo", {{"showStats", true}}));
}

TEST_F(CardsGallery, HiddenFaces) {
  Settings::standard().setValue(kHidePlayerFacesKey, true);
  EXPECT_QML_SMOKE_OK(draw("cards_face_hidden", "FaceCardsDemo", {{"expectFaces", false}}));
}

TEST_F(CardsGallery, ReviewPlaceholderMode) {
  Settings::standard().setValue(kReviewPlaceholderModeKey, true);
  EXPECT_QML_SMOKE_OK(draw("cards_face_placeholders", "FaceCardsDemo"));
}

TEST_F(CardsGallery, LightCardTilesOnAPhone) {
  EXPECT_QML_SMOKE_OK(draw("cards_tiles_compact", "LightCardTilesDemo"));
}

TEST_F(CardsGallery, LightCardTilesOnATablet) {
  EXPECT_QML_SMOKE_OK(draw("cards_tiles_regular", "LightCardTilesDemo", {{"sizeClass", 1}}));
}

TEST_F(CardsGallery, FullCardPreview) {
  EXPECT_QML_SMOKE_OK(draw("cards_full_preview", "FullCardPreviewDemo"));
}

TEST_F(CardsGallery, FullCardPreviewWithoutACard) {
  EXPECT_QML_SMOKE_OK(
      draw("cards_full_preview_unavailable", "FullCardPreviewDemo", {{"withItem", false}}));
}

TEST_F(CardsGallery, PlayersUpdateToastOnAPhone) {
  EXPECT_QML_SMOKE_OK(draw("cards_toast_compact", "PlayersUpdateToastDemo"));
}

TEST_F(CardsGallery, PlayersUpdateToastOnATablet) {
  EXPECT_QML_SMOKE_OK(testing::loadQmlSmoke(
      QStringLiteral("cards_toast_regular"),
      QUrl(QStringLiteral("qrc:/qt/qml/Ostrel/Cards/Gallery/PlayersUpdateToastDemo.qml")),
      {.properties = {{"sizeClass", 1}}, .size = {1024, 520}, .readyProperty = "ready"}));
}

TEST_F(CardsGallery, IconsAndArenaStyles) {
  EXPECT_QML_SMOKE_OK(draw("cards_icons_arena", "IconsArenaDemo"));
}

}  // namespace
}  // namespace ostrel
