// Whole automatic builds on seeded pools of 2,500 spare cards, one per requirement profile, and on
// small seeded pools beside plain enumeration of every squad.
//
// BM_WholeRun: the time of one run (strict attempt, exhaustive stage, fallback) with the product's
// budgets (the exhaustive stage stops at 4 s, the run at 5 s); counters: `stage` decided the
// run (0 strict, 1 exhaustive, 2 fallback, 3 none or timed out) and `ofCap`, the run's time as a
// share of the 5 s cap (aim: every profile below 0.1).
// BM_SmallPools: per shape, `exists` (share of pools where enumeration finds a squad),
// `strictMisses` (a squad exists but the strict attempt fails), `builderMisses` (a squad exists
// but the builder returns none or the fallback: target 0) and `exactOverBruteForce` (time of the
// builder's exhaustive stage over the time of enumeration, on the pools where the stage ran).
// Run: build/<preset>/bench/sbc/sbc_bench
#include <benchmark/benchmark.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <random>
#include <thread>

#include "sbc/SbcTestCards.h"
#include "sbc/rules/SBCAutoBuilder.h"
#include "sbc/rules/SbcPitch.h"

namespace {

using namespace ostrel;
using namespace ostrel::SBCAutoBuilder;
using Clock = std::chrono::steady_clock;

struct Profile {
  const char* name;
  const char* document;
  bool noGoalkeeper;
};

const Profile kProfiles[] = {
    {"none", "{}", false},
    {"minRating84", R"({"min_avg_rating": 84})", false},
    {"ratingAndChemistry",
     R"({"min_avg_rating": 82, "min_total_chemistry": 18, "min_player_chemistry": 1})", false},
    {"countsCapsUnique",
     R"({"max_per_club": 2, "min_unique_nations": 4, "max_unique_leagues": 3,
         "counts": [{"field": "color", "value": "rare_gold", "min": 3}, {"field": "position", "value": "ST", "max": 1}]})",
     false},
    {"noGoalkeeper", "{}", true},
    {"unreachableRating", R"({"min_avg_rating": 99})", false},
    {"unreachableChemistry", R"({"min_total_chemistry": 33, "max_per_club": 1})", false},
};

AutoBuildInputs largePoolInputs(const Profile& profile) {
  std::vector<sbctest::CardSpec> cards = sbctest::seededCards(2500, 2500);
  if (profile.noGoalkeeper) {
    for (auto& card : cards) {
      if (card.position == "GK") card.position = "CB";
      if (card.alt && card.alt->find("GK") != std::string::npos) card.alt.reset();
    }
  }
  return AutoBuildInputs::of(SbcConstraints::decode(profile.document), sbctest::ownedAll(cards, 2),
                             sbctest::lookupOf(cards));
}

// A run with the product's budgets on real time: the exhaustive stage is stopped at 4 s, the run
// at 5 s.
AutoBuildResult budgetedRun(const AutoBuildInputs& inputs) {
  std::stop_source budget;
  std::stop_source cancel;
  std::mutex mutex;
  std::condition_variable finished;
  bool done = false;
  std::thread watchdog([&] {
    std::unique_lock lock(mutex);
    if (finished.wait_for(lock, std::chrono::seconds(4), [&] { return done; })) return;
    budget.request_stop();
    if (!finished.wait_for(lock, std::chrono::seconds(1), [&] { return done; }))
      cancel.request_stop();
  });
  AutoBuildResult result = autoBuild(inputs, {cancel.get_token(), budget.get_token()});
  {
    std::lock_guard lock(mutex);
    done = true;
  }
  finished.notify_all();
  watchdog.join();
  return result;
}

int decidingStage(const AutoBuildInputs& inputs, const AutoBuildResult& result) {
  if (!result.cardIds) return 3;
  if (result.fromFallback) return 2;
  return buildAttempt(inputs).squad ? 0 : 1;
}

