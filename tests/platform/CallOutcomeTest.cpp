/*
 * Checks how awaiting a call turns its result into a value that holds either a reply or a failure
 * text. The coroutines below stand for a call that answers, one that throws the expected error
 * type and one that throws another. A TaskWatcher runs each to its end and keeps what came out.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/AppError.h"
#include "platform/CallOutcome.h"
#include "support/AwaitTask.h"

namespace ostrel {
namespace {

using testing::TaskWatcher;

QCoro::Task<int> answers() {
  co_return 7;
}

QCoro::Task<int> failsWithAppError() {
  throw AppError(QStringLiteral("Game"), 3, QStringLiteral("No coins"));
  // Never reached, but a co_return makes this function a coroutine, so the exception is kept in
  // the task instead of leaving the call directly.
  co_return 0;
}

QCoro::Task<int> failsWithOtherError() {
  throw std::runtime_error("broken");
  co_return 0;
}

QString describedAppError(const AppError& error) {
  return QStringLiteral("shown: ") + error.message();
}

TEST(CallOutcome, AReplyOrTheCaughtFailureInTheGivenWords) {
  // The call is handed over as a function, not as a started task; the template argument names the
  // one error type to catch.
  TaskWatcher<CallOutcome<int>> answered(awaitCallOutcome<AppError>(answers, describedAppError));
  ASSERT_TRUE(answered.settle());
  ASSERT_TRUE(answered.outcome().value);
  EXPECT_EQ(answered.outcome().value->reply, 7);
  EXPECT_TRUE(answered.outcome().value->failure.isEmpty());

  TaskWatcher<CallOutcome<int>> failed(
      awaitCallOutcome<AppError>(failsWithAppError, describedAppError));
  ASSERT_TRUE(failed.settle());
  ASSERT_TRUE(failed.outcome().value);
  EXPECT_FALSE(failed.outcome().value->reply);
  EXPECT_EQ(failed.outcome().value->failure, "shown: No coins");
}

TEST(CallOutcome, AThrowOfAnotherTypePassesOnToTheCaller) {
  TaskWatcher<CallOutcome<int>> failed(
      awaitCallOutcome<AppError>(failsWithOtherError, describedAppError));
  ASSERT_TRUE(failed.settle());
  // No CallOutcome exists here at all: the exception left the awaiting coroutine, and the watcher
  // recorded it.
  EXPECT_FALSE(failed.outcome().value);
  EXPECT_EQ(failed.outcome().otherError, "broken");
}

}  // namespace
}  // namespace ostrel
