// The collection at 2,500 and 25,000 cards: the filtered grid's `filterAndSort` after a filter
// change, the merge and sort of the largest group's detail page and the groups payload build,
// each timed in the same iteration as a naive form of the same steps (case folding in every
// comparison, a lookup and a full copy per card) whose result is checked equal first. Each
// benchmark reports both times and their ratio (aim: the naive one 5 times slower at 25,000;
// a filter change well inside a 16 ms frame).
#include <benchmark/benchmark.h>

#include <QCollator>
#include <QHash>
#include <QSet>
#include <algorithm>
#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "SamplePlayers.h"
#include "collection/CollectionFilters.h"
#include "collection/CollectionGroupsCache.h"
#include "collection/CollectionOwnedCards.h"
#include "net/GRPCLoginService.h"
#include "players/CardKeys.h"
#include "players/PlayersFullPayload.h"

namespace {

using namespace ostrel;
using Clock = std::chrono::steady_clock;

struct Fixture {
  PlayerList players;
  PlayerLookup lookup;
  std::vector<FilteredCollectionCard> owned;  // one per card, as the screen makes them
  std::vector<CardCount> ownedCounts;
  QSet<QString> ownedIds;
  QString largestGroup;
};

const Fixture& fixture(std::size_t count) {
  static std::map<std::size_t, std::unique_ptr<Fixture>> made;
  std::unique_ptr<Fixture>& slot = made[count];
  if (slot) return *slot;
  slot = std::make_unique<Fixture>();
  Fixture& f = *slot;
  const std::string document = sample::makeSamplePlayersDocument({.count = count});
  f.players = decodePlayersFullPayload(QByteArray::fromStdString(document)).players;
  f.lookup = buildPlayerLookup(f.players);
  std::map<std::string, std::size_t> sizes;
  for (std::size_t i = 0; i < f.players.size(); ++i) {
    const PlayerRecord& record = f.players[i];
    ++sizes[collectionGroupName(record.color)];
    if (i % 3 == 2) continue;  // two cards in three are owned
    const QString id = QString::fromStdString(record.id);
    f.ownedCounts.push_back({id, static_cast<std::int64_t>(1 + i % 3)});
    f.ownedIds.insert(id);
  }
  f.owned = makeFilteredCollectionCards(f.ownedCounts, f.lookup);
  f.largestGroup = QString::fromStdString(
      std::max_element(sizes.begin(), sizes.end(), [](const auto& a, const auto& b) {
        return a.second < b.second;
      })->first);
  return f;
}

double milliseconds(Clock::duration duration) {
  return std::chrono::duration<double, std::milli>(duration).count();
}

// Runs `fast` and `naive` in every iteration and reports the best round of each and the ratio.
template <typename Fast, typename Naive>
void compare(benchmark::State& state, Fast fast, Naive naive) {
  double fastest = 1e300, naivest = 1e300;
  for (auto _ : state) {
    const auto start = Clock::now();
    benchmark::DoNotOptimize(naive());
    const auto naiveDone = Clock::now();
    benchmark::DoNotOptimize(fast());
    const auto fastDone = Clock::now();
    naivest = std::min(naivest, milliseconds(naiveDone - start));
    fastest = std::min(fastest, milliseconds(fastDone - naiveDone));
    state.SetIterationTime(std::chrono::duration<double>(fastDone - naiveDone).count());
  }
  state.counters["ms"] = fastest;
  state.counters["naive_ms"] = naivest;
  state.counters["naive_over_fast"] = naivest / fastest;
}

// The filter steps as written: each step copies the cards it keeps, the chosen colour and each
// card's colour are folded for every card, the bounds are parsed for every card.
std::vector<FilteredCollectionCard> naiveFilterAndSort(
    const std::vector<FilteredCollectionCard>& cards, const CollectionFilters& filters) {
  std::vector<FilteredCollectionCard> result = cards;
  if (filters.selectedColor) {
    std::vector<FilteredCollectionCard> kept;
    for (const FilteredCollectionCard& card : result) {
      const QString color = card.item ? card.item->color : QString();
      if (color.trimmed().toLower() == filters.selectedColor->trimmed().toLower()) {
        kept.push_back(card);
      }
    }
    result = kept;
  }
  if (parseRatingBound(filters.ratingMinText)) {
    std::vector<FilteredCollectionCard> kept;
    for (const FilteredCollectionCard& card : result) {
      if (card.rating() >= *parseRatingBound(filters.ratingMinText)) kept.push_back(card);
    }
    result = kept;
  }
  if (parseRatingBound(filters.ratingMaxText)) {
    std::vector<FilteredCollectionCard> kept;
    for (const FilteredCollectionCard& card : result) {
      if (card.rating() <= *parseRatingBound(filters.ratingMaxText)) kept.push_back(card);
    }
    result = kept;
  }
  std::stable_sort(result.begin(), result.end(),
                   [](const FilteredCollectionCard& a, const FilteredCollectionCard& b) {
                     return a.rating() > b.rating();
                   });
  return result;
}

QStringList idsOf(const std::vector<FilteredCollectionCard>& cards) {
  QStringList ids;
  for (const auto& card : cards) ids.append(card.id);
  return ids;
}

void BM_FilterChange(benchmark::State& state) {
  const Fixture& f = fixture(static_cast<std::size_t>(state.range(0)));
  const CollectionFilters filters{QStringLiteral("75"), QStringLiteral("95"),
                                  QStringLiteral(" Gold")};
  if (idsOf(filterAndSort(f.owned, filters)) != idsOf(naiveFilterAndSort(f.owned, filters))) {
    state.SkipWithError("the filtered cards differ from the naive ones");
    return;
  }
  // The screen keeps positions and builds only the page it shows.
  compare(
      state, [&] { return filterAndSortPositions(f.owned, filters); },
      [&] { return naiveFilterAndSort(f.owned, filters); });
  state.counters["cards"] = static_cast<double>(f.owned.size());
}
BENCHMARK(BM_FilterChange)
    ->Arg(2500)
    ->Arg(25000)
    ->UseManualTime()
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond);

