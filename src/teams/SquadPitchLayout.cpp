/*
 * Computes the pitch size, then the slot and card sizes, then one centre per slot. The order of
 * the steps matters, since most values derive from those set before them.
 */
#include "teams/SquadPitchLayout.h"

#include <algorithm>
#include <cmath>

#include "teams/Formations.h"

namespace ostrel {

SquadPitchLayout squadPitchLayout(double width, double height, bool isPad, const MyTeam& team) {
  // Negative or not-a-number sizes (a view not laid out yet) count as 0.
  const double w = std::isfinite(width) ? std::max(width, 0.0) : 0.0;
  const double h = std::isfinite(height) ? std::max(height, 0.0) : 0.0;
  SquadPitchLayout layout;
  const double maximumWidth = isPad ? 650 : 430;
  // The tighter side decides: a 400 x 400 phone area gives a pitch about 294 wide and 400 high.
  layout.pitchWidth = std::min(h / 1.36, std::min(maximumWidth, w));
  layout.pitchHeight = std::min(layout.pitchWidth * 1.36, h);
  layout.slotWidth = isPad ? std::clamp(layout.pitchWidth * 0.162, 86.0, 124.0)
                           : std::clamp(layout.pitchWidth * 0.162, 54.0, 78.0);
  layout.slotHeight = layout.slotWidth * 1.42;
  layout.insetX = layout.slotWidth * 0.6;
  layout.insetY = layout.slotHeight * 0.52;
  // On a tiny pitch the slot keeps its minimum size and the insets exceed the pitch; the floor of
  // 1 keeps the usable area positive.
  layout.usableWidth = std::max(layout.pitchWidth - 2 * layout.insetX, 1.0);
  layout.usableHeight = std::max(layout.pitchHeight - 2 * layout.insetY, 1.0);
  // Fits a card of ratio 0.72 into the slot: a slot of 100 x 142 holds a card of 100 x about
  // 138.9.
  layout.cardWidth = std::min(layout.slotHeight * 0.72, layout.slotWidth);
  layout.cardHeight = std::min(layout.cardWidth / 0.72, layout.slotHeight);
  // Pad slots are at least 86 wide and never compact; a phone pitch is at most 430 wide, giving a
  // slot of 69.66.
  layout.compact = layout.slotWidth < 70;
  layout.cardCornerRadius = std::max(layout.cardWidth * 0.2, 10.0);
  layout.cardInset = std::max(layout.cardWidth * 0.045, 2.0);
  layout.panelCornerRadius = isPad ? 30 : 26;

  const FormationTemplates& templates = formationTemplatesOrFallback(team.formation);
  layout.slots.reserve(team.slots.size());
  for (const MyTeamSlot& slot : team.slots) {
    double x = 0.5;
    double y = 0.5;
    if (slot.id >= 0 && slot.id < static_cast<std::int64_t>(templates.size())) {
      x = templates[static_cast<std::size_t>(slot.id)].x;
      y = templates[static_cast<std::size_t>(slot.id)].y;
    }
    // Template points are fractions of the usable area, so x = 0 puts the centre at the inset, not
    // at the pitch edge.
    layout.slots.push_back(
        {slot.id, layout.insetX + layout.usableWidth * x, layout.insetY + layout.usableHeight * y});
  }
  return layout;
}

}  // namespace ostrel
