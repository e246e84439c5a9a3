#pragma once

#include <QString>
#include <exception>
#include <optional>

namespace ostrel {

class AppError;
class GrpcCallFailure;

// Whether a gRPC status says the call never reached the server or got no answer in time
// (UNAVAILABLE, DEADLINE_EXCEEDED, the latter also when the call's deadline ended it).
bool isTransportStatus(int code);
// Whether a failed call never reached the server or got no answer in time: a game, trading or
// games call that ended with a transport status, or a time-out.
bool isTransportFailure(const AppError& error);
// The same for any caught failure: no error value is no transport failure.
bool isTransportFailure(const std::exception& error);

// The text a screen shows for a failed call: a transport failure reads as the service's own
// "temporarily unavailable" text (the status line stays in the log, never on screen); anything
// else as `failureText`.
QString callFailureText(const std::exception& error);

enum class FailureCause { shown, leftOut };

// The text a client gives a failed call: a transport failure (UNAVAILABLE, DEADLINE_EXCEEDED)
// reads as the client's `unavailableText`, so that no screen shows gRPC's own words; anything
// else as "FAILURE <status name>: <message>", followed by " (cause: <cause>)" when the cause is
// shown and there is one. A reply beyond the receive limit reads as kReplyTooLargeText alone,
// whichever client or screen it reaches.
QString callFailureText(const GrpcCallFailure& failure, FailureCause cause,
                        QLatin1StringView unavailableText);
// The status line ("FAILURE <status name>: <message>") that the text of a transport failure
// hides, kept as its error's cause for the log; none for any other failure.
std::optional<QString> hiddenStatusLine(const GrpcCallFailure& failure);
// The failure as a client's error value in `domain`: its status code, its text as above, and the
// status line that text hides as its cause.
AppError callFailureError(QLatin1StringView domain, const GrpcCallFailure& failure,
                          FailureCause cause, QLatin1StringView unavailableText);

}  // namespace ostrel
