#pragma once

#include <cstdint>

namespace ostrel::art {

// A fixed sequence, so the scattered lights land in the same places on every run.
class Scatter {
public:
  explicit Scatter(std::uint32_t seed = 0x5eed1234U) : state_(seed) {}
  double next() {
    state_ = state_ * 1664525U + 1013904223U;
    return static_cast<double>(state_ >> 8) / static_cast<double>(1U << 24);
  }

private:
  std::uint32_t state_;
};

}  // namespace ostrel::art
