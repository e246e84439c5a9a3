#pragma once

#include <QString>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace ostrel {

// Whether a short text a user typed (a username, a trading status message) contains a blocked
// word. It reads through disguises: case, accents and full-width forms are folded away, digits
// and symbols that look like letters are read as letters, separators between letters are
// ignored and stretched letters are collapsed. Runs on the device only; pure, never fails, any
// thread.
bool isProfaneText(const QString& text);

// The filter's tables and steps, over UTF-8 text. A "character" is a user-perceived character
// (an extended grapheme cluster), a "scalar" one Unicode scalar value. The tables are built once,
// on first use, thread-safely, and are read-only afterwards.
namespace profanity {

using WordSet = std::unordered_set<std::string>;

// Digits and symbols read as letters; a key matches only a character of exactly that scalar.
const std::unordered_map<std::string, std::string>& lookalikeSubstitutions();
// The scalars the compacted text keeps: a-z and 0-9.
inline constexpr std::string_view kCompactAllowedCharacters =
    "abcdefghijklmnopqrstuvwxyz0123456789";
// Blocked only as a whole token or a whole compacted text.
const WordSet& exactBlockedWords();
// Blocked anywhere inside a token of 4 or more characters and inside the compacted text.
const WordSet& embeddedBlockedWords();
// Phrases written without spaces, looked for in the compacted text only.
const WordSet& joinedBlockedPhrases();

// Case, diacritics (after canonical decomposition) and width folded away, then lower-cased.
std::string foldedText(std::string_view text);
std::string substituteLookalikes(std::string_view text);
std::string keepCompactCharacters(std::string_view text);
std::string collapseRepeatedCharacters(std::string_view text);
bool isProfaneToken(std::string_view token);
bool isProfaneCompact(std::string_view compacted);

}  // namespace profanity

}  // namespace ostrel
