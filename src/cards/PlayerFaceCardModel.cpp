/*
 * Keeps the drawable state of one face card in step with its item, the caller's bytes, two
 * settings and its visibility. Face and background each pass through two stages: `refreshLoads`
 * starts a fetch when the key of what it depends on changes, and the setter that takes the fetched
 * bytes starts a decode, whose image the properties expose. Each of the four stages has its own
 * generation counter, and a coroutine that resumes with an old number drops its result. No fetch
 * or decode starts before `appear`, and `disappear` makes running decodes stale.
 */
#include "cards/PlayerFaceCardModel.h"

#include "cards/BundleImageCache.h"
#include "cards/CardImageLoader.h"
#include "cards/CardsKeys.h"
#include "cards/ImageBytesDecoder.h"
#include "cards/ReviewPlaceholderAssets.h"
#include "platform/Settings.h"
#include "players/TextHelpers.h"
#include "ui/NumberRangeTexts.h"

namespace ostrel {
namespace {

// None and present but empty bytes count as different, since an empty array still means that
// somebody supplied data.
bool sameData(const std::optional<QByteArray>& a, const std::optional<QByteArray>& b) {
  return a.has_value() == b.has_value() && (!a || *a == *b);
}

// Absent, null and unconvertible values all become none: the text "84" gives 84, the text "high"
// gives none rather than 0.
std::optional<std::int64_t> optionalInteger(const QVariantMap& map, const char* key) {
  const QVariant value = map.value(QLatin1String(key));
  if (!value.isValid() || value.isNull()) return std::nullopt;
  bool ok = false;
  const qlonglong number = value.toLongLong(&ok);
  return ok ? std::optional<std::int64_t>(number) : std::nullopt;
}

std::optional<QString> optionalText(const QVariantMap& map, const char* key) {
  const QVariant value = map.value(QLatin1String(key));
  if (!value.isValid() || value.isNull()) return std::nullopt;
  return value.toString();
}

}  // namespace

// Models copy this struct when they are made, so a source replaced here reaches only the models
// made afterwards. The lambdas look up the shared loaders when called, not when the struct is
// built.
PlayerFaceCardSources& PlayerFaceCardSources::shared() {
  static PlayerFaceCardSources sources{
      .loadPlayerFace =
          [](QString name, QStringList alternatives) {
            return CardImageLoader::shared().loadPlayerFace(std::move(name),
                                                            std::move(alternatives));
          },
      .loadRarityImage =
          [](QString key) { return CardImageLoader::shared().loadRarityImage(std::move(key)); },
      .badgeImage =
          [](const BadgeInfo& badge) {
            return BundleImageCache::shared().image(badge.filename, QStringLiteral("png"),
                                                    badge.subdirectory);
          },
      .placeholderFace =
          [](const QString& cardId) {
            return ReviewPlaceholderAssets::shared().imageData(
                ReviewPlaceholderAssets::faceImageName(cardId));
          },
      .settings = &Settings::standard(),
  };
  return sources;
}

PlayerFaceCardModel::PlayerFaceCardModel(QObject* parent)
    : PlayerFaceCardModel(PlayerFaceCardSources::shared(), parent) {}

PlayerFaceCardModel::PlayerFaceCardModel(PlayerFaceCardSources sources, QObject* parent)
    : QObject(parent), sources_(std::move(sources)) {
  item_.color = QStringLiteral("unknown");
  // Without settings both flags stay false. The connection has this object as its receiver, so Qt
  // ends it when the model is destroyed.
  if (sources_.settings) {
    connect(sources_.settings, &Settings::valueChanged, this,
            &PlayerFaceCardModel::onSettingChanged);
  }
}

PlayerFaceCardModel::~PlayerFaceCardModel() = default;

// `completed_` starts out true, so a model made from C++ reacts to `setVisible` at once. QML calls
// this before it assigns properties, which holds the loads back until the item and flags are all
// in place.
void PlayerFaceCardModel::classBegin() {
  completed_ = false;
}

// `visible_` is true by default, so a card whose QML never sets `visible` appears here.
void PlayerFaceCardModel::componentComplete() {
  completed_ = true;
  if (visible_) appear();
}

void PlayerFaceCardModel::setVisible(bool visible) {
  if (visible_ == visible) return;
  visible_ = visible;
  Q_EMIT visibleChanged();
  // While QML is still creating the object the value is only stored; `componentComplete` acts on
  // it.
  if (!completed_) return;
  if (visible_) {
    appear();
  } else {
    disappear();
  }
}

void PlayerFaceCardModel::setDetailsOnly(bool detailsOnly) {
  if (detailsOnly_ == detailsOnly) return;
  detailsOnly_ = detailsOnly;
  Q_EMIT detailsOnlyChanged();
}

// Repeated calls do nothing until `disappear`. Clearing the keys makes `refreshLoads` start both
// loads again, which also retries one that failed earlier. The two decodes are started explicitly
// because the byte setters ignore unchanged data: if the fetch brings the same bytes as before,
// nothing else would replace a decode that `disappear` dropped.
void PlayerFaceCardModel::appear() {
  if (appeared_) return;
  appeared_ = true;
  // The settings may have changed while the card was away (or before it was made): what QML
  // bound before then is told.
  if (readSettings()) {
    Q_EMIT paletteChanged();
    Q_EMIT faceChanged();
  }
  refreshBadges();
  if (detailsOnly_) return;
  faceLoadKey_.reset();
  backgroundLoadKey_.reset();
  refreshLoads();
  startFaceDecode();
  startBackgroundDecode();
}

// The images already decoded are kept, so a card that returns can show them while new decodes run.
// `backgroundLoadGeneration_` is not raised: late background bytes are stored without a decode,
// and the next `appear` decodes them.
void PlayerFaceCardModel::disappear() {
  if (!appeared_) return;
  appeared_ = false;
  // Running decodes and the face load are dropped; a background download still lands.
  ++faceDecodeGeneration_;
  ++backgroundDecodeGeneration_;
  ++faceLoadGeneration_;
}

// A setting that was never stored counts as off. Both fields are updated before the comparison, so
// callers that get true can rely on the new values.
bool PlayerFaceCardModel::readSettings() {
  if (!sources_.settings) return false;
  const bool hide = hidePlayerFaces_;
  const bool review = reviewPlaceholderMode_;
  hidePlayerFaces_ = sources_.settings->boolValue(kHidePlayerFacesKey).value_or(false);
  reviewPlaceholderMode_ = sources_.settings->boolValue(kReviewPlaceholderModeKey).value_or(false);
  return hide != hidePlayerFaces_ || review != reviewPlaceholderMode_;
}

void PlayerFaceCardModel::onSettingChanged(const QString& key) {
  if (key != kHidePlayerFacesKey && key != kReviewPlaceholderModeKey) return;
  if (!readSettings()) return;
  // The signals go out even when the card is away, because the palette and face getters read these
  // flags directly. Loads and decodes wait for `appear`, which starts them anew.
  Q_EMIT paletteChanged();
  Q_EMIT faceChanged();
  if (!appeared_) return;
  refreshBadges();
  if (detailsOnly_) return;
  refreshLoads();
  startFaceDecode();
}

// `faceChanged` is sent along with the item because `faceCutout` depends on its colour, even when
// the face bytes stay the same. Badges and loads are refreshed only on screen; otherwise `appear`
// catches up.
void PlayerFaceCardModel::setItem(const PlayerFaceItem& item) {
  item_ = item;
  Q_EMIT itemChanged();
  Q_EMIT paletteChanged();
  Q_EMIT faceChanged();
  if (!appeared_) return;
  refreshBadges();
  if (detailsOnly_) return;
  refreshLoads();
  // The review placeholder face follows the card id.
  if (reviewPlaceholderMode_) startFaceDecode();
}

void PlayerFaceCardModel::setFaceImageData(std::optional<QByteArray> data) {
  if (sameData(faceImageData_, data)) return;
  faceImageData_ = std::move(data);
  Q_EMIT faceImageDataChanged();
  if (!appeared_ || detailsOnly_) return;
  // The load key holds only whether the caller has bytes, not which ones. Swapping one picture for
  // another therefore leaves the key as it was, and the decode below has to be started by hand.
  refreshLoads();
  // New bytes in place of old ones are shown too, not only a change between none and some.
  startFaceDecode();
}

// An unset key differs from any text, so both loads start on the first call after `appear`. Later
// calls restart only the layer whose key changed, which spares a download when an unrelated field
// of the item changes.
void PlayerFaceCardModel::refreshLoads() {
  const QString faceKey =
      faceLoadKey(item_, hidePlayerFaces_, reviewPlaceholderMode_, faceImageData_.has_value());
  if (faceLoadKey_ != faceKey) {
    faceLoadKey_ = faceKey;
    startFaceLoad();
  }
  const QString backgroundKey = backgroundLoadKey(item_, reviewPlaceholderMode_);
  if (backgroundLoadKey_ != backgroundKey) {
    backgroundLoadKey_ = backgroundKey;
    startBackgroundLoad();
  }
}

void PlayerFaceCardModel::startFaceLoad() {
  // The number is raised even when no fetch follows, so that one still running can't deliver a
  // face after the caller supplied bytes or faces were hidden.
  const quint64 generation = ++faceLoadGeneration_;
  // Review mode overrides hiding here: with both settings on, the face is still fetched unless the
  // caller holds bytes.
  if ((hidePlayerFaces_ && !reviewPlaceholderMode_) || faceImageData_) {
    setLazyFaceImageData(std::nullopt);
    return;
  }
  fetchFace(this, generation, item_.cardId, alternativeFaceNames(item_));
}

// The parameters are taken by value because they live on in the coroutine after the caller
// returns. QCoro starts a task at once, so `self` is valid up to the first wait; after it the card
// may be gone, and the pointer is tested before the generation.
QCoro::Task<> PlayerFaceCardModel::fetchFace(QPointer<PlayerFaceCardModel> self, quint64 generation,
                                             QString cardId, QStringList alternatives) {
  QByteArray bytes;
  try {
    auto load = self->sources_.loadPlayerFace(std::move(cardId), std::move(alternatives));
    bytes = co_await std::move(load);
  } catch (...) {
    co_return;  // the card stays without a face
  }
  if (!self || self->faceLoadGeneration_ != generation) co_return;
  self->setLazyFaceImageData(std::move(bytes));
}

void PlayerFaceCardModel::startBackgroundLoad() {
  const quint64 generation = ++backgroundLoadGeneration_;
  const QString key = rarityImageKey(item_.color);
  // A colour without a rarity key has no remote background, so the old one is cleared. The raised
  // generation also stops a running download from bringing it back.
  if (key.isEmpty()) {
    setRemoteBackgroundData(std::nullopt);
    return;
  }
  fetchBackground(this, generation, key);
}

QCoro::Task<> PlayerFaceCardModel::fetchBackground(QPointer<PlayerFaceCardModel> self,
                                                   quint64 generation, QString rarityKey) {
  QByteArray bytes;
  try {
    auto load = self->sources_.loadRarityImage(std::move(rarityKey));
    bytes = co_await std::move(load);
  } catch (...) {
    co_return;  // the previous background stays
  }
  // A background of a colour the card no longer has must not replace the current one.
  if (!self || self->backgroundLoadGeneration_ != generation) co_return;
  self->setRemoteBackgroundData(std::move(bytes));
}

void PlayerFaceCardModel::setLazyFaceImageData(std::optional<QByteArray> data) {
  if (sameData(lazyFaceImageData_, data)) return;
  lazyFaceImageData_ = std::move(data);
  // Off screen the bytes are only kept; `appear` starts their decode.
  if (appeared_) startFaceDecode();
}

void PlayerFaceCardModel::setRemoteBackgroundData(std::optional<QByteArray> data) {
  if (sameData(remoteBackgroundData_, data)) return;
  remoteBackgroundData_ = std::move(data);
  if (appeared_) startBackgroundDecode();
}

// The cached pair also remembers a missing placeholder: for a card id without one it holds the id
// and none, so later calls skip the source and fall through to the caller's or fetched bytes. The
// cache is mutable because const getters such as `faceCutout` come through here.
std::optional<QByteArray> PlayerFaceCardModel::effectiveFaceData() const {
  if (reviewPlaceholderMode_ && sources_.placeholderFace) {
    if (!placeholderFace_ || placeholderFace_->first != item_.cardId) {
      placeholderFace_.emplace(item_.cardId, sources_.placeholderFace(item_.cardId));
    }
    if (placeholderFace_->second) return placeholderFace_->second;
  }
  if (faceImageData_) return faceImageData_;
  return lazyFaceImageData_;
}

// Raising the generation first covers the clearing branch too: a decode begun earlier can't put a
// face back after it was removed. While a new decode runs, the previous image stays in place.
void PlayerFaceCardModel::startFaceDecode() {
  const quint64 generation = ++faceDecodeGeneration_;
  std::optional<QByteArray> bytes;
  if (showsFaces(hidePlayerFaces_, reviewPlaceholderMode_)) bytes = effectiveFaceData();
  if (bytes) {
    decode(this, true, generation, std::move(*bytes));
    return;
  }
  resolvedFace_.reset();
  Q_EMIT faceChanged();
}

void PlayerFaceCardModel::startBackgroundDecode() {
  const quint64 generation = ++backgroundDecodeGeneration_;
  if (remoteBackgroundData_) {
    // The bytes are copied, not moved, because the next `appear` decodes them again.
    decode(this, false, generation, *remoteBackgroundData_);
    return;
  }
  resolvedBackground_.reset();
  Q_EMIT backgroundChanged();
}

QCoro::Task<> PlayerFaceCardModel::decode(QPointer<PlayerFaceCardModel> self, bool face,
                                          quint64 generation, QByteArray bytes) {
  // Faces and backgrounds shown on many cards at once are decoded once.
  auto decoding = ImageBytesDecoder::shared().decode(std::move(bytes));
  const QImage decoded = co_await std::move(decoding);
  std::optional<QImage> image;
  // Bytes that don't decode give a null image, which is stored as none, so the layer is cleared
  // instead of keeping an outdated picture.
  if (!decoded.isNull()) image = decoded;
  if (!self) co_return;
  if (face) {
    // If decodes 3 and 4 overlap and 3 finishes last, the counter already reads 4 and the older
    // image is dropped.
    if (self->faceDecodeGeneration_ != generation) co_return;
    self->resolvedFace_ = std::move(image);
    Q_EMIT self->faceChanged();
  } else {
    if (self->backgroundDecodeGeneration_ != generation) co_return;
    self->resolvedBackground_ = std::move(image);
    Q_EMIT self->backgroundChanged();
  }
}

// The list is built in full before it replaces `badges_`, so QML never sees a partial one. The
// signal is sent even when the badges are the same as before.
void PlayerFaceCardModel::refreshBadges() {
  QVariantList badges;
  if (sources_.badgeImage) {
    for (const BadgeInfo& badge : badgeList(item_)) {
      const std::optional<QImage> image = sources_.badgeImage(badge);
      if (!image) continue;  // a missing file leaves its place out
      badges.append(
          QVariantMap{{QStringLiteral("id"), badge.id}, {QStringLiteral("image"), *image}});
    }
  }
  badges_ = badges;
  Q_EMIT badgesChanged();
}

QVariantMap PlayerFaceCardModel::itemVariant() const {
  return playerFaceItemToVariant(item_);
}

void PlayerFaceCardModel::setItemVariant(const QVariantMap& map) {
  setItem(playerFaceItemFromVariant(map));
}

QVariant PlayerFaceCardModel::faceImageDataVariant() const {
  return faceImageData_ ? QVariant(*faceImageData_) : QVariant();
}

void PlayerFaceCardModel::setFaceImageDataVariant(const QVariant& value) {
  if (!value.isValid() || value.isNull()) {
    setFaceImageData(std::nullopt);
  } else {
    setFaceImageData(value.toByteArray());
  }
}

QString PlayerFaceCardModel::shortName() const {
  return makeShortDisplayName(item_.name);
}
QString PlayerFaceCardModel::ratingText() const {
  // A rating out of its range is none.
  return cardRatingText(item_.rating);
}
QString PlayerFaceCardModel::positionText() const {
  return cardPositionText(item_.position);
}

QVariantList PlayerFaceCardModel::stats() const {
  QVariantList list;
  for (const StatInfo& stat : statList(item_)) {
    list.append(QVariantMap{{QStringLiteral("id"), stat.id},
                            {QStringLiteral("label"), stat.label},
                            {QStringLiteral("value"), cardNumberText(stat.value)}});
  }
  return list;
}

QColor PlayerFaceCardModel::textColor() const {
  return textPalette(item_.color, reviewPlaceholderMode_).foreground;
}

QColor PlayerFaceCardModel::textShadowColor() const {
  return textPalette(item_.color, reviewPlaceholderMode_).shadow;
}

// This looks at the encoded bytes, not the decoded image, so the answer can change before the new
// picture is ready.
bool PlayerFaceCardModel::faceCutout() const {
  return usesFaceCutout(item_.color, effectiveFaceData());
}

// The flags are checked again because `resolvedFace_` can outlast a change of setting:
// `onSettingChanged` signals before the decode step clears it, and for a card off screen nothing
// clears it until `appear`.
bool PlayerFaceCardModel::hasFaceImage() const {
  return showsFaces(hidePlayerFaces_, reviewPlaceholderMode_) && resolvedFace_.has_value();
}

QImage PlayerFaceCardModel::faceImage() const {
  return hasFaceImage() ? *resolvedFace_ : QImage();
}

QVariantMap playerFaceItemToVariant(const PlayerFaceItem& item) {
  QVariantMap map{{QStringLiteral("id"), item.id},
                  {QStringLiteral("cardId"), item.cardId},
                  {QStringLiteral("name"), item.name},
                  {QStringLiteral("color"), item.color},
                  {QStringLiteral("position"), item.position},
                  {QStringLiteral("isSbc"), item.isSbc},
                  {QStringLiteral("sbcOnly"), item.sbcOnly}};
  const auto text = [&map](const char* key, const std::optional<QString>& value) {
    if (value) map.insert(QLatin1String(key), *value);
  };
  const auto number = [&map](const char* key, const std::optional<std::int64_t>& value) {
    // The cast picks one QVariant constructor; where `std::int64_t` is `long`, the call would
    // otherwise be ambiguous.
    if (value) map.insert(QLatin1String(key), static_cast<qlonglong>(*value));
  };
  text("cardImage", item.cardImage);
  text("baseId", item.baseId);
  number("rating", item.rating);
  number("pac", item.pac);
  number("sho", item.sho);
  number("pas", item.pas);
  number("dri", item.dri);
  number("def", item.def);
  number("phy", item.phy);
  number("clubId", item.clubId);
  number("leagueId", item.leagueId);
  number("nationId", item.nationId);
  return map;
}

// Reads back what `playerFaceItemToVariant` writes, so the key names in both must match. A missing
// required text becomes empty and a missing flag false, while a missing colour becomes "unknown",
// the same value a new model starts with.
PlayerFaceItem playerFaceItemFromVariant(const QVariantMap& map) {
  PlayerFaceItem item;
  item.id = map.value(QStringLiteral("id")).toString();
  item.cardId = map.value(QStringLiteral("cardId")).toString();
  item.cardImage = optionalText(map, "cardImage");
  item.baseId = optionalText(map, "baseId");
  item.name = map.value(QStringLiteral("name")).toString();
  item.color = optionalText(map, "color").value_or(QStringLiteral("unknown"));
  item.position = map.value(QStringLiteral("position")).toString();
  item.rating = optionalInteger(map, "rating");
  item.pac = optionalInteger(map, "pac");
  item.sho = optionalInteger(map, "sho");
  item.pas = optionalInteger(map, "pas");
  item.dri = optionalInteger(map, "dri");
  item.def = optionalInteger(map, "def");
  item.phy = optionalInteger(map, "phy");
  item.clubId = optionalInteger(map, "clubId");
  item.leagueId = optionalInteger(map, "leagueId");
  item.nationId = optionalInteger(map, "nationId");
  item.isSbc = map.value(QStringLiteral("isSbc")).toBool();
  item.sbcOnly = map.value(QStringLiteral("sbcOnly")).toBool();
  return item;
}

}  // namespace ostrel
