/*
 * Turns card ids, art names and colours into the plain strings they are matched or grouped by. Ids
 * take one of two routes with the same rules: a byte loop for ASCII and a grapheme-cluster pass
 * for other text. Ownership is tested by building a record's lookup keys and searching the owned
 * set for each until one is found.
 */
#include "players/CardKeys.h"

#include <algorithm>

#include "players/UnicodeText.h"

namespace ostrel {

namespace {

// Fixed ranges, unlike std::isalnum, do not depend on the locale and accept any char value.
bool isAsciiAlphanumeric(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

bool isAsciiDigit(char c) {
  return c >= '0' && c <= '9';
}

// ASCII text has one code point per character (a CR LF pair is one character, but neither half
// is kept), so bytes can stand for characters.
std::string normalizeAsciiCardKey(std::string_view rawId) {
  std::string key;
  key.reserve(rawId.size());
  for (char c : rawId) {
    if (isAsciiAlphanumeric(c) || c == '_' || c == '-') key.push_back(c);
  }
  // The prefix goes before the digits are counted: "id1234567890" becomes "1234567890", ten
  // digits, and is cut to "12345678".
  if (key.starts_with("id")) key.erase(0, 2);
  if (key.size() >= 10 && std::all_of(key.begin(), key.end(), isAsciiDigit)) key.resize(8);
  return key;
}

std::string normalizeUnicodeCardKey(std::string_view rawId) {
  std::vector<std::string_view> kept;
  for (std::string_view character : unicode::graphemeClusters(rawId)) {
    if (character == "_" || character == "-" || unicode::startsWithAlphabetic(character) ||
        unicode::startsWithNumeric(character)) {
      // The kept views point into rawId, which must stay alive until the key is assembled.
      kept.push_back(character);
    }
  }
  std::size_t first = 0;
  if (kept.size() >= 2 && kept[0] == "i" && kept[1] == "d") first = 2;
  std::size_t last = kept.size();
  // Counts characters, not bytes: ten two-byte digits are ten here, and eight whole ones remain.
  if (last - first >= 10 && std::all_of(kept.begin() + static_cast<std::ptrdiff_t>(first),
                                        kept.end(), unicode::startsWithNumeric)) {
    last = first + 8;
  }
  std::string key;
  for (std::size_t i = first; i < last; ++i) key.append(kept[i]);
  return key;
}

// `text` without a leading "id" (two characters).
std::string_view dropLeadingId(std::string_view text) {
  if (!text.starts_with("id")) return text;
  // An ASCII character cannot combine with the "d" before it, so the costlier cluster split is
  // needed only for other text.
  if (text.size() == 2 || static_cast<unsigned char>(text[2]) < 0x80) return text.substr(2);
  // A combining mark after the "d" makes it another character.
  std::vector<std::string_view> characters = unicode::graphemeClusters(text);
  if (characters.size() >= 2 && characters[0] == "i" && characters[1] == "d") return text.substr(2);
  return text;
}

void appendIfNotEmpty(std::vector<std::string>& keys, std::string key) {
  if (!key.empty()) keys.push_back(std::move(key));
}

}  // namespace

std::string normalizeCardKey(std::string_view rawId) {
  if (unicode::isAscii(rawId)) return normalizeAsciiCardKey(rawId);
  return normalizeUnicodeCardKey(rawId);
}

void appendPlayerLookupKeys(const PlayerRecord& record, std::vector<std::string>& keys) {
  const std::string_view id = unicode::trimWhitespaceAndNewlines(record.id);
  const std::string_view image =
      record.cardImage ? unicode::trimWhitespaceAndNewlines(*record.cardImage) : std::string_view();
  appendIfNotEmpty(keys, normalizeCardKey(id));
  // Differs from the key above for a doubled prefix: "idid5" gives "id5" there and "5" here.
  appendIfNotEmpty(keys, normalizeCardKey(dropLeadingId(id)));
  if (image.empty()) return;
  appendIfNotEmpty(keys, normalizeCardKey(image));
  // Normalising drops one "id", so this keeps a prefix the art name already has: "id7" gives "7"
  // above and "id7" here.
  std::string prefixed;
  prefixed.reserve(image.size() + 2);
  prefixed.append("id").append(image);
  appendIfNotEmpty(keys, normalizeCardKey(prefixed));
}

std::vector<std::string> playerLookupKeys(const PlayerRecord& record) {
  std::vector<std::string> keys;
  appendPlayerLookupKeys(record, keys);
  return keys;
}

bool recordIsOwned(const PlayerRecord& record, const OwnedCardKeys& ownedKeys) {
  if (ownedKeys.empty()) return false;
  // Reused between calls on a thread, since clear keeps the list's capacity.
  thread_local std::vector<std::string> keys;
  keys.clear();
  appendPlayerLookupKeys(record, keys);
  return std::any_of(keys.begin(), keys.end(),
                     [&ownedKeys](const std::string& key) { return ownedKeys.contains(key); });
}

std::string collectionGroupName(const std::optional<std::string>& color) {
  const std::string_view trimmed =
      color ? unicode::trimWhitespaceAndNewlines(*color) : std::string_view();
  std::string name =
      unicode::isAscii(trimmed) ? std::string(trimmed) : unicode::lowerCased(trimmed);
  // Bytes of multi-byte UTF-8 characters are all outside ASCII, so this loop leaves them intact.
  for (char& c : name) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c == ' ' || c == '/' || c == '\\') c = '_';
  }
  if (name.empty()) return std::string(kUnknownCollectionGroup);
  // Tested after the replacements, so "Team of the Week" has become "team_of_the_week" and
  // matches.
  if (name == kTeamOfTheWeekCollectionGroup || name.starts_with("totw") ||
      name.find("team_of_the_week") != std::string::npos) {
    return std::string(kTeamOfTheWeekCollectionGroup);
  }
  return name;
}

}  // namespace ostrel
