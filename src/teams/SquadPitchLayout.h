#pragma once

#include <QString>
#include <cstdint>
#include <vector>

#include "teams/MyTeam.h"

namespace ostrel {

// Where the builder's pitch and its slots go in a pitch area of `width` x `height` points: a
// portrait pitch of 1 : 1.36, slots sized from its width, each centred at its formation point.
struct SquadPitchSlotPlacement {
  std::int64_t id = 0;
  double centerX = 0;
  double centerY = 0;
};

struct SquadPitchLayout {
  double pitchWidth = 0;
  double pitchHeight = 0;
  double slotWidth = 0;
  double slotHeight = 0;
  double insetX = 0;
  double insetY = 0;
  double usableWidth = 0;
  double usableHeight = 0;
  // The card box inside a slot, its corner radius and the renderer's inset.
  double cardWidth = 0;
  double cardHeight = 0;
  double cardCornerRadius = 0;
  double cardInset = 0;
  bool compact = false;
  double panelCornerRadius = 0;
  std::vector<SquadPitchSlotPlacement> slots;  // in the order of the team's slots
};

// Pure; any thread. A formation not in the table uses "4-3-3"'s points; a slot id outside the
// templates stands at the pitch centre.
SquadPitchLayout squadPitchLayout(double width, double height, bool isPad, const MyTeam& team);

}  // namespace ostrel
