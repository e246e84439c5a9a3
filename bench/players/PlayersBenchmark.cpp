// Decoding plus lookup building of a 50,000-record player list beside a plain simdjson parse of
// the same bytes, and the memory that the loaded list (records and lookup) takes.
//
// The plain parse is a one-shot parse with its own parser, as the app decodes a document: the
// ratio counters of BM_DecodeVersusPlainParse compare against it (and, for reference, against a
// parser that is kept warm between documents).
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <simdjson.h>

#include <QByteArray>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <new>
#include <string>

#include "BenchPlayerList.h"
#include "SamplePlayers.h"
#include "players/PlayerLookup.h"
#include "players/PlayersFullPayload.h"

// Heap accounting for the memory figures: while `heapCounting` is on, allocations and frees are
// counted by their usable size (off, so that the timings pay nothing for it).
namespace {
std::atomic<bool> heapCounting{false};
std::atomic<long long> heapLive{0};
std::atomic<long long> heapPeak{0};

void* countedAllocate(std::size_t size) {
  void* block = std::malloc(size == 0 ? 1 : size);
  if (block == nullptr) throw std::bad_alloc();
  if (!heapCounting.load(std::memory_order_relaxed)) return block;
  const long long live = heapLive += static_cast<long long>(malloc_usable_size(block));
  long long peak = heapPeak.load();
  while (live > peak && !heapPeak.compare_exchange_weak(peak, live)) {
  }
  return block;
}

void countedFree(void* block) noexcept {
  if (block == nullptr) return;
  if (heapCounting.load(std::memory_order_relaxed)) {
    heapLive -= static_cast<long long>(malloc_usable_size(block));
  }
  std::free(block);
}
}  // namespace

void* operator new(std::size_t size) {
  return countedAllocate(size);
}
void* operator new[](std::size_t size) {
  return countedAllocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return countedAllocate(size);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return countedAllocate(size);
  } catch (...) {
    return nullptr;
  }
}
void operator delete(void* block) noexcept {
  countedFree(block);
}
void operator delete[](void* block) noexcept {
  countedFree(block);
}
void operator delete(void* block, std::size_t) noexcept {
  countedFree(block);
}
void operator delete[](void* block, std::size_t) noexcept {
  countedFree(block);
}

namespace {

const QByteArray& document() {
  return ostrel::bench::samplePlayerListDocument();
}

simdjson::padded_string_view documentView() {
  const QByteArray& bytes = document();
  return simdjson::padded_string_view(bytes.constData(), static_cast<std::size_t>(bytes.size()),
                                      static_cast<std::size_t>(bytes.capacity()));
}

void plainParse() {
  simdjson::dom::parser parser;
  simdjson::dom::element root;
  if (parser.parse(documentView()).get(root)) std::abort();
  benchmark::DoNotOptimize(root);
}

std::size_t decodeAndBuildLookup() {
  ostrel::PlayersFullPayload payload = ostrel::decodePlayersFullPayload(document());
  const ostrel::PlayerLookup lookup = ostrel::buildPlayerLookup(payload.players);
  return lookup.size();
}

double milliseconds(std::chrono::steady_clock::duration duration) {
  return std::chrono::duration<double, std::milli>(duration).count();
}

void BM_PlainSimdjsonParse(benchmark::State& state) {
  for (auto _ : state) plainParse();
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * document().size());
}
BENCHMARK(BM_PlainSimdjsonParse)->Unit(benchmark::kMillisecond);

void BM_PlainSimdjsonParseWarmParser(benchmark::State& state) {
  simdjson::dom::parser parser;
  for (auto _ : state) {
    simdjson::dom::element root;
    if (parser.parse(documentView()).get(root)) std::abort();
    benchmark::DoNotOptimize(root);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * document().size());
}
BENCHMARK(BM_PlainSimdjsonParseWarmParser)->Unit(benchmark::kMillisecond);

void BM_DecodeAndBuildLookup(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(decodeAndBuildLookup());
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * document().size());
}
BENCHMARK(BM_DecodeAndBuildLookup)->Unit(benchmark::kMillisecond);

// The three side by side in every iteration, so that the ratios come from one stretch of the
// machine's time. Each ratio compares the fastest round of each contender.
void BM_DecodeVersusPlainParse(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  double plain = 1e300, warm = 1e300, decoded = 1e300;
  simdjson::dom::parser warmParser;
  for (auto _ : state) {
    const auto start = Clock::now();
    plainParse();
    const auto plainDone = Clock::now();
    simdjson::dom::element root;
    if (warmParser.parse(documentView()).get(root)) std::abort();
    benchmark::DoNotOptimize(root);
    const auto warmDone = Clock::now();
    benchmark::DoNotOptimize(decodeAndBuildLookup());
    const auto decodeDone = Clock::now();
    plain = std::min(plain, milliseconds(plainDone - start));
    warm = std::min(warm, milliseconds(warmDone - plainDone));
    decoded = std::min(decoded, milliseconds(decodeDone - warmDone));
    state.SetIterationTime(std::chrono::duration<double>(decodeDone - warmDone).count());
  }
  state.counters["plain_parse_ms"] = plain;
  state.counters["warm_parse_ms"] = warm;
  state.counters["decode_lookup_ms"] = decoded;
  state.counters["ratio_to_plain_parse"] = decoded / plain;
  state.counters["ratio_to_warm_parse"] = decoded / warm;
}
BENCHMARK(BM_DecodeVersusPlainParse)
    ->UseManualTime()
    ->Iterations(15)
    ->Unit(benchmark::kMillisecond);

// Resident-set high-water mark in bytes (Linux), and its reset.
long long residentHighWater() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmHWM:", 0) == 0) return std::atoll(line.c_str() + 6) * 1024;
  }
  return 0;
}

bool resetResidentHighWater() {
  std::ofstream clear("/proc/self/clear_refs");
  clear << "5";
  return static_cast<bool>(clear.flush());
}

void BM_LoadedListMemory(benchmark::State& state) {
  const double size = static_cast<double>(document().size());
  double retained = 0, heapDuringLoad = 0, residentDuringLoad = 0;
  for (auto _ : state) {
    const bool residentKnown = resetResidentHighWater();
    const long long residentBefore = residentHighWater();
    const long long before = heapLive.load();
    heapPeak = before;
    heapCounting = true;
    {
      ostrel::PlayersFullPayload payload = ostrel::decodePlayersFullPayload(document());
      const ostrel::PlayerLookup lookup = ostrel::buildPlayerLookup(payload.players);
      payload = {};
      retained = static_cast<double>(heapLive.load() - before) / size;
      benchmark::DoNotOptimize(lookup.size());
    }
    heapCounting = false;
    heapDuringLoad = static_cast<double>(heapPeak.load() - before) / size;
    residentDuringLoad =
        residentKnown ? static_cast<double>(residentHighWater() - residentBefore) / size : -1;
  }
  state.counters["document_mib"] = size / (1024 * 1024);
  // The records and the lookup as the app holds them, over the document's size.
  state.counters["list_and_lookup_per_document_byte"] = retained;
  // The heap's peak while decoding and building, the parser's own buffers included.
  state.counters["heap_peak_per_document_byte"] = heapDuringLoad;
  // The same as resident memory (allocated parser buffers are not all touched).
  state.counters["resident_peak_per_document_byte"] = residentDuringLoad;
}
BENCHMARK(BM_LoadedListMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
