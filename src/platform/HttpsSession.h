#pragma once

#include <qcoro/qcorotask.h>
#include <QByteArray>
#include <QString>
#include <QUrl>
#include <chrono>
#include <memory>
#include <optional>
#include <stop_token>

#include "platform/AppError.h"

class QNetworkAccessManager;
class QSslConfiguration;

namespace ostrel {

// Failures of URL loading: domain "URL", negative codes as the URL-loading system of the phones
// numbers them.
inline constexpr QLatin1StringView kUrlErrorDomain{"URL"};

enum class UrlErrorCode {
  Unknown = -1,
  BadUrl = -1000,
  TimedOut = -1001,
  UnsupportedUrl = -1002,
  CannotFindHost = -1003,
  CannotConnectToHost = -1004,
  NetworkConnectionLost = -1005,
  BadServerResponse = -1011,
  DataLengthExceedsMaximum = -1103,
  SecureConnectionFailed = -1200,
};

AppError urlError(UrlErrorCode code, std::optional<QString> cause = std::nullopt);

// One answer of an HTTP server.
struct HttpResponse {
  int statusCode = 0;
  QByteArray body;
};

// Bodies larger than this (images, banners, documents) are refused.
inline constexpr qint64 kMaxResponseBodyBytes = 16 * 1024 * 1024;

// Requests over HTTPS, the app's one way to reach a web address. Only https is spoken:
// another scheme fails before anything is sent. Certificates and host names are verified
// against the configured trust roots (the app configuration's TrustRootsFile, which stands for
// the platform's roots); redirects never go from https to a weaker scheme. Nothing is cached and
// no cookie or credential outlives the session.
//
// Confined to the thread that made it, which must run an event loop; requests resume there.
class HttpsSession {
public:
  struct Options {
    // Empty: the app configuration's trust roots.
    QString trustRootsFile;
    // A transfer that receives nothing for this long fails with TimedOut.
    std::chrono::milliseconds inactivityTimeout{60000};
    // A body that grows past this ends the transfer with DataLengthExceedsMaximum.
    qint64 maxBodyBytes = kMaxResponseBodyBytes;
  };

  HttpsSession();
  explicit HttpsSession(Options options);
  ~HttpsSession();
  HttpsSession(const HttpsSession&) = delete;
  HttpsSession& operator=(const HttpsSession&) = delete;

  // One GET. Any answer of the server is returned, whatever its status; an invalid URL
  // (BadUrl), a scheme other than https (UnsupportedUrl) and transport failures throw. A stop
  // of `stop` ends the transfer at once with the cancellation error.
  QCoro::Task<HttpResponse> get(QUrl url, std::stop_token stop = {});
  // One POST of `body` as `contentType`, with the same rules as `get`.
  QCoro::Task<HttpResponse> post(QUrl url, QByteArray body, QByteArray contentType,
                                 std::stop_token stop = {});

private:
  QCoro::Task<HttpResponse> send(QUrl url, std::optional<QByteArray> postBody,
                                 QByteArray contentType, std::stop_token stop);

  std::unique_ptr<QNetworkAccessManager> manager_;
  std::unique_ptr<QSslConfiguration> ssl_;
  std::chrono::milliseconds inactivityTimeout_;
  qint64 maxBodyBytes_;
};

}  // namespace ostrel
