/*
 * Impacts from QML are cast by number to ImpactStyle, then ignored.
 */
#include "ui/Haptics.h"

namespace ostrel {

void playImpact(ImpactStyle) {}

Haptics::Haptics(QObject* parent) : QObject(parent) {}

void Haptics::impact(Style style) const {
  playImpact(static_cast<ImpactStyle>(style));
}

}  // namespace ostrel
