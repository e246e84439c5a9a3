#pragma once

#include <QColor>
#include <QSet>
#include <QString>
#include <QStringList>
#include <vector>

#include "messages/trading.pb.h"

namespace ostrel {

// The rules of the invites screen's rows and avatars: the age line, the initials and colour of
// an avatar, the badge and the controls (the name is `inviteCounterpartName`). Pure; any thread.

// The age line of an invite made at `createdAtMs` (ms since 1970), seen at `nowSeconds` (whole
// seconds since 1970): "" for no time, "just now", "5m ago", "3h ago", "2d ago".
QString inviteRelativeTime(qint64 createdAtMs, qint64 nowSeconds);

// The two letters drawn in an avatar ("red fox" gives "RF", "wolf" gives "WO").
QString inviteInitials(const QString& name);

// The avatar colour of a name: one of ten colours, stable for the run (the hash is seeded per
// launch).
QColor inviteAvatarColor(const QString& name);

// A status as its badge reads it: each word capitalised ("pending" gives "Pending").
QString inviteStatusText(const QString& status);
// Whether the badge is drawn in the pending colour (orange; gray otherwise).
bool inviteStatusIsPending(const QString& status);

// What a row offers at its trailing edge. `finishedRooms` are the rooms whose trade this device
// saw end: the server still lists their invites as "accepted". With `openRooms`, only a room
// among them offers "Join" (the rooms read open in this launch).
enum class InviteRowControls {
  join,         // accepted with a room that has not ended: the "Join" capsule
  sentBadge,    // sent tab, pending: the status badge and the cancel button
  answers,      // incoming tab, pending: the wishlist link, decline and accept
  statusBadge,  // answered (either tab): only the status badge, since the server refuses answers
};
InviteRowControls inviteRowControls(const trading::Invite& invite, bool outgoing,
                                    const QSet<QString>& finishedRooms,
                                    const QSet<QString>* openRooms = nullptr);

// The invites of a reply's list as the screens keep them: the first 1,000 distinct invite ids in
// reply order (a repeated id counts once).
std::vector<trading::Invite> keptInvites(
    const google::protobuf::RepeatedPtrField<trading::Invite>& invites);
// The invites whose row still offers something to do (an answer, a cancel or "Join"): what a
// count badge counts, the hub's badge and bell as the invites screen's tabs.
int actionableInviteCount(const std::vector<trading::Invite>& invites, bool outgoing,
                          const QSet<QString>& finishedRooms,
                          const QSet<QString>* openRooms = nullptr);

// A count as a badge shows it: at most "99"; nothing below 1.
QString inviteCountBadgeText(qsizetype count);

}  // namespace ostrel