void BM_WholeRun(benchmark::State& state) {
  const Profile& profile = kProfiles[state.range(0)];
  state.SetLabel(profile.name);
  const AutoBuildInputs inputs = largePoolInputs(profile);
  AutoBuildResult result;
  double seconds = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    result = budgetedRun(inputs);
    seconds = std::chrono::duration<double>(Clock::now() - start).count();
    benchmark::DoNotOptimize(result);
  }
  state.counters["stage"] = decidingStage(inputs, result);
  state.counters["ofCap"] = seconds / 5.0;
}
BENCHMARK(BM_WholeRun)
    ->DenseRange(0, static_cast<int>(std::size(kProfiles)) - 1)
    ->Iterations(1)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

SbcConstraints smallPoolRequirements(std::mt19937& random, int slots) {
  const auto chance = [&random](int percent) {
    return std::uniform_int_distribution<int>(1, 100)(random) <= percent;
  };
  const auto between = [&random](int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
  };
  SbcConstraints requirements;
  requirements.squadSize = slots;
  if (chance(50)) requirements.minAvgRating = between(74, 84);
  if (chance(50)) requirements.minTotalChemistry = between(1, slots * 2);
  if (chance(25)) requirements.maxPerClub = between(1, 3);
  if (chance(25)) requirements.minUniqueNations = between(2, std::min(slots, 5));
  requirements.allowConsumeLastCopy = true;
  return requirements;
}

void BM_SmallPools(benchmark::State& state) {
  const int slots = static_cast<int>(state.range(0));
  const int fewest = slots == kSbcPitchSlotCount ? 12 : 8;
  const int most = slots == kSbcPitchSlotCount ? 18 : 20;
  state.SetLabel(std::to_string(slots) + " slots from " + std::to_string(fewest) + "-" +
                 std::to_string(most));
  constexpr int kPools = 60;
  int exists = 0;
  int strictMisses = 0;
  int builderMisses = 0;
  double exactSeconds = 0;
  double bruteSeconds = 0;
  for (auto _ : state) {
    for (int s = 0; s < kPools; ++s) {
      const auto seed = static_cast<std::uint32_t>(7000 + 100 * slots + s);
      std::mt19937 random(seed);
      const int count = std::uniform_int_distribution<int>(fewest, most)(random);
      std::vector<sbctest::CardSpec> cards = sbctest::seededCards(seed, count);
      if (slots == kSbcPitchSlotCount) {
        for (std::size_t i = 0; i < kSbcPitchSlots.size(); ++i)
          cards[i].position = std::string(kSbcPitchSlots[i].position);
      }
      const AutoBuildInputs inputs =
          AutoBuildInputs::of(smallPoolRequirements(random, slots),
                              sbctest::seededOwned(seed, cards), sbctest::lookupOf(cards));
      auto start = Clock::now();
      const bool squadExists = sbctest::bruteForceSquadExists(inputs);
      const double brute = std::chrono::duration<double>(Clock::now() - start).count();
      const bool strictSolved = buildAttempt(inputs).squad.has_value();
      const AutoBuildResult result = budgetedRun(inputs);
      if (!strictSolved) {
        start = Clock::now();
        benchmark::DoNotOptimize(exactSquadSearch(inputs, {}));
        exactSeconds += std::chrono::duration<double>(Clock::now() - start).count();
        bruteSeconds += brute;
      }
      exists += squadExists ? 1 : 0;
      strictMisses += squadExists && !strictSolved ? 1 : 0;
      builderMisses += squadExists && (!result.cardIds || result.fromFallback) ? 1 : 0;
    }
  }
  state.counters["exists"] = static_cast<double>(exists) / kPools;
  state.counters["strictMisses"] = static_cast<double>(strictMisses) / kPools;
  state.counters["builderMisses"] = static_cast<double>(builderMisses) / kPools;
  state.counters["exactOverBruteForce"] = bruteSeconds > 0 ? exactSeconds / bruteSeconds : 0;
}
BENCHMARK(BM_SmallPools)
    ->Arg(11)
    ->Arg(3)
    ->Arg(5)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
