#pragma once

#include <QString>

namespace ostrel {

// The fonts bundled in the kit's resources: the icon font that stands in for the system symbols,
// the two faces of the app font, and the heavier condensed faces that a weight applied to the
// condensed face draws with. They are registered with the font database on first use.
struct UiFontFamilies {
  QString symbols;          // Material Icons
  QString bold;             // Roboto (its bold face)
  QString condensedMedium;  // Roboto Condensed (its medium and bold faces)
  QString condensedHeavy;   // Noto Sans Condensed ExtraBold: Roboto Condensed has no weight 800
};

const UiFontFamilies& uiFontFamilies();

}  // namespace ostrel
