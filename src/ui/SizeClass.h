#pragma once

namespace ostrel {

// The horizontal size class of a window: compact on phones in portrait, regular on tablets.
enum class HorizontalSizeClass { Compact, Regular };

// Windows this wide or wider are regular. Every layout that falls back on a width rule switches
// to its tablet sizes at 700 points, and the phone sizes hold up to 600 points.
inline constexpr double regularWidthThreshold = 700.0;

HorizontalSizeClass horizontalSizeClassForWidth(double width);

}  // namespace ostrel
