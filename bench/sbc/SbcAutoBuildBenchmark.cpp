// Whole automatic builds on large seeded pools (2,500 spare cards, or 400 where chemistry meets
// nation limits or a largest nation of special cards, or 400 shaped as a real collection over 24
// nations and 12 leagues with a long tail, drawn from several seeds), one per requirement
// profile, and on small seeded pools beside plain enumeration of every squad.
//
// BM_WholeRun: the time of one run (strict attempt, exhaustive stage, fallback) with the product's
// budgets (the exhaustive stage stops at 4 s, the run at 5 s); counters: `stage` decided the
// run (0 strict, 1 exhaustive, 2 fallback, 3 none or timed out), `ofCap`, the run's time as a
// share of the 5 s cap (aim: every profile below 0.1), `specials`, the special cards of the
// squad, and two counts against a witness of the bench's own (an annealing walk over the
// ordinary cards, not the builder), which looks for a squad of ordinary cards wherever the run
// handed in special cards or the fallback: `specialsWhereOrdinaryExists` and
// `fallbackWhereSquadExists`, 1 where it found one (target 0 for both; a squad of the strict
// attempt is kept as that attempt chose it, so only the later stages count).
// BM_SmallPools: per shape, `exists` (share of pools where enumeration finds a squad),
// `strictMisses` (a squad exists but the strict attempt fails), `builderMisses` (a squad exists
// but the builder returns none or the fallback: target 0), `exactDearer` (share of pools where
// the exhaustive stage's squad spends more special cards, then ratings, than the cheapest that
// enumeration finds: target 0), `runDearer` (the same for the run's squad, the strict attempt's
// included) and `exactOverBruteForce` (time of the builder's exhaustive stage over the time of
// enumeration, on the pools where the stage ran).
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

enum class Pool {
  Large,          // 2,500 seeded cards
  NoGoalkeeper,   // the same without a goalkeeper
  Hundreds,       // 400 seeded cards
  SpecialNation,  // those and 80 special cards of one more nation, the largest
  Collection,     // 400 seeded cards shaped as a real collection
};

// A thousand count entries of nations, leagues and clubs, each a limit to judge.
std::string thousandLimits() {
  std::string counts;
  for (int i = 0; i < 999; ++i) {
    static const char* fields[] = {"nationId", "leagueId", "clubId"};
    counts += R"({"field": ")" + std::string(fields[i % 3]) + R"(", "value": )" +
              std::to_string(1 + i / 3) + R"(, "max": 7},)";
  }
  return R"({"min_total_chemistry": 27, "max_per_league": 6, "counts": [)" + counts +
         R"({"field": "nationId", "value": 1, "max": 4}]})";
}
const std::string kThousandLimits = thousandLimits();

struct Profile {
  const char* name;
  const char* document;
  Pool pool;
  std::uint32_t seed = 62;  // of a collection pool
};

constexpr const char* kNationAndLeagueCaps =
    R"({"min_total_chemistry": 25, "max_per_nation": 5, "max_per_league": 5})";

const Profile kProfiles[] = {
    {"none", "{}", Pool::Large},
    {"minRating84", R"({"min_avg_rating": 84})", Pool::Large},
    {"ratingAndChemistry",
     R"({"min_avg_rating": 82, "min_total_chemistry": 18, "min_player_chemistry": 1})",
     Pool::Large},
    {"countsCapsUnique",
     R"({"max_per_club": 2, "min_unique_nations": 4, "max_unique_leagues": 3,
         "counts": [{"field": "color", "value": "rare_gold", "min": 3}, {"field": "position", "value": "ST", "max": 1}]})",
     Pool::Large},
    {"noGoalkeeper", "{}", Pool::NoGoalkeeper},
    {"unreachableRating", R"({"min_avg_rating": 99})", Pool::Large},
    {"unreachableChemistry", R"({"min_total_chemistry": 33, "max_per_club": 1})", Pool::Large},
    {"chemistryMinNations", R"({"min_total_chemistry": 30, "min_unique_nations": 4})",
     Pool::Hundreds},
    {"chemistryMaxPerNation", R"({"min_total_chemistry": 30, "max_per_nation": 3})",
     Pool::Hundreds},
    {"playerChemistryNations",
     R"({"min_player_chemistry": 2, "min_unique_nations": 2, "max_per_nation": 6})",
     Pool::Hundreds},
    {"chemistrySpecialNation", R"({"min_total_chemistry": 33})", Pool::SpecialNation},
    {"chemistryRatingSpecialNation", R"({"min_total_chemistry": 30, "min_avg_rating": 78})",
     Pool::SpecialNation},
    {"chemistryNationsSpecialNation",
     R"({"min_total_chemistry": 30, "min_unique_nations": 3, "max_per_nation": 5})",
     Pool::SpecialNation},
    {"collectionChemistryLeagueCap", R"({"min_total_chemistry": 30, "max_per_league": 6})",
     Pool::Collection},
    {"collectionChemistryNationAndLeagueCaps", kNationAndLeagueCaps, Pool::Collection},
    {"collection3NationAndLeagueCaps", kNationAndLeagueCaps, Pool::Collection, 3},
    {"collection7NationAndLeagueCaps", kNationAndLeagueCaps, Pool::Collection, 7},
    {"collection23MoreChemistryUnderCaps",
     R"({"min_total_chemistry": 27, "max_per_nation": 5, "max_per_league": 5})", Pool::Collection,
     23},
    {"collection41CapsOfFour",
     R"({"min_total_chemistry": 24, "max_per_nation": 4, "max_per_league": 4})", Pool::Collection,
     41},
    {"collection88CapsOfFourAndClubs",
     R"({"min_total_chemistry": 22, "max_per_nation": 4, "max_per_league": 4, "max_per_club": 2})",
     Pool::Collection, 88},
    {"collection101CapsOfSix",
     R"({"min_total_chemistry": 28, "max_per_nation": 6, "max_per_league": 6})", Pool::Collection,
     101},
    {"collectionFullChemistryNations", R"({"min_total_chemistry": 33, "min_unique_nations": 3})",
     Pool::Collection},
    {"collectionPlayerChemistryClubCap", R"({"min_player_chemistry": 2, "max_per_club": 2})",
     Pool::Collection},
    {"collectionChemistryNationLimit",
     R"({"min_total_chemistry": 28, "max_per_club": 3,
         "counts": [{"field": "nationId", "value": 1, "max": 4}]})",
     Pool::Collection},
    {"collectionChemistryTightCaps",
     R"({"min_total_chemistry": 31, "max_per_nation": 4, "max_per_league": 6})", Pool::Collection},
    {"collectionThousandLimits", kThousandLimits.c_str(), Pool::Collection},
};

