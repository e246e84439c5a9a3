/*
 * Decides which card positions may fill a squad slot, from a fixed table. A caller fetches the
 * accepted set once per slot and tests each card against it; both sides are upper-cased, so letter
 * case does not matter.
 */
#include "teams/SlotPositionCompatibility.h"

#include <QHash>
#include <QStringList>

namespace ostrel {

namespace {

const QHash<QString, QSet<QString>>& slotPositionCompatibility() {
  // Built on the first call; C++ makes this initialization safe between threads, and the table is
  // not changed afterwards.
  static const QHash<QString, QSet<QString>> table = [] {
    const std::pair<const char*, const char*> rows[] = {
        {"GK", "GK"},           {"LB", "LB LWB"},     {"CB", "CB"},       {"RB", "RB RWB"},
        {"LM", "LM LW LWB"},    {"CM", "CM CDM CAM"}, {"CDM", "CDM CM"},  {"CAM", "CAM CM CF"},
        {"RM", "RM RW RWB"},    {"LW", "LW LM LF"},   {"RW", "RW RM RF"}, {"ST", "ST CF LF RF"},
        {"CF", "CF ST CAM"},    {"LF", "LF LW ST"},   {"RF", "RF RW ST"}, {"LAM", "CAM CM LM LW"},
        {"RAM", "CAM CM RM RW"}};
    QHash<QString, QSet<QString>> built;
    for (const auto& [slot, accepted] : rows) {
      const QStringList members = QString::fromLatin1(accepted).split(u' ');
      built.insert(QString::fromLatin1(slot), QSet<QString>(members.begin(), members.end()));
    }
    return built;
  }();
  return table;
}

}  // namespace

QSet<QString> acceptedCardPositions(const QString& slotPosition) {
  const QString key = slotPosition.toUpper();
  const auto& table = slotPositionCompatibility();
  const auto found = table.constFind(key);
  if (found != table.constEnd()) return found.value();
  // A position without a row accepts itself alone: an "LB" slot takes an LWB card, but an "LWB"
  // slot takes no LB card.
  return {key};
}

bool cardFitsSlot(const QString& cardPosition, const QSet<QString>& accepted) {
  return accepted.contains(cardPosition.toUpper());
}

}  // namespace ostrel
