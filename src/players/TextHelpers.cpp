/*
 * Turns names and other strings into display labels and search keys. The label functions work
 * directly on UTF-16 or on grapheme clusters. foldSearchKey chains trimming, transliteration to
 * Latin, removal of marks and width, lower-casing and a filter for alphanumerics, with a short cut
 * for ASCII text. The ICU break iterator and transliterators it relies on are kept per thread, so
 * no locking is needed, and where one cannot be created the code continues with a simpler result.
 */
#include "players/TextHelpers.h"

#include <unicode/brkiter.h>
#include <unicode/translit.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <memory>
#include <string_view>
#include <vector>

#include "players/UnicodeText.h"

namespace ostrel {

namespace {

// A read-only ICU view of the QString's UTF-16 text; offsets are the same in both.
icu::UnicodeString aliasOf(const QString& text) {
  // Borrows the QString's buffer instead of copying it, so the QString must outlive the view and
  // stay unmodified. The false says that the buffer is not promised to be NUL-terminated.
  return icu::UnicodeString(false, reinterpret_cast<const UChar*>(text.utf16()),
                            static_cast<int32_t>(text.size()));
}

QString toQString(const icu::UnicodeString& text) {
  return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
}

// The root locale keeps the result independent of the user's language. Full case mapping may
// lengthen the text, as "ß" becomes "SS".
QString upperCased(const QString& text) {
  icu::UnicodeString unicode(aliasOf(text));  // copies, the alias is read-only
  unicode.toUpper(icu::Locale::getRoot());
  return toQString(unicode);
}

// The text cut into grapheme clusters, as (start, length) in UTF-16 units.
std::vector<std::pair<qsizetype, qsizetype>> characterRanges(const QString& text) {
  std::vector<std::pair<qsizetype, qsizetype>> ranges;
  icu::BreakIterator* iterator = unicode::characterIterator();
  if (!iterator) {
    // Without an iterator each UTF-16 unit counts as a character, so ranges still cover the whole
    // text in order.
    for (qsizetype i = 0; i < text.size(); ++i) ranges.emplace_back(i, 1);
    return ranges;
  }
  // The iterator reads the string it is given until its next text: the view outlives the loop.
  const icu::UnicodeString unicode = aliasOf(text);
  iterator->setText(unicode);
  int32_t start = iterator->first();
  for (int32_t end = iterator->next(); end != icu::BreakIterator::DONE;
       start = end, end = iterator->next()) {
    ranges.emplace_back(start, end - start);
  }
  return ranges;
}

// Makes an owned copy, unlike aliasOf, because the transliterators edit the string in place.
icu::UnicodeString toIcu(const QString& text) {
  return icu::UnicodeString(reinterpret_cast<const UChar*>(text.utf16()),
                            static_cast<int32_t>(text.size()));
}

QString fromIcu(const icu::UnicodeString& text) {
  return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
}

// Made once per thread: building a transliterator costs far more than running one.
icu::Transliterator* transliterator(const char* id) {
  // The caller takes ownership of the result, which is null when ICU cannot build the
  // transliterator.
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::Transliterator> made(
      icu::Transliterator::createInstance(id, UTRANS_FORWARD, status));
  if (U_FAILURE(status)) return nullptr;
  return made.release();
}

// A failed creation is remembered too: the thread then gets null on each call, and callers must
// test for it.
icu::Transliterator* toLatin() {
  thread_local std::unique_ptr<icu::Transliterator> instance(transliterator("Any-Latin"));
  return instance.get();
}

icu::Transliterator* foldMarksAndWidth() {
  // The order inside the rule matters: NFD separates the marks so that they can be removed, and
  // NFC recomposes what is left.
  thread_local std::unique_ptr<icu::Transliterator> instance(
      transliterator("NFD; [:Nonspacing Mark:] Remove; Fullwidth-Halfwidth; NFC"));
  return instance.get();
}

bool isAscii(const QString& text) {
  return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x80; });
}

// Gives ASCII text the key the longer ICU path would give: "O'Neil 7" becomes "oneil7". Adding 32
// turns an ASCII capital into its small letter.
QString asciiKey(const QString& text) {
  QString key;
  key.reserve(text.size());
  for (const QChar c : text) {
    const char16_t u = c.unicode();
    if (u >= 'A' && u <= 'Z')
      key.append(QChar(u + 32));
    else if ((u >= 'a' && u <= 'z') || (u >= '0' && u <= '9'))
      key.append(c);
  }
  return key;
}

}  // namespace

