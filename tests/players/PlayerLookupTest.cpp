/*
 * Builds lookups from small hand-made player lists and checks which record a card id leads to. Ids
 * and art names are reduced to keys, and the first record in the list to claim a key keeps it. The
 * later tests cover lifetime: copies stay usable after their source is gone, and a moved-from
 * lookup behaves as an empty one.
 */
#include <gtest/gtest.h>

#include "players/PlayerLookup.h"

namespace ostrel {
namespace {

// An empty name is stored as no name, so a record with an empty text as its name cannot be made
// with this helper.
PlayerRecord card(std::string id, std::optional<std::string> cardImage = std::nullopt,
                  std::string name = {}) {
  PlayerRecord record;
  record.id = std::move(id);
  record.cardImage = std::move(cardImage);
  record.name = name.empty() ? std::nullopt : std::optional<std::string>(std::move(name));
  return record;
}

// A miss gives no value, while a hit on a record without a name gives "(no name)", so the two
// cannot be confused.
std::optional<std::string> nameFound(const PlayerLookup& lookup, std::string_view cardId) {
  const PlayerRecord* record = lookup.resolve(cardId);
  if (record == nullptr) return std::nullopt;
  return record->name.value_or("(no name)");
}

TEST(PlayerLookup, EmptyListMissesEverything) {
  const PlayerLookup lookup = buildPlayerLookup(PlayerList());
  EXPECT_TRUE(lookup.empty());
  EXPECT_EQ(lookup.resolve("123"), nullptr);
  EXPECT_EQ(PlayerLookup().resolve(""), nullptr);
}

TEST(PlayerLookup, FirstRecordInListOrderOwnsAKey) {
  const PlayerLookup lookup = buildPlayerLookup(PlayerList({
      card("123", "p1", "first"),
      card("123", "p2", "second"),  // same id: reachable only by its own art name
      card("id555", std::nullopt, "prefixed"),
      card("555", std::nullopt, "bare"),  // same key as "id555"
      card("", "art_only", "art"),
      card("  ", std::nullopt, "keyless"),
      card("123456789012", std::nullopt, "long one"),
      card("123456789999", std::nullopt, "long two"),
  }));
  struct Case {
    const char* cardId;
    std::optional<std::string> name;
  };
  // "id123" loses its prefix and becomes "123". The long ids are cut to eight characters, so both
  // become "12345678" and the first one listed answers for both.
  const Case cases[] = {
      {"123", "first"},
      {"id123", "first"},
      {"p1", "first"},
      {"p2", "second"},
      {"idp2", "second"},
      {"555", "prefixed"},
      {"id555", "prefixed"},
      {"art_only", "art"},
      {"art.only", std::nullopt},  // "." is dropped, but then "artonly" is another key
      {"12345678", "long one"},
      {"123456789012", "long one"},
      {"123456789999", "long one"},
      {"999", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(nameFound(lookup, c.cardId), c.name) << "card id: " << c.cardId;
  }
  // The keyless record has no entry; "123" (x2), "p1", "p2", "555", "art_only", "12345678".
  EXPECT_EQ(lookup.size(), 6u);
  // Records that own no key stay in the list: eight players, but six keys.
  EXPECT_EQ(lookup.players().size(), 8u);
}

TEST(PlayerLookup, CopiesShareTheListAndStayValid) {
  PlayerLookup copy;
  {
    const PlayerLookup lookup = buildPlayerLookup(PlayerList({card("7", std::nullopt, "seven")}));
    // The source ends with this block, so the copy has to keep the list alive by itself.
    copy = lookup;
  }
  ASSERT_NE(copy.resolve("7"), nullptr);
  EXPECT_EQ(copy.resolve("7")->name, "seven");
}

// What is left of a lookup after a move, and every copy of it, reads as empty.
TEST(PlayerLookup, AMovedFromLookupAndItsCopiesMissEverything) {
  PlayerLookup source = buildPlayerLookup(PlayerList({card("7", std::nullopt, "seven")}));
  const PlayerLookup moved = std::move(source);
  ASSERT_NE(moved.resolve("7"), nullptr);
  PlayerLookup assigned = buildPlayerLookup(PlayerList({card("8")}));
  // The source was already emptied by the move above, so this assignment replaces the lookup for
  // "8" with an empty one.
  assigned = std::move(source);  // NOLINT(bugprone-use-after-move): the case under test
  for (const PlayerLookup& emptied : {source, PlayerLookup(source), assigned}) {  // NOLINT
    EXPECT_EQ(emptied.resolve("7"), nullptr);
    EXPECT_EQ(emptied.find("7"), nullptr);
    EXPECT_TRUE(emptied.empty());
    EXPECT_TRUE(emptied.entries().empty());
  }
}

}  // namespace
}  // namespace ostrel
