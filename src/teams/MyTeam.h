#pragma once

#include <QByteArray>
#include <QString>
#include <QUuid>
#include <cstdint>
#include <optional>
#include <vector>

namespace ostrel {

// One place of a squad: its index in the formation's templates, the card placed in it (none:
// empty) and the template's position label.
struct MyTeamSlot {
  std::int64_t id = 0;
  std::optional<QString> cardId;
  QString position;

  bool operator==(const MyTeamSlot&) const = default;
};

// A saved squad. Times are seconds since 2001-01-01 00:00:00 UTC, as the squads file keeps
// them; any finite number is accepted, so an absurd date stays a plain number.
struct MyTeam {
  QUuid id;
  QString name;
  QString formation;
  std::vector<MyTeamSlot> slots;
  double createdAt = 0;
  double updatedAt = 0;

  bool operator==(const MyTeam&) const = default;

  int filledSlotCount() const;
  // The slot whose `id` is `slotId` (the first when ids repeat), or null.
  MyTeamSlot* slotWithId(std::int64_t slotId);
  const MyTeamSlot* slotWithId(std::int64_t slotId) const;
  // The placed card ids in slot order.
  std::vector<QString> placedCardIds() const;

  // Moves to one of the five formations, the placed cards packed into its first slots in slot
  // order; a name that is not one of them changes nothing. Returns whether it changed.
  bool changeFormation(const QString& formationName, double now);
};

// The subtitle of a team list row: "<filled>/11 Players  •  <formation>".
QString teamListSubtitle(const MyTeam& team);

// Seconds since 2001-01-01 00:00:00 UTC of a wall-clock time in milliseconds since 1970.
double referenceDateSeconds(std::int64_t unixMilliseconds);

// The squads file's JSON: an array of team objects (UUID upper case, empty slots without
// "cardId"). Decoding needs every key with its type ("cardId" may be absent or null) and gives
// nothing for any other document. Pure; any thread.
QByteArray encodeMyTeams(const std::vector<MyTeam>& teams);
std::optional<std::vector<MyTeam>> decodeMyTeams(const QByteArray& json);

}  // namespace ostrel
