#pragma once

#include <QString>

namespace ostrel {

// Every e-mail address in `text` replaced by `replacement` ("User" where a screen names the
// account, "" where addresses are removed). Pure; any thread.
QString maskEmailAddresses(const QString& text, const QString& replacement);

// The short upper-case label printed on card faces: the first word's initial, a space and the
// last word ("alex_river" gives "A RIVER"). Pure; any thread.
QString makeShortDisplayName(const QString& name);

}  // namespace ostrel
