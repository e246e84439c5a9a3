#pragma once

#include <QString>

namespace ostrel {

// The fonts bundled in the kit's resources: the icon font that stands in for the system symbols
// and the two faces of the app font. They are registered with the font database on first use.
struct UiFontFamilies {
  QString symbols;          // Material Icons
  QString bold;             // Roboto (its bold face)
  QString condensedMedium;  // Roboto Condensed (its medium face)
};

const UiFontFamilies& uiFontFamilies();

}  // namespace ostrel
