/*
 * Supplies the card gallery with pictures that are drawn in code or read from a resources
 * directory. `installGalleryCardSources` replaces the shared sources of the face cards, the bundle
 * icons and the toast with functions over its own bundle. It has to run before a toast model is
 * built, because the model copies its image source and fetches its backdrop in the constructor.
 * Drawn backgrounds take their colours from the first keyword found in the rarity key.
 */
#include "cards/gallery/GalleryCardArt.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <memory>

#include "cards/BundleIcons.h"
#include "cards/BundleImageCache.h"
#include "cards/PlayerFaceCardModel.h"
#include "cards/PlayersUpdateToastModel.h"
#include "cards/PlayersUpdateToastRules.h"
#include "cards/ReviewPlaceholderAssets.h"
#include "platform/AppBundle.h"
#include "platform/Settings.h"

namespace ostrel {
namespace {

struct Tones {
  QColor light;
  QColor dark;
  QColor rim;
};

// The order of the tests decides for keys with several keywords: "totw_gold" gets the dark totw
// tones, as gold is tested last. Matching is case-sensitive, and a key without a keyword gets the
// purple tones at the end.
Tones tonesFor(const QString& key) {
  const auto has = [&key](const char* part) { return key.contains(QLatin1String(part)); };
  if (has("winter")) return {QColor(190, 230, 255), QColor(40, 90, 160), QColor(235, 250, 255)};
  if (has("icon")) return {QColor(250, 244, 225), QColor(196, 178, 130), QColor(255, 255, 255)};
  if (has("hero")) return {QColor(170, 110, 230), QColor(60, 20, 110), QColor(230, 200, 255)};
  if (has("toty")) return {QColor(60, 100, 210), QColor(10, 20, 70), QColor(240, 200, 90)};
  if (has("totw")) return {QColor(70, 70, 70), QColor(10, 10, 10), QColor(230, 190, 80)};
  if (has("silver")) return {QColor(235, 238, 242), QColor(140, 148, 160), QColor(255, 255, 255)};
  if (has("bronze")) return {QColor(220, 160, 110), QColor(120, 70, 35), QColor(250, 210, 170)};
  if (has("gold")) return {QColor(245, 215, 130), QColor(170, 120, 40), QColor(255, 240, 190)};
  return {QColor(120, 60, 160), QColor(30, 10, 60), QColor(255, 120, 200)};
}

QByteArray png(const QImage& image) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
}

// Wraps bytes that are already there in the task type the sources must return. Being a coroutine,
// it hands the exception for missing bytes to whoever awaits the task, not to the caller that
// creates it.
QCoro::Task<QByteArray> ready(std::optional<QByteArray> bytes) {
  if (!bytes) throw std::runtime_error("no gallery art");
  co_return *bytes;
}

std::optional<QByteArray> readFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  return file.readAll();
}

}  // namespace

QByteArray galleryRarityBackground(const QString& rarityKey) {
  const Tones tones = tonesFor(rarityKey);
  QImage image(360, 522, QImage::Format_ARGB32_Premultiplied);
  // A new QImage has undefined pixels; clearing them keeps the area outside the rounded outline
  // transparent.
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  QLinearGradient fill(0, 0, 360, 522);
  fill.setColorAt(0, tones.light);
  fill.setColorAt(0.45, tones.light.lighter(110));
  fill.setColorAt(1, tones.dark);
  QPainterPath outline;
  outline.addRoundedRect(QRectF(4, 4, 352, 514), 26, 26);
  painter.fillPath(outline, fill);
  // No brush is set, so the rounded rectangle is only stroked and the gradient stays visible
  // inside. The 4 wide pen is centred on the edge and covers 18 to 22 on the left.
  painter.setPen(QPen(tones.rim, 4));
  painter.drawRoundedRect(QRectF(20, 20, 320, 482), 18, 18);
  // Painting must be finished before the image is encoded.
  painter.end();
  return png(image);
}

void installGalleryCardSources(const QString& resourcesDirectory) {
  // These statics live until the program ends, because the installed functions use them long after
  // this call returns. Each is built from the ones before it, so their order is fixed.
  static const auto bundle = std::make_unique<AppBundle>(resourcesDirectory);
  Settings& settings = Settings::standard();
  static const auto placeholders = std::make_unique<ReviewPlaceholderAssets>(*bundle, settings);
  static const auto badges = std::make_unique<BundleImageCache>(*bundle, settings, *placeholders);
  const QString images = resourcesDirectory + QStringLiteral("/appImages/");

  PlayerFaceCardSources& sources = PlayerFaceCardSources::shared();
  // `images` is captured by value since the local string is gone when the function runs. The "art"
  // test comes first, so a name such as "artf" gets the card picture; of the others, a final "f"
  // selects the female outline.
  sources.loadPlayerFace = [images](QString name, QStringList) {
    const QString file =
        name.startsWith(QLatin1String("art")) ? QStringLiteral("review_card_placeholder_male.png")
        : name.endsWith(QLatin1Char('f'))     ? QStringLiteral("review_player_outline_female.png")
                                              : QStringLiteral("review_player_outline_male.png");
    return ready(readFile(images + file));
  };
  sources.loadRarityImage = [](QString key) {
    return ready(std::optional<QByteArray>(galleryRarityBackground(key)));
  };
  sources.badgeImage = [](const BadgeInfo& badge) {
    return badges->image(badge.filename, QStringLiteral("png"), badge.subdirectory);
  };
  sources.placeholderFace = [](const QString& cardId) {
    return placeholders->imageData(ReviewPlaceholderAssets::faceImageName(cardId));
  };
  sources.settings = &settings;
  BundleIcons::cache() = badges.get();

  PlayersUpdateToastModel::sharedBackdrop() = [] {
    return badges->image(QString(kPlayersUpdateBackdropName), QStringLiteral("png"));
  };
  PlayersUpdateToastModel::sharedCardImageLoad() = [](QString key) {
    // The toast passes the key with a leading "id" removed when it falls back to the player id, so
    // the id "id1" arrives as "1" and gets gold; other keys get toty.
    const QString rarity =
        key == QLatin1String("1") ? QStringLiteral("gold") : QStringLiteral("toty");
    return ready(std::optional<QByteArray>(galleryRarityBackground(rarity)));
  };
}

}  // namespace ostrel
