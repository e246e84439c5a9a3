/*
 * Serves image bytes from a memory cache and downloads what it lacks. A request looks in the cache
 * first, then checks the address, awaits the session and stores the answer before returning it.
 * The map, the queue of keys and the byte total describe the same entries and have to change
 * together.
 */
#include "sbc/screens/RemoteImageLoader.h"

#include <QUrl>

#include "platform/AppError.h"
#include "platform/HttpsSession.h"
#include "players/TextHelpers.h"

namespace ostrel {

RemoteImageLoader& RemoteImageLoader::shared() {
  static RemoteImageLoader loader;
  return loader;
}

RemoteImageLoader::RemoteImageLoader(HttpsSession* session, qint64 maxCachedBytes)
    : session_(session), maxCachedBytes_(maxCachedBytes) {}

RemoteImageLoader::~RemoteImageLoader() = default;

HttpsSession& RemoteImageLoader::session() {
  if (session_) return *session_;
  if (!ownSession_) ownSession_ = std::make_unique<HttpsSession>();
  return *ownSession_;
}

QCoro::Task<QByteArray> RemoteImageLoader::image(QString url) {
  const QString key = trimmedText(url);
  // A hit leaves the key's place in the queue alone, so entries are dropped by when they were
  // stored, not by when they were last used.
  if (const auto cached = cache_.constFind(key); cached != cache_.constEnd()) {
    const QByteArray bytes = cached.value();
    co_return bytes;
  }
  const QUrl address(key, QUrl::StrictMode);
  if (key.isEmpty() || !address.isValid() || address.isRelative()) {
    throw AppError(QString(kErrorDomain), 1, QStringLiteral("Invalid URL"));
  }
  const HttpResponse response = co_await session().get(address);
  // Thrown before the store, so an error answer is not cached and the next call asks again.
  if (response.statusCode >= 400) {
    throw AppError(QString(kErrorDomain), response.statusCode,
                   QStringLiteral("HTTP ") + QString::number(response.statusCode));
  }
  keep(key, response.body);
  const QByteArray bytes = response.body;
  co_return bytes;
}

void RemoteImageLoader::keep(const QString& key, const QByteArray& bytes) {
  // Also guarantees that the loop below can make enough room by emptying the cache.
  if (bytes.size() > maxCachedBytes_) return;
  // Overlapping downloads of one address both end here. The earlier entry goes first, or its size
  // would be counted twice and its key queued twice.
  if (const auto old = cache_.constFind(key); old != cache_.constEnd()) {
    cachedBytes_ -= old.value().size();
    cache_.erase(old);
    std::erase(order_, key);
  }
  // With a limit of 100, entries of 60 and 30 and a new one of 20, 110 is too much: the 60 goes
  // and the total ends at 50.
  while (!order_.empty() && cachedBytes_ + bytes.size() > maxCachedBytes_) {
    cachedBytes_ -= cache_.take(order_.front()).size();
    order_.pop_front();
  }
  cache_.insert(key, bytes);
  order_.push_back(key);
  cachedBytes_ += bytes.size();
}

}  // namespace ostrel
