/*
 * Parses HTTP requests by hand from TLS sockets and answers them from a table of responses keyed
 * by path. Incoming bytes gather in a buffer per connection; a complete request head is recorded,
 * then either answered or parked as held. A parked request marks its connection busy, which stops
 * further parsing there until the path is released. The `changed` signal ties this to the waiting
 * methods, which run a nested event loop on the same thread and test their condition again at each
 * signal.
 */
#include "testing/TestImageCdn.h"
#include "platform/HttpReasonPhrase.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QEventLoop>
#include <QImage>
#include <QPainter>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTimer>

namespace ostrel::testing {
namespace {

constexpr int kGuardMs = 30000;

// Informational, 204 and 304 answers carry no body in HTTP, so they are sent without a length or
// content type.
bool statusHasBody(int status) {
  return status >= 200 && status != 204 && status != 304;
}

}  // namespace

TestImageCdn::TestImageCdn(const TestCertificateAuthority::Identity& identity, QObject* parent)
    : QObject(parent), server_(std::make_unique<QSslServer>()) {
  QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
  configuration.setLocalCertificate(QSslCertificate(identity.certificatePem, QSsl::Pem));
  configuration.setPrivateKey(QSslKey(identity.privateKeyPem, QSsl::Ec, QSsl::Pem));
  configuration.setPeerVerifyMode(QSslSocket::VerifyNone);
  server_->setSslConfiguration(configuration);
  connect(server_.get(), &QSslServer::pendingConnectionAvailable, this, &TestImageCdn::accept);
  // Port 0 lets the system pick a free port, so several servers can run side by side.
  server_->listen(QHostAddress::LocalHost, 0);
}

TestImageCdn::~TestImageCdn() {
  server_->close();
}

quint16 TestImageCdn::port() const {
  return server_->serverPort();
}

QString TestImageCdn::baseUrl(const QString& host) const {
  return QStringLiteral("https://%1:%2").arg(host).arg(port());
}

// Colours and position come from bytes of the seed's SHA-256 digest. With a width of 40, a
// position byte of 215 puts the ellipse's left edge at 215 % 40 = 15. Width and height must be
// above zero because of that remainder.
QByteArray TestImageCdn::makePicture(const QString& seed, QSize size) {
  const QByteArray digest = QCryptographicHash::hash(seed.toUtf8(), QCryptographicHash::Sha256);
  const auto byte = [&digest](int index) { return static_cast<quint8>(digest[index]); };
  QImage image(size, QImage::Format_RGB32);
  image.fill(QColor(byte(0), byte(1), byte(2)));
  QPainter painter(&image);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(byte(3), byte(4), byte(5)));
  painter.drawEllipse(QRect(QPoint(byte(6) % size.width(), byte(7) % size.height()),
                            QSize(size.width() / 2, size.height() / 2)));
  // The painter must let go of the image before it is saved.
  painter.end();
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
}

// The path is the seed, so the bytes equal `makePicture(path)` and differ between paths.
QByteArray TestImageCdn::addPicture(const QString& path) {
  QByteArray bytes = makePicture(path);
  responses_.insert(path, Response{200, bytes});
  return bytes;
}

QByteArray TestImageCdn::addCardImage(const QString& name, const QString& extension) {
  return addPicture(QStringLiteral("/players/") + name + QLatin1Char('.') + extension);
}

QByteArray TestImageCdn::addSmallCardImage(const QString& name, const QString& extension) {
  return addPicture(QStringLiteral("/players/") + name + QStringLiteral("_small.") + extension);
}

QByteArray TestImageCdn::addFace(const QString& name, const QString& extension) {
  return addPicture(QStringLiteral("/playerfaces/") + name + QLatin1Char('.') + extension);
}

QByteArray TestImageCdn::addRarityImage(const QString& name, const QString& extension) {
  return addPicture(QStringLiteral("/rarityimages/") + name + QLatin1Char('.') + extension);
}

void TestImageCdn::setResponse(const QString& path, Response response) {
  responses_.insert(path, std::move(response));
}

void TestImageCdn::hold(const QString& path) {
  heldPaths_.insert(path);
}

void TestImageCdn::release(const QString& path) {
  // The path is dropped first; otherwise a further request for it, read in the loop below, would
  // be held again.
  heldPaths_.remove(path);
  QList<HeldRequest> still;
  QList<HeldRequest> due;
  for (HeldRequest& request : held_) (request.path == path ? due : still).append(request);
  // Stored before answering, because `readRequests` below may append newly held requests of other
  // paths to `held_`.
  held_ = still;
  for (const HeldRequest& request : due) {
    // The socket may have been deleted while its request was held.
    if (!request.socket) continue;
    QSslSocket* socket = request.socket.data();
    // Must come before `readRequests`, which parses nothing for a busy connection.
    busy_.remove(socket);
    answer(socket, request.path);
    readRequests(socket);  // the next request of that connection, if one came meanwhile
  }
  Q_EMIT changed();
}

