/*
 * Finds a rarity's picture in three steps: the name becomes a key, the key is looked up in a table
 * of decoded images, and on a miss the picture is downloaded, decoded and inserted. In review mode
 * the name-based lookups answer from placeholder art and prefetching ends at once, so neither
 * table nor network is touched. The mutex guards just the table and is released before each
 * co_await.
 */
#include "collection/RarityImageStore.h"

#include "cards/ReviewPlaceholderAssets.h"
#include "collection/CollectionKeys.h"
#include "platform/AppConfiguration.h"
#include "platform/BlockingWork.h"
#include "platform/Paths.h"

namespace ostrel {

namespace {

// Folds empty and undecodable bytes into nullopt, so a held optional never wraps a null QImage.
std::optional<QImage> decodeImage(const QByteArray& data) {
  if (data.isEmpty()) return std::nullopt;
  QImage image = QImage::fromData(data);
  if (image.isNull()) return std::nullopt;
  return image;
}

}  // namespace

QString collectionRarityImageKey(const QString& rarityName) {
  // Trimming comes first, or outer spaces would turn into underscores: " Gold/Rare One " gives
  // "gold_rare_one". Inner runs are not collapsed, so two spaces give two underscores.
  QString key = rarityName.trimmed().toLower();
  key.replace(QLatin1Char(' '), QLatin1Char('_'));
  key.replace(QLatin1Char('/'), QLatin1Char('_'));
  key.replace(QLatin1Char('\\'), QLatin1Char('_'));
  return key;
}

std::optional<QUrl> collectionRarityImageUrl(const QString& cdnBaseUrl, const QString& key) {
  QString segment;
  // Walks whole code points, so a surrogate pair is judged as one character. Dropped characters
  // leave no gap: "gold.50" becomes "gold50".
  for (const char32_t c : key.toUcs4()) {
    if (Paths::isSafeNameCharacter(c)) segment.append(QChar(static_cast<char16_t>(c)));
  }
  if (segment.isEmpty()) return std::nullopt;
  const QUrl url(cdnBaseUrl + CollectionKeys::rarityImagesFolder + segment +
                     CollectionKeys::rarityImageExtension,
                 QUrl::StrictMode);
  // An empty base address leaves no scheme and is refused here too.
  if (!url.isValid() || url.scheme() != QLatin1String("https") || url.host().isEmpty()) {
    return std::nullopt;
  }
  return url;
}

RarityImageStore::RarityImageStore() : RarityImageStore(Environment{}) {}

RarityImageStore::RarityImageStore(Environment environment) : env_(std::move(environment)) {
  if (!env_.placeholders) env_.placeholders = &ReviewPlaceholderAssets::shared();
  // The base address is asked for anew at each download, so a changed configuration applies
  // without rebuilding the store.
  if (!env_.cdnBaseUrl) {
    env_.cdnBaseUrl = [] { return AppConfiguration::shared().imageCdnBaseUrl(); };
  }
}

RarityImageStore::~RarityImageStore() = default;

RarityImageStore& RarityImageStore::shared() {
  // Allocated once and never deleted, so the reference stays usable while other statics are
  // destroyed at exit.
  static RarityImageStore* store = new RarityImageStore();
  return *store;
}

bool RarityImageStore::isReviewMode() const {
  return env_.placeholders->isReviewPlaceholderModeOn();
}

std::optional<QImage> RarityImageStore::tableImage(const QString& key) const {
  const std::lock_guard lock(mutex_);
  const auto found = rarityImageCache_.constFind(key);
  if (found == rarityImageCache_.constEnd()) return std::nullopt;
  // Returns a copy sharing the pixels, which outlives the lock and a later reset; a pointer into
  // the hash would not.
  return *found;
}

std::optional<QImage> RarityImageStore::placeholderRarityImage(const QString& rarityName) const {
  const QString fileName =
      ReviewPlaceholderAssets::rarityImageName(collectionRarityImageKey(rarityName));
  const std::optional<QByteArray> data = env_.placeholders->imageData(fileName);
  if (!data) return std::nullopt;
  return decodeImage(*data);
}

std::optional<QImage> RarityImageStore::cachedRarityImage(const QString& rarityName) const {
  if (isReviewMode()) return placeholderRarityImage(rarityName);
  return tableImage(collectionRarityImageKey(rarityName));
}

std::optional<QImage> RarityImageStore::worldTourRarityImage() const {
  return cachedRarityImage(QString(CollectionKeys::worldTourRarity));
}

QCoro::Task<std::optional<QImage>> RarityImageStore::loadRarityImageIfNeeded(QString rarityName) {
  if (isReviewMode()) co_return placeholderRarityImage(rarityName);
  const QString key = collectionRarityImageKey(rarityName);
  if (const std::optional<QImage> held = tableImage(key)) co_return held;
  // Runs unlocked, so overlapping calls for one key can both download; the later insert replaces
  // the earlier.
  const std::optional<QImage> image = co_await downloadRarityImage(key);
  if (image) {
    const std::lock_guard lock(mutex_);
    rarityImageCache_.insert(key, *image);
  }
  co_return image;
}

QCoro::Task<void> RarityImageStore::prefetchRarityImages(QStringList rarityNames) {
  if (isReviewMode()) co_return;
  QStringList missing;
  {
    // This scope ends the lock before the downloads: a std::mutex must be unlocked by its locking
    // thread, and holding it across a suspension would block readers.
    const std::lock_guard lock(mutex_);
    for (const QString& name : rarityNames) {
      QString key = collectionRarityImageKey(name);
      if (!rarityImageCache_.contains(key)) missing.append(std::move(key));
    }
  }
  for (const QString& key : missing) {
    const std::optional<QImage> image = co_await downloadRarityImage(key);
    if (!image) continue;
    const std::lock_guard lock(mutex_);
    rarityImageCache_.insert(key, *image);
  }
}

QCoro::Task<std::optional<QImage>> RarityImageStore::downloadRarityImage(QString key) {
  const std::optional<QUrl> url = collectionRarityImageUrl(env_.cdnBaseUrl(), key);
  if (!url) co_return std::nullopt;
  HttpResponse response;
  bool answered = false;
  try {
    if (env_.download) {
      response = co_await env_.download(*url);
    } else {
      if (!session_) session_ = std::make_unique<HttpsSession>();
      response = co_await session_->get(*url);
    }
    // Reached only when the await returned, so a response left at its defaults by an exception is
    // not taken for an answer.
    answered = true;
  } catch (const std::exception&) {
  }
  if (!answered || response.statusCode != 200 || response.body.isEmpty()) co_return std::nullopt;
  // The closure owns the bytes, so they live as long as the background decoding needs them.
  auto decode = [body = std::move(response.body)] { return decodeImage(body); };
  co_return co_await runInBackground(std::move(decode));
}

// A download already under way still inserts its picture afterwards.
void RarityImageStore::reset() {
  const std::lock_guard lock(mutex_);
  rarityImageCache_.clear();
}

}  // namespace ostrel
