/*
 * Runs a page load as a coroutine: an answer becomes a page, and a redirect becomes the next
 * request. A visit returns its own pages and also appends them to the list its browser keeps,
 * where overlapping visits can interleave. The in-flight count covers the time from a visit's
 * start to its end.
 */
#include "testing/TestBrowser.h"

#include <qcoro/qcorosignal.h>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QSslCertificate>
#include <QSslConfiguration>

namespace ostrel::testing {

TestBrowser::TestBrowser(const QString& trustRootsFile)
    : manager_(std::make_unique<QNetworkAccessManager>()),
      ssl_(std::make_unique<QSslConfiguration>(QSslConfiguration::defaultConfiguration())) {
  // Replaces the default roots, so https servers are judged by this file's certificates alone.
  ssl_->setCaCertificates(QSslCertificate::fromPath(trustRootsFile, QSsl::Pem));
  ssl_->setPeerVerifyMode(QSslSocket::VerifyPeer);
}

TestBrowser::~TestBrowser() = default;

QCoro::Task<QList<TestBrowser::Page>> TestBrowser::visit(QUrl url) {
  ++inFlight_;
  QList<Page> pages;
  for (int hop = 0; hop < 5 && url.isValid(); ++hop) {
    QNetworkRequest request(url);
    request.setSslConfiguration(*ssl_);
    // Left to itself, Qt would follow redirects internally, hiding the pages in between, and
    // refuse one from https to http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::ManualRedirectPolicy);
    QPointer<QNetworkReply> reply = manager_->get(request);
    QNetworkReply* pending = reply.data();
    co_await qCoro(pending, &QNetworkReply::finished);
    if (!reply) break;
    reply->deleteLater();
    Page page;
    page.url = url;
    page.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    page.body = reply->readAll();
    pages.append(page);
    pages_.append(page);
    const QUrl location = reply->header(QNetworkRequest::LocationHeader).toUrl();
    if (page.status / 100 != 3 || !location.isValid()) break;
    // A relative target such as "/done" keeps the current scheme, host and port.
    url = url.resolved(location);
  }
  --inFlight_;
  co_return pages;
}

void TestBrowser::open(const QUrl& url) {
  // The task runs on by itself once its handle is gone.
  (void)visit(url);
}

}  // namespace ostrel::testing
