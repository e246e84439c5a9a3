// The pack documents (the GetPacks catalogue, the GetPreloadedPacks contents and a saved pack's
// filters) and the rules read from a decoded pack.

#include <cstddef>
#include <cstdint>

#include "FuzzInput.h"
#include "packs/PackCatalogue.h"
#include "platform/AppError.h"
#include "players/PlayerRecord.h"

// Feeds the same bytes to three decoders in turn and matches the filters that come out against
// player records. An AppError is an accepted answer to bad input; any other exception ends the run
// as a crash.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace ostrel;
  const QByteArray bytes = fuzz::bytesOf(data, size);
  // One record has its main fields filled and the other keeps its defaults, so the filters meet
  // both present and missing values.
  PlayerRecord rated;
  rated.id = "1";
  rated.rating = 86;
  rated.color = "gold";
  rated.position = "ST";
  rated.nationId = 14;
  const PlayerRecord bare;
  try {
    const PacksResponse catalogue = decodePacksResponse(bytes);
    for (const PackDefinition& pack : catalogue.packs) {
      const std::optional<QString> color = pack.resolvedDisplayColor();
      // No colour is fine, but an empty one must be the pack's own displayColor passed through
      // unchanged.
      fuzz::require(!color || !color->isEmpty() ||
                    (pack.displayColor && *pack.displayColor == *color));
      (void)packFiltersMatch(pack.filters, rated);
      (void)packFiltersMatch(pack.filters, bare);
      fuzz::require(pack == pack);
    }
  } catch (const AppError&) {
  }
  // Each decoder has its own try block, so a refusal by one does not skip the next.
  try {
    const PreloadedPacksResponse preloaded = decodePreloadedPacksResponse(bytes);
    (void)preloaded;
  } catch (const AppError&) {
  }
  try {
    (void)packFiltersMatch(decodePackFilters(bytes), rated);
  } catch (const AppError&) {
  }
  return 0;
}
