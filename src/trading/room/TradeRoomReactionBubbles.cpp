/*
 * Keeps a list model of reaction bubbles that rise from one of two anchors, shrink and fade.
 * setEvents() reconciles the rows with the room's current events and stamps new bubbles with their
 * start time. Position, opacity and scale are not stored: data() derives them from the clock, so
 * the tick() coroutine only has to announce that they changed. It runs while at least one bubble
 * is in flight, and a newly added one starts it again.
 */
#include "trading/room/TradeRoomReactionBubbles.h"

#include <QSet>
#include <QVariantMap>
#include <algorithm>
#include <cmath>

#include "platform/Clock.h"
#include "players/TextHelpers.h"
#include "ui/TimingCurves.h"

namespace ostrel {
namespace {

double finiteOrZero(double value) {
  return std::isfinite(value) ? value : 0;
}

}  // namespace

QPointF reactionBubbleEnd(QPointF anchor) {
  const double x = finiteOrZero(anchor.x());
  const double y = finiteOrZero(anchor.y());
  // Lower anchors rise by 86 but stop at 110, higher ones by 56 but stop at 48. So y 300 ends at
  // 214, 180 at 110 and 100 at 48; an anchor above 48 makes the bubble move down.
  const double endY = y >= 180 ? std::max(y - 86, 110.0) : std::max(y - 56, 48.0);
  return {x, endY};
}

double reactionBubbleProgress(double seconds) {
  return timedProgress(TimingCurve::easeOut, seconds, kReactionBubbleFlightSeconds);
}

QPointF reactionBubbleCentre(QPointF start, QPointF end, double progress) {
  return start + (end - start) * progress;
}

double reactionBubbleOpacity(double progress) {
  if (progress < 0.68) return 1;
  // Starts at exactly 1 for progress 0.68, so there is no jump; 0.84 gives 0.5 and 1 gives 0.
  return std::max(0.0, (1 - progress) / 0.32);
}

double reactionBubbleScale(double progress) {
  return 1.02 - 0.12 * progress;
}

TradeRoomReactionBubbles::TradeRoomReactionBubbles(QObject* parent)
    : QAbstractListModel(parent), clock_(Clock::shared()) {}

TradeRoomReactionBubbles::~TradeRoomReactionBubbles() = default;

void TradeRoomReactionBubbles::setEvents(const QVariantList& events) {
  events_ = events;
  QList<Bubble> wanted;
  QSet<std::int64_t> seen;
  for (const QVariant& value : events) {
    const QVariantMap event = value.toMap();
    // The room's own key where it gives one: ids are milliseconds, which two reactions share.
    const QVariant key = event.value(QStringLiteral("key"), event.value(QStringLiteral("id")));
    // Unreadable keys convert to 0, so events without a usable one share a single bubble.
    const std::int64_t id = key.toLongLong();
    // A repeated id is one bubble, as in the overlay's identity.
    if (seen.contains(id)) continue;
    seen.insert(id);
    wanted.append({id,
                   event.value(QStringLiteral("side")).toString() == u"partner",
                   singleLineText(event.value(QStringLiteral("emoji")).toString()),
                   {}});
  }
  const int before = count();
  // Rows whose id left go at once.
  for (int row = int(bubbles_.size()) - 1; row >= 0; --row) {
    if (seen.contains(bubbles_[row].id)) continue;
    beginRemoveRows({}, row, row);
    bubbles_.removeAt(row);
    endRemoveRows();
  }
  // The kept rows are in list order already; new ids are inserted where the list has them.
  const std::chrono::nanoseconds now = clock_.monotonicNow();
  bool added = false;
  // Before each pass the rows above this one already match wanted. Rows [1, 2] with wanted [2, 1]
  // move 2 to the front, and then 1 fits. As unwanted rows are gone by now, both lists end up
  // equally long.
  for (int row = 0; row < int(wanted.size()); ++row) {
    // A kept row is left as it was, so a changed emoji or side under the same id has no effect.
    if (row < int(bubbles_.size()) && bubbles_[row].id == wanted[row].id) continue;
    const auto kept = std::find_if(bubbles_.cbegin() + row, bubbles_.cend(),
                                   [&](const Bubble& b) { return b.id == wanted[row].id; });
    if (kept != bubbles_.cend()) {
      // A kept id that moved up keeps its flight.
      const int from = int(kept - bubbles_.cbegin());
      // The search began at row, which did not match, so from is greater than row; Qt refuses a
      // move onto the row's own place.
      beginMoveRows({}, from, from, {}, row);
      bubbles_.move(from, row);
      endMoveRows();
      continue;
    }
    Bubble bubble = wanted[row];
    // One time for the whole call, so bubbles added together fly together.
    bubble.shownAt = now;
    beginInsertRows({}, row, row);
    bubbles_.insert(row, bubble);
    endInsertRows();
    added = true;
  }
  Q_EMIT eventsChanged();
  // Swapping one event for another leaves the count as it was and sends no signal.
  if (count() != before) Q_EMIT countChanged();
  if (added) startTicks();
}

void TradeRoomReactionBubbles::setYouAnchor(QPointF anchor) {
  if (anchor == youAnchor_) return;
  youAnchor_ = anchor;
  Q_EMIT anchorsChanged();
  // data() reads the anchors live, so bubbles already in flight follow the move.
  refreshAll();
}

void TradeRoomReactionBubbles::setPartnerAnchor(QPointF anchor) {
  if (anchor == partnerAnchor_) return;
  partnerAnchor_ = anchor;
  Q_EMIT anchorsChanged();
  refreshAll();
}

int TradeRoomReactionBubbles::rowCount(const QModelIndex& parent) const {
  // A flat list: rows have no children, so a valid parent gets 0.
  return parent.isValid() ? 0 : count();
}

double TradeRoomReactionBubbles::progressOf(const Bubble& bubble) const {
  return reactionBubbleProgress(
      std::chrono::duration<double>(clock_.monotonicNow() - bubble.shownAt).count());
}

QVariant TradeRoomReactionBubbles::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= count()) return {};
  const Bubble& bubble = bubbles_[index.row()];
  const double progress = progressOf(bubble);
  const QPointF start = bubble.partner ? partnerAnchor_ : youAnchor_;
  switch (role) {
    case BubbleIdRole:
      return qint64(bubble.id);
    case EmojiRole:
      return bubble.emoji;
    case CentreRole:
      return reactionBubbleCentre(start, reactionBubbleEnd(start), progress);
    case OpacityRole:
      return reactionBubbleOpacity(progress);
    case ScaleRole:
      return reactionBubbleScale(progress);
    default:
      return {};
  }
}

