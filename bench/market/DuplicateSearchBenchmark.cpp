// The duplicate picker's search (`DuplicateSearchIndex::filtered`) over 2,000 duplicates of the
// sample player list, per keystroke with the keys made once per list, beside the same filter
// and sort on precomputed keys with a query already folded, and beside a naive pass that makes
// the keys again on every keystroke. The target: a keystroke within 3x of the precomputed pass,
// in one run.

#include <benchmark/benchmark.h>

#include <QString>
#include <algorithm>
#include <vector>

#include "BenchPlayerList.h"
#include "market/MyListingsRules.h"
#include "players/PlayersFullPayload.h"
#include "players/TextHelpers.h"

namespace {

using namespace ostrel;

constexpr std::size_t kDuplicates = 2000;

const std::vector<DuplicateCardCandidate>& candidates() {
  static const std::vector<DuplicateCardCandidate> cards = [] {
    const PlayerList players = decodePlayersFullPayload(bench::samplePlayerListDocument()).players;
    std::vector<DuplicateCardCandidate> made;
    for (const PlayerRecord& record : players.records()) {
      if (made.size() == kDuplicates) break;
      made.push_back({QString::fromStdString(record.id), 2 + static_cast<qint64>(made.size() % 4),
                      PlayerFaceItem::initFromRecord(record)});
    }
    return made;
  }();
  return cards;
}

const DuplicateSearchIndex& index() {
  static const DuplicateSearchIndex made(candidates());
  return made;
}

void BM_DuplicateSearchPerKeystroke(benchmark::State& state) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        index().filtered(candidates(), QStringLiteral("Mar"), DupeSortMode::ratingDesc));
  }
}
BENCHMARK(BM_DuplicateSearchPerKeystroke)->Unit(benchmark::kMicrosecond);

// The floor: the same substring test and sort over keys and a query folded beforehand.
void BM_DuplicateSearchOnPrecomputedKeys(benchmark::State& state) {
  std::vector<QString> nameKeys;
  std::vector<QString> idKeys;
  for (const auto& card : candidates()) {
    nameKeys.push_back(foldSearchKey(card.displayName()));
    idKeys.push_back(foldSearchKey(card.cardID));
  }
  const QString query = foldSearchKey(QStringLiteral("Mar"));
  const auto& cards = candidates();
  for (auto _ : state) {
    std::vector<int> taken;
    for (int i = 0; i < static_cast<int>(cards.size()); ++i) {
      if (nameKeys[i].contains(query) || idKeys[i].contains(query)) taken.push_back(i);
    }
    std::stable_sort(taken.begin(), taken.end(),
                     [&](int a, int b) { return cards[a].rating() > cards[b].rating(); });
    benchmark::DoNotOptimize(taken);
  }
}
BENCHMARK(BM_DuplicateSearchOnPrecomputedKeys)->Unit(benchmark::kMicrosecond);

// Without the memo: every keystroke folds every name and id again.
void BM_DuplicateSearchRebuildingKeys(benchmark::State& state) {
  for (auto _ : state) {
    const DuplicateSearchIndex fresh(candidates());
    benchmark::DoNotOptimize(
        fresh.filtered(candidates(), QStringLiteral("Mar"), DupeSortMode::ratingDesc));
  }
}
BENCHMARK(BM_DuplicateSearchRebuildingKeys)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
