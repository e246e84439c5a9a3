/*
 * Loads images over https from a local server and checks what the loader returns, what it keeps in
 * memory and how often the server is asked. The fixture issues the server a certificate from its
 * own authority and hands that authority to the session as trust root. Tests set a response per
 * path, load through the loader, then compare the result with the request count or the cache
 * contents.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <algorithm>
#include <memory>
#include <vector>

#include "platform/HttpsSession.h"
#include "sbc/screens/RemoteImageLoader.h"
#include "support/AwaitTask.h"
#include "testing/TestCertificateAuthority.h"
#include "testing/TestImageCdn.h"

namespace ostrel::testing {
namespace {

// Banners from a local https image server through the loader's memory cache.
class RemoteImageLoaderTest : public ::testing::Test {
protected:
  // The authority's certificate must be on disk before the session is built from its path; the
  // assert ends the setup if writing fails.
  void SetUp() override {
    ASSERT_TRUE(ca_.writeCertificate(caPath_));
    // Made once the trust roots are on disk.
    session_ = std::make_unique<HttpsSession>(HttpsSession::Options{caPath_});
    loader_ = std::make_unique<RemoteImageLoader>(session_.get());
  }

  TaskOutcome<QByteArray> load(const QString& url) { return awaitTask(loader_->image(url)); }

  // Matches by prefix, so a request for /banner.png?v=2 also counts towards /banner.png.
  qsizetype requestsFor(const QString& path) const {
    qsizetype count = 0;
    for (const QString& target : server_.requestedTargets()) count += target.startsWith(path);
    return count;
  }

  // Declaration order matters: the authority must exist before it issues the server's certificate,
  // and the directory before its path is read. The loader comes after the session whose raw
  // pointer it is given, so it is destroyed first.
  TestCertificateAuthority ca_;
  TestImageCdn server_{ca_.issue({QStringLiteral("localhost")}, {QStringLiteral("127.0.0.1")})};
  QTemporaryDir dir_;
  QString caPath_ = dir_.path() + QStringLiteral("/ca.pem");
  std::unique_ptr<HttpsSession> session_;
  std::unique_ptr<RemoteImageLoader> loader_;
};

TEST_F(RemoteImageLoaderTest, ABannerIsDownloadedOnceUnderItsTrimmedAddress) {
  server_.setResponse(QStringLiteral("/banner.png"), {200, "picture"});
  const QString url = server_.baseUrl() + QStringLiteral("/banner.png");
  EXPECT_EQ(load(url).value, "picture");
  // Surrounding spaces and the line break are trimmed before the lookup, so this load hits the
  // first one's entry.
  EXPECT_EQ(load(QStringLiteral("  ") + url + QStringLiteral("\n")).value, "picture");
  EXPECT_EQ(requestsFor("/banner.png"), 1);

  // Answered from memory even when the server has gone bad.
  server_.setResponse(QStringLiteral("/banner.png"), {500, {}});
  EXPECT_EQ(load(url).value, "picture");
  EXPECT_EQ(requestsFor("/banner.png"), 1);

  // Another query or letter case is another key.
  server_.setResponse(QStringLiteral("/banner.png"), {200, "newer"});
  EXPECT_EQ(load(url + QStringLiteral("?v=2")).value, "newer");
  // Two in total: the first download and the one with the query.
  EXPECT_EQ(requestsFor("/banner.png"), 2);
}

TEST_F(RemoteImageLoaderTest, TheCacheKeepsTheNewestBannersWithinItsBudget) {
  // A budget of 10 bytes, small enough to trace by hand.
  RemoteImageLoader loader(session_.get(), 10);
  const QString base = server_.baseUrl();
  struct Case {
    const char* path;
    qsizetype size;
    std::vector<const char*> kept;  // afterwards
  };
  // The steps build on each other. a and b take 8 bytes; c would make 12, so a goes and 8 remain.
  // The 11 byte picture exceeds the whole budget and pushes nothing out. d fills exactly 10, which
  // is allowed, but only once b and c are gone.
  const Case cases[] = {
      {"/a.png", 4, {"/a.png"}},
      {"/b.png", 4, {"/a.png", "/b.png"}},
      {"/c.png", 4, {"/b.png", "/c.png"}},     // the oldest goes first
      {"/big.png", 11, {"/b.png", "/c.png"}},  // returned, never kept
      {"/d.png", 10, {"/d.png"}},
  };
  // Each step checks all the paths, so a wrongly dropped entry shows up as well as a wrongly kept
  // one.
  const std::vector<const char*> all{"/a.png", "/b.png", "/c.png", "/big.png", "/d.png"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    server_.setResponse(QString::fromLatin1(c.path), {200, QByteArray(c.size, 'x')});
    EXPECT_EQ(awaitTask(loader.image(base + c.path)).value->size(), c.size);
    for (const char* path : all) {
      const bool kept = std::find(c.kept.begin(), c.kept.end(), path) != c.kept.end();
      EXPECT_EQ(loader.contains(base + path), kept) << path;
    }
  }
}

TEST_F(RemoteImageLoaderTest, FailuresCarryTheirCodeAndCacheNothing) {
  server_.setResponse(QStringLiteral("/empty.png"), {204, {}});
  struct Case {
    // An empty message means the text isn't compared, as in the unsupported scheme rows.
    const char* name;
    QString url;
    std::optional<QString> domain;  // none: it loads
    int code = 0;
    QString message;
  };
  const QString base = server_.baseUrl();
  const Case cases[] = {
      {"missing", base + "/missing.png", QStringLiteral("RemoteImage"), 404, "HTTP 404"},
      {"no content", base + "/empty.png", std::nullopt},
      {"blank", QStringLiteral("  \n"), QStringLiteral("RemoteImage"), 1, "Invalid URL"},
      {"no address", QStringLiteral("not a url"), QStringLiteral("RemoteImage"), 1, "Invalid URL"},
      // Only https is spoken: nothing is sent.
      {"plain http",
       QStringLiteral("http://localhost:%1/banner.png").arg(server_.port()),
       QStringLiteral("URL"),
       static_cast<int>(UrlErrorCode::UnsupportedUrl),
       {}},
      {"file",
       QStringLiteral("file:///etc/passwd"),
       QStringLiteral("URL"),
       static_cast<int>(UrlErrorCode::UnsupportedUrl),
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto outcome = load(c.url);
    // A 204 answer is a success with an empty body, and that empty body is cached like any other.
    if (!c.domain) {
      ASSERT_FALSE(outcome.error);
      EXPECT_TRUE(outcome.value->isEmpty());
      EXPECT_TRUE(loader_->contains(c.url));
      continue;
    }
    ASSERT_TRUE(outcome.error);
    EXPECT_EQ(outcome.error->domain(), *c.domain);
    EXPECT_EQ(outcome.error->code(), c.code);
    if (!c.message.isEmpty()) {
      EXPECT_EQ(outcome.error->message(), c.message);
    }
    // Entries are keyed by trimmed address, so the blank row has to be looked up in that form.
    EXPECT_FALSE(loader_->contains(c.url.trimmed()));
  }
  // The plain http row points at this server's own port, so a request sent in spite of the scheme
  // could reach it.
  EXPECT_EQ(requestsFor("/banner.png"), 0);

  // A later call for a missing banner tries the network again.
  server_.setResponse(QStringLiteral("/missing.png"), {200, "found"});
  EXPECT_EQ(load(base + "/missing.png").value, "found");
  // One request from the table's 404 row and one from this load: the failure wasn't remembered.
  EXPECT_EQ(requestsFor("/missing.png"), 2);
}

}  // namespace
}  // namespace ostrel::testing
