#pragma once

#include <QString>
#include <exception>

#include "platform/AppError.h"

namespace ostrel {

// The text a trading screen shows for a failure: a call that never reached the server or got no
// answer in time reads as the app's own unavailable text; a server's refusal as its description,
// with every e-mail address replaced by "User".
QString maskedFailureText(const std::exception& error);
// The same for a caught failure; "Something went wrong." for one that is no std::exception.
QString maskedFailureText(const std::exception_ptr& error);

}  // namespace ostrel
