/*
 * Feeds the players-update toast: takes players from C++ or QML, exposes tiles and lengths, and
 * fills in card images as they arrive. `setPlayers` announces the new tiles first and then starts
 * `loadImages`, a coroutine that touches the model again after its waits. A generation counter
 * ties a run to the load it was started for, so an overtaken run ends without storing its result.
 * Images are kept by player id and survive a change of players.
 */
#include "cards/PlayersUpdateToastModel.h"

#include <algorithm>

#include "cards/BundleImageCache.h"
#include "cards/CardImageLoader.h"
#include "cards/ImageDownsampling.h"
#include "cards/PlayersUpdateToastRules.h"
#include "platform/BlockingWork.h"

namespace ostrel {
namespace {

constexpr std::size_t kShownPlayers = 3;

// A missing, undefined or null entry gives no value, while an empty text stays a value.
std::optional<std::string> optionalText(const QVariantMap& map, const char* key) {
  const QVariant value = map.value(QLatin1String(key));
  if (!value.isValid() || value.isNull()) return std::nullopt;
  return value.toString().toStdString();
}

}  // namespace

// Returns a reference so that the source can be replaced by assignment. A model copies the
// function when it is built, so a replacement reaches only models built afterwards.
PlayersUpdateToastModel::CardImageLoad& PlayersUpdateToastModel::sharedCardImageLoad() {
  static CardImageLoad load = [](QString key) {
    return CardImageLoader::shared().loadCardImage(std::move(key));
  };
  return load;
}

std::function<std::optional<QImage>()>& PlayersUpdateToastModel::sharedBackdrop() {
  static std::function<std::optional<QImage>()> backdrop = [] {
    return BundleImageCache::shared().image(QString(kPlayersUpdateBackdropName),
                                            QStringLiteral("png"));
  };
  return backdrop;
}

// The second pair of parentheses runs the backdrop function, so the picture is fetched here,
// during construction.
PlayersUpdateToastModel::PlayersUpdateToastModel(QObject* parent)
    : PlayersUpdateToastModel(sharedCardImageLoad(), sharedBackdrop()(), parent) {}

PlayersUpdateToastModel::PlayersUpdateToastModel(CardImageLoad loadCardImage,
                                                 std::optional<QImage> backdrop, QObject* parent)
    : QObject(parent), loadCardImage_(std::move(loadCardImage)) {
  if (backdrop) backdrop_ = adjustedColors(*backdrop, kPlayersUpdateBackdropAdjustments);
}

void PlayersUpdateToastModel::setPlayers(std::vector<PlayerRecord> players) {
  players_ = std::move(players);
  Q_EMIT playersChanged();
  Q_EMIT tilesChanged();
  const QString key = loadKey();
  // The same ids in the same order keep the current run and its results. The generation test lets
  // the very first call through, since a first call without players would match the initial key.
  if (key == loadKey_ && generation_ > 0) return;
  loadKey_ = key;
  loadImages(this, ++generation_);
}

// Covers all players and not only the shown ones, so a changed fourth id also restarts the
// loading. Order counts: "7|9" and "9|7" are different keys.
QString PlayersUpdateToastModel::loadKey() const {
  QStringList ids;
  for (const PlayerRecord& player : players_) ids << QString::fromStdString(player.id);
  return ids.join(QLatin1Char('|'));
}

// The model can be destroyed or given other players while this run is suspended. `self` and the
// generation are therefore tested again before the model is used after a wait.
QCoro::Task<> PlayersUpdateToastModel::loadImages(QPointer<PlayersUpdateToastModel> self,
                                                  quint64 generation) {
  // A copy, because `setPlayers` can replace `players_` during a wait without raising the
  // generation when the ids are unchanged.
  const std::vector<PlayerRecord> players = self->players_;
  for (std::size_t i = 0; i < std::min(players.size(), kShownPlayers); ++i) {
    if (!self || self->generation_ != generation) co_return;
    const QString id = QString::fromStdString(players[i].id);
    if (self->imageData_.contains(id)) continue;
    const std::optional<QString> key = playersUpdateImageKey(players[i]);
    if (!key) continue;
    QByteArray bytes;
    // A failed load records nothing, so a later run tries this player again. The test at the top
    // of the loop covers the time spent waiting here.
    try {
      auto load = self->loadCardImage_(*key);
      bytes = co_await std::move(load);
    } catch (...) {
      continue;  // the tile keeps the initials
    }
    auto work = [bytes] { return makeDownsampledImage(bytes); };
    const std::optional<QImage> image = co_await runInBackground(std::move(work));
    if (!self || self->generation_ != generation) co_return;
    // The bytes are kept even when decoding gave no image. The id then counts as done and later
    // runs skip it, while the tile goes on showing initials.
    self->imageData_.insert(id, bytes);
    if (image) self->images_.insert(id, *image);
    Q_EMIT self->tilesChanged();
  }
}

QVariantList PlayersUpdateToastModel::playersVariant() const {
  QVariantList list;
  for (const PlayerRecord& player : players_) {
    QVariantMap map{{QStringLiteral("id"), QString::fromStdString(player.id)}};
    if (player.name) map.insert(QStringLiteral("name"), QString::fromStdString(*player.name));
    if (player.cardImage) {
      map.insert(QStringLiteral("cardImage"), QString::fromStdString(*player.cardImage));
    }
    list.append(map);
  }
  return list;
}

// Only these three fields are read from QML; a missing id becomes an empty text.
void PlayersUpdateToastModel::setPlayersVariant(const QVariantList& players) {
  std::vector<PlayerRecord> records;
  for (const QVariant& value : players) {
    const QVariantMap map = value.toMap();
    PlayerRecord record;
    record.id = map.value(QStringLiteral("id")).toString().toStdString();
    record.name = optionalText(map, "name");
    record.cardImage = optionalText(map, "cardImage");
    records.push_back(std::move(record));
  }
  setPlayers(std::move(records));
}

QVariantList PlayersUpdateToastModel::tiles() const {
  QVariantList list;
  for (std::size_t i = 0; i < std::min(players_.size(), kShownPlayers); ++i) {
    const QString id = QString::fromStdString(players_[i].id);
    const auto image = images_.constFind(id);
    list.append(
        QVariantMap{{QStringLiteral("id"), id},
                    {QStringLiteral("initials"), playerInitials(players_[i])},
                    {QStringLiteral("hasImage"), image != images_.cend()},
                    {QStringLiteral("image"), image != images_.cend() ? *image : QImage()}});
  }
  return list;
}

QString PlayersUpdateToastModel::countText() const {
  return playersUpdateCountBadgeText(static_cast<int>(players_.size()));
}

QVariantMap PlayersUpdateToastModel::metrics(double availableWidth) const {
  const auto m = PlayersUpdateToastMetrics::forWidth(availableWidth);
  return {{QStringLiteral("wide"), m.wide},
          {QStringLiteral("cardWidth"), m.cardWidth},
          {QStringLiteral("cardHeight"), m.cardHeight},
          {QStringLiteral("tileSize"), m.tileSize()},
          {QStringLiteral("badgeFontSize"), m.badgeFontSize()},
          {QStringLiteral("titleFontSize"), m.titleFontSize()},
          {QStringLiteral("subtitleFontSize"), m.subtitleFontSize()},
          {QStringLiteral("horizontalPadding"), m.horizontalPadding()},
          {QStringLiteral("tileSpacing"), m.tileSpacing()},
          {QStringLiteral("borderWidth"), m.borderWidth()},
          {QStringLiteral("cornerRadius"), m.cornerRadius()}};
}

double PlayersUpdateToastModel::frameHeight(const QVariant& sizeClass) const {
  // Only the value 1 selects the regular height; undefined, null and other numbers take the
  // compact one.
  const bool regular = sizeClass.isValid() && !sizeClass.isNull() && sizeClass.toInt() == 1;
  return playersUpdateToastFrameHeight(regular ? std::optional(HorizontalSizeClass::Regular)
                                               : std::nullopt);
}

}  // namespace ostrel
