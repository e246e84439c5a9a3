#pragma once

#include <QList>
#include <QString>
#include <QVariantList>
#include <cstdint>

namespace ostrel {

// One emoji reaction of the room. `id` is the bubble's key in the overlay; `timestampMs` is the
// reaction's milliseconds (the send time, or the time piece of the partner's line).
struct TradeRoomReactionEvent {
  enum class Side { you, partner };

  std::int64_t id = 0;
  Side side = Side::you;
  QString emoji;
  std::int64_t timestampMs = 0;

  bool operator==(const TradeRoomReactionEvent&) const = default;
};

inline constexpr qsizetype kMaxTradeRoomReactionEvents = 10;

// The reactions of one room, oldest first, cut to the newest ten after each append. Ids count up
// from 1 in this room, so an own and a partner reaction of the same millisecond (or two of one
// side) are two bubbles; milliseconds would make them one. The partner's reactions are taken from
// its status message, each time stamp once. Main thread only.
class TradeRoomReactions {
public:
  const QList<TradeRoomReactionEvent>& events() const { return events_; }
  std::int64_t lastSeenPartnerReactionTs() const { return lastSeenPartnerReactionTs_; }

  // The own reaction sent at `timestampMs`.
  const TradeRoomReactionEvent& recordOwnReaction(std::int64_t timestampMs, const QString& emoji);
  // The partner's status message of a refresh: true when its last reaction line is newer than
  // every partner reaction taken so far (an event was appended).
  bool takePartnerStatusMessage(const QString& statusMessage);

private:
  const TradeRoomReactionEvent& append(TradeRoomReactionEvent::Side side, const QString& emoji,
                                       std::int64_t timestampMs);

  QList<TradeRoomReactionEvent> events_;
  std::int64_t lastSeenPartnerReactionTs_ = 0;
  std::int64_t nextId_ = 1;
};

// The events as the overlay reads them: maps of "id", "side" ("you" or "partner"), "emoji" (as
// one line) and "timestampMs", in order.
QVariantList reactionEventsForQml(const QList<TradeRoomReactionEvent>& events);

}  // namespace ostrel
