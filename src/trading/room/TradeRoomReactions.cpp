/*
 * Turns own and partner reactions into the list the overlay draws. Both sides pass through one
 * append step, which numbers each event and drops the oldest beyond the limit, and
 * reactionEventsForQml then copies the events into maps for QML. A partner reaction must first
 * beat the last time stamp taken, so reading the same status message again adds nothing.
 */
#include "trading/room/TradeRoomReactions.h"

#include <QVariantMap>

#include "players/TextHelpers.h"
#include "trading/common/ReactionLines.h"

namespace ostrel {

const TradeRoomReactionEvent& TradeRoomReactions::recordOwnReaction(std::int64_t timestampMs,
                                                                    const QString& emoji) {
  return append(TradeRoomReactionEvent::Side::you, emoji, timestampMs);
}

bool TradeRoomReactions::takePartnerStatusMessage(const QString& statusMessage) {
  const std::optional<ReactionLine> reaction = parseReactionLine(statusMessage);
  // The mark starts at 0, so a time stamp of 0 or below is refused. After 5000 was taken, another
  // 5000 or a 4000 is refused and 5001 is accepted.
  if (!reaction || reaction->timestampMs <= lastSeenPartnerReactionTs_) return false;
  lastSeenPartnerReactionTs_ = reaction->timestampMs;
  append(TradeRoomReactionEvent::Side::partner, reaction->emoji, reaction->timestampMs);
  return true;
}

const TradeRoomReactionEvent& TradeRoomReactions::append(TradeRoomReactionEvent::Side side,
                                                         const QString& emoji,
                                                         std::int64_t timestampMs) {
  events_.append({nextId_++, side, emoji, timestampMs});
  if (events_.size() > kMaxTradeRoomReactionEvents) {
    events_.remove(0, events_.size() - kMaxTradeRoomReactionEvents);
  }
  // The reference points into the list and holds only until the next append.
  return events_.constLast();
}

QVariantList reactionEventsForQml(const QList<TradeRoomReactionEvent>& events) {
  QVariantList list;
  list.reserve(events.size());
  for (const TradeRoomReactionEvent& event : events) {
    list.append(QVariantMap{
        {QStringLiteral("id"), qint64(event.id)},
        {QStringLiteral("side"), event.side == TradeRoomReactionEvent::Side::you
                                     ? QStringLiteral("you")
                                     : QStringLiteral("partner")},
        {QStringLiteral("emoji"), singleLineText(event.emoji)},
        {QStringLiteral("timestampMs"), qint64(event.timestampMs)},
    });
  }
  return list;
}

}  // namespace ostrel
