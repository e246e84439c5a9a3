#pragma once

#include <QtQml/qqmlregistration.h>

#include <QList>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <chrono>
#include <cstdint>
#include <optional>

#include "platform/CancellableTask.h"

namespace ostrel {

class Clock;

// Sizes of the completion overlay for its width: compact below 500 points.
struct TradeCompletionLayout {
  bool compact = false;
  double tileWidth = 110;
  double tileHeight = 152;
  double columnMaxWidthFraction = 0.38;
  double tradeTitleSize = 44;
  double completeTitleSize = 38;
  double checkSize = 64;
  bool operator==(const TradeCompletionLayout&) const = default;
};
TradeCompletionLayout tradeCompletionLayout(double width);

// What the overlay shows for each side.
struct TradeCompletionInputs {
  int leftCount = 0;
  int rightCount = 0;
  std::int64_t leftCoins = 0;
  std::int64_t rightCoins = 0;
};

// The overlay's timeline at `seconds` after it appeared. The steps: phase 1 at 0.15 s (title and
// ring), phase 2 at 0.7 s (columns, divider, arrows, particles, the ring grows to 1.8 widths over
// 1.5 s), left tile i from 0.7 + 0.24 i s and right tile i from 0.88 + 0.24 i s (a spring of
// 0.45 s, damping 0.65), the coins in twelve steps from 1.05 s to 1.6 s, phase 3 and the check
// mark at 1.8 s. Layers enter with the default fade (ease-in-out, 0.35 s).
struct TradeCompletionFrame {
  int phase = 0;
  bool showCheck = false;
  std::int64_t coinTickLeft = 0;
  std::int64_t coinTickRight = 0;
  double titleOpacity = 0;
  double ringDiameterFraction = 0;  // of the width
  double ringOpacity = 0;
  double contentOpacity = 0;  // columns, divider, arrow badge, particle field
  double checkOpacity = 0;
  // Each tile's reveal, 0 (hidden: scale 0.5, opacity 0) to 1 (scale 1, opacity 1); the spring
  // may overshoot 1 a little.
  QList<double> leftReveal;
  QList<double> rightReveal;
  double particlePhase = 0;
};
TradeCompletionFrame tradeCompletionFrameAt(double seconds, const TradeCompletionInputs& inputs);

// The coin amount shown after coin step `step` of 12: coins × step / 12 in double precision,
// truncated toward zero.
std::int64_t tradeCompletionCoinTick(std::int64_t coins, int step);

// The first scheduled step after `seconds` (a phase, a tile's start, a coin step), or none.
std::optional<double> tradeCompletionNextStepAfter(double seconds,
                                                   const TradeCompletionInputs& inputs);

// When every animation of the timeline has come to rest.
double tradeCompletionSettledSeconds(const TradeCompletionInputs& inputs);

// The overlay's clock: the frame of `tradeCompletionFrameAt` from `Clock::shared()`, redrawn at
// 60 frames a second from its creation until the timeline has settled. Main thread only.
class TradeCompletionTimeline : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(int leftCount READ leftCount WRITE setLeftCount NOTIFY inputsChanged)
  Q_PROPERTY(int rightCount READ rightCount WRITE setRightCount NOTIFY inputsChanged)
  Q_PROPERTY(double leftCoins READ leftCoins WRITE setLeftCoins NOTIFY inputsChanged)
  Q_PROPERTY(double rightCoins READ rightCoins WRITE setRightCoins NOTIFY inputsChanged)
  Q_PROPERTY(double seconds READ seconds NOTIFY frameChanged)
  Q_PROPERTY(int phase READ phase NOTIFY frameChanged)
  Q_PROPERTY(bool showCheck READ showCheck NOTIFY frameChanged)
  Q_PROPERTY(QString coinTextLeft READ coinTextLeft NOTIFY frameChanged)
  Q_PROPERTY(QString coinTextRight READ coinTextRight NOTIFY frameChanged)
  Q_PROPERTY(double titleOpacity READ titleOpacity NOTIFY frameChanged)
  Q_PROPERTY(double ringDiameterFraction READ ringDiameterFraction NOTIFY frameChanged)
  Q_PROPERTY(double ringOpacity READ ringOpacity NOTIFY frameChanged)
  Q_PROPERTY(double contentOpacity READ contentOpacity NOTIFY frameChanged)
  Q_PROPERTY(double checkOpacity READ checkOpacity NOTIFY frameChanged)
  Q_PROPERTY(QVariantList leftReveal READ leftReveal NOTIFY frameChanged)
  Q_PROPERTY(QVariantList rightReveal READ rightReveal NOTIFY frameChanged)
  Q_PROPERTY(double particlePhase READ particlePhase NOTIFY frameChanged)

public:
  explicit TradeCompletionTimeline(QObject* parent = nullptr);

  int leftCount() const { return inputs_.leftCount; }
  void setLeftCount(int count);
  int rightCount() const { return inputs_.rightCount; }
  void setRightCount(int count);
  double leftCoins() const { return double(inputs_.leftCoins); }
  void setLeftCoins(double coins);
  double rightCoins() const { return double(inputs_.rightCoins); }
  void setRightCoins(double coins);

  double seconds() const { return seconds_; }
  int phase() const { return frame_.phase; }
  bool showCheck() const { return frame_.showCheck; }
  QString coinTextLeft() const;
  QString coinTextRight() const;
  double titleOpacity() const { return frame_.titleOpacity; }
  double ringDiameterFraction() const { return frame_.ringDiameterFraction; }
  double ringOpacity() const { return frame_.ringOpacity; }
  double contentOpacity() const { return frame_.contentOpacity; }
  double checkOpacity() const { return frame_.checkOpacity; }
  QVariantList leftReveal() const;
  QVariantList rightReveal() const;
  double particlePhase() const { return frame_.particlePhase; }

  // The overlay's sizes for its width.
  Q_INVOKABLE QVariantMap layoutFor(double width) const;

Q_SIGNALS:
  void inputsChanged();
  void frameChanged();

private:
  TaskBody tick(std::stop_token stop);
  void update();
  void restartTicksIfSettled();

  Clock& clock_;
  std::chrono::nanoseconds start_;
  TradeCompletionInputs inputs_;
  double seconds_ = 0;
  TradeCompletionFrame frame_;
  CancellableTask ticks_;
};

}  // namespace ostrel
