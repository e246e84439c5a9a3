/*
 * Keeps a fixed set of football formations, each an ordered list of eleven slots with a position
 * label and a point given as fractions of the pitch. The table is built once, on the first call to
 * any of the public functions, and is only read afterwards, so the references and pointers they
 * hand out stay valid until static destruction. Callers list the names, look one up and handle
 * null, or use the lookup that falls back to a default formation.
 */
#include "teams/Formations.h"

#include <QHash>
#include <initializer_list>
#include <utility>

#include "teams/TeamsKeys.h"

namespace ostrel {

namespace {

struct FormationTable {
  QStringList names;
  QHash<QString, FormationTemplates> templates;
};

// x runs from left to right and y from the attacking end down to the own goal: the keeper sits at
// y 0.92, the strikers between 0.14 and 0.18.
struct SlotSpec {
  const char* position;
  double x;
  double y;
};

FormationTemplates slotsOf(std::initializer_list<SlotSpec> specs) {
  FormationTemplates slots;
  for (const SlotSpec& spec : specs) {
    slots.push_back({QString::fromLatin1(spec.position), spec.x, spec.y});
  }
  return slots;
}

// The keeper and the back four that every formation but the back three shares, then `rest`.
FormationTemplates backFourAnd(std::initializer_list<SlotSpec> rest) {
  FormationTemplates slots = slotsOf({{"GK", 0.50, 0.92},
                                      {"LB", 0.12, 0.72},
                                      {"CB", 0.34, 0.75},
                                      {"CB", 0.66, 0.75},
                                      {"RB", 0.88, 0.72}});
  const FormationTemplates more = slotsOf(rest);
  // The shared five come first, so the keeper is index 0 and `rest` starts at index 5. Labels
  // repeat (two "CB"), so a label alone does not identify a slot.
  slots.insert(slots.end(), more.begin(), more.end());
  return slots;
}

const FormationTable& table() {
  static const FormationTable built = [] {
    // Picker order.
    // clang-format off
    const std::pair<const char*, FormationTemplates> formations[] = {
        {"4-3-3", backFourAnd({{"CM", 0.22, 0.50}, {"CM", 0.50, 0.48}, {"CM", 0.78, 0.50},
                               {"LW", 0.15, 0.22}, {"ST", 0.50, 0.15}, {"RW", 0.85, 0.22}})},
        {"4-4-2", backFourAnd({{"LM", 0.12, 0.48}, {"CM", 0.36, 0.50}, {"CM", 0.64, 0.50},
                               {"RM", 0.88, 0.48}, {"ST", 0.36, 0.18}, {"ST", 0.64, 0.18}})},
        {"4-2-3-1", backFourAnd({{"CDM", 0.35, 0.56}, {"CDM", 0.65, 0.56}, {"LAM", 0.18, 0.34},
                                 {"CAM", 0.50, 0.32}, {"RAM", 0.82, 0.34}, {"ST", 0.50, 0.14}})},
        {"3-5-2", slotsOf({{"GK", 0.50, 0.92},
                           {"CB", 0.22, 0.75}, {"CB", 0.50, 0.78}, {"CB", 0.78, 0.75},
                           {"LM", 0.08, 0.50}, {"CM", 0.30, 0.50}, {"CDM", 0.50, 0.55},
                           {"CM", 0.70, 0.50}, {"RM", 0.92, 0.50},
                           {"ST", 0.36, 0.18}, {"ST", 0.64, 0.18}})},
        {"4-1-2-1-2", backFourAnd({{"CDM", 0.50, 0.58}, {"LM", 0.22, 0.42}, {"RM", 0.78, 0.42},
                                   {"CAM", 0.50, 0.32}, {"ST", 0.36, 0.15}, {"ST", 0.64, 0.15}})},
    };
    // clang-format on
    FormationTable t;
    for (const auto& [name, slots] : formations) {
      t.names.append(QString::fromLatin1(name));
      // The key is the name just appended, so the append has to come first.
      t.templates.insert(t.names.back(), slots);
    }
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
  // Null for an unknown name; the match is exact and case-sensitive.
  return found == templates.constEnd() ? nullptr : &found.value();
}

const FormationTemplates& formationTemplatesOrFallback(const QString& name) {
  if (const FormationTemplates* found = formationTemplates(name)) return *found;
  // The fallback name must be a key of the table, because this result is dereferenced without a
  // null check.
  return *formationTemplates(QString(TeamsKeys::fallbackFormation));
}

}  // namespace ostrel
