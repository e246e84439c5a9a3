#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ostrel::sample {

struct SamplePlayersOptions {
  std::size_t count = 200;
  std::uint64_t seed = 1;
  // Absent: the document is a bare array of player objects instead of the wrapper object.
  std::optional<std::int64_t> configVersion = 1;
};

// A synthetic player-list document with invented names. The same options always give the same
// bytes. Most records use the canonical camelCase keys; every tenth one uses one of the other
// accepted forms in turn (snake_case and upper-case keys, numbers as texts, texts as numbers,
// flags as numbers and words, "id" prefixes, long numeric ids, absent fields), so that a
// document of 200 records or more holds each of them.
std::string makeSamplePlayersDocument(const SamplePlayersOptions& options = {});

// The colour keys the sample draws from.
const std::vector<std::string>& sampleColorKeys();

}  // namespace ostrel::sample
