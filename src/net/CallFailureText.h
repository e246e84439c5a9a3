#pragma once

#include <QString>
#include <exception>

namespace ostrel {

class AppError;

// Whether a failed call never reached the server or got no answer in time: a game, trading or
// games call that ended with UNAVAILABLE or DEADLINE_EXCEEDED, or a time-out.
bool isTransportFailure(const AppError& error);

// The text a screen shows for a failed call: a transport failure reads as the service's own
// "temporarily unavailable" text (the status line stays in the log, never on screen); anything
// else as `failureText`.
QString callFailureText(const std::exception& error);

}  // namespace ostrel
