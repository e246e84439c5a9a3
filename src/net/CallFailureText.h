#pragma once

#include <QString>

namespace ostrel {

class GrpcCallFailure;

enum class FailureCause { shown, leftOut };

// The text a screen shows for a failed call: "FAILURE <status name>: <message>", followed by
// " (cause: <cause>)" when the cause is shown and there is one. A reply beyond the receive limit
// reads as kReplyTooLargeText alone, whichever client or screen it reaches.
QString callFailureText(const GrpcCallFailure& failure, FailureCause cause);

}  // namespace ostrel
