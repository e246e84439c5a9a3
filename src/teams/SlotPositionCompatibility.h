#pragma once

#include <QSet>
#include <QString>

namespace ostrel {

// The card positions a slot position accepts: the table's row of the upper-cased slot position,
// else a set of that position alone. Pure; any thread.
QSet<QString> acceptedCardPositions(const QString& slotPosition);
// True when the upper-cased card position is in `accepted`.
bool cardFitsSlot(const QString& cardPosition, const QSet<QString>& accepted);

}  // namespace ostrel
