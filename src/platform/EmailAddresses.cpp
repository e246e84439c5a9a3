/*
 * Finds e-mail addresses in text, either to replace each one inside a longer text or to test
 * whether a text is one. Masking uses an ICU pattern compiled once and shared by later calls,
 * while the test uses a Qt pattern of the same form with anchors. The form is written out twice,
 * so a change to one pattern must be repeated in the other.
 */
#include "platform/EmailAddresses.h"

#include <unicode/regex.h>
#include <unicode/unistr.h>

#include <QRegularExpression>

#include <memory>
#include <utility>
#include <vector>

namespace ostrel {

namespace {

// A read-only ICU view of the QString's UTF-16 text; offsets are the same in both.
icu::UnicodeString aliasOf(const QString& text) {
  // No characters are copied, so `text` must outlive the result and stay unmodified meanwhile.
  return icu::UnicodeString(false, reinterpret_cast<const UChar*>(text.utf16()),
                            static_cast<int32_t>(text.size()));
}

const icu::RegexPattern* emailPattern() {
  static const std::unique_ptr<icu::RegexPattern> pattern = [] {
    UErrorCode status = U_ZERO_ERROR;
    UParseError parseError;
    std::unique_ptr<icu::RegexPattern> compiled(icu::RegexPattern::compile(
        icu::UnicodeString(u"[A-Z0-9._%+\\-]+@(?:[A-Z0-9\\-]+\\.)+[A-Z]{2,}"),
        UREGEX_CASE_INSENSITIVE, parseError, status));
    // A failed compile is kept as null, which `maskEmailAddresses` answers by returning the text
    // unchanged.
    if (U_FAILURE(status)) compiled.reset();
    return compiled;
  }();
  return pattern.get();
}

}  // namespace

QString maskEmailAddresses(const QString& text, const QString& replacement) {
  const icu::RegexPattern* pattern = emailPattern();
  if (pattern == nullptr) return text;
  // Named rather than passed as a temporary, because the ICU matcher refers to its input instead
  // of copying it.
  const icu::UnicodeString input = aliasOf(text);
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::RegexMatcher> matcher(pattern->matcher(input, status));
  if (U_FAILURE(status) || !matcher) return text;

  std::vector<std::pair<qsizetype, qsizetype>> matches;
  while (matcher->find(status) && U_SUCCESS(status)) {
    const int32_t start = matcher->start(status);
    const int32_t end = matcher->end(status);
    if (U_FAILURE(status)) break;
    matches.emplace_back(start, end - start);
  }
  // From the last match back, so that earlier ranges stay valid as the text changes length.
  QString masked = text;
  // With matches (3, length 7) and (20, length 5) and a replacement of 4 characters, going
  // forwards would shift the second match to 17; going backwards leaves 3 valid.
  for (auto it = matches.rbegin(); it != matches.rend(); ++it) {
    masked.replace(it->first, it->second, replacement);
  }
  return masked;
}

bool looksLikeEmailAddress(const QString& text) {
  static const QRegularExpression pattern(
      QStringLiteral("^[A-Z0-9._%+\\-]+@(?:[A-Z0-9\\-]+\\.)+[A-Z]{2,}$"),
      QRegularExpression::CaseInsensitiveOption);
  return pattern.match(text).hasMatch();
}

}  // namespace ostrel
