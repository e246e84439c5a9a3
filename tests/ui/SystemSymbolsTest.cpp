/*
 * Checks the table that maps system symbol names to glyphs of the bundled icon font. The font is
 * read from the resources to prove that the mapped codepoints can be drawn, the table is scanned
 * for repeated names, and lookups are compared across the free functions and the object that wraps
 * them.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QRawFont>
#include <QSet>

#include "ui/Symbols.h"
#include "ui/SystemSymbols.h"

namespace ostrel {
namespace {

QRawFont bundledIconFont() {
  QFile file(QStringLiteral(":/qt/qml/Ostrel/Ui/fonts/MaterialIcons-Regular.ttf"));
  if (!file.open(QIODevice::ReadOnly)) return {};
  // The pixel size has no bearing on which characters the font supports.
  return QRawFont(file.readAll(), 24);
}

TEST(SystemSymbols, EveryMappedGlyphExistsInTheBundledFont) {
  const QRawFont font = bundledIconFont();
  ASSERT_TRUE(font.isValid()) << "the icon font is not in the resources";
  for (const SymbolGlyph& glyph : systemSymbolTable()) {
    // QChar holds a single UTF-16 unit, so the table is limited to codepoints up to 0xffff.
    EXPECT_TRUE(font.supportsCharacter(QChar(glyph.codepoint)))
        << glyph.systemName << " -> " << glyph.materialName;
  }
  EXPECT_TRUE(font.supportsCharacter(QChar(fallbackSymbol.codepoint)));
}

TEST(SystemSymbols, NamesAreUniqueAndTheFallbackIsDistinct) {
  QSet<QString> names;
  for (const SymbolGlyph& glyph : systemSymbolTable()) {
    EXPECT_FALSE(names.contains(QLatin1String(glyph.systemName))) << glyph.systemName;
    names.insert(QLatin1String(glyph.systemName));
    // A mapped symbol sharing the fallback's glyph would look the same as an unknown name.
    EXPECT_NE(glyph.codepoint, fallbackSymbol.codepoint) << glyph.systemName;
  }
  // An empty table would pass the loop above without checking anything; this floor prevents that.
  EXPECT_GE(names.size(), 100);
}

TEST(SystemSymbols, LooksNamesUpExactlyAndFallsBackForUnknownOnes) {
  struct Case {
    const char* name;
    bool known;
    char16_t codepoint;
  };
  // Lookup is case-sensitive and matches the whole name after trimming: "XMARK" is unknown, and a
  // longer name is not shortened to "xmark". Unknown names still give a drawable glyph.
  const Case cases[] = {
      {"xmark", true, 0xe5cd},                    // close
      {"  chevron.left ", true, 0xe5cb},          // surrounding spaces ignored
      {"bitcoinsign.circle.fill", true, 0xebc5},  // currency_bitcoin
      {"soccerball", true, 0xea2f},               // sports_soccer
      {"XMARK", false, fallbackSymbol.codepoint},
      {"", false, fallbackSymbol.codepoint},
      {"no.such.symbol", false, fallbackSymbol.codepoint},
      {"xmark.circle.fill.extra", false, fallbackSymbol.codepoint},
  };
  Symbols symbols;
  for (const Case& c : cases) {
    const QString name = QString::fromUtf8(c.name);
    EXPECT_EQ(findSystemSymbol(name) != nullptr, c.known) << c.name;
    EXPECT_EQ(symbolCodepoint(name), c.codepoint) << c.name;
    EXPECT_EQ(symbols.isKnown(name), c.known) << c.name;
    EXPECT_EQ(symbols.glyph(name), QString(QChar(c.codepoint))) << c.name;
  }
}

}  // namespace
}  // namespace ostrel
