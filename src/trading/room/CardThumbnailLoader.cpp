/*
 * Loads one card's thumbnail and the record details its placeholder shows, from services shared by
 * the whole process. `appear` starts a task that looks up the player record for a full-size
 * thumbnail, then fetches the image and decodes it in the background. Changing the card drops all
 * state, and a settings change can drop the image or load it anew. After a wait, the coroutines
 * check that the loader still lives and shows the same card before they touch its state.
 */
#include "trading/room/CardThumbnailLoader.h"

#include <limits>

#include "cards/CardFaceRules.h"
#include "cards/CardImageLoader.h"
#include "cards/ImageDownsampling.h"
#include "platform/BlockingWork.h"
#include "platform/NumberRanges.h"
#include "platform/Settings.h"
#include "players/PlayerDatabase.h"
#include "players/PlayerLookup.h"
#include "players/TextHelpers.h"
#include "trading/common/TradingKeys.h"

namespace ostrel {

namespace {

CardThumbnailServices& services() {
  static CardThumbnailServices instance;
  return instance;
}

}  // namespace

void setCardThumbnailServices(CardThumbnailServices value) {
  services() = value;
}

CardThumbnailServices cardThumbnailServices() {
  return services();
}

QColor cardThumbnailBaseColor(const QString& colorName) {
  // "Rare Gold" becomes "rare_gold", which contains "gold". The first matching row wins, so a name
  // with both "gold" and "icon" gets the gold colour.
  QString key = trimmedText(colorName).toLower();
  key.replace(QLatin1Char(' '), QLatin1Char('_'));
  struct Row {
    const char* word;
    double r, g, b;
  };
  static constexpr Row rows[] = {{"gold", 0.82, 0.65, 0.2},
                                 {"silver", 0.75, 0.75, 0.78},
                                 {"bronze", 0.62, 0.42, 0.2},
                                 {"icon", 0.9, 0.9, 0.95}};
  for (const Row& row : rows) {
    if (key.contains(QLatin1String(row.word))) return QColor::fromRgbF(row.r, row.g, row.b);
  }
  return QColor::fromRgbF(0.2, 0.22, 0.28);
}

CardThumbnailLoader::CardThumbnailLoader(QObject* parent) : QObject(parent) {
  // Settings are read and connected once, here, so the services must be set before a loader is
  // made for it to follow them. The image and player services are looked up at each use instead.
  if (Settings* settings = services().settings) {
    hidePlayerFaces_ = flag(TradingKeys::hidePlayerFaces.data());
    reviewPlaceholderMode_ = flag(TradingKeys::reviewPlaceholderMode.data());
    connect(settings, &Settings::valueChanged, this, &CardThumbnailLoader::onSettingChanged);
  }
}

// Coroutines hold their own reference to the `alive_` flag, so one that resumes late can read
// false there without touching the destroyed loader.
CardThumbnailLoader::~CardThumbnailLoader() {
  *alive_ = false;
  task_.reset();
}

bool CardThumbnailLoader::flag(const char* key) const {
  Settings* settings = services().settings;
  return settings && settings->boolValue(QString::fromLatin1(key)).value_or(false);
}

bool CardThumbnailLoader::facesHidden() const {
  return hidePlayerFaces_ && !reviewPlaceholderMode_;
}

void CardThumbnailLoader::setCardId(const QString& cardId) {
  if (cardId_ == cardId) return;
  // A new card is a new thumbnail: it starts over.
  cardId_ = cardId;
  task_.reset();
  image_.reset();
  // A load for the old card returns at its id check without clearing this flag; left true, it
  // would block the new card's load. Nothing is loaded from here: that takes another `appear`.
  isLoading_ = false;
  imageDataSize_ = 0;
  playerColor_.reset();
  ratingText_.clear();
  didWarmPlayerLookup_ = false;
  Q_EMIT cardIdChanged();
  Q_EMIT imageChanged();
  Q_EMIT playerChanged();
}

void CardThumbnailLoader::setSmall(bool small) {
  if (small_ == small) return;
  small_ = small;
  Q_EMIT cardIdChanged();
}

void CardThumbnailLoader::appear() {
  if (cardId_.isEmpty()) return;
  task_.emplace([this](std::stop_token) -> TaskBody {
    const std::shared_ptr<bool> alive = alive_;
    // The record goes first, so the placeholder can take its colour and rating before the image
    // arrives. Small thumbnails skip it and keep both empty.
    if (!small_) co_await warmPlayerLookup();
    if (!*alive) co_return;
    co_await loadThumbnailImage();
  });
}

void CardThumbnailLoader::onSettingChanged(const QString& key) {
  if (key == TradingKeys::hidePlayerFaces) {
    hidePlayerFaces_ = flag(TradingKeys::hidePlayerFaces.data());
    if (hidePlayerFaces_ && !reviewPlaceholderMode_ && image_) {
      image_.reset();
      Q_EMIT imageChanged();
    }
    Q_EMIT flagsChanged();
  } else if (key == TradingKeys::reviewPlaceholderMode) {
    const bool mode = flag(TradingKeys::reviewPlaceholderMode.data());
    if (mode == reviewPlaceholderMode_) return;
    reviewPlaceholderMode_ = mode;
    // Both fields must be cleared before the reload, since `loadThumbnailImage` returns at once
    // while an image is held or a load is marked as running.
    image_.reset();
    isLoading_ = false;
    Q_EMIT imageChanged();
    Q_EMIT flagsChanged();
    task_.emplace([this](std::stop_token) -> TaskBody { co_await loadThumbnailImage(); });
  }
}

QCoro::Task<void> CardThumbnailLoader::warmPlayerLookup() {
  const std::shared_ptr<bool> alive = alive_;
  if (playerColor_ || didWarmPlayerLookup_ || !services().players) co_return;
  // Set before the wait, so a second `appear` during the lookup does not start another. A failed
  // lookup is not repeated until the card changes.
  didWarmPlayerLookup_ = true;
  const QString cardId = cardId_;
  std::optional<PlayerLookup> lookup;
  try {
    lookup = co_await services().players->cachedPlayerLookup();
  } catch (const std::exception&) {
  }
  // The card may have changed during the wait; its record must not colour the new one.
  if (!*alive || !lookup || cardId != cardId_ || playerColor_) co_return;
  if (const PlayerRecord* record = lookup->resolve(cardId.toStdString())) {
    if (record->color) playerColor_ = QString::fromStdString(*record->color);
    // As the card faces write it; a rating out of range is none.
    if (record->rating) {
      if (const std::optional<std::int64_t> rating = ratingInRange(*record->rating)) {
        ratingText_ = cardNumberText(rating);
      }
    }
    if (record->color || record->rating) Q_EMIT playerChanged();
  }
}

QCoro::Task<void> CardThumbnailLoader::loadThumbnailImage() {
  const std::shared_ptr<bool> alive = alive_;
  // The same condition as `facesHidden`: hidden faces stop the load unless placeholder mode is on.
  if (!(reviewPlaceholderMode_ || !hidePlayerFaces_)) co_return;
  if (image_ || isLoading_ || !services().images || cardId_.isEmpty()) co_return;
  const QString cardId = cardId_;
  isLoading_ = true;
  // `isLoading` shares this signal, so it is sent at the start as well as at the end.
  Q_EMIT imageChanged();
  std::optional<QByteArray> bytes;
  try {
    if (small_) {
      bytes = co_await services().images->loadSmallCardImage(cardId);
    } else {
      bytes = co_await services().images->loadCardImage(cardId);
    }
  } catch (const std::exception&) {
  }
  // Leaves `isLoading_` alone on a card change: `setCardId` has reset it, and it may now belong to
  // the new card's load.
  if (!*alive || cardId != cardId_) co_return;
  std::optional<QImage> decoded;
  if (bytes) {
    // A byte count above the `int` range is held at its maximum instead of wrapping.
    imageDataSize_ = int(std::min<qsizetype>(bytes->size(), std::numeric_limits<int>::max()));
    // The work owns its bytes and uses no member, so it can finish even when the loader is gone.
    auto work = [data = *bytes] { return makeDownsampledImage(data); };
    decoded = co_await runInBackground(std::move(work));
    if (!*alive || cardId != cardId_) co_return;
  }
  // A failed fetch or decode leaves no image but still ends the loading state, so the placeholder
  // stays and a later `appear` can try again.
  if (decoded) image_ = std::move(*decoded);
  isLoading_ = false;
  Q_EMIT imageChanged();
}

}  // namespace ostrel
