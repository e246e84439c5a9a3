// Typing "rare gold" into the marketplace search over 1,000 listings: each keystroke filters the
// listings and sorts the matches by "Name A-Z", once through the screen's search memo (warm from
// the keystrokes before, as on screen) and once on keys computed before the run. The counter
// "ratio_memo_to_precomputed" must stay at 3 or less; both contenders run in every iteration,
// so the ratio comes from one stretch of the machine's time.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QLocale>
#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "market/MarketRules.h"
#include "players/TextHelpers.h"

namespace {

using namespace ostrel;

constexpr int kListings = 1000;

// The eight names mix scripts, accents and full-width letters, so key folding and collation meet
// more than ASCII. The indexes `i % 8` and `i % 5` below must match the lengths of this table and
// the next.
const char* const kNames[] = {"Zoë Ålmqvist", "Дмитрий Орлов", "Iker Salvat", "Jürgen Weiß",
                              "Ｔｏｍａｓ",   "Łukasz Żak",    "Σωκράτης",    "Tomas Verlaan"};
const char* const kColors[] = {"gold", "rare_gold", "Icon", "totw_gold", "silver"};
const QString kTyped = QStringLiteral("rare gold");

struct Market {
  std::vector<market::MarketListing> listings;
  ListingItemsByKey items;
};

// Built once on first use and never changed afterwards, which keeps the listing pointers held by
// `Precomputed` valid for the whole run.
const Market& sampleMarket() {
  static const Market built = [] {
    Market market;
    for (int i = 0; i < kListings; ++i) {
      market::MarketListing listing;
      listing.set_listing_id("listing-" + std::to_string(i));
      const std::string cardId = "id" + std::to_string(20000 + i);
      listing.set_card_id(cardId);
      // Prices stay within 500 to 4999: listing 121 gets 500 + 4477 = 4977, and listing 122 wraps
      // round to 500 + 14 = 514.
      listing.set_buy_now_price(500 + (i * 37) % 4500);
      // Each listing expires later than the one before, so no two tie on expiry when names compare
      // equal.
      listing.set_expires_at(1'700'000'000'000LL + i * 1000);
      listing.set_status("ACTIVE");
      market.listings.push_back(listing);
      // The listing is already stored at this point, so listings 9, 19, 29 and so on (100 of the
      // 1,000) stay in the market with no entry in the map.
      if (i % 10 == 9) continue;  // some cards without an item
      PlayerFaceItem item;
      item.id = QString::number(20000 + i);
      item.cardId = item.id;
      // The number keeps repeated names distinct: item 13 becomes "Łukasz Żak 13" with the color
      // "totw_gold".
      item.name = QString::fromUtf8(kNames[i % 8]) + QLatin1Char(' ') + QString::number(i);
      item.color = QString::fromLatin1(kColors[i % 5]);
      market.items.emplace(std::to_string(20000 + i), item);
    }
    return market;
  }();
  return built;
}

std::size_t memoKeystrokes(ListingSearchMemo& memo) {
  const Market& market = sampleMarket();
  std::size_t shown = 0;
  // Starts at one character, so the nine prefixes "r" to "rare gold" are searched and an empty
  // query never is.
  for (qsizetype length = 1; length <= kTyped.size(); ++length) {
    shown += filteredListings(market.listings, market.items, kTyped.left(length),
                              MarketplaceSortOption::nameAZ, memo)
                 .size();
  }
  return shown;
}

struct Precomputed {
  const market::MarketListing* listing;
  ListingSearchKeys keys;
};

// Fills the keys through a memo of its own, so the memo being timed gains nothing from this call.
// The keys are stored in the rows and outlive that memo.
std::vector<Precomputed> precompute() {
  const Market& market = sampleMarket();
  ListingSearchMemo memo;
  std::vector<Precomputed> rows;
  for (const market::MarketListing& listing : market.listings) {
    const PlayerFaceItem* item = listingItem(listing, market.items);
    rows.push_back({&listing, makeListingSearchKeys(listing, item, memo)});
  }
  return rows;
}

std::size_t precomputedKeystrokes(const std::vector<Precomputed>& rows) {
  const QCollator& collator = marketplaceCollator();
  std::size_t shown = 0;
  for (qsizetype length = 1; length <= kTyped.size(); ++length) {
    // The query is folded inside the timed pass; only the keys of the rows are made ahead.
    const QString key = foldSearchKey(kTyped.left(length));
    std::vector<const Precomputed*> kept;
    for (const Precomputed& row : rows) {
      if (listingMatchesSearch(row.keys, key)) kept.push_back(&row);
    }
    std::stable_sort(kept.begin(), kept.end(), [&](const Precomputed* a, const Precomputed* b) {
      // Identical sort keys skip the collator. Different keys can still collate as equal, and both
      // cases fall through to the expiry time.
      if (a->keys.nameSort != b->keys.nameSort) {
        const int order = collator.compare(a->keys.nameSort, b->keys.nameSort);
        if (order != 0) return order < 0;
      }
      return a->listing->expires_at() < b->listing->expires_at();
    });
    shown += kept.size();
  }
  return shown;
}

double milliseconds(std::chrono::steady_clock::duration duration) {
  return std::chrono::duration<double, std::milli>(duration).count();
}

void BM_SearchKeystrokes(benchmark::State& state) {
  ListingSearchMemo memo;
  memoKeystrokes(memo);
  for (auto _ : state) benchmark::DoNotOptimize(memoKeystrokes(memo));
}
BENCHMARK(BM_SearchKeystrokes)->Unit(benchmark::kMillisecond);

void BM_MemoVersusPrecomputedKeys(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  const std::vector<Precomputed> rows = precompute();
  ListingSearchMemo memo;
  memoKeystrokes(memo);  // the screen's memo is warm from the list being drawn
  // Starting far above any real timing lets the first round replace both values, after which the
  // minimum keeps each pass's fastest round.
  double withMemo = 1e300, precomputed = 1e300;
  for (auto _ : state) {
    const auto start = Clock::now();
    const std::size_t a = memoKeystrokes(memo);
    const auto memoDone = Clock::now();
    const std::size_t b = precomputedKeystrokes(rows);
    const auto precomputedDone = Clock::now();
    // Compares the match totals summed over all prefixes, not the order of the results.
    if (a != b) state.SkipWithError("the two passes disagree");
    withMemo = std::min(withMemo, milliseconds(memoDone - start));
    precomputed = std::min(precomputed, milliseconds(precomputedDone - memoDone));
    // Only the memo pass counts as the iteration's time, as `UseManualTime` below requires; the
    // precomputed pass shows up in the counters alone.
    state.SetIterationTime(std::chrono::duration<double>(memoDone - start).count());
  }
  state.counters["memo_ms"] = withMemo;
  state.counters["precomputed_ms"] = precomputed;
  state.counters["ratio_memo_to_precomputed"] = precomputed > 0 ? withMemo / precomputed : 0;
}
BENCHMARK(BM_MemoVersusPrecomputedKeys)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

// The default locale is set before any benchmark runs, so code that relies on it sorts the same
// way whatever the machine's own settings.
int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
