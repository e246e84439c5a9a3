#pragma once

#include <QString>

namespace ostrel {

// Every e-mail address in `text` replaced by `replacement` ("User" where a screen names the
// account, "" where addresses are removed). Pure; any thread.
QString maskEmailAddresses(const QString& text, const QString& replacement);

// Whether the whole text, ignoring case, has the form of an e-mail address. Pure; any thread.
bool looksLikeEmailAddress(const QString& text);

}  // namespace ostrel
