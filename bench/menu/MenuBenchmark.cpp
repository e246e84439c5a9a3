// The latest-cards selection (`LatestCardsCache::buildSnapshots`) of a 50,000-card player list,
// beside the decoding of the same list and a naive selection of the same cards (copy the list,
// sort all of it, drop repeated cards, keep 100). BM_SelectionVersusDecode runs the three in
// every iteration and reports the selection's time as a share of the decode's (aim: below 0.1).
#include <benchmark/benchmark.h>

#include <QByteArray>
#include <algorithm>
#include <chrono>
#include <string>
#include <unordered_set>
#include <vector>

#include "BenchPlayerList.h"
#include "SamplePlayers.h"
#include "menu/LatestCardsCache.h"
#include "players/PlayersFullPayload.h"
#include "players/UnicodeText.h"

namespace {

const QByteArray& document() {
  return ostrel::bench::samplePlayerListDocument();
}

const std::vector<ostrel::PlayerRecord>& players() {
  static const ostrel::PlayerList list = ostrel::decodePlayersFullPayload(document()).players;
  return list.records();
}

// The selection as a first attempt would write it: every card copied and sorted by the full
// order, then the first 100 distinct cards.
std::vector<ostrel::LatestCardSnapshot> naiveSelection(
    const std::vector<ostrel::PlayerRecord>& records) {
  using ostrel::LatestCardsCache;
  namespace unicode = ostrel::unicode;
  std::vector<ostrel::PlayerRecord> sorted = records;
  auto rank = [](const ostrel::PlayerRecord& record) {
    return LatestCardsCache::rarityRank(
        unicode::lowerCased(unicode::trimWhitespaceAndNewlines(record.color.value_or(""))));
  };
  auto name = [](const ostrel::PlayerRecord& record) {
    return unicode::canonicalComposed(unicode::lowerCased(record.name.value_or(record.id)));
  };
  std::stable_sort(sorted.begin(), sorted.end(),
                   [&](const ostrel::PlayerRecord& a, const ostrel::PlayerRecord& b) {
                     if (a.date.value_or(0) != b.date.value_or(0)) {
                       return a.date.value_or(0) > b.date.value_or(0);
                     }
                     if (rank(a) != rank(b)) return rank(a) < rank(b);
                     if (name(a) != name(b)) return name(a) < name(b);
                     return unicode::canonicalComposed(a.id) < unicode::canonicalComposed(b.id);
                   });
  std::vector<ostrel::LatestCardSnapshot> result;
  std::unordered_set<std::string> seen;
  for (const ostrel::PlayerRecord& record : sorted) {
    if (!seen.insert(LatestCardsCache::cardKey(record)).second) continue;
    result.push_back(ostrel::LatestCardSnapshot::initFromRecord(record));
    if (result.size() == LatestCardsCache::kMaxSnapshots) break;
  }
  return result;
}

double milliseconds(std::chrono::steady_clock::duration duration) {
  return std::chrono::duration<double, std::milli>(duration).count();
}

void BM_BuildSnapshots(benchmark::State& state) {
  const auto& records = players();
  for (auto _ : state) benchmark::DoNotOptimize(ostrel::LatestCardsCache::buildSnapshots(records));
}
BENCHMARK(BM_BuildSnapshots)->Unit(benchmark::kMillisecond);

void BM_DecodePlayersFullPayload(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(ostrel::decodePlayersFullPayload(document()));
}
BENCHMARK(BM_DecodePlayersFullPayload)->Unit(benchmark::kMillisecond);

void BM_NaiveSelection(benchmark::State& state) {
  const auto& records = players();
  for (auto _ : state) benchmark::DoNotOptimize(naiveSelection(records));
}
BENCHMARK(BM_NaiveSelection)->Unit(benchmark::kMillisecond);

// The three side by side in every iteration, so that the ratios come from one stretch of the
// machine's time; each ratio compares the fastest round of each contender.
void BM_SelectionVersusDecode(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  const auto& records = players();
  if (ostrel::LatestCardsCache::buildSnapshots(records) != naiveSelection(records)) {
    state.SkipWithError("the selection differs from the naive one");
    return;
  }
  double decode = 1e300, naive = 1e300, selection = 1e300;
  for (auto _ : state) {
    const auto start = Clock::now();
    benchmark::DoNotOptimize(ostrel::decodePlayersFullPayload(document()));
    const auto decodeDone = Clock::now();
    benchmark::DoNotOptimize(naiveSelection(records));
    const auto naiveDone = Clock::now();
    benchmark::DoNotOptimize(ostrel::LatestCardsCache::buildSnapshots(records));
    const auto selectionDone = Clock::now();
    decode = std::min(decode, milliseconds(decodeDone - start));
    naive = std::min(naive, milliseconds(naiveDone - decodeDone));
    selection = std::min(selection, milliseconds(selectionDone - naiveDone));
    state.SetIterationTime(std::chrono::duration<double>(selectionDone - naiveDone).count());
  }
  state.counters["decode_ms"] = decode;
  state.counters["naive_selection_ms"] = naive;
  state.counters["build_snapshots_ms"] = selection;
  state.counters["ratio_to_decode"] = selection / decode;
  state.counters["ratio_to_naive_selection"] = selection / naive;
  state.counters["naive_ratio_to_decode"] = naive / decode;
}
BENCHMARK(BM_SelectionVersusDecode)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
