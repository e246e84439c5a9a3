#pragma once

#include <QtQml/qqmlregistration.h>

#include <QByteArray>
#include <QColor>
#include <QLatin1StringView>
#include <QObject>
#include <QPointF>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <cstdint>
#include <optional>
#include <vector>

#include "messages/GamesRecords.h"
#include "players/PlayerLookup.h"
#include "teams/MyTeam.h"

// The head-to-head lobby's pure rules: invite names, statuses, order and tints, match outcomes
// and times, the squad summary and pitch markers, and the debug squad. Pure; any thread unless
// said otherwise.
namespace ostrel {

// --- Incoming invites ---

// The status trimmed of white space and line breaks, lower-cased.
QString normalizedInviteStatus(const QString& status);
// The trimmed display name, else the trimmed sender id, skipping blanks and e-mail addresses;
// else "User".
QString inviteSenderName(const games::H2HInvite& invite);
// "Invited you" for "pending", else the normalised status with every word capitalised.
QString inviteStatusSubtitle(const QString& normalizedStatus);
// The tint of an exact status text: slate "pending", green "accepted", red "declined",
// "expired", "canceled", gold for anything else (case-sensitive: callers normalise first).
QColor statusTint(const QString& status);

// The buttons of an invite row.
enum class H2HInviteActions { none, answer, open };
// Decline and Accept for "pending"; Open for "accepted" with a match id; else none.
H2HInviteActions inviteActions(const games::H2HInvite& invite);

// Newest first by `createdAt` (signed); equal times keep their order.
void sortInvitesNewestFirst(std::vector<games::H2HInvite>& invites);

// The invites a reply lists, as the lobby keeps them: the first `limit` distinct invite ids in
// reply order (a repeated id counts once, its first copy kept), then newest first.
std::vector<games::H2HInvite> keptIncomingInvites(
    const google::protobuf::RepeatedPtrField<games::H2HInvite>& incoming, std::size_t limit);
// The invites that can still be answered: what the bell counts.
int answerableInviteCount(const std::vector<games::H2HInvite>& invites);

// The values one invite row shows, under the keys the QML reads: "inviteID", "senderName",
// "subtitle", "tint" (QColor), "actions" ("answer", "open" or ""), "matchID", "inFlight".
QVariantMap inviteRowValues(const games::H2HInvite& invite, bool inFlight);

// --- History ---

// The result letter and its colour for the signed-in user.
struct H2HMatchOutcome {
  QString letter;  // "W", "D", "L", or "R" when the user is on neither side or unknown
  QColor color;
  bool operator==(const H2HMatchOutcome&) const = default;
};
H2HMatchOutcome matchOutcome(const games::H2HMatchResult& match, const QString& authUsername);

// Seconds since 1970 of a `createdAt`: values above 10,000,000,000 are milliseconds. None below
// 1 and beyond the year 9999.
std::optional<std::int64_t> createdAtSeconds(std::int64_t createdAt);
// The medium date and short time of `createdAt` in a locale ("en_US") and time zone ("UTC"),
// "Unknown time" where `createdAtSeconds` gives none. The one-argument form uses the device's.
QString matchTimeText(std::int64_t createdAt, const QString& localeName,
                      const QByteArray& timeZoneId);
QString matchTimeText(std::int64_t createdAt);

// Wins, draws and losses joined by "-" ("5-2-3").
QString recordText(const games::H2HUserStats& stats);

// The values one archive card shows, under the keys the QML reads: "matchID", "letter",
// "letterColor", "timeText", "title", "scoreText", "ovrText", "chemText", "motm" ("" for none).
QVariantMap archiveRowValues(const games::H2HMatchResult& match, const QString& authUsername);
// The same with the time in the given locale and time zone (tests).
QVariantMap archiveRowValues(const games::H2HMatchResult& match, const QString& authUsername,
                             const QString& localeName, const QByteArray& timeZoneId);

// The four stat tiles in order (Matches, Form, GF, GA) as maps of "title", "value", "accent";
// zeros when `stats` is none.
QVariantList statTileValues(const games::H2HUserStats* stats);

// --- Badges ---

// A count capped at 99 as text; "" for 0 or less (no badge).
QString cappedBadgeText(qsizetype count);
// The invites button's accessible name: "Invites", else the count and " invites".
QString invitesButtonAccessibleName(qsizetype count);

// --- Active squad ---

struct H2HActiveSquadSummary {
  QString name;
  QString formation;
  int overall = 0;
  int chemistry = 0;
  bool operator==(const H2HActiveSquadSummary&) const = default;
};
// None without a squad.
std::optional<H2HActiveSquadSummary> activeSquadSummary(const MyTeam* team,
                                                        const PlayerLookup& lookup);

// One slot of the active squad on the pitch; `id` is the slot's id, its identity.
struct H2HPitchPlayerMarker {
  int id = 0;
  MyTeamSlot slot;
  std::optional<PlayerRecord> player;
  double x = 0;
  double y = 0;
  bool operator==(const H2HPitchPlayerMarker&) const = default;
};
// One marker per slot whose id lies within the squad's formation templates (else those of
// "4-3-3"), in slot order; empty without a squad.
std::vector<H2HPitchPlayerMarker> pitchMarkers(const MyTeam* team, const PlayerLookup& lookup);

// A marker's name line: the trimmed player name, cut to 11 user-perceived characters (the last
// word when it has 3 or more); else the card id as stored when not blank; else "-".
QString markerNameLabel(const PlayerRecord* player, const std::optional<QString>& cardId);
// A marker's rating text: the decimal rating, "-" without one.
QString markerRatingText(const PlayerRecord* player);

// The values one marker shows, under the keys the QML reads: "id", "position", "rating", "name",
// "hasPlayer", "x", "y" (the normalised point).
QVariantMap markerValues(const H2HPitchPlayerMarker& marker);

// A marker's centre in a pitch box of w x h for a marker of markerWidth x markerHeight with the
// vertical inset: clamped 4 points from the sides and the inset from top and bottom (the upper
// bound wins in a box too small).
QPointF markerCentre(double x, double y, double w, double h, double markerWidth,
                     double markerHeight, double verticalInset);

// --- Debug squad ---

// The eleven debug card ids in the debug team's slot order (GK, LB, CB, CB, RB, CM, CM, CM, LW,
// ST, RW).
const std::vector<QString>& debugSquadCardIds();
// The built-in JSON of the eleven debug player records.
QByteArray debugSquadJson();
// The lookup of the debug records, decoded anew on every call; empty when `json` does not
// decode.
PlayerLookup makeDebugSquadLookup();
PlayerLookup makeDebugSquadLookup(const QByteArray& json);
// `lookup` with the debug records merged in: debug records win shared keys, other keys stay.
PlayerLookup mergeDebugSquadLookup(const PlayerLookup& lookup, const PlayerLookup& debugLookup);
// The debug squad: "My Squad" in "4-3-3" with the debug card ids, id
// "11111111-2222-3333-4444-555555555555", both times 0 (no slots without a 4-3-3 template).
MyTeam makeDebugTeam();

// QML's access to the rules the screen computes from sizes.
class H2HLobbyFormat : public QObject {
  Q_OBJECT
  QML_NAMED_ELEMENT(H2HLobbyFormat)
  QML_SINGLETON

public:
  using QObject::QObject;
  Q_INVOKABLE static QPointF markerCentre(double x, double y, double w, double h,
                                          double markerWidth, double markerHeight,
                                          double verticalInset);
  Q_INVOKABLE static QString badgeText(int count);
  Q_INVOKABLE static QString invitesButtonName(int count);
  Q_INVOKABLE static QColor statusTint(const QString& status);
};

}  // namespace ostrel
