#pragma once

#include <QByteArray>
#include <cstddef>
#include <string>

#include "SamplePlayers.h"
#include "players/PlayersFullPayload.h"

namespace ostrel::bench {

inline constexpr std::size_t kPlayerListRecordCount = 50000;

// The sample player list of the benchmarks, made once: the same bytes for every contender, with
// the padding the decoder reads past the end, so that nobody copies the input.
inline const QByteArray& samplePlayerListDocument() {
  static const QByteArray bytes = [] {
    const std::string text =
        ostrel::sample::makeSamplePlayersDocument({.count = kPlayerListRecordCount});
    QByteArray padded(text.data(), static_cast<qsizetype>(text.size()));
    ostrel::reservePlayerListPadding(padded);
    return padded;
  }();
  return bytes;
}

}  // namespace ostrel::bench
