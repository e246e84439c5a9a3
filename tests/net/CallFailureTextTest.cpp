#include <gtest/gtest.h>

#include "net/CallFailureText.h"
#include "net/GrpcCall.h"

namespace ostrel {
namespace {

TEST(CallFailureText, SpellsTheStatusAndReadsAReplyBeyondTheLimitAsOneText) {
  struct Case {
    GrpcCallFailure failure;
    FailureCause cause;
    QString text;
  };
  const QString tooLarge =
      QStringLiteral("Received message larger than max (34099672 vs. 4194304)");
  const std::vector<Case> cases = {
      {GrpcCallFailure(7, "no entry"), FailureCause::shown, "FAILURE permissionDenied: no entry"},
      {GrpcCallFailure(14, "refused", QString("socket closed")), FailureCause::shown,
       "FAILURE unavailable: refused (cause: socket closed)"},
      {GrpcCallFailure(14, "refused", QString("socket closed")), FailureCause::leftOut,
       "FAILURE unavailable: refused"},
      {GrpcCallFailure(8, tooLarge), FailureCause::shown, "The server's reply is too large."},
      {GrpcCallFailure(8, tooLarge), FailureCause::leftOut, "The server's reply is too large."},
      // Another exhaustion (a quota) keeps its own words.
      {GrpcCallFailure(8, "quota spent"), FailureCause::shown,
       "FAILURE resourceExhausted: quota spent"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.toStdString());
    EXPECT_EQ(callFailureText(c.failure, c.cause), c.text);
  }
}

}  // namespace
}  // namespace ostrel
