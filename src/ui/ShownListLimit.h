#pragma once

namespace ostrel {

// A list of server length drawn on screen keeps its first entries up to this many, unless the
// screen has a smaller limit of its own.
inline constexpr int kShownListLimit = 1000;

}  // namespace ostrel
