#pragma once

#include <QLatin1StringView>
#include <QString>
#include <algorithm>
#include <initializer_list>

namespace ostrel {

// Whether `text` contains any of `words`, case and all.
inline bool containsAny(const QString& text, std::initializer_list<QLatin1StringView> words) {
  return std::any_of(words.begin(), words.end(),
                     [&](QLatin1StringView word) { return text.contains(word); });
}

}  // namespace ostrel
