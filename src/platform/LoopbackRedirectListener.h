#pragma once

#include <qcoro/qcorotask.h>
#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QString>
#include <QUrlQuery>
#include <memory>
#include <optional>
#include <stop_token>

class QTcpServer;
class QTcpSocket;

namespace ostrel {

// What a browser's request to the loopback listener asks for, read from the bytes received so far.
struct RedirectRequest {
  enum class Outcome {
    incomplete,        // no whole head yet; more bytes may come
    badRequest,        // not an HTTP/1 request line, or a head past the size limit
    methodNotAllowed,  // not a GET
    notFound,          // another path, or a target that is not a plain path and query
    redirect,          // the redirect: `query` holds its query
  };
  Outcome outcome = Outcome::incomplete;
  std::optional<QUrlQuery> query;
};

// A browser's request head is far smaller; anything longer is not a browser's redirect.
inline constexpr qsizetype kRedirectRequestMaximumHeadSize = 16 * 1024;

// Reads the request head in `received` (bytes from the socket) against the redirect `path`.
RedirectRequest parseRedirectRequest(QByteArrayView received, const QString& path);

// The end of a web sign-in in the system browser: a plain HTTP listener on 127.0.0.1, on a port
// the system picks, that takes the one redirect the provider sends the browser to. The first GET
// of the redirect path is the answer; requests for other paths get 404 and change nothing. The
// browser is told it may close its window, and the listener stops listening at once: on the
// answer, on a stop request, on `close` and when it is destroyed.
//
// Main thread only (it lives on the thread that made it, which runs an event loop).
class LoopbackRedirectListener : public QObject {
  Q_OBJECT

public:
  // `path` starts with "/".
  explicit LoopbackRedirectListener(QString path, QObject* parent = nullptr);
  ~LoopbackRedirectListener() override;

  // False when no port could be had.
  bool listen();
  bool isListening() const;
  quint16 port() const { return port_; }
  // "http://127.0.0.1:<port><path>"
  QString redirectUri() const;

  // The query of the redirect, once the browser has brought it; nothing when `stop` was
  // requested or the listener was closed first. A stop closes the port before it returns.
  // One waiter at a time.
  QCoro::Task<std::optional<QUrlQuery>> waitForRedirect(std::stop_token stop = {});

  void close();

Q_SIGNALS:
  void finished();

private:
  void accept();
  void read(QTcpSocket* socket);
  void answer(QTcpSocket* socket, int status, const QByteArray& page);

  QString path_;
  std::unique_ptr<QTcpServer> server_;
  QHash<QTcpSocket*, QByteArray> buffers_;
  quint16 port_ = 0;
  std::optional<QUrlQuery> redirect_;
  bool closed_ = false;
};

}  // namespace ostrel
