#include <gtest/gtest.h>

#include "net/CallFailureText.h"
#include "net/GrpcCall.h"

namespace ostrel {
namespace {

// A transport failure, a call ended by its deadline included, reads as the client's unavailable
// text wherever it is shown; gRPC's own words stay in the log.
TEST(CallFailureText, SpellsTheStatusAndReadsTransportFailuresAndLargeRepliesAsOneText) {
  struct Case {
    GrpcCallFailure failure;
    FailureCause cause;
    QString text;
  };
  const QString tooLarge =
      QStringLiteral("Received message larger than max (34099672 vs. 4194304)");
  const std::vector<Case> cases = {
      {GrpcCallFailure(7, "no entry"), FailureCause::shown, "FAILURE permissionDenied: no entry"},
      {GrpcCallFailure(13, "broken", QString("bad wire")), FailureCause::shown,
       "FAILURE internalError: broken (cause: bad wire)"},
      {GrpcCallFailure(13, "broken", QString("bad wire")), FailureCause::leftOut,
       "FAILURE internalError: broken"},
      {GrpcCallFailure(14, "failed to connect to all addresses; Connection refused"),
       FailureCause::shown, "Down for now."},
      {GrpcCallFailure(4, "Deadline Exceeded"), FailureCause::leftOut, "Down for now."},
      {GrpcCallFailure(8, tooLarge), FailureCause::shown, "The server's reply is too large."},
      {GrpcCallFailure(8, tooLarge), FailureCause::leftOut, "The server's reply is too large."},
      // Another exhaustion (a quota) keeps its own words.
      {GrpcCallFailure(8, "quota spent"), FailureCause::shown,
       "FAILURE resourceExhausted: quota spent"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.toStdString());
    EXPECT_EQ(callFailureText(c.failure, c.cause, QLatin1StringView("Down for now.")), c.text);
  }
}

}  // namespace
}  // namespace ostrel
