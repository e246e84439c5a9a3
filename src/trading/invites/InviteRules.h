#pragma once

#include <QColor>
#include <QString>
#include <QStringList>

namespace trading {
class Invite;
}

namespace ostrel {

// The rules of the invites screen's rows and avatars: which name a row shows for the other
// trader, its age line, its badge and controls. Pure; any thread.

// Whether the whole trimmed text has the form of an e-mail address (ignoring case). Such a name
// is never shown as a trader's name.
bool looksLikeEmailAddress(const QString& text);

// The other trader's name: the display name, else the user id (each trimmed and not an e-mail
// address), else "User".
QString inviteCounterpartName(const trading::Invite& invite, bool outgoing);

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

// What a row offers at its trailing edge.
enum class InviteRowControls {
  join,       // accepted with a room: the "Join" capsule
  sentBadge,  // sent tab: the status badge and the cancel button
  answers,    // incoming tab: the wishlist link, decline and accept
};
InviteRowControls inviteRowControls(const trading::Invite& invite, bool outgoing);

// A count as a badge shows it: at most "99"; nothing below 1.
QString inviteCountBadgeText(qsizetype count);

}  // namespace ostrel
