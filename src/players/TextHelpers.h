#pragma once

#include <QString>

#include "platform/EmailAddresses.h"  // maskEmailAddresses

namespace ostrel {

// The short upper-case label printed on card faces: the first word's initial, a space and the
// last word ("alex_river" gives "A RIVER"). Pure; any thread.
QString makeShortDisplayName(const QString& name);

}  // namespace ostrel
