#pragma once

#include <QColor>
#include <QString>
#include <optional>

#include "messages/game.pb.h"

namespace ostrel {

// A set's accent: six hexadecimal digits as `colorFromSixHexDigits` reads them, else the
// fallback red 0.6, green 0.2, blue 0.3.
QColor colorFromHex(const QString& text);

// The subtitle without its platform price notes ("• Console: 1,234", "• PC: 567"), trimmed.
QString cleanSbcSubtitle(const QString& subtitle);

// The card that stands for a set: its tile card, else the first player of the set reward, else
// the first player of the first squad reward that names one (each trimmed); none otherwise.
std::optional<QString> sbcSetFeaturedCardId(const game::SbcSetDefinition& set);

}  // namespace ostrel
