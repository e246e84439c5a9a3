/*
 * Screens short text against three fixed word lists. isProfaneText drives the work: it folds the
 * text, derives a second candidate in which lookalike digits and symbols become letters, and tests
 * each candidate token by token, then as one run of a-z and 0-9, then as that run with its repeats
 * collapsed. The first hit ends the search. The lists and the substitution map are function-local
 * statics that stay unchanged once built, so the only mutable state behind these steps is the
 * per-thread break iterator that graphemeClusters uses.
 */
#include "players/ProfanityFilter.h"

#include <unicode/locid.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <array>
#include <cctype>
#include <set>
#include <vector>

#include "players/UnicodeText.h"

namespace ostrel::profanity {

namespace {

// Entries must be in lower case, because the text compared with them has been lower-cased. This
// list suits words that also occur inside harmless ones: the token "crap" is blocked while "scrap"
// passes. Plurals need their own entries, since this list is never searched by substring.
constexpr std::string_view kExactBlockedWords = R"(
arse ass balls bimbo bloody bollocks bugger choad crap damn douche dyke fag fags fgt gash hell
homo jizz knob kunt muff nazi nonce piss prick pricks slut slags slag spaz spic tit tits turd
twat wank whore kys
)";

// Matched by substring, so an entry also blocks every longer word that contains it. Check a new
// entry against ordinary words before adding it.
constexpr std::string_view kEmbeddedBlockedWords = R"(
arsehole asshat asshole asswipe bastard bellend biatch bitch blowjob blowjobs bollock boner
boobs bullshit buttplug clit cock cocksuck cumdump cumshot cunilingus cunnilingus cunt cunty
dick dickhead dildo dipshit douchebag dumbass fuck fucked fucker fucking gangbang handjob
jackass jerkoff knobhead motherfuck phuck pussy pussies shit shite shithead shitter shitty
skank slutty smegma twatwaffle wanker wankstain whorehouse

beaner beaners chink chinks chinky coon coons darkie dago dagos faggot faggots gook gooks gypo
gyppo heeb heebs kike kikes kraut krauts lesbo mong mongoloid nigga niggas nigger niggers paki
pakis raghead ragheads redskin redskins retard retarded shemale shemales spics towelhead
towelheads tranny trannies wetback wetbacks whitey yid yids zipperhead zipperheads

paedo paedophile pedo pedophile
)";

constexpr std::string_view kJoinedBlockedPhrases = R"(
sonofabitch pieceofshit motherfucker cocksucker fuckyou fuckyourself kys
)";

// Embedded words are searched for only in token variants of this many characters or more.
constexpr std::size_t kEmbeddedSearchMinimum = 4;
// The compacted text is examined only from this many characters on.
constexpr std::size_t kCompactMinimum = 3;

WordSet wordsOf(std::string_view text) {
  WordSet words;
  std::size_t start = 0;
  while (start < text.size()) {
    while (start < text.size() && std::isspace(static_cast<unsigned char>(text[start]))) ++start;
    std::size_t end = start;
    while (end < text.size() && !std::isspace(static_cast<unsigned char>(text[end]))) ++end;
    // Trailing white space leaves end equal to start. The test keeps an empty string out of the
    // set, which matters because containsAny would find an empty word in every text.
    if (end > start) words.emplace(text.substr(start, end - start));
    start = end;
  }
  return words;
}

// Indexed by byte value and only 128 entries long, so a caller must check the range before looking
// up a byte of a multi-byte character.
const std::array<bool, 128>& compactAllowedTable() {
  static const std::array<bool, 128> table = [] {
    std::array<bool, 128> allowed{};
    for (char c : kCompactAllowedCharacters) allowed[static_cast<unsigned char>(c)] = true;
    return allowed;
  }();
  return table;
}

std::size_t characterCount(std::string_view text) {
  return unicode::graphemeClusters(text).size();
}

bool containsAny(std::string_view text, const WordSet& words) {
  for (const std::string& word : words) {
    if (text.find(word) != std::string_view::npos) return true;
  }
  return false;
}

