// The wishlist add screen's filter (`filteredWishlistPlayers`) over 50,000 sample players, with
// no search key and with one, beside a naive keyed pass that normalises every name and id each
// time. The target: a keyed pass within 3x of a pass without a key, in one run.

#include <benchmark/benchmark.h>

#include <QString>
#include <algorithm>
#include <vector>

#include "BenchPlayerList.h"
#include "players/PlayersFullPayload.h"
#include "players/TextHelpers.h"
#include "trading/wishlist/WishlistRules.h"

namespace {

using namespace ostrel;

const std::vector<PlayerRecord>& players() {
  static const std::vector<PlayerRecord> records =
      decodePlayersFullPayload(bench::samplePlayerListDocument()).players.records();
  return records;
}

WishlistAddFilters filtersWith(const char* search) {
  WishlistAddFilters filters;
  filters.searchText = QString::fromUtf8(search);
  return filters;
}

// Every name and id normalised again on each pass, then the same sort and cut.
std::size_t naiveKeyedPass(const QString& search) {
  const QString key = normalizeSearchText(search);
  std::vector<const PlayerRecord*> kept;
  for (const PlayerRecord& player : players()) {
    const QString name = QString::fromStdString(player.name.value_or(std::string()));
    if (normalizeSearchText(name).contains(key) ||
        normalizeSearchText(QString::fromStdString(player.id)).contains(key)) {
      kept.push_back(&player);
    }
  }
  std::stable_sort(kept.begin(), kept.end(), [](const PlayerRecord* a, const PlayerRecord* b) {
    return a->rating.value_or(0) > b->rating.value_or(0);
  });
  return std::min<std::size_t>(kept.size(), 200);
}

void BM_FilteredPlayersWithoutKey(benchmark::State& state) {
  const WishlistAddFilters filters = filtersWith("");
  for (auto _ : state) {
    benchmark::DoNotOptimize(filteredWishlistPlayers(players(), {}, filters));
  }
}
BENCHMARK(BM_FilteredPlayersWithoutKey)->Unit(benchmark::kMillisecond);

void BM_FilteredPlayersWithKey(benchmark::State& state) {
  const WishlistAddFilters filters = filtersWith("Mar");
  for (auto _ : state) {
    benchmark::DoNotOptimize(filteredWishlistPlayers(players(), {}, filters));
  }
}
BENCHMARK(BM_FilteredPlayersWithKey)->Unit(benchmark::kMillisecond);

void BM_NaiveKeyedPass(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(naiveKeyedPass(QStringLiteral("Mar")));
}
BENCHMARK(BM_NaiveKeyedPass)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