QString makeShortDisplayName(const QString& name) {
  QString cleaned = name;
  cleaned.replace(QLatin1Char('_'), QLatin1Char(' '));

  // Words are runs of characters other than space, line feed and tab, compared as whole
  // characters (a space carrying a combining mark belongs to a word).
  struct Word {
    qsizetype start;
    qsizetype length;
    // Kept apart from the word's length so that the initial is a whole grapheme cluster, never
    // half a surrogate pair or a letter without its accent.
    qsizetype firstCharacterLength;
  };
  std::vector<Word> words;
  bool inWord = false;
  for (auto [start, length] : characterRanges(cleaned)) {
    const bool separator =
        length == 1 && (cleaned[start] == QLatin1Char(' ') || cleaned[start] == QLatin1Char('\n') ||
                        cleaned[start] == QLatin1Char('\t'));
    if (separator) {
      inWord = false;
    } else if (inWord) {
      words.back().length += length;
    } else {
      words.push_back({start, length, length});
      inWord = true;
    }
  }

  // Empty or blank input comes back with only its underscores replaced by spaces.
  if (words.empty()) return cleaned;
  // A single word is returned with any blanks around it, since the whole text is upper-cased and
  // not just the word.
  if (words.size() == 1) return upperCased(cleaned);
  const Word& first = words.front();
  const Word& last = words.back();
  // Middle words are dropped: "mary ann lee" gives "M LEE".
  return upperCased(cleaned.mid(first.start, first.firstCharacterLength) + QLatin1Char(' ') +
                    cleaned.mid(last.start, last.length));
}

QString capitalizedWords(const QString& text) {
  QString result;
  result.reserve(text.size());
  bool wordStart = true;
  for (const QChar character : text) {
    if (character.isSpace()) {
      result.append(character);
      wordStart = true;
    } else {
      // Only white space starts a new word, so "o'neil mc-kay" becomes "O'neil Mc-kay".
      result.append(wordStart ? character.toUpper() : character.toLower());
      wordStart = false;
    }
  }
  return result;
}

QString trimmedText(const QString& text) {
  const QByteArray utf8 = text.toUtf8();
  // This view points into utf8, which therefore has to live until the QString is built.
  const std::string_view trimmed =
      unicode::trimWhitespaceAndNewlines(std::string_view(utf8.constData(), utf8.size()));
  return QString::fromUtf8(trimmed.data(), qsizetype(trimmed.size()));
}

QString singleLineText(const QString& text) {
  QString line;
  line.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char16_t c = text.at(i).unicode();
    const bool lineBreak = c == u'\n' || c == u'\r' || c == u'\v' || c == u'\f' || c == u'\u0085' ||
                           c == u'\u2028' || c == u'\u2029';
    if (!lineBreak) {
      // The line feed of a CR LF pair is skipped below because its carriage return has already
      // added the space: "a\r\nb" gives "a b", while "a\n\nb" gets two spaces.
      line.append(text.at(i));
    } else if (!(c == u'\n' && i > 0 && text.at(i - 1) == QLatin1Char('\r'))) {
      line.append(QLatin1Char(' '));
    }
  }
  return line;
}

const icu::Locale& makePosixLocale() {
  static const icu::Locale locale("en_US_POSIX");
  return locale;
}

QString keepAlphanumerics(const QString& text) {
  QString kept;
  kept.reserve(text.size());
  constexpr uint32_t kAlphanumeric = U_GC_L_MASK | U_GC_M_MASK | U_GC_N_MASK;
  for (qsizetype index = 0; index < text.size();) {
    // Joins a valid surrogate pair into one scalar. An unpaired surrogate is taken alone, and its
    // category is outside the mask, so it is dropped.
    const char32_t scalar = text.at(index).isHighSurrogate() && index + 1 < text.size() &&
                                    text.at(index + 1).isLowSurrogate()
                                ? QChar::surrogateToUcs4(text.at(index), text.at(index + 1))
                                : text.at(index).unicode();
    const qsizetype width = scalar > 0xFFFF ? 2 : 1;
    if ((U_GET_GC_MASK(static_cast<UChar32>(scalar)) & kAlphanumeric) != 0)
      kept.append(text.mid(index, width));
    index += width;
  }
  return kept;
}

// Stored text and queries must both pass through here for their keys to be comparable. "Čech 7"
// loses its caron, is lower-cased to "cech 7" and ends as "cech7".
QString foldSearchKey(const QString& text) {
  const QString trimmed = trimmedText(text);
  if (trimmed.isEmpty()) return QString();
  // Latin already, and nothing to fold but the case.
  if (isAscii(trimmed)) return asciiKey(trimmed);
  icu::UnicodeString unicode = toIcu(trimmed);
  if (icu::Transliterator* latin = toLatin()) {
    // Has to run before the marks are folded, because Latin output can carry new diacritics:
    // Cyrillic "ш" becomes "š", which the next step reduces to "s".
    latin->transliterate(unicode);
    if (unicode.isEmpty()) unicode = toIcu(trimmed);
  }
  if (icu::Transliterator* fold = foldMarksAndWidth()) fold->transliterate(unicode);
  unicode.toLower(makePosixLocale());
  return keepAlphanumerics(fromIcu(unicode));
}

}  // namespace ostrel