QHash<int, QByteArray> TradeRoomReactionBubbles::roleNames() const {
  return {{BubbleIdRole, "bubbleId"},
          {EmojiRole, "emoji"},
          {CentreRole, "centre"},
          {OpacityRole, "bubbleOpacity"},
          {ScaleRole, "bubbleScale"}};
}

void TradeRoomReactionBubbles::refreshAll() {
  // An empty model has no first or last index to report.
  if (bubbles_.isEmpty()) return;
  // Only the roles that depend on time or anchors are named; id and emoji stay fixed for a row.
  Q_EMIT dataChanged(index(0), index(count() - 1), {CentreRole, OpacityRole, ScaleRole});
}

void TradeRoomReactionBubbles::startTicks() {
  // One loop serves all bubbles, so those added during a flight join the one already running.
  if (ticking_) return;
  ticking_ = true;
  ticks_ = CancellableTask([this](std::stop_token stop) -> TaskBody { co_await tick(stop); });
}

TaskBody TradeRoomReactionBubbles::tick(std::stop_token stop) {
  while (!stop.stop_requested()) {
    const bool flying = std::any_of(bubbles_.cbegin(), bubbles_.cend(),
                                    [this](const Bubble& b) { return progressOf(b) < 1; });
    if (!flying) {
      // Cleared before leaving, or startTicks() would refuse the next bubble. Finished bubbles
      // stay in the model at opacity 0 until setEvents() drops their id.
      ticking_ = false;
      co_return;
    }
    try {
      co_await clock_.sleep(kAnimationFrameInterval, stop);
    } catch (const AppError&) {
      co_return;
    }
    refreshAll();
  }
}

}  // namespace ostrel
