#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QSize>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

#include "testing/TestCertificateAuthority.h"

class QSslServer;
class QSslSocket;

namespace ostrel::testing {

// An image CDN for tests: HTTP/1.1 over TLS on 127.0.0.1, with a certificate of the throw-away
// CA. It serves generated pictures under the CDN's paths of card, small-card, face and rarity
// images, answers scripted statuses and bodies per path, holds the requests of a path until the
// test releases them (a slow CDN without real time passing), and records every request target
// it receives. A path without an answer gets one from the responder, if set, else 404.
//
// Paths are matched without their query; the recorded targets keep it.
//
// Lives on the thread that made it, which must run its event loop (the test's main thread).
class TestImageCdn : public QObject {
  Q_OBJECT

public:
  struct Response {
    int status = 200;
    QByteArray body;
  };

  explicit TestImageCdn(const TestCertificateAuthority::Identity& identity,
                        QObject* parent = nullptr);
  ~TestImageCdn() override;

  quint16 port() const;
  // "https://" + host + ":" + port, without a trailing "/".
  QString baseUrl(const QString& host = QStringLiteral("localhost")) const;

  // A PNG picture whose pixels follow from `seed`: the same seed gives the same bytes, another
  // seed other bytes.
  static QByteArray makePicture(const QString& seed, QSize size = QSize(40, 56));

  // Serves a generated picture under the path of its kind and returns its bytes:
  // "/players/<name>.<ext>", "/players/<name>_small.<ext>", "/playerfaces/<name>.<ext>",
  // "/rarityimages/<name>.<ext>".
  QByteArray addCardImage(const QString& name, const QString& extension = QStringLiteral("png"));
  QByteArray addSmallCardImage(const QString& name,
                               const QString& extension = QStringLiteral("png"));
  QByteArray addFace(const QString& name, const QString& extension = QStringLiteral("png"));
  QByteArray addRarityImage(const QString& name, const QString& extension = QStringLiteral("png"));

  // Any answer for a path: another status, an empty body, a picture under another path.
  void setResponse(const QString& path, Response response);

  // Draws the picture of a path that has no answer yet (no value: 404); what it gives becomes
  // that path's answer. Called on the thread of the CDN.
  using Responder = std::function<std::optional<QByteArray>(const QString& path)>;
  void setResponder(Responder responder) { responder_ = std::move(responder); }

  // Requests for `path` wait, unanswered, until `release` (which also stops holding the path).
  void hold(const QString& path);
  void release(const QString& path);
  void releaseAll();
  int heldCount() const { return static_cast<int>(held_.size()); }

  // Run this thread's event loop until `count` requests are held, or have arrived in all; false
  // when a generous guard ran out first (the test then fails instead of hanging).
  bool waitForHeld(int count);
  bool waitForRequests(int count);

  // Every request target (path and query), in arrival order.
  const QStringList& requestedTargets() const { return targets_; }
  void clearRequests() { targets_.clear(); }

Q_SIGNALS:
  void changed();

private:
  struct HeldRequest {
    QPointer<QSslSocket> socket;
    QString path;
  };

  void accept();
  void readRequests(QSslSocket* socket);
  void answer(QSslSocket* socket, const QString& path);
  QByteArray addPicture(const QString& path);
  template <typename Condition>
  bool waitUntil(Condition condition);

  std::unique_ptr<QSslServer> server_;
  QHash<QString, Response> responses_;
  Responder responder_;
  QSet<QString> heldPaths_;
  QList<HeldRequest> held_;
  QHash<QSslSocket*, QByteArray> buffers_;
  QSet<QSslSocket*> busy_;  // a held request is open on the connection
  QStringList targets_;
};

}  // namespace ostrel::testing