// Full-width and half-width forms (decomposition type <wide> or <narrow>) become their ordinary
// forms; everything else stays.
icu::UnicodeString widthFolded(const icu::UnicodeString& text, const icu::Normalizer2& nfkd) {
  icu::UnicodeString folded;
  for (int32_t i = 0; i < text.length();) {
    const UChar32 c = text.char32At(i);
    i += U16_LENGTH(c);
    const auto type = u_getIntPropertyValue(c, UCHAR_DECOMPOSITION_TYPE);
    icu::UnicodeString decomposition;
    // Only these two types are replaced: a full-width "Ａ" becomes "A", while a circled digit,
    // whose decomposition has another type, is kept as it is.
    if ((type == U_DT_WIDE || type == U_DT_NARROW) && nfkd.getDecomposition(c, decomposition)) {
      folded.append(decomposition);
    } else {
      folded.append(c);
    }
  }
  return folded;
}

icu::UnicodeString withoutNonspacingMarks(const icu::UnicodeString& text) {
  icu::UnicodeString kept;
  for (int32_t i = 0; i < text.length();) {
    const UChar32 c = text.char32At(i);
    i += U16_LENGTH(c);
    if (u_charType(c) != U_NON_SPACING_MARK) kept.append(c);
  }
  return kept;
}

// The letters and numbers of `text`, cut at every other character.
std::vector<std::string> tokensOf(std::string_view text) {
  std::vector<std::string> tokens;
  std::string token;
  for (std::string_view character : unicode::graphemeClusters(text)) {
    // A cluster is judged by its first code point but appended whole, so combining marks stay with
    // their letter instead of cutting the token.
    if (unicode::startsWithAlphabetic(character) || unicode::startsWithNumeric(character)) {
      token.append(character);
    } else if (!token.empty()) {
      tokens.push_back(std::move(token));
      // A moved-from string has an unspecified value, so it is cleared before the next token is
      // gathered.
      token.clear();
    }
  }
  if (!token.empty()) tokens.push_back(std::move(token));
  return tokens;
}

}  // namespace

// Runs on folded text, so the values are lower-case letters and a full-width digit has already
// become the plain key listed here.
const std::unordered_map<std::string, std::string>& lookalikeSubstitutions() {
  static const std::unordered_map<std::string, std::string> map{
      {"0", "o"}, {"1", "i"}, {"2", "z"}, {"3", "e"}, {"4", "a"},
      {"5", "s"}, {"6", "g"}, {"7", "t"}, {"8", "b"}, {"9", "g"},
      {"@", "a"}, {"$", "s"}, {"!", "i"}, {"|", "i"}, {"+", "t"},
  };
  return map;
}

const WordSet& exactBlockedWords() {
  static const WordSet words = wordsOf(kExactBlockedWords);
  return words;
}

const WordSet& embeddedBlockedWords() {
  static const WordSet words = wordsOf(kEmbeddedBlockedWords);
  return words;
}

const WordSet& joinedBlockedPhrases() {
  static const WordSet words = wordsOf(kJoinedBlockedPhrases);
  return words;
}

// Width goes first so that full-width letters take part in the later steps. Marks can be dropped
// only after NFD has split them from their letters: "É" is case-folded to "é", split into "e" and
// an accent, and ends as "e".
std::string foldedText(std::string_view text) {
  icu::UnicodeString unicode =
      icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), int32_t(text.size())));
  UErrorCode status = U_ZERO_ERROR;
  const icu::Normalizer2* nfkd = icu::Normalizer2::getNFKDInstance(status);
  const icu::Normalizer2* nfd = icu::Normalizer2::getNFDInstance(status);
  const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
  // The three calls share one status, and ICU functions do nothing once it holds a failure, so
  // this single test covers all three pointers.
  if (U_SUCCESS(status)) {
    unicode = widthFolded(unicode, *nfkd);
    unicode.foldCase(U_FOLD_CASE_DEFAULT);
    icu::UnicodeString decomposed = nfd->normalize(unicode, status);
    icu::UnicodeString composed;
    if (U_SUCCESS(status)) composed = nfc->normalize(withoutNonspacingMarks(decomposed), status);
    // If either normalisation fails, the text keeps its width and case folding and goes on to the
    // lower-casing below.
    if (U_SUCCESS(status)) unicode = composed;
  } else {
    // Without the normalisation data, case is still folded.
    unicode.foldCase(U_FOLD_CASE_DEFAULT);
  }
  unicode.toLower(icu::Locale::getRoot());
  std::string folded;
  unicode.toUTF8String(folded);
  return folded;
}

