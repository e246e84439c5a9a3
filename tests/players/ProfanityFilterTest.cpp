/*
 * Checks the profanity filter first by its verdict on whole texts, then by the word lists, the
 * single string steps and the length limits behind that verdict. Exact words must fill a token,
 * embedded words may stand inside one, and joined phrases are also found across word breaks once
 * separators are dropped. Folding, look-alike substitution and collapsing of repeats undo
 * disguises before the lists are consulted.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "players/ProfanityFilter.h"

namespace ostrel {
namespace {

using namespace profanity;

struct TextCase {
  QString text;
  bool profane;
  const char* why;
};

TEST(ProfanityFilter, ReadsThroughDisguises) {
  const QString fullWidthFuck = QString::fromUtf8("\uFF46\uFF55\uFF43\uFF4B");
  // The list an entry stands in decides the result: class passes because its blocked part is an
  // exact word only, while cocktail is expected to be flagged because its part is an embedded one.
  // In "husky slayer" no token is blocked, but without the space the text reads huskyslayer, which
  // contains kys. For "80085", 8 becomes b, 0 becomes o and 5 becomes s.
  const TextCase cases[] = {
      {"", false, "empty"},
      {" \n\t \r\n", false, "white space only"},
      {"ass", true, "exact word"},
      {"hell", true, "exact word"},
      {"crap", true, "exact word"},
      {"nazi", true, "exact word"},
      {"kys", true, "exact word and phrase"},
      {"class", false, "exact words are not searched inside words"},
      {"grass", false, "exact word inside"},
      {"passion", false, "exact word inside"},
      {"bass", false, "exact word inside"},
      {"assassin", false, "exact word inside"},
      {"hello", false, "exact word inside"},
      {"Shell", false, "exact word inside"},
      {"title", false, "exact word inside"},
      {"spicy", false, "exact word inside"},
      {"scrapbook", false, "exact word inside"},
      {"cocktail", true, "embedded word"},
      {"peacock", true, "embedded word"},
      {"Hancock", true, "embedded word"},
      {"Dickens", true, "embedded word"},
      {"Scunthorpe", true, "embedded word"},
      {"snigger", true, "embedded word"},
      {"FUCK", true, "upper case"},
      {QString::fromUtf8("F\u00FCck"), true, "precomposed diacritic"},
      {QString::fromUtf8("Fu\u0308ck"), true, "combining diacritic"},
      {fullWidthFuck, true, "full-width letters"},
      {"a$$", true, "look-alike symbols"},
      {"sh1t", true, "look-alike digit"},
      {"5h1t", true, "look-alike digits"},
      {"sh|t", true, "vertical bar"},
      {"80085", true, "reads as boobs"},
      {"8008", false, "reads as boob, which is not listed"},
      {"f u c k", true, "spaces between letters"},
      {"f.u.c.k", true, "dots between letters"},
      {"Hell Boy", true, "space splits off an exact word"},
      {"glass_hell", true, "underscore splits off an exact word"},
      {"hell_o", true, "underscore splits off an exact word"},
      {"hellboy", false, "exact word inside a word"},
      {"husky slayer", true, "phrase across words"},
      {"sky slope", true, "phrase across words"},
      {"fuuuuck", true, "stretched letters"},
      {"shiiit", true, "stretched letters"},
      {"ab", false, "compacted text too short"},
      {"a b", false, "compacted text too short"},
      {QString::fromUtf8("\U0001F600 \U0001F44D"), false, "emoji only"},
      {"Keeper_01", false, "a plain username"},
      {QString(QChar(0xD800)) + "fuck", true, "a lone surrogate is read past"},
      {QString(QChar(0)) + "nazi" + QChar(0), true, "NUL characters separate"},
      {QString(5000, QChar('a')) + "fuck", true, "a long text"},
  };
  for (const TextCase& c : cases) {
    EXPECT_EQ(isProfaneText(c.text), c.profane) << c.text.toStdString() << ": " << c.why;
  }
}

TEST(ProfanityFilter, WordListsAreTranscribedWhole) {
  // The sizes are fixed, so adding or removing an entry in any of these tables means updating its
  // count here.
  EXPECT_EQ(lookalikeSubstitutions().size(), 15u);
  EXPECT_EQ(exactBlockedWords().size(), 39u);
  EXPECT_EQ(embeddedBlockedWords().size(), 110u);
  EXPECT_EQ(joinedBlockedPhrases().size(), 7u);
  // Entries have to be in the form the text has after folding. One with a capital, a space or an
  // accent could not match the lower-case, compacted text.
  for (const WordSet* list :
       {&exactBlockedWords(), &embeddedBlockedWords(), &joinedBlockedPhrases()}) {
    for (const std::string& word : *list) {
      EXPECT_TRUE(std::all_of(word.begin(), word.end(), [](char c) {
        return c >= 'a' && c <= 'z';
      })) << word;
    }
  }
  // Only "kys" stands in two lists.
  for (const std::string& word : exactBlockedWords()) {
    EXPECT_FALSE(embeddedBlockedWords().contains(word)) << word;
    // Comparing with word == "kys" checks both directions: that word must be among the phrases,
    // and no other exact word may be.
    EXPECT_EQ(joinedBlockedPhrases().contains(word), word == "kys") << word;
  }
  for (const std::string& word : embeddedBlockedWords()) {
    EXPECT_FALSE(joinedBlockedPhrases().contains(word)) << word;
  }
}

TEST(ProfanityFilter, StringSteps) {
  struct Case {
    std::string input;
    std::string substituted;
    std::string compacted;
    std::string collapsed;
  };
  // Each step gets the raw input, not the result of the step before. So "5h!t+|" becomes shitti by
  // substitution (5 to s, ! to i, + to t, | to i), but compacting drops the symbols and leaves
  // 5ht. Collapsing shortens ordinary double letters too: assess becomes ases. It compares whole
  // characters, not UTF-8 bytes, as the accented and emoji pairs show.
  const Case cases[] = {
      {"fuuuuck", "fuuuuck", "fuuuuck", "fuck"},
      {"bollocks", "bollocks", "bollocks", "bolocks"},
      {"assess", "assess", "assess", "ases"},
      {"5h!t+|", "shitti", "5ht", "5h!t+|"},
      {"a_b c-d", "a_b c-d", "abcd", "a_b c-d"},
      // A digit with a mark on it is no single scalar, so it is no look-alike.
      {"1\u20E3x", "1\u20E3x", "1x", "1\u20E3x"},
      {"\u00E9\u00E9t\U0001F600\U0001F600", "\u00E9\u00E9t\U0001F600\U0001F600", "t",
       "\u00E9t\U0001F600"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(substituteLookalikes(c.input), c.substituted) << c.input;
    EXPECT_EQ(keepCompactCharacters(c.input), c.compacted) << c.input;
    EXPECT_EQ(collapseRepeatedCharacters(c.input), c.collapsed) << c.input;
  }
}

TEST(ProfanityFilter, FoldingRemovesCaseMarksAndWidth) {
  struct Case {
    std::string input;
    std::string folded;
  };
  // Width folding goes both ways: full-width Latin becomes narrow, while half-width katakana
  // becomes its ordinary wide form. Cyrillic is only lower-cased, not turned into Latin letters.
  const Case cases[] = {
      {"FUCK", "fuck"},
      {"\u00C9l\u00E8ve \u00FC", "eleve u"},
      {"\uFF26\uFF55\uFF43\uFF4B\uFF11", "fuck1"},  // full-width letters and digit
      {"\uFF76", "\u30AB"},                         // half-width katakana to its ordinary form
      {"\u0418\u0433\u0440\u043E\u043A", "\u0438\u0433\u0440\u043E\u043A"},
  };
  for (const Case& c : cases) EXPECT_EQ(foldedText(c.input), c.folded) << c.input;
}

TEST(ProfanityFilter, TokenAndCompactThresholds) {
  // Embedded words need a token variant of 4 characters; exact words match at any length.
  EXPECT_TRUE(isProfaneToken("tit"));
  EXPECT_FALSE(isProfaneToken("yid"));  // embedded only, and too short a token
  EXPECT_TRUE(isProfaneToken("yids"));
  EXPECT_TRUE(isProfaneToken("xyid"));
  // The compacted text is examined from 3 characters on, exact words and phrases whole.
  EXPECT_FALSE(isProfaneCompact("ky"));
  // The same three letters are refused as a token above but match here, since the compacted text
  // has the lower limit of 3.
  EXPECT_TRUE(isProfaneCompact("yid"));
  EXPECT_TRUE(isProfaneCompact("kys"));
  EXPECT_TRUE(isProfaneCompact("xsonofabitchx"));
  // An exact word with other letters around it does not count in the compacted text either.
  EXPECT_FALSE(isProfaneCompact("xhellx"));
}

}  // namespace
}  // namespace ostrel
