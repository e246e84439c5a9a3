// The exhaustive stage over pools shaped as real collections (hundreds of cards over many
// nations, leagues and clubs), beside plain enumeration of every squad of a reduced copy of each.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>

#include "sbc/SbcTestCards.h"
#include "sbc/rules/SBCAutoBuilder.h"
#include "sbc/rules/SquadSearch.h"

namespace ostrel {
namespace {

using namespace SBCAutoBuilder;
using sbctest::CardSpec;

// Every squad of the pool enumerated: the cheapest one (fewest special cards, then the lowest
// ratings) that passes every row, plays every card in position and repeats no player; none when
// none does. Only the caps per nation, league and club cut the enumeration, and a squad is judged
// by the rows only when it would be the cheapest so far and its links can reach the chemistry.
std::optional<Squad> enumeratedCheapest(const AutoBuildInputs& inputs) {
  const auto pool = candidatePool(inputs.requirements, inputs.ownedCounts, inputs.lookup,
                                  inputs.allowConsumeLastCopy);
  if (!pool) return std::nullopt;
  const SbcConstraints& rules = inputs.requirements;
  const auto m = static_cast<std::size_t>(inputs.slots());
  std::vector<const Meta*> cards;
  for (const auto& entry : pool->candidates) cards.push_back(&entry.second);
  std::sort(cards.begin(), cards.end(),
            [](const Meta* a, const Meta* b) { return a->cardId < b->cardId; });
  const std::optional<std::int64_t> Meta::*fields[] = {&Meta::nationId, &Meta::leagueId,
                                                       &Meta::clubId};
  const std::optional<std::int64_t> caps[] = {rules.maxPerNation, rules.maxPerLeague,
                                              rules.maxPerClub};
  static const std::int64_t thresholds[3][3] = {{2, 5, 8}, {3, 5, 8}, {2, 4, 7}};
  // Per card and kind: the index of its nation, league or club among the pool's, or -1.
  std::vector<std::array<int, 3>> groupOf(cards.size());
  std::array<std::vector<std::int64_t>, 3> ids;
  for (std::size_t i = 0; i < cards.size(); ++i) {
    for (int g = 0; g < 3; ++g) {
      groupOf[i][g] = -1;
      const auto& id = cards[i]->*fields[g];
      if (!id) continue;
      auto at = std::find(ids[g].begin(), ids[g].end(), *id);
      if (at == ids[g].end()) at = ids[g].insert(ids[g].end(), *id);
      groupOf[i][g] = static_cast<int>(at - ids[g].begin());
    }
  }
  std::array<std::vector<std::int64_t>, 3> groupCounts;
  for (int g = 0; g < 3; ++g) groupCounts[g].assign(ids[g].size(), 0);
  // The chemistry of the chosen cards, each in position, counted with plain thresholds.
  const auto linkedChemistry = [&](const std::vector<std::size_t>& chosen) {
    std::int64_t total = 0;
    for (const std::size_t i : chosen) {
      if (cards[i]->color.find("icon") != std::string::npos ||
          cards[i]->color.find("hero") != std::string::npos) {
        total += 3;
        continue;
      }
      std::int64_t points = 0;
      for (int g = 0; g < 3; ++g) {
        const int group = groupOf[i][g];
        if (group < 0 || ids[g][static_cast<std::size_t>(group)] < 1) continue;
        for (const std::int64_t threshold : thresholds[g])
          points += groupCounts[g][static_cast<std::size_t>(group)] >= threshold;
      }
      total += std::min<std::int64_t>(points, 3);
    }
    return total;
  };
  std::optional<Squad> best;
  sbctest::SquadSpend bestSpend;
  std::vector<std::size_t> chosen;
  const std::function<void(std::size_t)> choose = [&](std::size_t next) {
    if (chosen.size() == m) {
      sbctest::SquadSpend spend;
      for (const std::size_t i : chosen) {
        spend.specials += cards[i]->basic ? 0 : 1;
        spend.ratings += cards[i]->rating;
      }
      if (best && !(spend < bestSpend)) return;
      if (rules.minTotalChemistry && linkedChemistry(chosen) < *rules.minTotalChemistry) return;
      Squad squad;
      std::vector<const PlayerRecord*> records;
      for (const std::size_t i : chosen) {
        squad.push_back(cards[i]->cardId);
        records.push_back(cards[i]->record);
      }
      if (m == kSbcPitchSlots.size() && !sbctest::canSeatAll(records)) return;
      const Squad laidOut = arrangeOnPitch(squad, pool->candidates, inputs.n);
      if (!sbctest::isSoundSquad(laidOut, inputs)) return;
      best = laidOut;
      bestSpend = spend;
      return;
    }
    if (next + (m - chosen.size()) > cards.size()) return;
    bool fits = true;
    for (int g = 0; g < 3; ++g) {
      const int group = groupOf[next][g];
      if (group >= 0 && caps[g] && *caps[g] >= 1 &&
          groupCounts[g][static_cast<std::size_t>(group)] >= *caps[g])
        fits = false;
    }
    if (fits) {
      chosen.push_back(next);
      for (int g = 0; g < 3; ++g) {
        if (const int group = groupOf[next][g]; group >= 0)
          ++groupCounts[g][static_cast<std::size_t>(group)];
      }
      choose(next + 1);
      for (int g = 0; g < 3; ++g) {
        if (const int group = groupOf[next][g]; group >= 0)
          --groupCounts[g][static_cast<std::size_t>(group)];
      }
      chosen.pop_back();
    }
    choose(next + 1);
  };
  choose(0);
  return best;
}

// A stop that comes once so many squads were judged: every judged squad names the nation of the
// requirements' nation limit once.
struct JudgedSquadsBudget {
  std::stop_source stop;
  int left = 20000;