// The merge as written: a lookup and a group name per record, a linear search for used keys,
// full item copies, and a case-folding locale comparison in every sort step.
std::vector<CollectionOwnedCard> naiveMerge(const QString& groupName, const PlayerLookup& lookup,
                                            const std::vector<CardCount>& owned) {
  std::map<std::string, std::int64_t> counts;
  for (const CardCount& entry : owned) {
    const std::string key = normalizeCardKey(entry.cardId.toStdString());
    if (key.empty()) continue;
    counts[key] += std::max<std::int64_t>(entry.count, 0);
  }
  const std::string groupKey = collectionGroupName(groupName.toStdString());
  std::vector<CollectionOwnedCard> cards;
  std::vector<std::string> used;
  for (const PlayerRecord& record : lookup.players()) {
    if (collectionGroupName(record.color.value_or(std::string())) != groupKey) continue;
    std::string key = normalizeCardKey(record.cardImage.value_or(std::string()));
    if (key.empty()) key = normalizeCardKey(record.id);
    if (key.empty() || std::find(used.begin(), used.end(), key) != used.end()) continue;
    used.push_back(key);
    CollectionOwnedCard card;
    card.id = QString::fromStdString(key);
    card.count = counts.count(key) ? counts[key] : 0;
    card.item = std::make_shared<const PlayerFaceItem>(PlayerFaceItem::initFromRecord(record));
    cards.push_back(card);
  }
  for (const auto& [key, count] : counts) {
    if (std::find(used.begin(), used.end(), key) != used.end()) continue;
    const PlayerRecord* record = lookup.resolve(key);
    if (record && collectionGroupName(record->color.value_or(std::string())) != groupKey) continue;
    CollectionOwnedCard card;
    card.id = QString::fromStdString(key);
    card.count = count;
    if (record) {
      card.item = std::make_shared<const PlayerFaceItem>(PlayerFaceItem::initFromRecord(*record));
    }
    cards.push_back(card);
  }
  QCollator collator;
  collator.setCaseSensitivity(Qt::CaseInsensitive);
  std::stable_sort(cards.begin(), cards.end(),
                   [&](const CollectionOwnedCard& a, const CollectionOwnedCard& b) {
                     if (a.rating() != b.rating()) return a.rating() > b.rating();
                     if (a.isOwned() != b.isOwned()) return a.isOwned();
                     return collator.compare(a.displayName(), b.displayName()) < 0;
                   });
  return cards;
}

