#pragma once

#include <QtQml/qqmlregistration.h>

#include <QAbstractListModel>
#include <QList>
#include <QPointF>
#include <QString>
#include <QVariantList>
#include <chrono>
#include <cstdint>

#include "platform/CancellableTask.h"

namespace ostrel {

class Clock;

inline constexpr double kReactionBubbleFlightSeconds = 2.45;

// Where a bubble that starts at `anchor` ends: straight above it, 86 points up (never above
// y 110) from an anchor at y 180 or lower on screen, else 56 points up (never above y 48). A
// start above that limit sinks to it. Coordinates that are not finite read as 0. Pure.
QPointF reactionBubbleEnd(QPointF anchor);
// The flight's progress `seconds` after the bubble was shown: ease-out over 2.45 s, then 1.
double reactionBubbleProgress(double seconds);
// The bubble's centre, opacity (1 until progress 0.68, then down to 0 at 1) and scale (1.02
// down to 0.90) at `progress`. Pure.
QPointF reactionBubbleCentre(QPointF start, QPointF end, double progress);
double reactionBubbleOpacity(double progress);
double reactionBubbleScale(double progress);

// The bubbles of the reactions overlay, one row per event in the order of `events` (the room's
// maps of key, id, side, emoji), told apart by "key" (by "id" without one): a new one adds a bubble
// that starts its flight then, an id that leaves the list removes its bubble at once, a kept id
// keeps its flight. Every row's place and look follow `Clock::shared()`, redrawn at 60 frames a
// second while a bubble flies. Main thread only.
class TradeRoomReactionBubbles : public QAbstractListModel {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QVariantList events READ events WRITE setEvents NOTIFY eventsChanged)
  Q_PROPERTY(QPointF youAnchor READ youAnchor WRITE setYouAnchor NOTIFY anchorsChanged)
  Q_PROPERTY(QPointF partnerAnchor READ partnerAnchor WRITE setPartnerAnchor NOTIFY anchorsChanged)
  Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
  enum Role { BubbleIdRole = Qt::UserRole + 1, EmojiRole, CentreRole, OpacityRole, ScaleRole };

  explicit TradeRoomReactionBubbles(QObject* parent = nullptr);
  ~TradeRoomReactionBubbles() override;

  const QVariantList& events() const { return events_; }
  void setEvents(const QVariantList& events);
  QPointF youAnchor() const { return youAnchor_; }
  void setYouAnchor(QPointF anchor);
  QPointF partnerAnchor() const { return partnerAnchor_; }
  void setPartnerAnchor(QPointF anchor);
  int count() const { return int(bubbles_.size()); }

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
  void eventsChanged();
  void anchorsChanged();
  void countChanged();

private:
  struct Bubble {
    std::int64_t id = 0;
    bool partner = false;
    QString emoji;
    std::chrono::nanoseconds shownAt{0};
  };

  double progressOf(const Bubble& bubble) const;
  void refreshAll();
  void startTicks();
  TaskBody tick(std::stop_token stop);

  Clock& clock_;
  QVariantList events_;
  QPointF youAnchor_;
  QPointF partnerAnchor_;
  QList<Bubble> bubbles_;
  bool ticking_ = false;
  CancellableTask ticks_;
};

}  // namespace ostrel