void TestImageCdn::releaseAll() {
  // A copy, since `release` removes entries from `heldPaths_` during the loop.
  const QSet<QString> paths = heldPaths_;
  for (const QString& path : paths) release(path);
}

// The early test covers a condition that already holds, for which no signal might follow. The
// final test decides the result, so a timeout gives false unless the condition has come true by
// then.
template <typename Condition>
bool TestImageCdn::waitUntil(Condition condition) {
  if (condition()) return true;
  QEventLoop loop;
  const QMetaObject::Connection check = connect(this, &TestImageCdn::changed, &loop, [&] {
    if (condition()) loop.quit();
  });
  QTimer::singleShot(kGuardMs, &loop, &QEventLoop::quit);
  loop.exec();
  disconnect(check);
  return condition();
}

bool TestImageCdn::waitForHeld(int count) {
  return waitUntil([this, count] { return heldCount() >= count; });
}

// Counts from the last `clearRequests`: with two targets recorded, waiting for three needs one
// more.
bool TestImageCdn::waitForRequests(int count) {
  return waitUntil([this, count] { return targets_.size() >= count; });
}

void TestImageCdn::accept() {
  while (server_->hasPendingConnections()) {
    auto* socket = qobject_cast<QSslSocket*>(server_->nextPendingConnection());
    if (!socket) continue;
    socket->setParent(this);
    connect(socket, &QSslSocket::readyRead, this, [this, socket] { readRequests(socket); });
    connect(socket, &QSslSocket::disconnected, this, [this, socket] {
      // The maps are keyed by the socket's address, which a later socket may reuse, so its entries
      // must go.
      buffers_.remove(socket);
      busy_.remove(socket);
      socket->deleteLater();
    });
    // Data may have arrived before `readyRead` was connected, and no further signal need come for
    // it.
    readRequests(socket);
  }
}

// A request ends at the blank line after its head; a body would be taken for the next request, so
// clients must send none. Incomplete or waiting bytes stay in the buffer for a later call.
void TestImageCdn::readRequests(QSslSocket* socket) {
  QByteArray& buffer = buffers_[socket];
  buffer += socket->readAll();
  // One request at a time per connection: a held one blocks those behind it.
  while (!busy_.contains(socket)) {
    const qsizetype end = buffer.indexOf("\r\n\r\n");
    if (end < 0) return;
    const QByteArray head = buffer.left(end);
    buffer.remove(0, end + 4);
    const QList<QByteArray> requestLine = head.left(head.indexOf("\r\n")).split(' ');
    const QString target =
        requestLine.size() >= 2 ? QString::fromUtf8(requestLine[1]) : QStringLiteral("/");
    // "/players/a.png?v=2" gives "/players/a.png"; without a "?" the index is -1 and `left`
    // returns the whole target.
    const QString path = target.left(target.indexOf(QLatin1Char('?')));
    targets_.append(target);
    if (heldPaths_.contains(path)) {
      busy_.insert(socket);
      held_.append(HeldRequest{socket, path});
    } else {
      answer(socket, path);
    }
    Q_EMIT changed();
  }
}

// Looks up the stored response first, then asks the responder. A drawn picture is stored, so the
// responder is asked once for that path; a refusal is not stored, so the next request asks again.
void TestImageCdn::answer(QSslSocket* socket, const QString& path) {
  auto found = responses_.constFind(path);
  if (found == responses_.constEnd() && responder_) {
    if (std::optional<QByteArray> drawn = responder_(path)) {
      found = responses_.insert(path, Response{200, *std::move(drawn)});
    }
  }
  const Response response =
      found != responses_.constEnd() ? *found : Response{404, QByteArray("not found")};
  QByteArray message = "HTTP/1.1 " + QByteArray::number(response.status) + ' ' +
                       httpReasonPhrase(response.status) + "\r\n";
  const bool withBody = statusHasBody(response.status);
  if (withBody) {
    message +=
        "Content-Type: image/png\r\nContent-Length: " + QByteArray::number(response.body.size()) +
        "\r\n";
  }
  message += "Connection: keep-alive\r\n\r\n";
  if (withBody) message += response.body;
  socket->write(message);
}

}  // namespace ostrel::testing
