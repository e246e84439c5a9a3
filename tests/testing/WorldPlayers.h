#pragma once

// The players that the world tests sign in, by their e-mail.

#include <string>

namespace ostrel {

inline const std::string kAna = "ana@example.com";
inline const std::string kBob = "bob@example.com";
inline const std::string kCleo = "cleo@example.com";

}  // namespace ostrel
