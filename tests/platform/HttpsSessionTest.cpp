/*
 * Runs HttpsSession against a local TLS server whose certificate comes from an authority the
 * fixture creates, with that authority's root written to a temporary file the session is told to
 * trust. The tests await the session's tasks and look at either the value or the error in the
 * outcome. They also read the server's log of requested targets, which shows whether a request
 * reached it at all. Between them they cover status and body delivery, the body size limit,
 * stopping a transfer, refused addresses, and certificate and host name checks.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <chrono>
#include <stop_token>

#include "platform/HttpsSession.h"
#include "support/AwaitTask.h"
#include "testing/TestCertificateAuthority.h"
#include "testing/TestImageCdn.h"

namespace ostrel {
namespace {

using testing::awaitTask;
using testing::TestCertificateAuthority;
using testing::TestImageCdn;

class HttpsSessionTest : public ::testing::Test {
protected:
  // Members are initialised in the order they are declared: server_ needs ca_ to issue its
  // certificate and caPath_ needs dir_, so reordering them would use objects that do not exist
  // yet.
  TestCertificateAuthority ca_;
  TestImageCdn server_{ca_.issue({QStringLiteral("localhost")}, {QStringLiteral("127.0.0.1")})};
  QTemporaryDir dir_;
  QString caPath_ = dir_.path() + QStringLiteral("/ca.pem");

  // The root must be on disk before a test hands caPath_ to a session. A failed ASSERT in SetUp
  // also keeps the test body from running.
  void SetUp() override { ASSERT_TRUE(ca_.writeCertificate(caPath_)); }

  // Makes a new session for the call, so no connection or option carries over from an earlier get
  // in the same test. Leaving roots empty means the fixture's own authority. The session is a
  // local that outlives the wait, because awaitTask returns before it is destroyed.
  testing::TaskOutcome<HttpResponse> get(const QString& url, const QString& roots = {}) {
    HttpsSession session(HttpsSession::Options{roots.isEmpty() ? caPath_ : roots});
    return awaitTask(session.get(QUrl(url)));
  }

  // The ASSERT keeps the two lines after it from reading an error that is not there. It returns
  // from this helper alone, and the calling test runs on.
  static void expectUrlError(const testing::TaskOutcome<HttpResponse>& outcome, UrlErrorCode code) {
    ASSERT_TRUE(outcome.error) << "expected an error";
    EXPECT_EQ(outcome.error->domain(), QStringLiteral("URL"));
    EXPECT_EQ(outcome.error->code(), static_cast<int>(code));
  }
};

TEST_F(HttpsSessionTest, EveryAnswerComesBackWithItsStatusAndBody) {
  server_.setResponse(QStringLiteral("/a.png"), {200, "picture"});
  server_.setResponse(QStringLiteral("/b.png"), {206, "part"});
  // The response is registered for the path /a.png and still answers /a.png?v=2, while the log
  // checked at the end keeps the target with its query.
  auto outcome = get(server_.baseUrl() + QStringLiteral("/a.png?v=2"));
  ASSERT_TRUE(outcome.value);
  EXPECT_EQ(outcome.value->statusCode, 200);
  EXPECT_EQ(outcome.value->body, "picture");
  // The address form of the host works because the certificate was also issued for 127.0.0.1.
  outcome = get(server_.baseUrl(QStringLiteral("127.0.0.1")) + QStringLiteral("/b.png"));
  ASSERT_TRUE(outcome.value);
  EXPECT_EQ(outcome.value->statusCode, 206);
  // A path with no registered response gives 404, and that arrives as a value: an HTTP status does
  // not turn the outcome into an error.
  outcome = get(server_.baseUrl() + QStringLiteral("/missing.png"));
  ASSERT_TRUE(outcome.value);
  EXPECT_EQ(outcome.value->statusCode, 404);
  EXPECT_EQ(server_.requestedTargets(), (QStringList{"/a.png?v=2", "/b.png", "/missing.png"}));
}

TEST_F(HttpsSessionTest, ABodyPastTheLimitIsRefused) {
  struct Case {
    qint64 size;
    bool refused;
  };
  // The limit is inclusive. With a maximum of 1000, a body of 1000 bytes arrives whole and 1001 is
  // refused; an empty body is a value too, not an error.
  const Case cases[] = {{0, false}, {1000, false}, {1001, true}, {300'000, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    server_.setResponse(QStringLiteral("/doc"), {200, QByteArray(c.size, 'x')});
    HttpsSession::Options options{caPath_};
    options.maxBodyBytes = 1000;
    HttpsSession session(options);
    const auto outcome = awaitTask(session.get(QUrl(server_.baseUrl() + QStringLiteral("/doc"))));
    if (c.refused) {
      expectUrlError(outcome, UrlErrorCode::DataLengthExceedsMaximum);
      EXPECT_EQ(outcome.error->message(), QStringLiteral("The response is too large."));
    } else {
      ASSERT_TRUE(outcome.value);
      EXPECT_EQ(outcome.value->body.size(), c.size);
    }
  }
}

// A stop ends a transfer the server holds at once, a GET as a POST, with the cancellation error
// (a sign-in cancelled during its token exchange); one stopped before it starts sends nothing.
TEST_F(HttpsSessionTest, AStopEndsATransferTheServerHolds) {
  struct Case {
    const char* name;
    bool post;
    bool stoppedFirst;
  };
  const Case cases[] = {
      {"get", false, false}, {"post", true, false}, {"post stopped before it starts", true, true}};
  server_.hold(QStringLiteral("/token"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HttpsSession::Options options{caPath_};
    options.inactivityTimeout = std::chrono::hours(1);  // only the stop can end it
    HttpsSession session(options);
    const QUrl url(server_.baseUrl() + QStringLiteral("/token"));
    std::stop_source stop;
    if (c.stoppedFirst) stop.request_stop();
    // Read before the transfer starts, so the wait below asks for one request more than were held
    // already and is not met by an earlier case.
    const int heldBefore = server_.heldCount();
    testing::TaskWatcher transfer(c.post
                                      ? session.post(url, "code=1", "text/plain", stop.get_token())
                                      : session.get(url, stop.get_token()));
    if (!c.stoppedFirst) {
      // Once the server holds the request the transfer is known to be under way, so the stop hits
      // a running transfer and not one still about to start.
      ASSERT_TRUE(server_.waitForHeld(heldBefore + 1));
      EXPECT_FALSE(transfer.settle());
      stop.request_stop();
    }
    // Thirty seconds is far below the one hour inactivity timeout, so finishing within it can only
    // be the work of the stop.
    const auto& outcome = transfer.wait(std::chrono::seconds(30));
    ASSERT_TRUE(outcome.finished);
    ASSERT_TRUE(outcome.error);
    EXPECT_TRUE(outcome.error->isCancellation()) << outcome.error->message().toStdString();
  }
  // Three cases ran but two requests arrived: the one stopped before its start never reached the
  // server.
  EXPECT_EQ(server_.requestedTargets().size(), 2);
  server_.releaseAll();
}

TEST_F(HttpsSessionTest, OtherSchemesAndInvalidAddressesSendNothing) {
  expectUrlError(get(QStringLiteral("http://localhost:%1/a.png").arg(server_.port())),
                 UrlErrorCode::UnsupportedUrl);
  expectUrlError(get(QStringLiteral("file:///etc/passwd")), UrlErrorCode::UnsupportedUrl);
  expectUrlError(get(QStringLiteral("ftp://localhost/a.png")), UrlErrorCode::UnsupportedUrl);
  // The scheme is accepted here but the host is missing, so the code is BadUrl where the addresses
  // above give UnsupportedUrl.
  expectUrlError(get(QStringLiteral("https://")), UrlErrorCode::BadUrl);
  EXPECT_TRUE(server_.requestedTargets().isEmpty());
}

TEST_F(HttpsSessionTest, CertificatesAndHostNamesAreVerified) {
  // A second authority with its own key: its root is a valid file, but it did not sign the
  // server's certificate.
  TestCertificateAuthority otherCa;
  const QString otherRoots = dir_.path() + QStringLiteral("/other.pem");
  ASSERT_TRUE(otherCa.writeCertificate(otherRoots));
  expectUrlError(get(server_.baseUrl() + QStringLiteral("/a.png"), otherRoots),
                 UrlErrorCode::SecureConnectionFailed);
  // A roots file that does not exist gives the same error as the wrong roots, so a bad path cannot
  // pass unnoticed.
  expectUrlError(get(server_.baseUrl() + QStringLiteral("/a.png"),
                     dir_.path() + QStringLiteral("/no-such-file.pem")),
                 UrlErrorCode::SecureConnectionFailed);

  // This certificate is signed by the trusted authority but names images.example, which is not the
  // host in the server's base URL. That leaves the host name as the one reason to fail.
  TestImageCdn wrongName(ca_.issue({QStringLiteral("images.example")}));
  expectUrlError(get(wrongName.baseUrl() + QStringLiteral("/a.png")),
                 UrlErrorCode::SecureConnectionFailed);
  // A request target is sent after the TLS handshake, so empty logs show that the connections
  // ended before any request was made.
  EXPECT_TRUE(server_.requestedTargets().isEmpty());
  EXPECT_TRUE(wrongName.requestedTargets().isEmpty());
}

}  // namespace
}  // namespace ostrel
