#pragma once

#include <QString>
#include <exception>

namespace ostrel {

class AppError;
class GrpcCallFailure;

// Whether a failed call never reached the server or got no answer in time: a game, trading or
// games call that ended with UNAVAILABLE or DEADLINE_EXCEEDED, or a time-out.
bool isTransportFailure(const AppError& error);
// The same for any caught failure: no error value is no transport failure.
bool isTransportFailure(const std::exception& error);

// The text a screen shows for a failed call: a transport failure reads as the service's own
// "temporarily unavailable" text (the status line stays in the log, never on screen); anything
// else as `failureText`.
QString callFailureText(const std::exception& error);

enum class FailureCause { shown, leftOut };

// The text a client gives a failed call: "FAILURE <status name>: <message>", followed by
// " (cause: <cause>)" when the cause is shown and there is one. A reply beyond the receive limit
// reads as kReplyTooLargeText alone, whichever client or screen it reaches.
QString callFailureText(const GrpcCallFailure& failure, FailureCause cause);

}  // namespace ostrel