std::vector<sbctest::CardSpec> poolCards(Pool pool, std::uint32_t seed) {
  if (pool == Pool::Large || pool == Pool::NoGoalkeeper) {
    std::vector<sbctest::CardSpec> cards = sbctest::seededCards(2500, 2500);
    if (pool == Pool::NoGoalkeeper) {
      for (auto& card : cards) {
        if (card.position == "GK") card.position = "CB";
        if (card.alt && card.alt->find("GK") != std::string::npos) card.alt.reset();
      }
    }
    return cards;
  }
  if (pool == Pool::Collection) return sbctest::collectionCards(seed, 400);
  std::vector<sbctest::CardSpec> cards = sbctest::seededCards(400, 400);
  if (pool == Pool::SpecialNation) {
    static const char* specials[] = {"toty", "totw", "icon", "hero"};
    for (int i = 0; i < 80; ++i) {
      cards.push_back(
          {"n9_" + std::to_string(i),
           84 + i % 12,
           std::string(kSbcPitchSlots[static_cast<std::size_t>(i) % kSbcPitchSlotCount].position),
           {},
           std::string(specials[i % 4]),
           9,
           1 + i % 5,
           13 + i % 8});
    }
  }
  return cards;
}

AutoBuildInputs profileInputs(const Profile& profile) {
  const std::vector<sbctest::CardSpec> cards = poolCards(profile.pool, profile.seed);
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
  const AutoBuildInputs inputs = profileInputs(profile);
  AutoBuildResult result;
  double seconds = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    result = budgetedRun(inputs);
    seconds = std::chrono::duration<double>(Clock::now() - start).count();
    benchmark::DoNotOptimize(result);
  }
  const int stage = decidingStage(inputs, result);
  state.counters["stage"] = stage;
  state.counters["ofCap"] = seconds / 5.0;
  const std::int64_t specials =
      result.cardIds ? sbctest::spendOf(*result.cardIds, inputs).specials : 0;
  state.counters["specials"] = static_cast<double>(specials);
  // The strict attempt's squad is kept as it stands, so only the later stages are asked.
  const bool specialsAfterStrict = stage == 1 && specials > 0;
  const bool fallback = stage >= 2;
  const bool ordinaryExists = (specialsAfterStrict || fallback) &&
                              sbctest::ordinarySquadWitness(inputs, 1, 400000).has_value();
  state.counters["specialsWhereOrdinaryExists"] = specialsAfterStrict && ordinaryExists ? 1 : 0;
  state.counters["fallbackWhereSquadExists"] = fallback && ordinaryExists ? 1 : 0;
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
  int exactDearer = 0;
  int runDearer = 0;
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
      const std::optional<sbctest::SquadSpend> cheapest =
          squadExists ? sbctest::bruteForceCheapest(inputs) : std::nullopt;
      const sbctest::SquadSpend least = cheapest.value_or(sbctest::SquadSpend{});
      const auto dearer = [&](const std::optional<Squad>& squad) {
        return squad && cheapest.has_value() && least < sbctest::spendOf(*squad, inputs);
      };
      if (!strictSolved) {
        start = Clock::now();
        const std::optional<Squad> exact = exactSquadSearch(inputs, {});
        exactSeconds += std::chrono::duration<double>(Clock::now() - start).count();
        bruteSeconds += brute;
        exactDearer += dearer(exact) ? 1 : 0;
      }
      runDearer += !result.fromFallback && dearer(result.cardIds) ? 1 : 0;
      exists += squadExists ? 1 : 0;
      strictMisses += squadExists && !strictSolved ? 1 : 0;
      builderMisses += squadExists && (!result.cardIds || result.fromFallback) ? 1 : 0;
    }
  }
  state.counters["exists"] = static_cast<double>(exists) / kPools;
  state.counters["strictMisses"] = static_cast<double>(strictMisses) / kPools;
  state.counters["builderMisses"] = static_cast<double>(builderMisses) / kPools;
  state.counters["exactDearer"] = static_cast<double>(exactDearer) / kPools;
  state.counters["runDearer"] = static_cast<double>(runDearer) / kPools;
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
