#pragma once

#include <QString>
#include <span>

namespace ostrel {

// One system symbol name and the glyph of the bundled icon font (Material Icons) that stands in
// for it. A letter symbol ("g.circle.fill") is the filled circle glyph with its letter cut out.
struct SymbolGlyph {
  const char* systemName;
  const char* materialName;
  char16_t codepoint;
  char16_t cutOutLetter = 0;
};

// Drawn for a name the table does not know: a question mark in a circle, so that a missing
// mapping shows on screen instead of an empty space.
inline constexpr SymbolGlyph fallbackSymbol{"", "help_outline", 0xe8fd};

std::span<const SymbolGlyph> systemSymbolTable();

// The table entry for `systemName` (surrounding spaces ignored), or null when it is unknown.
const SymbolGlyph* findSystemSymbol(const QString& systemName);

// The glyph to draw for `systemName`: its mapped glyph, or the fallback glyph.
char16_t symbolCodepoint(const QString& systemName);

// The letter cut out of the glyph of `systemName`, or 0 when none is.
char16_t symbolCutOutLetter(const QString& systemName);

}  // namespace ostrel