  SbcReferenceNames names() {
    return [this](std::string_view kind, std::optional<std::int64_t> id) {
      if (--left <= 0) stop.request_stop();
      return plainReferenceName(kind, id);
    };
  }
};

CardSpec card(std::string id, std::int64_t rating, std::size_t slot, std::string color,
              std::int64_t nation, std::int64_t league, std::int64_t club) {
  return {std::move(id),
          rating,
          std::string(kSbcPitchSlots[slot % kSbcPitchSlots.size()].position),
          {},
          std::move(color),
          nation,
          league,
          club};
}

// A group of cards of one nation, league and club range, one per pitch slot in turn from
// `firstSlot`.
std::vector<CardSpec> group(const std::string& prefix, int count, std::int64_t lowest,
                            const std::string& color, std::int64_t nation, std::int64_t league,
                            std::int64_t firstClub, int clubs, std::size_t firstSlot = 0) {
  std::vector<CardSpec> cards;
  for (int i = 0; i < count; ++i) {
    cards.push_back(card(prefix + std::to_string(i), lowest + i % 6,
                         firstSlot + static_cast<std::size_t>(i), color, nation, league,
                         firstClub + i % clubs));
  }
  return cards;
}

// Cheap cards that link with nothing but a few of their own nation: each of its own league and
// club.
std::vector<CardSpec> cheapUnlinked(const std::string& prefix, int count) {
  std::vector<CardSpec> cards;
  for (int i = 0; i < count; ++i) {
    cards.push_back(card(prefix + std::to_string(i), 50 + i % 12, static_cast<std::size_t>(i),
                         "bronze", 1 + i % 24, 500 + i, 5000 + i));
  }
  return cards;
}

// Nations whose cheap cards fill the pitch but whose strong cards all play up front, so that no
// eleven of them reaches the rating.
std::vector<CardSpec> fruitlessNations(int nations, int weak, int strong) {
  std::vector<CardSpec> cards;
  for (int n = 0; n < nations; ++n) {
    const std::string prefix = "z" + std::to_string(n) + "_";
    for (int i = 0; i < weak; ++i) {
      cards.push_back(card(prefix + "w" + std::to_string(i), 60 + i % 6,
                           static_cast<std::size_t>(1 + i % 10), "silver", 41 + n, 600 + n * 40 + i,
                           6000 + n * 40 + i));
    }
    for (int i = 0; i < strong; ++i) {
      cards.push_back(card(prefix + "s" + std::to_string(i), 92 + i % 4, 0, "gold", 41 + n,
                           800 + n * 40 + i, 8000 + n * 40 + i));
    }
  }
  return cards;
}

std::vector<CardSpec> joined(std::initializer_list<std::vector<CardSpec>> parts) {
  std::vector<CardSpec> cards;
  for (const auto& part : parts) cards.insert(cards.end(), part.begin(), part.end());
  return cards;
}

struct Row {
  const char* name;
  std::string document;
  std::vector<CardSpec> reduced;  // small enough to enumerate, in the same shape
  std::vector<CardSpec> extra;    // what a real collection holds besides
};

std::vector<Row> rows() {
  // Six of league 201 and five of league 202 link to full chemistry, each with its nation; no
  // league may give more than six, and one cheap card that links with nothing leaves them short.
  const std::vector<CardSpec> sixAndFive = joined({group("a", 6, 66, "gold", 30, 201, 2011, 2),
                                                   group("b", 5, 67, "gold", 31, 202, 2021, 2, 6)});
  // Five of league 203 in place of league 202's: the same links, dearer.
  const std::vector<CardSpec> dearerFive = group("c", 5, 76, "gold", 32, 203, 2031, 2, 6);
  // A nation of cards that reach the rating and the chemistry together.
  const std::vector<CardSpec> passingNation = group("p", 12, 76, "gold", 40, 700, 7000, 12);
  // Special cards of two nations, each of its own league, cheap and all linked, and golds of two
  // leagues that pass as well.
  std::vector<CardSpec> specials;
  for (int i = 0; i < 40; ++i) {
    specials.push_back(card("s" + std::to_string(i), 60 + i % 6, static_cast<std::size_t>(i),
                            i % 4 ? "toty" : "icon", 70 + 3 * (i % 2), 900 + i % 2, 9000 + i));
  }
  const std::vector<CardSpec> twoGoldLeagues =
      joined({group("g", 6, 78, "gold", 71, 210, 2101, 3),
              group("h", 6, 80, "rare_gold", 72, 211, 2111, 3, 6)});
  const std::vector<CardSpec> collection = sbctest::collectionCards(62, 300);
  return {
      {"a squad that mixes two leagues behind many cheap unlinked cards",
       R"({"min_total_chemistry": 31, "max_per_league": 6, "max_per_nation": 6,
           "counts": [{"field": "nationId", "value": 1, "max": 3}]})",
       joined({sixAndFive, dearerFive, cheapUnlinked("u", 6)}),
       joined({cheapUnlinked("v", 200), collection})},
      {"a passing nation behind many fruitless ones",
       R"({"min_total_chemistry": 33, "min_avg_rating": 75,
           "counts": [{"field": "nationId", "value": 1, "max": 3}]})",
       joined({passingNation, fruitlessNations(1, 10, 1)}),
       joined({fruitlessNations(24, 24, 8), collection})},
      {"an ordinary squad beside a large group of specials",
       R"({"min_total_chemistry": 30, "max_per_nation": 6, "max_per_league": 6, "max_per_club": 3,
           "counts": [{"field": "nationId", "value": 1, "max": 3}]})",
       joined({std::vector<CardSpec>(specials.begin(), specials.begin() + 11), twoGoldLeagues}),
       joined({std::vector<CardSpec>(specials.begin() + 11, specials.end()), collection})},
  };
}

