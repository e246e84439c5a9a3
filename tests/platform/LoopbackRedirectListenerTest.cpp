/*
 * Checks how parseRedirectRequest sorts the bytes received so far into an outcome, given the one
 * path that counts as the redirect. It is called directly with byte arrays, so no socket or event
 * loop takes part.
 */
#include <gtest/gtest.h>

#include <QByteArray>
#include <QUrlQuery>

#include "platform/LoopbackRedirectListener.h"

namespace ostrel {
namespace {

using Outcome = RedirectRequest::Outcome;

TEST(ParseRedirectRequest, ReadsTheHeadAsItArrives) {
  const QString path = QStringLiteral("/callback");
  struct Case {
    QByteArray received;
    Outcome outcome;
  };
  // The first three rows all lack the blank line that ends a head. The first two may still be
  // completed by more bytes, but the third is already longer than kRedirectRequestMaximumHeadSize,
  // so it is refused instead of waited for.
  const Case cases[] = {
      {"", Outcome::incomplete},
      {"GET /callback?code=1 HTTP/1.1\r\nHost: 127.0.0.1\r\n", Outcome::incomplete},
      {"GET /callback?code=1 HTTP/1.1\r\n" + QByteArray(kRedirectRequestMaximumHeadSize, 'x'),
       Outcome::badRequest},
      {"GET /callback?code=1\r\n\r\n", Outcome::badRequest},
      {"GET /callback?code=1 HTTP/2\r\n\r\n", Outcome::badRequest},
      {"GET  /callback HTTP/1.1\r\n\r\n", Outcome::badRequest},
      {"POST /callback?code=1 HTTP/1.1\r\n\r\n", Outcome::methodNotAllowed},
      {"GET /favicon.ico HTTP/1.1\r\n\r\n", Outcome::notFound},
      {"GET http://other.test/callback?code=1 HTTP/1.1\r\n\r\n", Outcome::notFound},
      {"GET /call%zzback HTTP/1.1\r\n\r\n", Outcome::notFound},
      {"GET /callback?code=1 HTTP/1.1\r\n\r\n", Outcome::redirect},
  };
  for (const Case& c : cases) {
    const RedirectRequest request = parseRedirectRequest(c.received, path);
    EXPECT_EQ(request.outcome, c.outcome) << c.received.left(60).toStdString();
    // The query is present exactly when the outcome is redirect, so a caller can test either one.
    EXPECT_EQ(request.query.has_value(), c.outcome == Outcome::redirect);
  }
}

TEST(ParseRedirectRequest, TheRedirectCarriesItsQuery) {
  const RedirectRequest request = parseRedirectRequest(
      "GET /callback?code=a%20b&state=s1 HTTP/1.1\r\nHost: 127.0.0.1:5000\r\n\r\n",
      QStringLiteral("/callback"));
  ASSERT_TRUE(request.query);
  // Full decoding turns a%20b into "a b"; the parsed query must not have been decoded or cut
  // before that.
  EXPECT_EQ(request.query->queryItemValue("code", QUrl::FullyDecoded), "a b");
  EXPECT_EQ(request.query->queryItemValue("state"), "s1");
}

}  // namespace
}  // namespace ostrel
