#pragma once

#include <qcoro/qcorotask.h>

#include <QByteArray>
#include <QHash>
#include <QLatin1StringView>
#include <QString>
#include <deque>
#include <memory>

namespace ostrel {

class HttpsSession;

// The bytes of banner images given as absolute addresses, downloaded over https only (another
// scheme fails before anything is sent) and kept in memory, keyed by the trimmed address, for
// the rest of the process: no expiry, no check that the bytes are a picture, but at most
// `maxCachedBytes` in all (the oldest banners are forgotten first, and one larger than that is
// returned but not kept).
// Overlapping calls for one address each download. Failures are `AppError`s: domain
// "RemoteImage" code 1 "Invalid URL" for a text that is no address, the status and "HTTP "
// followed by it for an answer of 400 or more; transport failures pass unchanged. Main thread.
class RemoteImageLoader {
public:
  static constexpr QLatin1StringView kErrorDomain{"RemoteImage"};
  static constexpr qint64 kMaxCachedBytes = 32 * 1024 * 1024;

  // The app's loader, made on first use and kept.
  static RemoteImageLoader& shared();

  // Null: a session of the app's trust roots, made on first download.
  explicit RemoteImageLoader(HttpsSession* session = nullptr,
                             qint64 maxCachedBytes = kMaxCachedBytes);
  ~RemoteImageLoader();
  RemoteImageLoader(const RemoteImageLoader&) = delete;
  RemoteImageLoader& operator=(const RemoteImageLoader&) = delete;

  QCoro::Task<QByteArray> image(QString url);

  bool contains(const QString& key) const { return cache_.contains(key); }

private:
  HttpsSession& session();
  void keep(const QString& key, const QByteArray& bytes);

  HttpsSession* session_;
  std::unique_ptr<HttpsSession> ownSession_;
  QHash<QString, QByteArray> cache_;
  std::deque<QString> order_;  // the cached keys, oldest first
  qint64 cachedBytes_ = 0;
  qint64 maxCachedBytes_;
};

}  // namespace ostrel
