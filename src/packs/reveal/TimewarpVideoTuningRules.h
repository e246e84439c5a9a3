#pragma once

#include <optional>
#include <vector>

#include "players/PlayerRecord.h"

namespace ostrel {

// The sample card of the tuning screen: the first card rated 90 or more whose colour names the
// timewarp promotion (any case), else the first rated 90 or more, else none.
std::optional<PlayerRecord> timewarpSampleCard(const std::vector<PlayerRecord>& records);

// The width of one of the six stat columns in a row `rowWidth` wide: 44 to 64 points.
double timewarpStatColumnWidth(double rowWidth);

// A stored tuning value made safe: NaN gives the default, anything else is kept in range.
double clampTimewarpOffset(double value);
double clampTimewarpScale(double value);

}  // namespace ostrel
