#pragma once

// Small helpers the fuzz targets share: the input as Qt and standard types, and one deterministic
// random source so that a crash replays exactly.

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "platform/Crypto.h"
#include "platform/Random.h"

namespace ostrel::fuzz {

inline QByteArray bytesOf(const std::uint8_t* data, std::size_t size) {
  return QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}

inline std::string_view viewOf(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// A broken promise of the code under test (never a rejected input): stop so that libFuzzer saves
// the input.
inline void require(bool holds) {
  if (!holds) std::abort();
}

// Counts up from zero: nonces and keys repeat from run to run.
class CountingRandom final : public RandomSource {
public:
  void fill(char* out, std::size_t size) override {
    for (std::size_t i = 0; i < size; ++i) out[i] = static_cast<char>(next_++);
  }

private:
  unsigned char next_ = 0;
};

// The fixed key the cache targets seal and open with.
inline const SymmetricKey& fuzzSealingKey() {
  static const SymmetricKey key(QByteArray(32, '\x5a'));
  return key;
}

}  // namespace ostrel::fuzz
