#pragma once

#include <QString>
#include <exception>

namespace ostrel {

// The text a trading screen shows for a failure: its description with every e-mail address
// replaced by "User".
QString maskedFailureText(const std::exception& error);

}  // namespace ostrel
