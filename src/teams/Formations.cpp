#include "teams/Formations.h"

#include <QHash>

#include "teams/TeamsKeys.h"

namespace ostrel {

namespace {

struct FormationTable {
  QStringList names;
  QHash<QString, FormationTemplates> templates;
};

FormationTemplates make(std::initializer_list<FormationSlotTemplate> slots) {
  return slots;
}

const FormationTable& table() {
  static const FormationTable built = [] {
    FormationTable t;
    t.names = {QStringLiteral("4-3-3"), QStringLiteral("4-4-2"), QStringLiteral("4-2-3-1"),
               QStringLiteral("3-5-2"), QStringLiteral("4-1-2-1-2")};
    const auto s = [](const char* position, double x, double y) {
      return FormationSlotTemplate{QString::fromLatin1(position), x, y};
    };
    t.templates.insert(
        t.names[0],
        make({s("GK", 0.50, 0.92), s("LB", 0.12, 0.72), s("CB", 0.34, 0.75), s("CB", 0.66, 0.75),
              s("RB", 0.88, 0.72), s("CM", 0.22, 0.50), s("CM", 0.50, 0.48), s("CM", 0.78, 0.50),
              s("LW", 0.15, 0.22), s("ST", 0.50, 0.15), s("RW", 0.85, 0.22)}));
    t.templates.insert(
        t.names[1],
        make({s("GK", 0.50, 0.92), s("LB", 0.12, 0.72), s("CB", 0.34, 0.75), s("CB", 0.66, 0.75),
              s("RB", 0.88, 0.72), s("LM", 0.12, 0.48), s("CM", 0.36, 0.50), s("CM", 0.64, 0.50),
              s("RM", 0.88, 0.48), s("ST", 0.36, 0.18), s("ST", 0.64, 0.18)}));
    t.templates.insert(
        t.names[2],
        make({s("GK", 0.50, 0.92), s("LB", 0.12, 0.72), s("CB", 0.34, 0.75), s("CB", 0.66, 0.75),
              s("RB", 0.88, 0.72), s("CDM", 0.35, 0.56), s("CDM", 0.65, 0.56), s("LAM", 0.18, 0.34),
              s("CAM", 0.50, 0.32), s("RAM", 0.82, 0.34), s("ST", 0.50, 0.14)}));
    t.templates.insert(
        t.names[3],
        make({s("GK", 0.50, 0.92), s("CB", 0.22, 0.75), s("CB", 0.50, 0.78), s("CB", 0.78, 0.75),
              s("LM", 0.08, 0.50), s("CM", 0.30, 0.50), s("CDM", 0.50, 0.55), s("CM", 0.70, 0.50),
              s("RM", 0.92, 0.50), s("ST", 0.36, 0.18), s("ST", 0.64, 0.18)}));
    t.templates.insert(
        t.names[4],
        make({s("GK", 0.50, 0.92), s("LB", 0.12, 0.72), s("CB", 0.34, 0.75), s("CB", 0.66, 0.75),
              s("RB", 0.88, 0.72), s("CDM", 0.50, 0.58), s("LM", 0.22, 0.42), s("RM", 0.78, 0.42),
              s("CAM", 0.50, 0.32), s("ST", 0.36, 0.15), s("ST", 0.64, 0.15)}));
    return t;
  }();
  return built;
}

}  // namespace

const QStringList& formationNames() {
  return table().names;
}

const FormationTemplates* formationTemplates(const QString& name) {
  const auto& templates = table().templates;
  const auto found = templates.constFind(name);
  return found == templates.constEnd() ? nullptr : &found.value();
}

const FormationTemplates& formationTemplatesOrFallback(const QString& name) {
  if (const FormationTemplates* found = formationTemplates(name)) return *found;
  return *formationTemplates(QString(TeamsKeys::fallbackFormation));
}

}  // namespace ostrel
