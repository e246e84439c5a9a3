/*
 * Turns an invite's raw fields into what a row, an avatar and a badge show. `inviteRowControls` is
 * the central decision: it weighs status, room, tab and the known rooms, and
 * `actionableInviteCount` asks it again, so a badge cannot disagree with the rows it counts. The
 * functions keep no state and take the current time and the room sets as arguments.
 */
#include "trading/invites/InviteRules.h"

#include <QHash>
#include <algorithm>
#include <array>

#include "messages/trading.pb.h"
#include "platform/FirstDistinct.h"
#include "players/TextHelpers.h"
#include "players/UnicodeText.h"
#include "ui/ShownListLimit.h"

namespace ostrel {
namespace {

// The ten avatar colours, in order: green, blue, orange, purple, pink, teal, cyan, mint, indigo,
// yellow (the platform's dark-appearance system colours).
constexpr std::array<QRgb, 10> kAvatarPalette{
    0xff30d158, 0xff0a84ff, 0xffff9f0a, 0xffbf5af2, 0xffff375f,
    0xff40c8e0, 0xff64d2ff, 0xff66d4cf, 0xff5e5ce6, 0xffffd60a,
};

// The first `count` user-perceived characters of `text`.
QString leadingCharacters(const QString& text, std::size_t count) {
  // Cutting by grapheme cluster keeps an emoji or a letter with combining accents whole; a text
  // shorter than `count` comes back complete.
  const std::string utf8 = text.toStdString();
  const auto characters = unicode::graphemeClusters(utf8);
  std::string result;
  for (std::size_t i = 0; i < characters.size() && i < count; ++i) result += characters[i];
  return QString::fromStdString(result);
}

}  // namespace

QString inviteRelativeTime(qint64 createdAtMs, qint64 nowSeconds) {
  if (createdAtMs <= 0) return {};
  // Milliseconds become whole seconds first: made at 1,000,000 and seen at 1,300 gives 300
  // seconds, "5m ago". A time ahead of the device's clock gives a negative age and reads "just
  // now".
  const qint64 age = nowSeconds - createdAtMs / 1000;
  if (age < 60) return QStringLiteral("just now");
  if (age < 3600) return QString::number(age / 60) + QStringLiteral("m ago");
  if (age < 86400) return QString::number(age / 3600) + QStringLiteral("h ago");
  return QString::number(age / 86400) + QStringLiteral("d ago");
}

QString inviteInitials(const QString& name) {
  const QStringList words = name.split(QLatin1Char(' '), Qt::SkipEmptyParts);
  // Words after the second are ignored: "red fox den" also gives "RF".
  const QString letters = words.size() < 2
                              ? leadingCharacters(name, 2)
                              : leadingCharacters(words[0], 1) + leadingCharacters(words[1], 1);
  return letters.toUpper();
}

QColor inviteAvatarColor(const QString& name) {
  const std::size_t hash = qHash(name, QHashSeed::globalSeed());
  return QColor::fromRgba(kAvatarPalette[hash % kAvatarPalette.size()]);
}

QString inviteStatusText(const QString& status) {
  return capitalizedWords(status);
}

bool inviteStatusIsPending(const QString& status) {
  return status == QLatin1String("pending");
}

InviteRowControls inviteRowControls(const trading::Invite& invite, bool outgoing,
                                    const QSet<QString>& finishedRooms,
                                    const QSet<QString>* openRooms) {
  if (invite.status() == "accepted" && !invite.room_id().empty()) {
    const QString room = QString::fromStdString(invite.room_id());
    // A null `openRooms` means no knowledge of reads, so an unfinished room offers "Join"; an
    // empty set means none was read open, so the same room gets the badge.
    const bool ended = finishedRooms.contains(room) || (openRooms && !openRooms->contains(room));
    return ended ? InviteRowControls::statusBadge : InviteRowControls::join;
  }
  // An answer names its invite: one without an id cannot be answered.
  if (!inviteStatusIsPending(QString::fromStdString(invite.status())) ||
      invite.invite_id().empty()) {
    return InviteRowControls::statusBadge;
  }
  return outgoing ? InviteRowControls::sentBadge : InviteRowControls::answers;
}

std::vector<trading::Invite> keptInvites(
    const google::protobuf::RepeatedPtrField<trading::Invite>& invites) {
  return firstDistinct<trading::Invite>(invites, std::size_t(kShownListLimit),
                                        [](const trading::Invite& i) { return i.invite_id(); });
}

int actionableInviteCount(const std::vector<trading::Invite>& invites, bool outgoing,
                          const QSet<QString>& finishedRooms, const QSet<QString>* openRooms) {
  // Both sets must be the ones the rows were built with, or count and rows drift apart.
  return static_cast<int>(std::count_if(invites.begin(), invites.end(), [&](const auto& i) {
    return inviteRowControls(i, outgoing, finishedRooms, openRooms) !=
           InviteRowControls::statusBadge;
  }));
}

QString inviteCountBadgeText(qsizetype count) {
  if (count < 1) return {};
  // 150 reads "99", and 0 gives an empty text.
  return QString::number(std::min<qsizetype>(count, 99));
}

}  // namespace ostrel