struct Found {
  std::optional<Squad> squad;
  bool strictFailed = false;
};

Found searched(const std::string& document, const std::vector<CardSpec>& cards) {
  JudgedSquadsBudget budget;
  const AutoBuildInputs inputs =
      AutoBuildInputs::of(SbcConstraints::decode(document), sbctest::ownedAll(cards, 2),
                          sbctest::lookupOf(cards), budget.names());
  Found found;
  found.strictFailed = !buildAttempt(inputs).squad;
  found.squad = exactSquadSearch(inputs, budget.stop.get_token());
  return found;
}

// The row's reduced copy holds the squad that enumeration finds cheapest, with no special card;
// the stage finds that squad there and, in the whole collection that holds the copy, where the
// strict attempt fails, a squad as cheap or cheaper, again without special cards.
void expectCheapestFound(const Row& row) {
  const std::vector<CardSpec> whole = joined({row.reduced, row.extra});
  const AutoBuildInputs reduced =
      AutoBuildInputs::of(SbcConstraints::decode(row.document), sbctest::ownedAll(row.reduced, 2),
                          sbctest::lookupOf(row.reduced));
  const AutoBuildInputs collection = AutoBuildInputs::of(
      SbcConstraints::decode(row.document), sbctest::ownedAll(whole, 2), sbctest::lookupOf(whole));
  const std::optional<Squad> cheapest = enumeratedCheapest(reduced);
  ASSERT_TRUE(cheapest);
  const sbctest::SquadSpend least = sbctest::spendOf(*cheapest, reduced);
  EXPECT_EQ(least.specials, 0);

  const Found inReduced = searched(row.document, row.reduced);
  ASSERT_TRUE(inReduced.squad);
  Squad sorted = *inReduced.squad;
  Squad expected = *cheapest;
  std::sort(sorted.begin(), sorted.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(sorted, expected);

  const Found inWhole = searched(row.document, whole);
  EXPECT_TRUE(inWhole.strictFailed);
  ASSERT_TRUE(inWhole.squad);
  EXPECT_TRUE(sbctest::isSoundSquad(*inWhole.squad, collection));
  const sbctest::SquadSpend spend = sbctest::spendOf(*inWhole.squad, collection);
  EXPECT_EQ(spend.specials, 0);
  EXPECT_LE(spend, least);
}

TEST(ExactSquadSearch, FindsTheCheapestSquadOfACollection) {
  for (const Row& row : rows()) {
    SCOPED_TRACE(row.name);
    expectCheapestFound(row);
  }
}

// Collections of 400 cards under caps per nation and league where the strict attempt fails and a
// squad of ordinary cards passes.
struct CappedCollection {
  const char* name;
  const char* document;
  std::uint32_t seed;
};
constexpr const char* kNationAndLeagueCaps =
    R"({"min_total_chemistry": 25, "max_per_nation": 5, "max_per_league": 5})";
const CappedCollection kCappedCollections[] = {
    {"three special cards", kNationAndLeagueCaps, 62},
    {"one special card", kNationAndLeagueCaps, 3},
    {"the fallback", kNationAndLeagueCaps, 7},
    {"more chemistry, the fallback",
     R"({"min_total_chemistry": 27, "max_per_nation": 5, "max_per_league": 5})", 23},
};

AutoBuildInputs collectionInputs(const CappedCollection& collection) {
  const std::vector<CardSpec> cards = sbctest::collectionCards(collection.seed, 400);
  return AutoBuildInputs::of(SbcConstraints::decode(collection.document),
                             sbctest::ownedAll(cards, 2), sbctest::lookupOf(cards));
}

// The whole run, on the stage's counted work, hands a squad of ordinary cards in, where the
// cheapest squads the stage met first ended in special cards or no squad turned up at all.
TEST(ExactSquadSearch, RunsUnderCapsHandInOrdinarySquads) {
  for (const CappedCollection& c : kCappedCollections) {
    SCOPED_TRACE(c.name);
    const AutoBuildInputs inputs = collectionInputs(c);
    EXPECT_FALSE(buildAttempt(inputs).squad);
    const AutoBuildResult result = autoBuild(inputs);
    ASSERT_TRUE(result.cardIds);
    EXPECT_FALSE(result.fromFallback);
    EXPECT_EQ(result.message, std::nullopt);
    EXPECT_TRUE(sbctest::isSoundSquad(*result.cardIds, inputs));
    EXPECT_EQ(sbctest::spendOf(*result.cardIds, inputs).specials, 0);
  }
}

// Three nations of four cards, each of its own league and two clubs, link to full chemistry
// within the caps; no two of them reach the chemistry with any other cards, and hundreds of
// cheaper cards that link with little come first in the order.
TEST(ExactSquadSearch, FindsASquadThatMixesThreeGroupsUnderTheCaps) {
  const std::vector<CardSpec> cards =
      joined({group("a", 4, 80, "gold", 31, 301, 3011, 2, 0),
              group("b", 4, 81, "silver", 32, 302, 3021, 2, 4),
              group("c", 4, 82, "gold", 33, 303, 3031, 2, 8), cheapUnlinked("u", 300)});
  const AutoBuildInputs inputs = AutoBuildInputs::of(
      SbcConstraints::decode(
          R"({"min_total_chemistry": 30, "max_per_nation": 4, "max_per_league": 4})"),
      sbctest::ownedAll(cards, 2), sbctest::lookupOf(cards));
  EXPECT_FALSE(buildAttempt(inputs).squad);
  const AutoBuildResult result = autoBuild(inputs);
  ASSERT_TRUE(result.cardIds);
  EXPECT_FALSE(result.fromFallback);
  EXPECT_TRUE(sbctest::isSoundSquad(*result.cardIds, inputs));
  for (const char prefix : {'a', 'b', 'c'}) {
    EXPECT_TRUE(std::any_of(result.cardIds->begin(), result.cardIds->end(),
                            [prefix](const std::string& id) { return id[0] == prefix; }))
        << prefix;
  }
}

// The local search alone, over the ordinary cards of such collections: well within its share of
// the stage's work it finds a squad that passes, the same one on every run, and none once a
// token stopped.
TEST(ExactSquadSearch, LocalSearchFindsSquadsUnderCaps) {
  std::vector<CappedCollection> cases(std::begin(kCappedCollections), std::end(kCappedCollections));
  cases.push_back(
      {"caps of four and clubs",
       R"({"min_total_chemistry": 22, "max_per_nation": 4, "max_per_league": 4, "max_per_club": 2})",
       88});
  for (const CappedCollection& c : cases) {
    SCOPED_TRACE(c.name);
    const AutoBuildInputs inputs = collectionInputs(c);
    const std::optional<CandidatePool> pool = candidatePool(
        inputs.requirements, inputs.ownedCounts, inputs.lookup, inputs.allowConsumeLastCopy);
    ASSERT_TRUE(pool);
    std::vector<const Meta*> ordinary;
    std::copy_if(pool->cheapFirst.begin(), pool->cheapFirst.end(), std::back_inserter(ordinary),
                 [](const Meta* card) { return card->basic; });
    const std::vector<CountRules::Rule> noRules;
    const std::vector<std::size_t> none;
    const OrderRules rules{&noRules,
                           std::vector<const std::vector<std::size_t>*>(ordinary.size(), &none)};
    const auto search = [&] {
      StopPoll poll({}, {});
      return localSquadSearch(inputs, *pool, ordinary, rules, poll, 400000);
    };
    const std::optional<Squad> found = search();
    ASSERT_TRUE(found);
    EXPECT_TRUE(sbctest::isSoundSquad(arrangeOnPitch(*found, pool->candidates, inputs.n), inputs));
    EXPECT_EQ(sbctest::spendOf(*found, inputs).specials, 0);
    EXPECT_EQ(search(), found);
    // A stop ends the walk at the next look at the tokens, by the work done.
    std::stop_source stop;
    stop.request_stop();
    StopPoll stopped(stop.get_token(), {});
    EXPECT_EQ(localSquadSearch(inputs, *pool, ordinary, rules, stopped, 400000), std::nullopt);
    EXPECT_LT(stopped.work(), kStopPollWork + ordinary.size() * kSbcPitchSlots.size());
  }
}

}  // namespace
}  // namespace ostrel
