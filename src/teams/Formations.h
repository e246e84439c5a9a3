#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace ostrel {

// One place of a formation: its position label and its point on a pitch of 0 to 1 (x from the
// left touchline, y from the attacking end).
struct FormationSlotTemplate {
  QString position;
  double x = 0;
  double y = 0;
};

using FormationTemplates = std::vector<FormationSlotTemplate>;

// The five formations in picker order.
const QStringList& formationNames();
// The templates of the formation of exactly that name, or null.
const FormationTemplates* formationTemplates(const QString& name);
// The templates of the name, else those of "4-3-3".
const FormationTemplates& formationTemplatesOrFallback(const QString& name);

}  // namespace ostrel
