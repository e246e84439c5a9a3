/*
 * Turns a pack artwork reference into encoded image bytes by one of two routes. `image` sorts the
 * trimmed reference into web address, foreign scheme or server path, and hands the first and last
 * to `loads_` under separate key prefixes, each with a loader that ends in `fetchRemote` or
 * `fetchFromServer`. Server refusals are kept in `refusedPaths_`, which `forgetAccount` empties,
 * while `accountGeneration_` keeps late refusals out.
 */
#include "cards/PackImageLoader.h"

#include <QUrl>

#include "cards/ImageCache.h"
#include "net/GRPCLoginService.h"
#include "net/GameClientKeys.h"
#include "net/SessionExpiry.h"

namespace ostrel {
namespace {

// The prefixes keep the two routes apart in the one cache: neither is the start of the other, so a
// web address and a server path can't share a key.
const QString kRemoteKeyPrefix = QStringLiteral("packImageRemote:");
const QString kServerKeyPrefix = QStringLiteral("packImage:");

bool isWebAddress(const QString& reference) {
  return reference.startsWith(QLatin1String("https://")) ||
         reference.startsWith(QLatin1String("http://"));
}

// Any other reference that names a scheme ("file:", "javascript:", "HTTPS:") is an address the
// app does not fetch, and no server path either.
bool namesScheme(const QString& reference) {
  return !QUrl(reference).scheme().isEmpty();
}

// The game server's answers that the same request would get again: INVALID_ARGUMENT, NOT_FOUND,
// PERMISSION_DENIED, FAILED_PRECONDITION and OUT_OF_RANGE (not a failure to reach it), unless
// they say that the session has expired: the next session is answered anew.
bool isRefusal(const AppError& error) {
  if (error.domain() != GameErrorDomain::failure) return false;
  const int code = error.code();
  // The codes stand in the order of the names above. UNAVAILABLE (14), for one, is not among them,
  // so the next request for that path asks again.
  if (code != 3 && code != 5 && code != 7 && code != 9 && code != 11) return false;
  return !isSessionExpiredError(code, error.message());
}

}  // namespace

namespace {

QCoro::Task<QByteArray> packImageFromGameServer(QString path) {
  const PackImage reply = co_await GRPCLoginService::shared().getPackImage(std::move(path));
  co_return reply.image;
}

}  // namespace

PackImageLoader& PackImageLoader::shared() {
  static PackImageLoader* loader = [] {
    Options options;
    options.fetchFromServer = &packImageFromGameServer;
    return new PackImageLoader(std::move(options));
  }();
  return *loader;
}

PackImageLoader::PackImageLoader(Options options)
    : fetchFromServer_(std::move(options.fetchFromServer)),
      session_(HttpsSession::Options{options.trustRootsFile}),
      loads_(options.cache ? *options.cache : ImageCache::shared(), kDownloadPermits) {}

QCoro::Task<QByteArray> PackImageLoader::image(QString reference) {
  const QString trimmed = reference.trimmed();
  if (isWebAddress(trimmed)) {
    const QString key = kRemoteKeyPrefix + trimmed;
    InFlightImageLoads::Loader loader = [this, trimmed] { return fetchRemote(trimmed); };
    co_return co_await loads_.cachedLoad(key, std::move(loader));
  }
  if (namesScheme(trimmed)) throw urlError(UrlErrorCode::UnsupportedUrl);
  // This comes before the cache and the download queue, so a refused path costs neither a permit
  // nor a call.
  if (const auto refused = refusedPaths_.constFind(trimmed); refused != refusedPaths_.constEnd()) {
    throw refused.value();
  }
  const QString key = kServerKeyPrefix + trimmed;
  InFlightImageLoads::Loader loader = [this, trimmed] { return fetchFromServer(trimmed); };
  // A refusal sent before the refusals were forgotten belongs to the account that left.
  const quint64 accountAtStart = accountGeneration_;
  std::optional<AppError> failure;
  QByteArray bytes;
  try {
    bytes = co_await loads_.cachedLoad(key, std::move(loader));
  } catch (const AppError& error) {
    failure = error;
  }
  if (failure) {
    // The refusal is still thrown when it is not recorded. If the call began at generation 4 and a
    // sign-out made it 5, the next account may ask for the path afresh.
    if (isRefusal(*failure) && accountGeneration_ == accountAtStart &&
        refusedPaths_.size() < kMaxRefusedPaths) {
      refusedPaths_.insert(trimmed, *failure);
    }
    throw *failure;
  }
  co_return bytes;
}

// Clearing alone is not enough: a call still running would put its refusal back. The new
// generation makes `image` skip that insert.
void PackImageLoader::forgetAccount() {
  refusedPaths_.clear();
  ++accountGeneration_;
}

QCoro::Task<QByteArray> PackImageLoader::cachedLoad(QString key,
                                                    InFlightImageLoads::Loader loader) {
  co_return co_await loads_.cachedLoad(key, std::move(loader));
}

QCoro::Task<QByteArray> PackImageLoader::fetchRemote(QString address) {
  const QUrl url(address, QUrl::StrictMode);
  if (!url.isValid()) throw urlError(UrlErrorCode::BadUrl);
  const HttpResponse response = co_await session_.get(url);
  // Any other status is an error, so the body of a 404 page is never returned as a picture.
  if (response.statusCode < 200 || response.statusCode > 299) {
    throw urlError(UrlErrorCode::BadServerResponse);
  }
  co_return response.body;
}

QCoro::Task<QByteArray> PackImageLoader::fetchFromServer(QString path) {
  if (!fetchFromServer_) {
    throw AppError(QStringLiteral("PackImageLoader"), -1,
                   QStringLiteral("The game service is not connected."));
  }
  co_return co_await fetchFromServer_(path);
}

// With `nowMs` 1000, an end of 1001 is open and an end of 1000 is already closed.
bool isPackOfferOpen(std::optional<std::int64_t> expiresAt, std::int64_t nowMs) {
  return !expiresAt || *expiresAt <= 0 || *expiresAt > nowMs;
}

}  // namespace ostrel
