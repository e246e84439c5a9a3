// The picker's rows for 2,500 owned cards (four search keys each) and one filter pass, against a
// key function that makes its transliterators on every call. The counter
// "ratio_fresh_to_cached" must stay at 5 or more; both contenders run in every iteration, so the
// ratio comes from one stretch of the machine's time.

#include <benchmark/benchmark.h>
#include <unicode/translit.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <chrono>
#include <memory>

#include "net/GRPCLoginService.h"
#include "players/PlayerLookup.h"
#include "players/TextHelpers.h"
#include "teams/OwnedCardRows.h"

namespace {

using namespace ostrel;

// Shared by the lookup and the owned list, so ids card0 to card2499 exist on both sides.
constexpr int kOwnedCards = 2500;

// Names and positions share the index i % 8 and stay paired, while colours cycle by 5, so a
// combination repeats after 40 records. The colour rare_gold falls on i % 5 == 1, which gives 500
// of the 2,500 records.
const char* const kNames[] = {"Zoë Ålmqvist", "Дмитрий Орлов", "Iker Salvat", "Jürgen Weiß",
                              "Ｔｏｍａｓ",   "Łukasz Żak",    "Σωκράτης",    "Tomas Verlaan"};
const char* const kPositions[] = {"ST", "CM", "CAM", "LW", "GK", "CB", "RM", "CDM"};
const char* const kColors[] = {"gold", "rare_gold", "Icon", "totw_gold", "silver"};

// Built on the first call, inside whichever timed pass gets there first; taking the minimum over
// the iterations keeps that one-off cost out of the ratio.
const PlayerLookup& lookup() {
  static const PlayerLookup built = [] {
    std::vector<PlayerRecord> list;
    for (int i = 0; i < kOwnedCards; ++i) {
      PlayerRecord record;
      record.id = "card" + std::to_string(i);
      record.name = std::string(kNames[i % 8]) + " " + std::to_string(i);
      record.position = kPositions[i % 8];
      record.color = kColors[i % 5];
      record.rating = 60 + i % 35;
      list.push_back(record);
    }
    return buildPlayerLookup(PlayerList(std::move(list)));
  }();
  return built;
}

std::vector<CardCount> owned() {
  std::vector<CardCount> cards;
  for (int i = 0; i < kOwnedCards; ++i) cards.push_back({"card" + QString::number(i), 1});
  return cards;
}

// The same key, with both transliterators made for this call only.
QString keyWithFreshTransliterators(const QString& text) {
  const QString trimmed = text.trimmed();
  if (trimmed.isEmpty()) return {};
  // The length counts UTF-16 code units, not characters, and the constructor copies them, so
  // transliterating leaves the input alone.
  icu::UnicodeString unicode(reinterpret_cast<const UChar*>(trimmed.utf16()),
                             static_cast<int32_t>(trimmed.size()));
  // One status serves both calls: ICU does nothing when it is handed a failed status, so the
  // single check below covers both pointers before they are used.
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::Transliterator> latin(
      icu::Transliterator::createInstance("Any-Latin", UTRANS_FORWARD, status));
  std::unique_ptr<icu::Transliterator> fold(icu::Transliterator::createInstance(
      "NFD; [:Nonspacing Mark:] Remove; Fullwidth-Halfwidth; NFC", UTRANS_FORWARD, status));
  if (U_SUCCESS(status)) {
    // Latin must come first, because it can itself produce accents that the fold then strips:
    // Σωκράτης becomes Sōkrátēs, then Sokrates.
    latin->transliterate(unicode);
    fold->transliterate(unicode);
  }
  unicode.toLower(makePosixLocale());
  // The buffer need not end in a null, hence the explicit length; QString copies it before the ICU
  // string goes away.
  return keepAlphanumerics(
      QString(reinterpret_cast<const QChar*>(unicode.getBuffer()), unicode.length()));
}

// The query is folded once and each card found adds four keys, so a pass makes up to 10,001 keys
// and 20,002 transliterators.
std::size_t freshRowsAndFilter(const std::vector<CardCount>& cards) {
  std::size_t kept = 0;
  const QString query = keyWithFreshTransliterators(QStringLiteral("rare gold"));
  for (const CardCount& card : cards) {
    const PlayerRecord* record = lookup().find(card.cardId.toStdString());
    if (!record) continue;
    const PlayerFaceItem item = PlayerFaceItem::initFromRecord(*record);
    // All four keys are made before the search starts; an early match saves only comparisons.
    const QString keys[] = {
        keyWithFreshTransliterators(item.name), keyWithFreshTransliterators(item.position),
        keyWithFreshTransliterators(item.color), keyWithFreshTransliterators(card.cardId)};
    if (std::any_of(std::begin(keys), std::end(keys),
                    [&](const QString& key) { return key.contains(query); }))
      ++kept;
  }
  return kept;
}

std::size_t cachedRowsAndFilter(const std::vector<CardCount>& cards) {
  const std::vector<OwnedCardRow> rows = makeOwnedCardRows(cards, {}, lookup());
  // The fresh pass tests no position, so the counts can agree only while this filter does not
  // narrow by CAM.
  const OwnedCardFilter filter{QStringLiteral("CAM"), false, normalizeSearchText("rare gold"),
                               true};
  return filterOwnedCardRows(rows, filter).size();
}

double milliseconds(std::chrono::steady_clock::duration duration) {
  return std::chrono::duration<double, std::milli>(duration).count();
}

void BM_PickerRowsAndFilter(benchmark::State& state) {
  const std::vector<CardCount> cards = owned();
  for (auto _ : state) benchmark::DoNotOptimize(cachedRowsAndFilter(cards));
}
BENCHMARK(BM_PickerRowsAndFilter)->Unit(benchmark::kMillisecond);

void BM_CachedVersusFreshTransliterator(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  const std::vector<CardCount> cards = owned();
  // Starts above any real duration, so the first iteration replaces both. The two minima may come
  // from different iterations.
  double cached = 1e300, fresh = 1e300;
  for (auto _ : state) {
    const auto start = Clock::now();
    const std::size_t a = cachedRowsAndFilter(cards);
    const auto cachedDone = Clock::now();
    const std::size_t b = freshRowsAndFilter(cards);
    const auto freshDone = Clock::now();
    // The ratio is meaningful only if both passes keep the same number of cards.
    if (a != b) state.SkipWithError("the two passes disagree");
    cached = std::min(cached, milliseconds(cachedDone - start));
    fresh = std::min(fresh, milliseconds(freshDone - cachedDone));
    // UseManualTime needs this, in seconds; only the cached pass is reported as the benchmark's
    // time.
    state.SetIterationTime(std::chrono::duration<double>(cachedDone - start).count());
  }
  state.counters["cached_ms"] = cached;
  state.counters["fresh_ms"] = fresh;
  state.counters["ratio_fresh_to_cached"] = fresh / cached;
}
BENCHMARK(BM_CachedVersusFreshTransliterator)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
