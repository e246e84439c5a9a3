#pragma once

#include <QColor>
#include <QString>
#include <optional>

namespace ostrel {

// The generated tile a pack shows while it has no artwork. Pure; any thread.

// The first letters of the first two words of the title (else of "Pack"), upper-cased; "PK" when
// the title has no word. A word is a run of letters and numbers; anything else separates.
QString packPlaceholderInitials(const std::optional<QString>& fallbackTitle);

// The palette entry (0-4) of a seed text: the sum of its Unicode scalar values modulo 5. The seed
// is the title when there is one (also an empty one), else the artwork path, else "pack".
int packPlaceholderAccentIndex(const std::optional<QString>& fallbackTitle,
                               const std::optional<QString>& imagePath);
QColor packPlaceholderAccent(int index);

}  // namespace ostrel
