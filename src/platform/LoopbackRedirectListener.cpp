#include "platform/LoopbackRedirectListener.h"
#include "platform/HttpReasonPhrase.h"

#include <qcoro/qcorosignal.h>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QUrl>

namespace ostrel {
namespace {

QByteArray page(const QByteArray& text) {
  return "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>Ostrel</title></head>"
         "<body><p>" +
         text + "</p></body></html>";
}

}  // namespace

RedirectRequest parseRedirectRequest(QByteArrayView received, const QString& path) {
  using Outcome = RedirectRequest::Outcome;
  const qsizetype end = received.indexOf("\r\n\r\n");
  if (end < 0) {
    return {received.size() > kRedirectRequestMaximumHeadSize ? Outcome::badRequest
                                                              : Outcome::incomplete};
  }
  // A whole head holds a line end, so the request line is well defined.
  const QByteArray requestLine = received.first(received.indexOf("\r\n")).toByteArray();
  const QList<QByteArray> parts = requestLine.split(' ');
  if (parts.size() != 3 || !parts[2].startsWith("HTTP/1.")) return {Outcome::badRequest};
  if (parts[0] != "GET") return {Outcome::methodNotAllowed};
  const QUrl target(QString::fromLatin1(parts[1]), QUrl::StrictMode);
  if (!target.isValid() || target.isEmpty() || !target.scheme().isEmpty() ||
      target.path() != path) {
    return {Outcome::notFound};
  }
  return {Outcome::redirect, QUrlQuery(target)};
}

LoopbackRedirectListener::LoopbackRedirectListener(QString path, QObject* parent)
    : QObject(parent), path_(std::move(path)), server_(std::make_unique<QTcpServer>()) {
  connect(server_.get(), &QTcpServer::newConnection, this, &LoopbackRedirectListener::accept);
}

LoopbackRedirectListener::~LoopbackRedirectListener() {
  close();
}

bool LoopbackRedirectListener::listen() {
  if (closed_) return false;
  // Only this machine can reach the port: never a wildcard address.
  if (!server_->listen(QHostAddress::LocalHost, 0)) return false;
  port_ = server_->serverPort();
  return true;
}

bool LoopbackRedirectListener::isListening() const {
  return server_->isListening();
}

QString LoopbackRedirectListener::redirectUri() const {
  return QStringLiteral("http://127.0.0.1:%1%2").arg(port_).arg(path_);
}

void LoopbackRedirectListener::close() {
  const bool wasOpen = !closed_;
  closed_ = true;
  server_->close();
  const QList<QTcpSocket*> sockets = buffers_.keys();
  buffers_.clear();
  for (QTcpSocket* socket : sockets) {
    socket->disconnect(this);
    socket->abort();
    socket->deleteLater();
  }
  // Queued, so that the waiter, which owns this listener, resumes from the event loop and not
  // from inside one of this listener's own calls.
  if (wasOpen) {
    QMetaObject::invokeMethod(this, &LoopbackRedirectListener::finished, Qt::QueuedConnection);
  }
}

QCoro::Task<std::optional<QUrlQuery>> LoopbackRedirectListener::waitForRedirect(
    std::stop_token stop) {
  // On this thread the port shuts at once, also when no event loop turns again (the app's exit);
  // the waiter still resumes from the event loop, as `close` queues `finished`. From another
  // thread the close itself is queued.
  std::stop_callback onStop(stop, [this] {
    if (QThread::currentThread() == thread()) {
      close();
    } else {
      QMetaObject::invokeMethod(this, &LoopbackRedirectListener::close, Qt::QueuedConnection);
    }
  });
  while (!redirect_ && !closed_) {
    co_await qCoro(this, &LoopbackRedirectListener::finished);
  }
  co_return redirect_;
}

void LoopbackRedirectListener::accept() {
  while (server_->hasPendingConnections()) {
    QTcpSocket* socket = server_->nextPendingConnection();
    if (!socket) continue;
    if (closed_) {
      socket->abort();
      socket->deleteLater();
      continue;
    }
    socket->setParent(nullptr);  // owned through buffers_ until answered or closed
    buffers_.insert(socket, {});
    connect(socket, &QTcpSocket::readyRead, this, [this, socket] { read(socket); });
    connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
      if (buffers_.remove(socket)) socket->deleteLater();
    });
    read(socket);
  }
}

void LoopbackRedirectListener::read(QTcpSocket* socket) {
  const auto found = buffers_.find(socket);
  if (found == buffers_.end()) return;
  QByteArray& buffer = found.value();
  buffer += socket->readAll();
  RedirectRequest request = parseRedirectRequest(buffer, path_);
  switch (request.outcome) {
    case RedirectRequest::Outcome::incomplete:
      return;
    case RedirectRequest::Outcome::badRequest:
      answer(socket, 400, page("Bad request."));
      return;
    case RedirectRequest::Outcome::methodNotAllowed:
      answer(socket, 405, page("Method not allowed."));
      return;
    case RedirectRequest::Outcome::notFound:
      answer(socket, 404, page("Not found."));
      return;
    case RedirectRequest::Outcome::redirect:
      break;
  }
  redirect_ = std::move(request.query);
  // The same page whatever the answer says: the app, not this page, reports the outcome.
  answer(socket, 200, page("You can close this window and return to Ostrel."));
  close();
}

void LoopbackRedirectListener::answer(QTcpSocket* socket, int status, const QByteArray& body) {
  // The socket leaves the listener's care: it closes itself once the page is written.
  buffers_.remove(socket);
  socket->disconnect(this);
  connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
  socket->write("HTTP/1.1 " + QByteArray::number(status) + ' ' + httpReasonPhrase(status) +
                "\r\nContent-Type: text/html; charset=utf-8\r\nCache-Control: no-store\r\n"
                "Content-Length: " +
                QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
  socket->disconnectFromHost();
}

}  // namespace ostrel
