#pragma once

#include <QString>
#include <cstdint>

namespace ostrel {

// A countdown of whole seconds, negative ones as 0: "%02dh %02dm" from an hour up, else
// "%02dm %02ds"; the numbers grow past two digits when larger ("111h 06m"). The lightning
// round's texts on the main menu and in the store. Beyond a year, "-".
QString formatCountdown(std::int64_t seconds);

}  // namespace ostrel
