#pragma once

#include <chrono>

namespace ostrel {

// The step of an animation that the app advances itself, one frame at 60 Hz.
inline constexpr std::chrono::nanoseconds kAnimationFrameInterval{16'666'667};

// The design's timing functions, the same cubic curves as Timed.qml: linear, ease-in
// (0.42, 0, 1, 1), ease-out (0, 0, 0.58, 1) and ease-in-out (0.42, 0, 0.58, 1).
enum class TimingCurve { linear, easeIn, easeOut, easeInOut };

// The animated fraction at `timeFraction` of the duration: 0 at or before 0, 1 at or after 1
// (also for NaN, which reads as the end).
double timingCurveValue(TimingCurve curve, double timeFraction);

// The value of an animation of `seconds` that started `elapsed` seconds ago: 0 before its start,
// 1 once over; a duration of zero or less jumps at its start.
double timedProgress(TimingCurve curve, double elapsed, double seconds);

}  // namespace ostrel
