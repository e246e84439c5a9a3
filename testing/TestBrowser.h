#pragma once

#include <qcoro/qcorotask.h>
#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>
#include <memory>

class QNetworkAccessManager;
class QSslConfiguration;

namespace ostrel::testing {

// Plays the system browser of a web sign-in: loads a page, https trusted through the given roots
// or plain http, and follows its redirects from one scheme to the other as a browser does.
//
// Lives on the thread that made it, which must run its event loop.
class TestBrowser {
public:
  struct Page {
    QUrl url;
    int status = 0;  // 0: no answer
    QByteArray body;
  };

  explicit TestBrowser(const QString& trustRootsFile);
  ~TestBrowser();
  TestBrowser(const TestBrowser&) = delete;
  TestBrowser& operator=(const TestBrowser&) = delete;

  // Loads `url` and the pages it redirects to (five at most); the pages in order.
  QCoro::Task<QList<Page>> visit(QUrl url);
  // Starts a visit and returns at once, for an "open this address" hook that cannot wait.
  void open(const QUrl& url);

  // Every page loaded so far, in order.
  const QList<Page>& pages() const { return pages_; }
  int visitsInFlight() const { return inFlight_; }

private:
  std::unique_ptr<QNetworkAccessManager> manager_;
  std::unique_ptr<QSslConfiguration> ssl_;
  QList<Page> pages_;
  int inFlight_ = 0;
};

}  // namespace ostrel::testing
