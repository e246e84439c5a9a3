/*
 * Provides UTF-8 text primitives on top of ICU: trimming, splitting into grapheme clusters,
 * character classification, case mapping and canonical composition. Trimming and splitting return
 * views into the caller's buffer, so that buffer must outlive the results; the case and
 * composition functions return new strings and handle pure ASCII without ICU. Splitting shares one
 * break iterator per thread, which is given new text on each call.
 */
#include "players/UnicodeText.h"

#include <unicode/brkiter.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utext.h>
#include <unicode/utf8.h>

#include <memory>

namespace ostrel::unicode {

namespace {

// Returns a negative value both for empty text and for an ill-formed first sequence, so callers
// test c >= 0 before asking for properties.
UChar32 firstCodePoint(std::string_view text) {
  if (text.empty()) return U_SENTINEL;
  int32_t offset = 0;
  UChar32 c = 0;
  U8_NEXT(text.data(), offset, static_cast<int32_t>(text.size()), c);
  return c;
}

bool isWhitespace(UChar32 c) {
  return c >= 0 && u_isUWhiteSpace(c);
}

}  // namespace

// The thread owns the iterator, so callers must not delete it or pass it to another thread. It
// holds a single text and position, so setting a new text ends any walk in progress. Null means
// creation failed, and it stays null for that thread.
icu::BreakIterator* characterIterator() {
  thread_local std::unique_ptr<icu::BreakIterator> iterator = [] {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> made(
        icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    if (U_FAILURE(status)) made.reset();
    return made;
  }();
  return iterator.get();
}

bool isAscii(std::string_view text) {
  for (unsigned char c : text) {
    if (c >= 0x80) return false;
  }
  return true;
}

// For " hi \n" the first loop moves start to 1 and the second moves end from 5 to 3, leaving "hi".
// An ill-formed byte is not white space and stops the trimming.
std::string_view trimWhitespaceAndNewlines(std::string_view text) {
  const auto* data = text.data();
  auto length = static_cast<int32_t>(text.size());
  int32_t start = 0;
  while (start < length) {
    int32_t next = start;
    UChar32 c = 0;
    U8_NEXT(data, next, length, c);
    if (!isWhitespace(c)) break;
    start = next;
  }
  int32_t end = length;
  // Going back no further than start makes blank text end as an empty view.
  while (end > start) {
    int32_t previous = end;
    UChar32 c = 0;
    U8_PREV(data, start, previous, c);
    if (!isWhitespace(c)) break;
    end = previous;
  }
  return text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start));
}

std::vector<std::string_view> graphemeClusters(std::string_view text) {
  std::vector<std::string_view> clusters;
  if (text.empty()) return clusters;
  icu::BreakIterator* iterator = characterIterator();
  UErrorCode status = U_ZERO_ERROR;
  UText* utext = utext_openUTF8(nullptr, text.data(), static_cast<int64_t>(text.size()), &status);
  if (iterator == nullptr || U_FAILURE(status)) {
    // Without ICU's iterator, fall back to one character per code point.
    utext_close(utext);
    int32_t offset = 0;
    const auto length = static_cast<int32_t>(text.size());
    while (offset < length) {
      int32_t start = offset;
      UChar32 c = 0;
      // Moves on by at least one byte even when the input is ill-formed, so the loop ends.
      U8_NEXT(text.data(), offset, length, c);
      clusters.push_back(
          text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(offset - start)));
    }
    return clusters;
  }
  iterator->setText(utext, status);
  // Boundaries of a UTF-8 UText are byte offsets and can be used on text directly. An "e" with a
  // combining acute (three bytes) followed by "a" gives the boundaries 0, 3 and 4, hence two
  // clusters.
  int32_t start = iterator->first();
  for (int32_t end = iterator->next(); end != icu::BreakIterator::DONE;
       start = end, end = iterator->next()) {
    clusters.push_back(
        text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start)));
  }
  // Detach the iterator from the text before the text goes away.
  iterator->setText(icu::UnicodeString());
  utext_close(utext);
  return clusters;
}

bool startsWithAlphabetic(std::string_view character) {
  UChar32 c = firstCodePoint(character);
  return c >= 0 && u_hasBinaryProperty(c, UCHAR_ALPHABETIC);
}

// Wider than the decimal digits: fractions, superscripts and Roman numeral characters have a
// numeric type as well.
bool startsWithNumeric(std::string_view character) {
  UChar32 c = firstCodePoint(character);
  return c >= 0 && u_getIntPropertyValue(c, UCHAR_NUMERIC_TYPE) != U_NT_NONE;
}

std::string upperCased(std::string_view text) {
  if (isAscii(text)) {
    std::string upper(text);
    for (char& c : upper) {
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return upper;
  }
  icu::UnicodeString unicode = icu::UnicodeString::fromUTF8(
      icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
  // The root locale avoids language-specific rules, such as the Turkish dotted capital for "i".
  unicode.toUpper(icu::Locale::getRoot());
  std::string upper;
  unicode.toUTF8String(upper);
  return upper;
}

std::string lowerCased(std::string_view text) {
  if (isAscii(text)) {
    std::string lower(text);
    for (char& c : lower) {
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return lower;
  }
  icu::UnicodeString unicode = icu::UnicodeString::fromUTF8(
      icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
  unicode.toLower(icu::Locale::getRoot());
  std::string lower;
  unicode.toUTF8String(lower);
  return lower;
}

// Makes equivalent spellings equal bytes: "e" followed by a combining acute becomes the single
// character "é". ASCII is already composed, and a failure in ICU returns the input unchanged.
std::string canonicalComposed(std::string_view text) {
  if (isAscii(text)) return std::string(text);
  UErrorCode status = U_ZERO_ERROR;
  const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
  const icu::UnicodeString unicode = icu::UnicodeString::fromUTF8(
      icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
  // Must come before nfc is used, since the pointer is not valid after a failure.
  if (U_FAILURE(status)) return std::string(text);
  const icu::UnicodeString composed = nfc->normalize(unicode, status);
  if (U_FAILURE(status)) return std::string(text);
  std::string result;
  composed.toUTF8String(result);
  return result;
}

}  // namespace ostrel::unicode
