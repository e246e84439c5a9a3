#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QString>
#include <QStringList>

namespace ostrel {

// System symbol names for QML: the glyph text and font family that draw a symbol with the
// bundled icon font. `SymbolIcon` uses it; screens rarely need it directly.
class Symbols : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
  Q_PROPERTY(QString fontFamily READ fontFamily CONSTANT)

public:
  explicit Symbols(QObject* parent = nullptr);

  QString fontFamily() const;
  Q_INVOKABLE QString glyph(const QString& systemName) const;
  // The letter cut out of the symbol's glyph, or "" when none is.
  Q_INVOKABLE QString cutOutLetter(const QString& systemName) const;
  Q_INVOKABLE bool isKnown(const QString& systemName) const;
  Q_INVOKABLE QStringList knownNames() const;
};

}  // namespace ostrel
