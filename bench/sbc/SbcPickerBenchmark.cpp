// The SBC card picker over 5,000 owned cards: one refresh (filter, sort, cut) on keys folded once
// when the picker is prepared, beside the same refresh refolding every name and id. The counter
// "ratio_refold_to_folded" must stay at 20 or more; both contenders run in every iteration, so
// the ratio comes from one stretch of the machine's time. "prepare_ms" is the time to prepare
// the 5,000 candidates (folding included).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include "players/PlayerLookup.h"
#include "players/TextHelpers.h"
#include "sbc/screens/SBCCardPickerViewModel.h"

namespace {

using namespace ostrel;

constexpr int kOwnedCards = 5000;

// Accented, Cyrillic, Greek and full-width names give the folding more than plain ASCII to work
// on. `lookup()` indexes this table and `kPositions` with `i % 8`, so neither may shrink below
// eight entries, and the same index pairs a name with a position: Salvat, at 2, is a CAM.
const char* const kNames[] = {"Zoë Ålmqvist", "Дмитрий Орлов", "Iker Salvat", "Jürgen Weiß",
                              "Ｔｏｍａｓ",   "Łukasz Żak",    "Σωκράτης",    "Tomas Verlaan"};
const char* const kPositions[] = {"ST", "CM", "CAM", "LW", "GK", "CB", "RM", "CDM"};

// Built on the first call and shared by both benchmarks from then on.
const PlayerLookup& lookup() {
  static const PlayerLookup built = [] {
    std::vector<PlayerRecord> list;
    for (int i = 0; i < kOwnedCards; ++i) {
      PlayerRecord record;
      record.id = "card_" + std::to_string(i);
      record.baseId = std::to_string(i);
      record.name = std::string(kNames[i % 8]) + " " + std::to_string(i);
      record.position = kPositions[i % 8];
      // Each card gets CM as an alternative, so the Salvat cards, CAM by main position, still
      // carry the position the refreshes filter by.
      record.altPositions = "CM, CAM";
      // Ratings run from 60 to 94 and repeat every 35 cards, so the sort meets many ties: cards 0
      // and 35 are both 60.
      record.rating = 60 + i % 35;
      list.push_back(record);
    }
    return buildPlayerLookup(PlayerList(std::move(list)));
  }();
  return built;
}

const OwnedCounts& owned() {
  static const OwnedCounts counts = [] {
    OwnedCounts made;
    // The ids must match those made in `lookup()`. Counts run from 2 to 4 (card_4 has 3), so no
    // card is down to its last copy.
    for (int i = 0; i < kOwnedCards; ++i) made["card_" + std::to_string(i)] = 2 + i % 3;
    return made;
  }();
  return counts;
}

const QString& query() {
  static const QString typed = QStringLiteral("Salvat 1");
  return typed;
}

std::size_t foldedRefresh(const std::vector<SBCPickerCandidate>& prepared) {
  return refreshSbcPickerCandidates(prepared, QStringLiteral("CM"), foldSearchKey(query()),
                                    RatingSortOrder::highest)
      .size();
}

// Takes its candidates by value because it overwrites their keys; the query is folded here as in
// `foldedRefresh`, so the two differ by the candidates' keys alone.
std::size_t refoldingRefresh(std::vector<SBCPickerCandidate> candidates) {
  for (SBCPickerCandidate& candidate : candidates) {
    candidate.nameSearchKey = foldSearchKey(candidate.name);
    candidate.idSearchKey = foldSearchKey(candidate.id);
  }
  return refreshSbcPickerCandidates(candidates, QStringLiteral("CM"), foldSearchKey(query()),
                                    RatingSortOrder::highest)
      .size();
}

double milliseconds(std::chrono::steady_clock::duration duration) {
  return std::chrono::duration<double, std::milli>(duration).count();
}

void BM_PreparePickerCandidates(benchmark::State& state) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(prepareSbcPickerCandidates(owned(), lookup(), false).size());
  }
}
BENCHMARK(BM_PreparePickerCandidates)->Unit(benchmark::kMillisecond);

void BM_FoldedOnceVersusRefolded(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  // Larger than any real time, so the first iteration replaces all three. Keeping the minimum also
  // drops a first iteration that had to build the shared tables.
  double prepare = 1e300, folded = 1e300, refolded = 1e300;
  for (auto _ : state) {
    const auto start = Clock::now();
    const std::vector<SBCPickerCandidate> prepared =
        prepareSbcPickerCandidates(owned(), lookup(), false);
    const auto prepared_at = Clock::now();
    const std::size_t a = foldedRefresh(prepared);
    const auto folded_at = Clock::now();
    // Unfolded copies, so that the refolding contender starts from nothing.
    std::vector<SBCPickerCandidate> bare = prepared;
    for (SBCPickerCandidate& candidate : bare) {
      candidate.nameSearchKey.clear();
      candidate.idSearchKey.clear();
    }
    // Read after the copying and clearing, so neither counts as refolding; the move below keeps a
    // second copy out too.
    const auto refold_start = Clock::now();
    const std::size_t b = refoldingRefresh(std::move(bare));
    const auto refolded_at = Clock::now();
    if (a != b || a == 0) state.SkipWithError("the two refreshes disagree");
    prepare = std::min(prepare, milliseconds(prepared_at - start));
    folded = std::min(folded, milliseconds(folded_at - prepared_at));
    refolded = std::min(refolded, milliseconds(refolded_at - refold_start));
    // Only the folded refresh, in seconds, becomes the benchmark's reported time.
    state.SetIterationTime(std::chrono::duration<double>(folded_at - prepared_at).count());
  }
  state.counters["prepare_ms"] = prepare;
  state.counters["folded_ms"] = folded;
  state.counters["refolded_ms"] = refolded;
  // A ratio of two minima, which may come from different iterations: 40 ms over 2 ms gives 20.
  state.counters["ratio_refold_to_folded"] = refolded / folded;
}
BENCHMARK(BM_FoldedOnceVersusRefolded)
    ->UseManualTime()
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
