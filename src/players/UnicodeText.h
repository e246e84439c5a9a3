#pragma once

#include <unicode/brkiter.h>

#include <string>
#include <string_view>
#include <vector>

// Unicode helpers over UTF-8 text for the player database (ICU underneath). Invalid UTF-8 is
// read as replacement characters; nothing here fails.
namespace ostrel::unicode {

bool isAscii(std::string_view text);

// The text without white space and line breaks (the Unicode White_Space property) at both ends.
std::string_view trimWhitespaceAndNewlines(std::string_view text);

// The text cut into user-perceived characters (extended grapheme clusters), in order.
std::vector<std::string_view> graphemeClusters(std::string_view text);

// This thread's character break iterator (made once per thread: making one costs far more than
// cutting a name, and they are not thread-safe); null when ICU has none.
icu::BreakIterator* characterIterator();

// Properties of a character's first code point.
bool startsWithAlphabetic(std::string_view character);
bool startsWithNumeric(std::string_view character);

// Upper case by the Unicode mapping, independent of any locale.
std::string upperCased(std::string_view text);
std::string lowerCased(std::string_view text);

// The canonical composed form (NFC). Two composed texts compare bytewise in the order of their
// Unicode scalar values, as UTF-8 keeps that order.
std::string canonicalComposed(std::string_view text);

}  // namespace ostrel::unicode
