/*
 * Table tests for two mappings: a status code and message text to a verdict on whether the session
 * has expired, and a gRPC status code to the name shown in messages.
 */
#include <gtest/gtest.h>

#include "net/GrpcStatusName.h"
#include "net/SessionExpiry.h"

namespace ostrel {
namespace {

struct ExpiryCase {
  // nullopt is an error without a status code; the failure text prints it as -1.
  std::optional<int> code;
  const char* message;
  bool expired;
};

TEST(SessionExpiry, ClassifiesByCodeAndPhrase) {
  // Case is ignored, and the code alone does not decide: 16 with "who are you" is not expired,
  // while 13 with "login required for this" is.
  const ExpiryCase cases[] = {
      {7, "Invalid TOKEN for user", true},
      {7, "Auth header missing", true},
      {7, "not allowed here", false},
      {std::nullopt, "SESSION EXPIRED", true},
      {16, "who are you", false},
      {16, "request is Unauthenticated", true},
      {13, "login required for this", true},
      {5, "missing session token", true},
      {3, "bad argument", false},
      {std::nullopt, "", false},
      {14, "auth failed upstream", true},
      // "auth" alone counts only with PERMISSION_DENIED.
      {14, "author not found", false},
  };
  for (const ExpiryCase& c : cases) {
    EXPECT_EQ(isSessionExpiredError(c.code, QString::fromUtf8(c.message)), c.expired)
        << c.message << " code " << c.code.value_or(-1);
  }
}

TEST(GrpcStatusName, SpellsEveryCodeAsMessagesShowIt) {
  // 99 and -1 are not gRPC codes and share the name of code 2.
  const std::pair<int, const char*> names[] = {
      {1, "cancelled"},        {2, "unknown"},           {3, "invalidArgument"},
      {4, "deadlineExceeded"}, {5, "notFound"},          {6, "alreadyExists"},
      {7, "permissionDenied"}, {8, "resourceExhausted"}, {9, "failedPrecondition"},
      {10, "aborted"},         {11, "outOfRange"},       {12, "unimplemented"},
      {13, "internalError"},   {14, "unavailable"},      {15, "dataLoss"},
      {16, "unauthenticated"}, {99, "unknown"},          {-1, "unknown"}};
  for (const auto& [code, name] : names) EXPECT_EQ(grpcStatusName(code), name) << code;
}

}  // namespace
}  // namespace ostrel
