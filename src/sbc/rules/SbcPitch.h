#pragma once

#include <array>
#include <string_view>

namespace ostrel {

// One slot of the standard pitch: its position and its place as fractions of the pitch's width
// and height from the top left corner.
struct SBCPitchSlot {
  int id;
  std::string_view position;
  double x;
  double y;
};

// The eleven slots of a squad laid out on the pitch, in slot order; shared by the builder and the
// squad builder screen.
inline constexpr std::array<SBCPitchSlot, 11> kSbcPitchSlots = {{
    {0, "ST", 0.50, 0.12},
    {1, "LW", 0.22, 0.22},
    {2, "RW", 0.78, 0.22},
    {3, "CAM", 0.50, 0.31},
    {4, "CM", 0.33, 0.48},
    {5, "CM", 0.67, 0.48},
    {6, "LB", 0.18, 0.65},
    {7, "CB", 0.40, 0.67},
    {8, "CB", 0.60, 0.67},
    {9, "RB", 0.82, 0.65},
    {10, "GK", 0.50, 0.86},
}};

inline constexpr int kSbcPitchSlotCount = static_cast<int>(kSbcPitchSlots.size());

}  // namespace ostrel