std::string substituteLookalikes(std::string_view text) {
  const auto& substitutions = lookalikeSubstitutions();
  std::string substituted;
  substituted.reserve(text.size());
  for (std::string_view character : unicode::graphemeClusters(text)) {
    // The whole cluster is the key, so a digit that carries a combining mark finds no entry and is
    // copied unchanged.
    const auto hit = substitutions.find(std::string(character));
    substituted.append(hit != substitutions.end() ? std::string_view(hit->second) : character);
  }
  return substituted;
}

std::string keepCompactCharacters(std::string_view text) {
  // Bytes below 0x80 are whole scalars in UTF-8, so a byte-wise filter keeps exactly the
  // allowed scalars.
  const auto& allowed = compactAllowedTable();
  std::string kept;
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < allowed.size() && allowed[byte]) kept.push_back(c);
  }
  return kept;
}

std::string collapseRepeatedCharacters(std::string_view text) {
  std::string collapsed;
  collapsed.reserve(text.size());
  std::string_view previous;
  bool first = true;
  for (std::string_view character : unicode::graphemeClusters(text)) {
    // Runs shrink to one character, so "daaamn" becomes "damn". Genuine doubles shrink as well:
    // "hell" becomes "hel", which is why callers also test the uncollapsed text.
    if (!first && character == previous) continue;
    collapsed.append(character);
    previous = character;
    first = false;
  }
  return collapsed;
}

// Tries the token as written, collapsed, reduced to a-z and 0-9, and both reduced and collapsed;
// the set drops equal variants. The reduced form finds a listed word that has letters of another
// script mixed in.
bool isProfaneToken(std::string_view token) {
  const std::string compacted = keepCompactCharacters(token);
  const std::set<std::string> variants{std::string(token), collapseRepeatedCharacters(token),
                                       compacted, collapseRepeatedCharacters(compacted)};
  for (const std::string& variant : variants) {
    // A token made up only of non-ASCII letters reduces to nothing.
    if (variant.empty()) continue;
    if (exactBlockedWords().contains(variant)) return true;
    if (characterCount(variant) >= kEmbeddedSearchMinimum &&
        containsAny(variant, embeddedBlockedWords())) {
      return true;
    }
  }
  return false;
}

// Catches words spread over several tokens: "d a m n" yields four one-letter tokens but compacts
// to "damn". Exact words must equal the whole run here, so "crap" inside a longer run does not
// count.
bool isProfaneCompact(std::string_view compacted) {
  if (characterCount(compacted) < kCompactMinimum) return false;
  const std::string text(compacted);
  if (exactBlockedWords().contains(text) || joinedBlockedPhrases().contains(text)) return true;
  return containsAny(compacted, embeddedBlockedWords()) ||
         containsAny(compacted, joinedBlockedPhrases());
}

}  // namespace ostrel::profanity

namespace ostrel {

bool isProfaneText(const QString& text) {
  using namespace profanity;
  const QByteArray utf8 = text.toUtf8();
  const std::string_view raw(utf8.constData(), std::size_t(utf8.size()));
  if (unicode::trimWhitespaceAndNewlines(raw).empty()) return false;
  const std::string folded = foldedText(raw);
  const std::string substituted = substituteLookalikes(folded);
  std::vector<std::string> candidates{folded};
  // Text without lookalikes gives an equal string, and testing it twice would only repeat the
  // work.
  if (substituted != folded) candidates.push_back(substituted);
  for (const std::string& candidate : candidates) {
    // Substitution has to come before this cut, because "$" or "@" would otherwise end a token.
    // "cr@p" gives the tokens "cr" and "p" in the first candidate and "crap" in the second.
    for (const std::string& token : tokensOf(candidate)) {
      if (isProfaneToken(token)) return true;
    }
    const std::string compacted = keepCompactCharacters(candidate);
    if (isProfaneCompact(compacted)) return true;
    if (isProfaneCompact(collapseRepeatedCharacters(compacted))) return true;
  }
  return false;
}

}  // namespace ostrel
