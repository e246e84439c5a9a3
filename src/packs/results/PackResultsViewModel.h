#pragma once

#include <QtQml/qqmlregistration.h>

#include <QColor>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QVariantList>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "packs/PackCardDisplay.h"
#include "packs/results/PackResultsRules.h"
#include "platform/CancellableTask.h"

namespace ostrel {

class CardImageLoader;
class Clock;

// The pack results screen of one opening: the cards it shows (as handed in; afterwards only the
// face prefetch replaces them), the best pull and accent, the swipe and grid orders, the swipe
// position, drag offset and mode, and the face prefetch. The presenter owns it and hides the
// screen when `onClose` runs. Main thread only; timed steps and fetches that finish after it is
// gone write nothing.
class PackResultsViewModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("A presenter makes the results screen's model")
  // Card maps (id, position, rating, isNew, hasItem, item, imageData, cardId, baseId, itemId)
  // in stored order, swipe order and grid order without the hero.
  Q_PROPERTY(QVariantList cards READ cardsVariant NOTIFY displayCardsChanged)
  Q_PROPERTY(QVariantList swipeCards READ swipeCardsVariant NOTIFY displayCardsChanged)
  Q_PROPERTY(QVariantList gridCards READ gridCardsVariant NOTIFY displayCardsChanged)
  Q_PROPERTY(bool hasBestPull READ hasBestPull NOTIFY displayCardsChanged)
  Q_PROPERTY(QVariantMap bestPull READ bestPullVariant NOTIFY displayCardsChanged)
  Q_PROPERTY(QColor accent READ accent NOTIFY displayCardsChanged)
  Q_PROPERTY(int totalCount READ totalCount NOTIFY displayCardsChanged)
  Q_PROPERTY(int newCount READ newCount NOTIFY displayCardsChanged)
  Q_PROPERTY(int currentIndex READ currentIndex NOTIFY positionChanged)
  Q_PROPERTY(int shownIndex READ shownIndex NOTIFY positionChanged)
  Q_PROPERTY(QString shownCardIdentity READ shownCardIdentity NOTIFY positionChanged)
  Q_PROPERTY(QString counterText READ counterText NOTIFY positionChanged)
  Q_PROPERTY(QPointF dragOffset READ dragOffset NOTIFY dragOffsetChanged)
  // How the QML animates the latest change of `dragOffset` (DragMotion).
  Q_PROPERTY(int dragMotion READ dragMotion NOTIFY dragOffsetChanged)
  Q_PROPERTY(bool showAll READ showAll NOTIFY showAllChanged)
  Q_PROPERTY(bool animateIn READ animateIn NOTIFY animateInChanged)
  Q_PROPERTY(bool animateInSprings READ animateInSprings NOTIFY animateInChanged)
  // The system's reduce-motion setting, bound by the view.
  Q_PROPERTY(bool reduceMotion READ reduceMotion WRITE setReduceMotion NOTIFY effectsChanged)
  Q_PROPERTY(bool reducedEffects READ reducedEffects NOTIFY effectsChanged)
  Q_PROPERTY(bool olderIPad READ olderIPad CONSTANT)

public:
  enum DragMotion {
    FollowFinger,  // the interactive spring while dragging
    SpringBack,
    FlyAway,
    Immediate,  // no animation
  };
  Q_ENUM(DragMotion)

  struct Environment {
    CardImageLoader* images = nullptr;    // none: the shared loader
    Clock* clock = nullptr;               // none: `Clock::shared()`
    std::function<bool()> reduceEffects;  // none: the app's switch
    std::function<bool()> isOlderIPad;    // none: this device
  };

  static constexpr std::chrono::milliseconds kAdvanceDelay{150};

  PackResultsViewModel(std::vector<PackCardDisplay> cards, Environment environment,
                       std::function<void()> onClose, QObject* parent = nullptr);
  ~PackResultsViewModel() override;

  // The presenter's list changed: the shown cards stay, but new card ids restart the prefetch.
  void setCards(std::vector<PackCardDisplay> cards);

  // The page came on screen: the entrance and the first prefetch.
  Q_INVOKABLE void appear();
  Q_INVOKABLE void dragChanged(double dx, double dy);
  // The drag ended with translation (dx, dy) in a container of `width` by `height`.
  Q_INVOKABLE void dragEnded(double dx, double dy, double width, double height);
  Q_INVOKABLE void showAllCards();
  Q_INVOKABLE void showSwipeView();
  Q_INVOKABLE void close();
  // The grid's figures: usableWidth, columns, heroWidth, heroHeight, simplifiedCells,
  // animatedCells.
  Q_INVOKABLE QVariantMap gridLayout(double width, bool regularWidth) const;
  Q_INVOKABLE QSizeF swipeCardSize(double width, bool regularWidth) const;

  const std::vector<PackCardDisplay>& displayCards() const { return displayCards_; }
  std::optional<PackCardDisplay> bestPull() const;
  QColor accent() const;
  bool hasBestPull() const { return bestPullPosition(displayCards_).has_value(); }
  int totalCount() const { return static_cast<int>(displayCards_.size()); }
  int newCount() const;
  int currentIndex() const { return currentIndex_; }
  int shownIndex() const;
  QString shownCardIdentity() const;
  QString counterText() const;
  QPointF dragOffset() const { return dragOffset_; }
  int dragMotion() const { return dragMotion_; }
  bool showAll() const { return showAll_; }
  bool animateIn() const { return animateIn_; }
  bool animateInSprings() const { return animateInSprings_; }
  bool reduceMotion() const { return reduceMotion_; }
  void setReduceMotion(bool reduceMotion);
  bool reducedEffects() const;
  bool olderIPad() const { return olderIPad_; }

  // Fills in missing faces of the first `limit` cards; the run that finishes last decides the
  // list. Completes when the run has written its list back (or the model is gone).
  QCoro::Task<void> prefetchFaceImages(int limit);
  // Runs of the prefetch not yet finished.
  int prefetchRunsInFlight() const { return runsInFlight_; }

Q_SIGNALS:
  void displayCardsChanged();
  void positionChanged();
  void dragOffsetChanged();
  void showAllChanged();
  void animateInChanged();
  void effectsChanged();

private:
  QVariantMap cardVariant(std::size_t position) const;
  QVariantList cardsVariant() const;
  QVariantList swipeCardsVariant() const;
  QVariantList gridCardsVariant() const;
  QVariantMap bestPullVariant() const;
  void setCurrentIndex(int index);
  void setDragOffset(QPointF offset, DragMotion motion);
  void setShowAll(bool showAll);
  void setAnimateIn(bool animateIn, bool springs);
  void startPrefetch(FacePrefetchTrigger trigger);
  TaskBody advanceAfterSwipe(std::stop_token stop);

  Environment env_;
  std::function<void()> onClose_;
  std::vector<PackCardDisplay> displayCards_;
  QString cardIdsKey_;
  bool olderIPad_ = false;
  bool reduceMotion_ = false;
  bool appeared_ = false;
  int currentIndex_ = 0;
  QPointF dragOffset_;
  int dragMotion_ = Immediate;
  bool showAll_ = false;
  bool animateIn_ = false;
  bool animateInSprings_ = false;
  int runsInFlight_ = 0;
  // Delayed advances; each runs to its end (a later gesture does not cancel it).
  std::vector<CancellableTask> advances_;
  // Tells the runs in flight that the model is gone.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace ostrel
