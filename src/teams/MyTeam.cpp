/*
 * Holds the squad edits that touch only a team's own data, and turns a list of squads into the
 * JSON text of the squads file and back. Decoding runs from decodeMyTeams through decodeTeam to
 * decodeSlot, and a nullopt at any level rejects the whole document instead of dropping one squad.
 * The field readers check presence and type before they read, so a wrong type becomes nullopt and
 * not a json exception. No state is kept between calls.
 */
#include "teams/MyTeam.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "teams/Formations.h"
#include "teams/TeamsKeys.h"

namespace ostrel {

namespace {

using nlohmann::json;

// 2001-01-01 00:00:00 UTC in seconds since 1970.
constexpr std::int64_t kReferenceDateUnixSeconds = 978307200;

std::string utf8(const QString& text) {
  return text.toStdString();
}
QString fromUtf8(const std::string& text) {
  return QString::fromStdString(text);
}

// A missing key, a null and a value of another type all give nullopt, so a caller cannot tell them
// apart.
std::optional<QString> stringField(const json& object, const char* key) {
  const auto found = object.find(key);
  if (found == object.end() || !found->is_string()) return std::nullopt;
  return fromUtf8(found->get_ref<const std::string&>());
}

// Integers count as numbers too, so a time written without a decimal point is accepted.
std::optional<double> numberField(const json& object, const char* key) {
  const auto found = object.find(key);
  if (found == object.end() || !found->is_number()) return std::nullopt;
  const double value = found->get<double>();
  // A non-finite time must not enter the model: the library writes such a double as null, which
  // this reader would refuse on the next load.
  if (!std::isfinite(value)) return std::nullopt;
  return value;
}

// A number written with a fraction, even 3.0, is not an integer to the library and gives nullopt.
std::optional<std::int64_t> integerField(const json& object, const char* key) {
  const auto found = object.find(key);
  if (found == object.end()) return std::nullopt;
  // Parsed non-negative integers are held as unsigned, and is_number_integer is true for them as
  // well, so this case has to come first for the range check to run.
  if (found->is_number_unsigned()) {
    const auto value = found->get<std::uint64_t>();
    // 9223372036854775808 is one above the signed maximum and is refused here; the cast would turn
    // it negative.
    if (value > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
      return std::nullopt;
    return static_cast<std::int64_t>(value);
  }
  if (found->is_number_integer()) return found->get<std::int64_t>();
  return std::nullopt;
}

std::optional<MyTeamSlot> decodeSlot(const json& object) {
  if (!object.is_object()) return std::nullopt;
  const auto id = integerField(object, "id");
  const auto position = stringField(object, "position");
  if (!id || !position) return std::nullopt;
  MyTeamSlot slot{*id, std::nullopt, *position};
  const auto card = object.find("cardId");
  // Absent and null both mean an empty slot, but a cardId of any other non-string type refuses the
  // slot, and with it the document.
  if (card != object.end() && !card->is_null()) {
    if (!card->is_string()) return std::nullopt;
    slot.cardId = fromUtf8(card->get_ref<const std::string&>());
  }
  return slot;
}

std::optional<MyTeam> decodeTeam(const json& object) {
  if (!object.is_object()) return std::nullopt;
  const auto id = stringField(object, "id");
  const auto name = stringField(object, "name");
  const auto formation = stringField(object, "formation");
  const auto createdAt = numberField(object, "createdAt");
  const auto updatedAt = numberField(object, "updatedAt");
  const auto slots = object.find("slots");
  if (!id || !name || !formation || !createdAt || !updatedAt || slots == object.end() ||
      !slots->is_array())
    return std::nullopt;
  const QUuid uuid = QUuid::fromString(*id);
  // Only the 36-character form is a team id; QUuid also takes braces, which the file never has.
  if (uuid.isNull() || id->size() != 36) return std::nullopt;
  // The formation may be any string and the slots any number of entries: neither is compared with
  // the templates, so code that uses a decoded team cannot count on eleven slots or a known name.
  MyTeam team{uuid, *name, *formation, {}, *createdAt, *updatedAt};
  team.slots.reserve(slots->size());
  for (const json& slotObject : *slots) {
    auto slot = decodeSlot(slotObject);
    if (!slot) return std::nullopt;
    team.slots.push_back(std::move(*slot));
  }
  return team;
}

}  // namespace

int MyTeam::filledSlotCount() const {
  int count = 0;
  for (const MyTeamSlot& slot : slots) count += slot.cardId.has_value() ? 1 : 0;
  return count;
}

// The pointer leads into `slots` and dangles once that vector is replaced, as changeFormation
// does.
MyTeamSlot* MyTeam::slotWithId(std::int64_t slotId) {
  for (MyTeamSlot& slot : slots)
    if (slot.id == slotId) return &slot;
  return nullptr;
}

const MyTeamSlot* MyTeam::slotWithId(std::int64_t slotId) const {
  // Shares the loop above; that loop only reads, and the pointer leaves here as const again.
  return const_cast<MyTeam*>(this)->slotWithId(slotId);
}

std::vector<QString> MyTeam::placedCardIds() const {
  std::vector<QString> ids;
  for (const MyTeamSlot& slot : slots)
    if (slot.cardId) ids.push_back(*slot.cardId);
  return ids;
}

// Cards in slots 0, 4 and 9 end up in slots 0, 1 and 2, whatever the position labels there. The
// current formation's own name is also accepted and packs the cards, so a caller that wants no
// change must compare names first.
bool MyTeam::changeFormation(const QString& formationName, double now) {
  const FormationTemplates* templates = formationTemplates(formationName);
  if (!templates) return false;
  // Taken before `slots` is replaced, since the new slots are filled from this list.
  const std::vector<QString> cards = placedCardIds();
  std::vector<MyTeamSlot> next;
  next.reserve(templates->size());
  for (std::size_t index = 0; index < templates->size(); ++index) {
    MyTeamSlot slot{static_cast<std::int64_t>(index), std::nullopt, (*templates)[index].position};
    if (index < cards.size()) slot.cardId = cards[index];
    next.push_back(std::move(slot));
  }
  formation = formationName;
  slots = std::move(next);
  updatedAt = now;
  return true;
}

QString teamListSubtitle(const MyTeam& team) {
  return QString::number(team.filledSlotCount()) + TeamsKeys::playersSubtitleInfix.toString() +
         team.formation;
}

double referenceDateSeconds(std::int64_t unixMilliseconds) {
  // Subtracting as integers first keeps the milliseconds exact: 978307201500 becomes 1500, then
  // 1.5. Earlier times come out negative.
  return static_cast<double>(unixMilliseconds - kReferenceDateUnixSeconds * 1000) / 1000.0;
}

QByteArray encodeMyTeams(const std::vector<MyTeam>& teams) {
  json array = json::array();
  for (const MyTeam& team : teams) {
    json slots = json::array();
    for (const MyTeamSlot& slot : team.slots) {
      json object = {{"id", slot.id}, {"position", utf8(slot.position)}};
      if (slot.cardId) object["cardId"] = utf8(*slot.cardId);
      slots.push_back(std::move(object));
    }
    // A braced list whose entries are all pairs starting with a string becomes a JSON object, here
    // one per team.
    array.push_back({{"id", utf8(team.id.toString(QUuid::WithoutBraces).toUpper())},
                     {"name", utf8(team.name)},
                     {"formation", utf8(team.formation)},
                     {"slots", std::move(slots)},
                     {"createdAt", team.createdAt},
                     {"updatedAt", team.updatedAt}});
  }
  // Compact output; the replace handler puts a replacement character for invalid UTF-8, where the
  // default would throw.
  const std::string text = array.dump(-1, ' ', false, json::error_handler_t::replace);
  return QByteArray::fromStdString(text);
}

std::optional<std::vector<MyTeam>> decodeMyTeams(const QByteArray& data) {
  // With exceptions off, malformed or empty input yields a discarded value, tested next. An empty
  // array is valid and gives an empty list, which differs from nullopt.
  const json document = json::parse(data.constBegin(), data.constEnd(), nullptr, false);
  if (document.is_discarded() || !document.is_array()) return std::nullopt;
  std::vector<MyTeam> teams;
  teams.reserve(document.size());
  for (const json& object : document) {
    auto team = decodeTeam(object);
    if (!team) return std::nullopt;
    teams.push_back(std::move(*team));
  }
  return teams;
}

}  // namespace ostrel
