#pragma once

#include <QColor>
#include <QString>
#include <optional>

namespace ostrel {

// A theme colour text read as six hexadecimal digits: white space and line breaks trimmed, one
// leading "#" dropped; a leading "+" or "-" counts as one of the six characters and a negative
// value gives its two's-complement bytes. Anything else is no colour; callers give their own
// fallback.
std::optional<QColor> colorFromSixHexDigits(const QString& text);

}  // namespace ostrel
