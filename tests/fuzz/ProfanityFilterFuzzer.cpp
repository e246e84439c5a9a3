// Hostile text (a username, a status message) through the profanity filter and each of its steps.

#include <QString>
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzInput.h"
#include "players/ProfanityFilter.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace ostrel;
  const QString text = QString::fromUtf8(fuzz::bytesOf(data, size));
  (void)isProfaneText(text);
  // The steps take UTF-8, as the filter hands it to them.
  const std::string utf8 = text.toStdString();
  const std::string folded = profanity::foldedText(utf8);
  const std::string substituted = profanity::substituteLookalikes(folded);
  const std::string compacted =
      profanity::collapseRepeatedCharacters(profanity::keepCompactCharacters(substituted));
  (void)profanity::isProfaneToken(substituted);
  (void)profanity::isProfaneCompact(compacted);
  return 0;
}
