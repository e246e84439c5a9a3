/*
 * Fetches card pictures through a chain of sources: placeholder art in review mode, then `loads_`,
 * which answers from the cache or runs the loader it is given. The loaders build CDN addresses
 * from a name and try them one after another until `tryAddress` returns a body. A failed address
 * counts as a miss, so the CDN lookups throw only once their list is used up. Coroutines and
 * loaders hold `this`, so the object has to outlive them.
 */
#include "cards/CardImageLoader.h"

#include <QUrl>

#include "cards/CardsKeys.h"
#include "cards/ImageCache.h"
#include "cards/ReviewPlaceholderAssets.h"
#include "platform/AppConfiguration.h"
#include "platform/BlockingWork.h"
#include "platform/Paths.h"
#include "platform/Settings.h"

namespace ostrel {
namespace {

// Tried in this order, one request each, so a picture stored only as "webp" costs three misses
// first.
const QStringList kExtensions = {QStringLiteral("png"), QStringLiteral("jpg"),
                                 QStringLiteral("jpeg"), QStringLiteral("webp")};

// Codes used here: 2 for hidden faces, 400 for an empty name, 404 when no address had the picture.
AppError imagesError(int code, QString message) {
  return AppError(QString(kImagesErrorDomain), code, std::move(message));
}

// The address builders put their own "/" after the base, so all trailing ones go, not just one.
QString withoutTrailingSlashes(QString url) {
  while (url.endsWith(QLatin1Char('/'))) url.chop(1);
  return url;
}

bool isCandidateCharacter(QChar c) {
  return Paths::isSafeNameCharacter(c.unicode());
}

}  // namespace

// Allocated and never deleted, so no destructor runs at exit while a download may still hold
// `this`.
CardImageLoader& CardImageLoader::shared() {
  static CardImageLoader* loader = new CardImageLoader(Options{});
  return *loader;
}

// Settings and placeholders passed in are kept by reference and must outlive the loader.
CardImageLoader::CardImageLoader(Options options)
    : cdnBase_(withoutTrailingSlashes(options.cdnBaseUrl.isEmpty()
                                          ? AppConfiguration::shared().imageCdnBaseUrl()
                                          : options.cdnBaseUrl)),
      settings_(options.settings ? *options.settings : Settings::standard()),
      placeholders_(options.placeholders ? *options.placeholders
                                         : ReviewPlaceholderAssets::shared()),
      session_(HttpsSession::Options{options.trustRootsFile}),
      loads_(options.cache ? *options.cache : ImageCache::shared(), kDownloadPermits) {}

bool CardImageLoader::flag(const QString& key) const {
  return settings_.boolValue(key).value_or(false);
}

// The background work captures the assets pointer and a copy of the name, not `this`. No value
// means that the caller goes on to the ordinary sources.
QCoro::Task<std::optional<QByteArray>> CardImageLoader::placeholderData(QString name) {
  const ReviewPlaceholderAssets* placeholders = &placeholders_;
  auto read = [placeholders, name] { return placeholders->imageData(name); };
  co_return co_await runInBackground(std::move(read));
}

QCoro::Task<QByteArray> CardImageLoader::loadCardImage(QString cardId) {
  // Review mode comes before the hidden-faces check, so placeholder art appears even while faces
  // are hidden; without such art that check still applies.
  if (flag(kReviewPlaceholderModeKey)) {
    const QString placeholder = ReviewPlaceholderAssets::cardImageName(cardId);
    std::optional<QByteArray> bytes = co_await placeholderData(placeholder);
    if (bytes) co_return *std::move(bytes);
  }
  // Checked before the cache, so hiding also covers pictures already downloaded.
  if (flag(kHidePlayerFacesKey)) throw imagesError(2, kPlayerFacesHiddenMessage);
  const QString key = QStringLiteral("cardImage:") + cardId;
  InFlightImageLoads::Loader loader = [this, cardId] {
    return fetchCardImage(kCdnPlayersFolder, cardId);
  };
  co_return co_await loads_.cachedLoad(key, std::move(loader));
}

QCoro::Task<QByteArray> CardImageLoader::loadSmallCardImage(QString cardId) {
  if (flag(kReviewPlaceholderModeKey)) {
    const QString placeholder = ReviewPlaceholderAssets::cardImageName(cardId);
    std::optional<QByteArray> bytes = co_await placeholderData(placeholder);
    if (bytes) co_return *std::move(bytes);
  }
  if (flag(kHidePlayerFacesKey)) throw imagesError(2, kPlayerFacesHiddenMessage);
  // Kept apart from "cardImage:", whose entry may be the full picture; a small request must not be
  // answered with that.
  const QString key = QStringLiteral("cardImageSmallOnly:") + cardId;
  InFlightImageLoads::Loader loader = [this, cardId] { return fetchSmallCardImage(cardId); };
  co_return co_await loads_.cachedLoad(key, std::move(loader));
}

QCoro::Task<QByteArray> CardImageLoader::loadRarityImage(QString rarityName) {
  if (flag(kReviewPlaceholderModeKey)) {
    const QString placeholder = ReviewPlaceholderAssets::rarityImageName(rarityName);
    std::optional<QByteArray> bytes = co_await placeholderData(placeholder);
    if (bytes) co_return *std::move(bytes);
  }
  // The name goes into the key as given, before `candidateNames` filters it, so two spellings that
  // lead to the same file are cached apart.
  const QString key = QStringLiteral("rarityImage:") + rarityName;
  InFlightImageLoads::Loader loader = [this, rarityName] {
    return fetchCardImage(kCdnRarityImagesFolder, rarityName);
  };
  co_return co_await loads_.cachedLoad(key, std::move(loader));
}

// The version stands both in this key and in the address query of `fetchCardImage`, so raising it
// passes over entries cached under the old one. The name "1234" gives "playerFace:v2:1234".
QString CardImageLoader::playerFaceCacheKey(const QString& preferredName) {
  return QStringLiteral("playerFace:v") + playerFaceCdnVersion + QLatin1Char(':') +
         preferredName.trimmed();
}

QCoro::Task<QByteArray> CardImageLoader::loadPlayerFace(QString preferredName,
                                                        QStringList alternativeNames) {
  if (flag(kReviewPlaceholderModeKey)) {
    const QString placeholder = ReviewPlaceholderAssets::faceImageName(preferredName);
    std::optional<QByteArray> bytes = co_await placeholderData(placeholder);
    if (bytes) co_return *std::move(bytes);
  }
  if (flag(kHidePlayerFacesKey)) throw imagesError(2, kPlayerFacesHiddenMessage);
  const QString trimmed = preferredName.trimmed();
  if (trimmed.isEmpty()) throw imagesError(400, kMissingCardIdMessage);

  QStringList names{trimmed};
  for (const QString& alternative : alternativeNames) {
    const QString name = alternative.trimmed();
    if (!name.isEmpty() && name != trimmed) names.append(name);
  }
  // The key holds only the preferred name: requests with other alternatives share it.
  const QString key = playerFaceCacheKey(trimmed);
  InFlightImageLoads::Loader loader = [this, names, trimmed] { return fetchFace(names, trimmed); };
  co_return co_await loads_.cachedLoad(key, std::move(loader));
}

// Any failure of one name, not just a missing picture, moves on to the next; the final error names
// the preferred one.
QCoro::Task<QByteArray> CardImageLoader::fetchFace(QStringList names, QString trimmedName) {
  for (const QString& name : names) {
    try {
      co_return co_await fetchCardImage(kCdnPlayerFacesFolder, name);
    } catch (const std::exception&) {
      // the next name
    }
  }
  throw imagesError(404, kFaceNotFoundPrefix + trimmedName);
}

// Runs a caller's own loader under the same download limit as the loads above. Its key must not
// match one built here for another picture.
QCoro::Task<QByteArray> CardImageLoader::cachedLoad(QString key,
                                                    InFlightImageLoads::Loader loader) {
  co_return co_await loads_.cachedLoad(key, std::move(loader));
}

// Filtering comes first, then the prefix, then the length test: "id1234567890" gives "1234567890"
// and "12345678", while "id123456789" gives just "123456789". A name with no usable character
// gives an empty list.
QStringList CardImageLoader::candidateNames(const QString& name) {
  QString kept;
  kept.reserve(name.size());
  for (const QChar c : name) {
    if (isCandidateCharacter(c)) kept.append(c);
  }
  if (kept.startsWith(QLatin1String("id"))) kept.remove(0, 2);
  if (kept.isEmpty()) return {};
  QStringList candidates{kept};
  if (kept.size() > 9) candidates.append(kept.left(8));
  return candidates;
}

// An invalid address, a transport error and an unusable response look the same to the caller: no
// value.
QCoro::Task<std::optional<QByteArray>> CardImageLoader::tryAddress(QString address) {
  const QUrl url(address, QUrl::StrictMode);
  if (!url.isValid()) co_return std::nullopt;
  try {
    const HttpResponse response = co_await session_.get(url);
    // Only a whole picture counts: not 206, not 304, not an empty 200.
    if (response.statusCode == 200 && !response.body.isEmpty()) co_return response.body;
  } catch (const std::exception&) {
    // a transport failure only moves on to the next address
  }
  co_return std::nullopt;
}

// For "1234567890" in "players" this makes up to 16 requests: 2 names, 2 suffixes, 4 extensions.
// The extensions of the full picture come before those of "_small", and both before the shortened
// name. Without candidates the loops are skipped and the 404 follows with no request sent.
QCoro::Task<QByteArray> CardImageLoader::fetchCardImage(QString folder, QString name) {
  const QStringList candidates = candidateNames(name);
  QStringList suffixes{QString()};
  if (folder == kCdnPlayersFolder) suffixes.append(QStringLiteral("_small"));
  const QString query =
      folder == kCdnPlayerFacesFolder ? QStringLiteral("?v=") + playerFaceCdnVersion : QString();
  for (const QString& candidate : candidates) {
    for (const QString& suffix : suffixes) {
      for (const QString& extension : kExtensions) {
        const QString address = cdnBase_ + QLatin1Char('/') + folder + QLatin1Char('/') +
                                candidate + suffix + QLatin1Char('.') + extension + query;
        std::optional<QByteArray> body = co_await tryAddress(address);
        if (body) co_return *std::move(body);
      }
    }
  }
  throw imagesError(404, kImageNotFoundPrefix + name);
}

// Does not fall back to the full picture; 2 names and 4 extensions make at most 8 requests.
QCoro::Task<QByteArray> CardImageLoader::fetchSmallCardImage(QString name) {
  const QStringList candidates = candidateNames(name);
  for (const QString& candidate : candidates) {
    for (const QString& extension : kExtensions) {
      const QString address = cdnBase_ + QStringLiteral("/players/") + candidate +
                              QStringLiteral("_small.") + extension;
      std::optional<QByteArray> body = co_await tryAddress(address);
      if (body) co_return *std::move(body);
    }
  }
  throw imagesError(404, kSmallImageNotFoundPrefix + name);
}

}  // namespace ostrel
