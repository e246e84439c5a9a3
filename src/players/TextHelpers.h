#pragma once

#include <unicode/locid.h>

#include <QString>

#include "platform/EmailAddresses.h"  // maskEmailAddresses

namespace ostrel {

// The short upper-case label printed on card faces: the first word's initial, a space and the
// last word ("alex_river" gives "A RIVER"). Pure; any thread.
QString makeShortDisplayName(const QString& name);

// Each word with its first letter upper case and the rest lower case; the white space between
// words is kept ("gold  PACK" gives "Gold  Pack"). Pure; any thread.
QString capitalizedWords(const QString& text);

// The text without white space and line breaks at both ends (Unicode White_Space). Pure; any
// thread.
QString trimmedText(const QString& text);

// The text as one line for a one-line label: every line break (line feed, carriage return, CR LF,
// vertical tab, form feed, next line, line and paragraph separators) becomes one space. Pure; any
// thread.
QString singleLineText(const QString& text);

// The process-wide "en_US_POSIX" locale, made once on first use; text folding for searches
// passes it. Any thread.
const icu::Locale& makePosixLocale();

// Only the Unicode scalars of `text` that are letters, marks or numbers (the alphanumeric set),
// in order; "" for "". Pure; any thread.
QString keepAlphanumerics(const QString& text);

// The search key of names, ids and queries: trimmed, transliterated to Latin (Any-Latin; the
// trimmed text when that gives nothing), folded
// (case, diacritics, width) in "en_US_POSIX" and kept to its alphanumerics; "" for white space
// only. Every card search compares these keys by substring. Pure; any thread.
QString foldSearchKey(const QString& text);

}  // namespace ostrel