void BM_DetailMergeOfTheLargestGroup(benchmark::State& state) {
  const Fixture& f = fixture(static_cast<std::size_t>(state.range(0)));
  auto idsAndCounts = [](const std::vector<CollectionOwnedCard>& cards) {
    std::vector<std::pair<QString, std::int64_t>> list;
    for (const auto& card : cards) list.emplace_back(card.id, card.count);
    return list;
  };
  const auto fast = mergeOwnedCards(f.largestGroup, f.lookup, f.ownedCounts, {});
  const auto naive = naiveMerge(f.largestGroup, f.lookup, f.ownedCounts);
  if (idsAndCounts(fast) != idsAndCounts(naive)) {
    state.SkipWithError("the merged cards differ from the naive ones");
    return;
  }
  compare(
      state, [&] { return mergeOwnedCards(f.largestGroup, f.lookup, f.ownedCounts, {}); },
      [&] { return naiveMerge(f.largestGroup, f.lookup, f.ownedCounts); });
  state.counters["group_cards"] = static_cast<double>(fast.size());
}
BENCHMARK(BM_DetailMergeOfTheLargestGroup)
    ->Arg(2500)
    ->Arg(25000)
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

// The groups build as written: every record's keys looked up in the owned list one by one, its
// group folded anew, and a case-folding locale comparison in every sort step.
CollectionGroupsCachePayload naiveGroups(const PlayerList& players, const QSet<QString>& ownedIds) {
  std::vector<std::string> owned;
  for (const QString& id : ownedIds) {
    std::string key = normalizeCardKey(id.toStdString());
    if (!key.empty()) owned.push_back(key);
  }
  std::sort(owned.begin(), owned.end());
  std::vector<CollectionGroupEntry> groups;
  for (const PlayerRecord& record : players) {
    const QString name = QString::fromStdString(collectionGroupName(record.color));
    auto group = std::find_if(groups.begin(), groups.end(),
                              [&](const CollectionGroupEntry& g) { return g.name == name; });
    if (group == groups.end()) {
      groups.push_back({name, 0, 0, 0});
      group = groups.end() - 1;
    }
    ++group->total;
    for (const std::string& key : playerLookupKeys(record)) {
      if (std::binary_search(owned.begin(), owned.end(), key)) {
        ++group->owned;
        break;
      }
    }
    if (record.date && *record.date >= group->newest) group->newest = *record.date;
  }
  QCollator collator{QLocale()};
  collator.setCaseSensitivity(Qt::CaseInsensitive);
  std::sort(groups.begin(), groups.end(),
            [&](const CollectionGroupEntry& a, const CollectionGroupEntry& b) {
              if (a.newest != b.newest) return a.newest > b.newest;
              if (a.total != b.total) return a.total > b.total;
              const int order = collator.compare(a.name.toLower(), b.name.toLower());
              if (order != 0) return order < 0;
              return a.name < b.name;
            });
  CollectionGroupsCachePayload payload;
  payload.playersCount = static_cast<std::int64_t>(players.size());
  payload.groups = groups;
  payload.collectionCount = static_cast<std::int64_t>(groups.size());
  return payload;
}

void BM_GroupsPayloadBuild(benchmark::State& state) {
  const Fixture& f = fixture(static_cast<std::size_t>(state.range(0)));
  if (buildCollectionGroupsPayload(f.players, f.ownedIds, std::nullopt, 0).groups !=
      naiveGroups(f.players, f.ownedIds).groups) {
    state.SkipWithError("the groups differ from the naive ones");
    return;
  }
  compare(
      state, [&] { return buildCollectionGroupsPayload(f.players, f.ownedIds, std::nullopt, 0); },
      [&] { return naiveGroups(f.players, f.ownedIds); });
}
BENCHMARK(BM_GroupsPayloadBuild)
    ->Arg(2500)
    ->Arg(25000)
    ->UseManualTime()
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
