/*
 * Turns a GET or POST into a coroutine that yields the status and body or throws an AppError. Both
 * kinds go through `send`, which checks the URL, starts the transfer with the session's TLS
 * settings, gathers the body within the limit as it arrives and waits for the reply to finish. A
 * stop, the size limit and the inactivity timer each end a transfer by aborting it, so `send`
 * works out the cause afterwards in a fixed order. The session must outlive its requests, since
 * its manager owns the replies.
 */
#include "platform/HttpsSession.h"

#include <qcoro/qcorosignal.h>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QSslCertificate>
#include <QSslConfiguration>

#include "platform/AppConfiguration.h"

namespace ostrel {
namespace {

QString urlErrorMessage(UrlErrorCode code) {
  switch (code) {
    case UrlErrorCode::BadUrl:
      return QStringLiteral("The address is not valid.");
    case UrlErrorCode::TimedOut:
      return QStringLiteral("The request timed out.");
    case UrlErrorCode::UnsupportedUrl:
      return QStringLiteral("The address is not supported.");
    case UrlErrorCode::CannotFindHost:
      return QStringLiteral("The server could not be found.");
    case UrlErrorCode::CannotConnectToHost:
      return QStringLiteral("Could not connect to the server.");
    case UrlErrorCode::NetworkConnectionLost:
      return QStringLiteral("The network connection was lost.");
    case UrlErrorCode::BadServerResponse:
      return QStringLiteral("The server sent a bad response.");
    case UrlErrorCode::DataLengthExceedsMaximum:
      return QStringLiteral("The response is too large.");
    case UrlErrorCode::SecureConnectionFailed:
      return QStringLiteral("A secure connection to the server could not be made.");
    // Leaves the switch for the general text, which also covers a value outside the enumerators.
    case UrlErrorCode::Unknown:
      break;
  }
  return QStringLiteral("The request failed.");
}

// `send` asks for this only when the reply has no HTTP status, after it has ruled out a stop and
// the size limit. Those two also end in OperationCanceledError and would otherwise be reported as
// TimedOut.
UrlErrorCode transportErrorCode(QNetworkReply::NetworkError error) {
  switch (error) {
    case QNetworkReply::HostNotFoundError:
      return UrlErrorCode::CannotFindHost;
    case QNetworkReply::ConnectionRefusedError:
      return UrlErrorCode::CannotConnectToHost;
    case QNetworkReply::RemoteHostClosedError:
      return UrlErrorCode::NetworkConnectionLost;
    case QNetworkReply::TimeoutError:
    case QNetworkReply::OperationCanceledError:  // what the inactivity timer ends a transfer with
      return UrlErrorCode::TimedOut;
    case QNetworkReply::SslHandshakeFailedError:
      return UrlErrorCode::SecureConnectionFailed;
    case QNetworkReply::ProtocolUnknownError:
      return UrlErrorCode::UnsupportedUrl;
    default:
      return UrlErrorCode::Unknown;
  }
}

}  // namespace

// The enumerator's value becomes the error's code, so TimedOut arrives as -1001; `cause` carries
// the transport's own text when there is one.
AppError urlError(UrlErrorCode code, std::optional<QString> cause) {
  return AppError(QString(kUrlErrorDomain), static_cast<int>(code), urlErrorMessage(code),
                  std::move(cause));
}

HttpsSession::HttpsSession() : HttpsSession(Options{}) {}

HttpsSession::HttpsSession(Options options)
    : manager_(std::make_unique<QNetworkAccessManager>()),
      ssl_(std::make_unique<QSslConfiguration>(QSslConfiguration::defaultConfiguration())),
      inactivityTimeout_(options.inactivityTimeout),
      maxBodyBytes_(options.maxBodyBytes) {
  const QString rootsFile = options.trustRootsFile.isEmpty()
                                ? AppConfiguration::shared().trustRootsFile()
                                : options.trustRootsFile;
  // The configured roots replace the system's: an unreadable file trusts nobody.
  ssl_->setCaCertificates(QSslCertificate::fromPath(rootsFile, QSsl::Pem));
  ssl_->setPeerVerifyMode(QSslSocket::VerifyPeer);
  ssl_->setProtocol(QSsl::TlsV1_2OrLater);
  // Redirects that are followed are handled inside the manager, so `send` sees the final answer's
  // status and not the 302 before it.
  manager_->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
}

// Defined here because the header only forward-declares the manager and the TLS configuration, and
// unique_ptr needs complete types to delete them.
HttpsSession::~HttpsSession() = default;

QCoro::Task<HttpResponse> HttpsSession::get(QUrl url, std::stop_token stop) {
  return send(std::move(url), std::nullopt, {}, std::move(stop));
}

QCoro::Task<HttpResponse> HttpsSession::post(QUrl url, QByteArray body, QByteArray contentType,
                                             std::stop_token stop) {
  return send(std::move(url), std::move(body), std::move(contentType), std::move(stop));
}

// The parameters are taken by value so that the coroutine's frame owns them while it is suspended;
// references could dangle by the time it resumes.
QCoro::Task<HttpResponse> HttpsSession::send(QUrl url, std::optional<QByteArray> postBody,
                                             QByteArray contentType, std::stop_token stop) {
  if (stop.stop_requested()) throw AppError::cancellation();
  if (!url.isValid()) throw urlError(UrlErrorCode::BadUrl);
  if (url.scheme() != QLatin1String("https")) throw urlError(UrlErrorCode::UnsupportedUrl);
  if (url.host().isEmpty()) throw urlError(UrlErrorCode::BadUrl);

  QNetworkRequest request(url);
  // The TLS settings are not installed on the manager, so a request made without this line would
  // use Qt's defaults instead of the configured roots.
  request.setSslConfiguration(*ssl_);
  request.setTransferTimeout(static_cast<int>(inactivityTimeout_.count()));
  // Cookies neither sent nor kept: every request stands alone.
  request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
  request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
  // Becomes null if the reply is destroyed during the wait, which the check after the wait relies
  // on.
  QPointer<QNetworkReply> reply;
  // The optional decides the method, not the size of the body: an empty body is still sent as a
  // POST.
  if (postBody) {
    request.setHeader(QNetworkRequest::ContentTypeHeader, contentType);
    reply = manager_->post(request, *postBody);
  } else {
    reply = manager_->get(request);
  }
  QNetworkReply* pending = reply.data();
  // The body is taken as it arrives, so that one past the limit is never held whole.
  QByteArray body;
  bool tooLarge = false;
  const auto take = [&body, &tooLarge, pending, limit = maxBodyBytes_] {
    if (tooLarge) return;
    // With a limit of 1000 and 900 bytes held, room is 100: 100 waiting bytes are taken, 101 abort
    // the transfer. A missing Content-Length reads as 0 and passes the first test, so the count of
    // received bytes must decide as well.
    const qint64 room = limit - body.size();
    const qint64 declared = pending->header(QNetworkRequest::ContentLengthHeader).toLongLong();
    if (declared > limit || pending->bytesAvailable() > room) {
      tooLarge = true;
      pending->abort();  // finishes the reply; nothing below touches it again
      return;
    }
    body += pending->readAll();
  };
  QObject::connect(pending, &QNetworkReply::readyRead, pending, take);
  // Queued, also from the reply's own thread: an abort finishes the reply at once, and that
  // must come while the finish is awaited.
  const std::stop_callback abortOnStop(stop, [pending] {
    // The callback runs on whichever thread requests the stop, or at once during construction if
    // the stop came first.
    QMetaObject::invokeMethod(pending, &QNetworkReply::abort, Qt::QueuedConnection);
  });
  co_await qCoro(pending, &QNetworkReply::finished);
  if (!reply) throw urlError(UrlErrorCode::Unknown);
  // Drops the connection to `take`, which refers to locals of this coroutine and must not run once
  // they are gone.
  reply->disconnect(pending);
  // Deletion waits for the event loop, so the reply can still be read below.
  reply->deleteLater();
  if (stop.stop_requested()) throw AppError::cancellation();
  if (tooLarge) throw urlError(UrlErrorCode::DataLengthExceedsMaximum);

  const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
  // Qt reports a 404 as an error as well, so the status attribute and not `error()` decides here:
  // a 404 goes back to the caller as a response.
  if (!status.isValid()) {
    throw urlError(transportErrorCode(reply->error()), reply->errorString());
  }
  HttpResponse response;
  response.statusCode = status.toInt();
  // Collects the bytes that no readyRead has handed over yet, under the same limit, hence the
  // second check.
  take();
  if (tooLarge) throw urlError(UrlErrorCode::DataLengthExceedsMaximum);
  response.body = std::move(body);
  co_return response;
}

}  // namespace ostrel
