#pragma once

#include <cstddef>

namespace ostrel::bench {

// The heap of the whole process, counted by the allocation functions that HeapCounter.cpp puts
// in place of the C library's (linked into a program, it counts every allocation of it, from any
// thread and library): bytes in use now and the most in use at once since the last reset.
struct HeapCounter {
  static std::size_t liveBytes();
  static std::size_t peakBytes();
  // Starts a new peak from the bytes in use now.
  static void resetPeak();
};

}  // namespace ostrel::bench
