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

RemoteImageLoader::RemoteImageLoader(HttpsSession* session) : session_(session) {}

RemoteImageLoader::~RemoteImageLoader() = default;

HttpsSession& RemoteImageLoader::session() {
  if (session_) return *session_;
  if (!ownSession_) ownSession_ = std::make_unique<HttpsSession>();
  return *ownSession_;
}

QCoro::Task<QByteArray> RemoteImageLoader::image(QString url) {
  const QString key = trimmedText(url);
  if (const auto cached = cache_.constFind(key); cached != cache_.constEnd()) {
    const QByteArray bytes = cached.value();
    co_return bytes;
  }
  const QUrl address(key, QUrl::StrictMode);
  if (key.isEmpty() || !address.isValid() || address.isRelative()) {
    throw AppError(QString(kErrorDomain), 1, QStringLiteral("Invalid URL"));
  }
  const HttpResponse response = co_await session().get(address);
  if (response.statusCode >= 400) {
    throw AppError(QString(kErrorDomain), response.statusCode,
                   QStringLiteral("HTTP ") + QString::number(response.statusCode));
  }
  cache_.insert(key, response.body);
  const QByteArray bytes = response.body;
  co_return bytes;
}

}  // namespace ostrel
