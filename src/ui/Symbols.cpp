/*
 * Passes symbol lookups from QML on to the system symbol table and the UI fonts, turning the
 * single characters it gets back into strings.
 */
#include "ui/Symbols.h"

#include "ui/SystemSymbols.h"
#include "ui/UiFonts.h"

namespace ostrel {

Symbols::Symbols(QObject* parent) : QObject(parent) {}

QString Symbols::fontFamily() const {
  return uiFontFamilies().symbols;
}

QString Symbols::glyph(const QString& systemName) const {
  return QString(QChar(symbolCodepoint(systemName)));
}

QString Symbols::cutOutLetter(const QString& systemName) const {
  const char16_t letter = symbolCutOutLetter(systemName);
  // A 0 means no letter; made into a string it would be one null character rather than empty.
  return letter ? QString(QChar(letter)) : QString();
}

// `glyph()` returns a character for unknown names too, so this is the way to tell them apart.
bool Symbols::isKnown(const QString& systemName) const {
  return findSystemSymbol(systemName) != nullptr;
}

QStringList Symbols::knownNames() const {
  QStringList names;
  for (const SymbolGlyph& glyph : systemSymbolTable())
    names.append(QLatin1String(glyph.systemName));
  return names;
}

}  // namespace ostrel
