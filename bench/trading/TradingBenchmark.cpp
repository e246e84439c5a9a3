// The wishlist add screen's filter (`filteredWishlistPlayers`) over 50,000 sample players' rows
// made once, with no search key and with one, beside a naive keyed pass that folds every name
// and id each time. The target: a keyed pass within 3x of a pass without a key, in one run.

#include <benchmark/benchmark.h>

#include <QString>
#include <vector>

#include "BenchPlayerList.h"
#include "players/PlayersFullPayload.h"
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

// The rows the add screen makes once when its players load.
const std::vector<WishlistPlayerRow>& rows() {
  static const std::vector<WishlistPlayerRow> made = makeWishlistPlayerRows(players());
  return made;
}

void BM_FilteredPlayersWithoutKey(benchmark::State& state) {
  const WishlistAddFilters filters = filtersWith("");
  for (auto _ : state) {
    benchmark::DoNotOptimize(filteredWishlistPlayers(rows(), {}, filters));
  }
}
BENCHMARK(BM_FilteredPlayersWithoutKey)->Unit(benchmark::kMillisecond);

void BM_FilteredPlayersWithKey(benchmark::State& state) {
  const WishlistAddFilters filters = filtersWith("Mar");
  for (auto _ : state) {
    benchmark::DoNotOptimize(filteredWishlistPlayers(rows(), {}, filters));
  }
}
BENCHMARK(BM_FilteredPlayersWithKey)->Unit(benchmark::kMillisecond);

// Every name and id folded again on each pass.
void BM_NaiveKeyedPass(benchmark::State& state) {
  const WishlistAddFilters filters = filtersWith("Mar");
  for (auto _ : state) {
    benchmark::DoNotOptimize(filteredWishlistPlayers(players(), {}, filters));
  }
}
BENCHMARK(BM_NaiveKeyedPass)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
