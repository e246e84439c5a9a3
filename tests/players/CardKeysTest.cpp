#include <gtest/gtest.h>

#include "players/CardKeys.h"

namespace ostrel {
namespace {

TEST(NormalizeCardKey, FollowsTheKeyRules) {
  struct Case {
    const char* input;
    const char* expected;
  };
  const Case cases[] = {
      {"", ""},
      {" .,/!?", ""},
      {"ab.c d/e", "abcde"},
      {"AbC-x_9", "AbC-x_9"},
      {"id123", "123"},
      {"ID123", "ID123"},
      {"Id123", "Id123"},
      {"idid123", "id123"},
      {"i.d 123", "123"},
      {"id", ""},
      {"1234567890", "12345678"},
      {"123456789", "123456789"},
      {"id1234567890", "12345678"},
      {"123456789012345", "12345678"},
      {"12345678901a", "12345678901a"},
      {"_1234567890", "_1234567890"},
      {"12 345.678/90", "12345678"},
      {"line\r\nbreak", "linebreak"},
      // Letters and numbers of every script are kept, each whole with its combining marks.
      {"\xC3\x89"
       "clair-7",
       "\xC3\x89"
       "clair-7"},                   // Éclair-7
      {"e\xCC\x81x", "e\xCC\x81x"},  // e + combining acute, x
      {"\xC2\xBD"
       "x",
       "\xC2\xBD"
       "x"},  // ½x
      {"\xE2\x85\xAB"
       "a",
       "\xE2\x85\xAB"
       "a"},  // Roman numeral twelve
      {"12\xC2\xA0"
       "34",
       "1234"},  // no-break space dropped
      {"a\xE2\x80\x93"
       "b",
       "ab"},  // en dash dropped
      {"\xE2\x9A\xBD"
       "7",
       "7"},  // football dropped
      {"_\xCC\x81"
       "5",
       "5"},  // "_" with a mark is not "_"
      // An "i" carrying a mark is not the letter i of the prefix.
      {"i\xCC\x87"
       "d12",
       "i\xCC\x87"
       "d12"},
      // Ten digits of mixed scripts count as all-numeric.
      {"12345\xD9\xA1\xD9\xA2\xD9\xA3\xD9\xA4\xD9\xA5", "12345\xD9\xA1\xD9\xA2\xD9\xA3"},
      {"id\xD9\xA1\xD9\xA2", "\xD9\xA1\xD9\xA2"},
      // Bytes that are not UTF-8 are dropped, never a crash.
      {"\xFF"
       "12\xC3",
       "12"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(normalizeCardKey(c.input), c.expected) << "input: " << c.input;
  }
}

TEST(PlayerLookupKeys, BuildsFourCandidatesInOrder) {
  struct Case {
    std::string id;
    std::optional<std::string> cardImage;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"id123", std::nullopt, {"123", "123"}},
      {"abc", std::nullopt, {"abc", "abc"}},
      {" \n\t", std::nullopt, {}},
      {"id", std::nullopt, {}},
      {"", "art", {"art", "art"}},
      {"abc", "", {"abc", "abc"}},
      {"abc", "  ", {"abc", "abc"}},
      // The image's own "id" is stripped from the third candidate but kept on the fourth.
      {"abc", "idp1", {"abc", "abc", "p1", "idp1"}},
      {"  id42 ", " p42\n", {"42", "42", "p42", "p42"}},
      // Unicode white space is trimmed too.
      {"\xC2\xA0id77\xE2\x80\xA8", std::nullopt, {"77", "77"}},
      // "ID" is not the prefix, so the second candidate keeps it.
      {"ID9", std::nullopt, {"ID9", "ID9"}},
      {"id.5", std::nullopt, {"5", "5"}},
      {"123456789012", "p1", {"12345678", "12345678", "p1", "p1"}},
  };
  for (const Case& c : cases) {
    PlayerRecord record;
    record.id = c.id;
    record.cardImage = c.cardImage;
    EXPECT_EQ(playerLookupKeys(record), c.expected) << "id: " << c.id;
  }
}

TEST(RecordIsOwned, MatchesAnyLookupKeyOfTheRecord) {
  struct Case {
    const char* id;
    std::optional<std::string> cardImage;
    OwnedCardKeys owned;
    bool expected;
  };
  const Case cases[] = {
      {"id123", std::nullopt, {}, false},
      {"id123", std::nullopt, {"123"}, true},
      {"123", std::nullopt, {"id123"}, false},  // the owned set holds normalised keys only
      // Owned under the image-name key, not under the id.
      {"555", "p555", {"p555"}, true},
      {"555", "idp555", {"idp555"}, true},
      {"555", "idp555", {"p555"}, true},
      {"555", "p555", {"556", "p556"}, false},
      // No key at all is never owned.
      {"  ", std::nullopt, {""}, false},
  };
  for (const Case& c : cases) {
    PlayerRecord record;
    record.id = c.id;
    record.cardImage = c.cardImage;
    EXPECT_EQ(recordIsOwned(record, c.owned), c.expected) << "id: " << c.id;
  }
}

TEST(CollectionGroupName, FoldsColoursIntoGroups) {
  struct Case {
    std::optional<std::string> color;
    const char* expected;
  };
  const Case cases[] = {
      {std::nullopt, "unknown"},
      {"", "unknown"},
      {"   ", "unknown"},
      {"\n\t", "unknown"},
      {"gold", "gold"},
      {" Rare Gold ", "rare_gold"},
      {"Winter Wildcard", "winter_wildcard"},
      {"a/b\\c", "a_b_c"},
      // Only the plain space is replaced; other white space inside stays.
      {"a\tb", "a\tb"},
      {"TOTW", "totw_gold"},
      {"totw_gold", "totw_gold"},
      {"TOTW Silver", "totw_gold"},
      {"totwanything", "totw_gold"},
      {"Team of the Week", "totw_gold"},
      {"special team of the week gold", "totw_gold"},
      {"team-of-the-week", "team-of-the-week"},
      {"\xC3\x89LITE", "\xC3\xA9lite"},  // ÉLITE, lower-cased by the Unicode mapping
      {"ICON", "icon"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(collectionGroupName(c.color), c.expected) << c.color.value_or("<none>");
  }
}

}  // namespace
}  // namespace ostrel
