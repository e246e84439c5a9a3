/*
 * Tests the rules that order, colour, measure and prefetch revealed cards, then the view model
 * that applies them to the swipe view and the grid. The rules are checked as tables of plain
 * calls. The models run on the fixture's image loader and a virtual clock: delayed steps happen
 * when a test advances the clock, and face downloads are awaited with waitForRuns. Steps that a
 * model posts to the event loop need processPostedEvents before they can be checked.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <chrono>
#include <memory>

#include "PackResultsCards.h"
#include "cards/CardTestSupport.h"
#include "packs/results/PackResultsRules.h"
#include "packs/results/PackResultsViewModel.h"
#include "platform/Clock.h"

namespace ostrel::testing {
namespace {

using namespace std::chrono_literals;

// The order rules return positions in the stored list, not cards. Ids make the expected tables
// readable, but two copies of one card then look the same, so their order has to be compared by
// position. Positions must lie inside `cards`; the lookup does not check them.
std::vector<QString> idsAt(const std::vector<PackCardDisplay>& cards,
                           const std::vector<std::size_t>& positions) {
  std::vector<QString> ids;
  for (const std::size_t position : positions) ids.push_back(cards[position].id);
  return ids;
}

// Best pull and orders ----------------------------------------------------------------------

TEST(PackResultsRulesTest, BestPullAndBothOrders) {
  struct Case {
    const char* name;
    std::vector<PackCardDisplay> cards;
    std::size_t best;
    std::vector<QString> swipe;
    std::vector<QString> rest;
  };
  // The best pull has the highest rating, then the new flag, then the highest id, then the
  // earliest position. The swipe order rises by rating but still puts new before old within one
  // rating: b is new and the best pull at 88, and yet the old c at 88 is swiped last. The grid
  // falls by rating and leaves out the best pull's position.
  const std::vector<Case> cases = {
      {"equal ratings: new before old",
       {bareCard("c", 88), bareCard("low", 70), bareCard("b", 88, true)},
       2,
       {"low", "b", "c"},
       {"c", "low"}},
      {"equal ratings and flags: the highest id",
       {bareCard("b", 90), bareCard("a", 90), bareCard("z", 61)},
       0,
       {"z", "a", "b"},
       {"a", "z"}},
      {"two copies of the best pull: one hero, the other stays in the grid",
       {bareCard("x", 91, true), bareCard("y", 75), bareCard("x", 91, true)},
       0,
       {"y", "x", "x"},
       {"x", "y"}},
      {"one card", {bareCard("only", 50)}, 0, {"only"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(bestPullPosition(c.cards), c.best);
    EXPECT_EQ(idsAt(c.cards, swipeOrder(c.cards)), c.swipe);
    EXPECT_EQ(idsAt(c.cards, gridRest(c.cards)), c.rest);
  }
  EXPECT_FALSE(bestPullPosition({}).has_value());
  EXPECT_TRUE(gridRest({}).empty());

  // Equal cards keep their stored order in both orders.
  const std::vector<PackCardDisplay> twins = {bareCard("t", 80), bareCard("t", 80)};
  // Position 0 stays before 1 although one order rises and the other falls, so the grid order is
  // no plain reversal of the swipe order, which would give 1, 0.
  EXPECT_EQ(swipeOrder(twins), (std::vector<std::size_t>{0, 1}));
  EXPECT_EQ(gridOrder(twins), (std::vector<std::size_t>{0, 1}));
  EXPECT_EQ(gridRest(twins), (std::vector<std::size_t>{1}));
}

TEST(PackResultsRulesTest, AccentFromTheBestPullsColourKey) {
  const QColor toty = QColor::fromRgbF(0.30f, 0.75f, 1.00f);
  const QColor yellow = accentTint(QStringLiteral("icon"));
  const QColor cyan = accentTint(std::nullopt);
  struct Case {
    std::optional<QString> key;
    QColor colour;
  };
  // Where two parts of a key match, their precedence decides: icon_toty is yellow because icon
  // wins over toty, and rare_gold gets the toty colour, not that of gold. Case does not matter,
  // and a key that fits nothing, such as silver, gets the colour for no key.
  const Case cases[] = {
      {QStringLiteral("  Rare Gold\n"), toty},
      {QStringLiteral("icon_toty"), yellow},
      {QStringLiteral("LEGEND"), yellow},
      {QStringLiteral("toty"), toty},
      {QStringLiteral("epic_hero"), QColor::fromRgbF(0.75f, 0.35f, 1.00f)},
      {QStringLiteral("purple"), QColor::fromRgbF(0.75f, 0.35f, 1.00f)},
      {QStringLiteral("blue"), toty},
      {QStringLiteral("green_flash"), QColor::fromRgbF(0.25f, 0.90f, 0.55f)},
      {QStringLiteral("gold"), QColor::fromRgbF(0.95f, 0.85f, 0.35f)},
      {QStringLiteral(""), cyan},
      {QStringLiteral("silver"), cyan},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key.value_or(QStringLiteral("<none>")).toStdString());
    EXPECT_EQ(accentTint(c.key), c.colour);
  }
  EXPECT_EQ(normalizedAccentKey(QStringLiteral("  Rare Gold\n")), QStringLiteral("rare_gold"));
  EXPECT_NE(yellow, cyan);
}

// Figures ---------------------------------------------------------------------------------

TEST(PackResultsRulesTest, GridFigures) {
  struct Case {
    double width;
    bool regular;
    bool reduced;
    double usable;
    int columns;
    double heroWidth;
    double heroHeight;
  };
  // The usable width is the width less 32, but not below 0. The hero takes 62% of it up to 420 and
  // is 1.35 times as high as wide: 390 - 32 = 358, 358 * 0.62 = 221.96, 221.96 * 1.35 = 299.646. A
  // regular width still gets 4 columns at -50, while reduced effects bring 5 columns down to 3.
  const Case cases[] = {
      {1000, true, false, 968, 5, 420, 567},
      {900, true, false, 868, 4, 420, 567},
      {390, false, false, 358, 3, 221.96, 299.646},
      {1000, true, true, 968, 3, 420, 567},
      {20, false, false, 0, 3, 0, 0},
      {-50, true, false, 0, 4, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    const auto layout = packResultsGridLayout(c.width, c.regular, c.reduced, false, 5);
    EXPECT_DOUBLE_EQ(layout.usableWidth, c.usable);
    EXPECT_EQ(layout.columns, c.columns);
    EXPECT_NEAR(layout.heroSize.width(), c.heroWidth, 1e-9);
    EXPECT_NEAR(layout.heroSize.height(), c.heroHeight, 1e-9);
  }
  // Simplified from 25 cards, animated up to 36.
  struct Cells {
    std::size_t count;
    bool simplified;
    bool animated;
  };
  for (const Cells& c : {Cells{24, false, true}, Cells{25, true, true}, Cells{36, true, true},
                         Cells{37, true, false}}) {
    SCOPED_TRACE(c.count);
    const auto layout = packResultsGridLayout(1000, true, false, false, c.count);
    EXPECT_EQ(layout.simplifiedCells, c.simplified);
    EXPECT_EQ(layout.animatedCells, c.animated);
  }
  // A compact width is simplified even with 5 cards. The older device is too, and it also loses
  // the animation that 24 cards get at the same width.
  EXPECT_TRUE(packResultsGridLayout(390, false, false, false, 5).simplifiedCells);
  const auto older = packResultsGridLayout(1000, true, false, true, 5);
  EXPECT_TRUE(older.simplifiedCells);
  EXPECT_FALSE(older.animatedCells);
}

TEST(PackResultsRulesTest, SwipeCardSizes) {
  struct Case {
    double width;
    bool regular;
    QSizeF size;
  };
  // The card takes 78% of the full width, without the grid's inset of 32, up to 320 on compact and
  // 380 on regular widths: 390 * 0.78 = 304.2, but 430 * 0.78 = 335.4 is cut to 320. The height is
  // 1.35 times the width, and a negative width counts as 0.
  for (const Case& c : {Case{390, false, {304.2, 410.67}}, Case{430, false, {320, 432}},
                        Case{820, true, {380, 513}}, Case{-10, false, {0, 0}}}) {
    SCOPED_TRACE(c.width);
    const QSizeF size = packResultsSwipeCardSize(c.width, c.regular);
    EXPECT_NEAR(size.width(), c.size.width(), 1e-9);
    EXPECT_NEAR(size.height(), c.size.height(), 1e-9);
  }
}

TEST(PackResultsRulesTest, PrefetchLimitsAndWorkList) {
  using Trigger = FacePrefetchTrigger;
  // The limit is not cut to the number of cards: show-all allows 10 for 5 cards, and faceFetchList
  // stops at the end of the list. On appearance 40 cards still get 6 faces, 41 get none.
  EXPECT_EQ(facePrefetchLimit(Trigger::Shown, false, false, 40), 6);
  EXPECT_EQ(facePrefetchLimit(Trigger::Shown, false, false, 41), 0);
  EXPECT_EQ(facePrefetchLimit(Trigger::Shown, false, true, 5), 2);
  EXPECT_EQ(facePrefetchLimit(Trigger::ShowAll, false, false, 5), 10);
  EXPECT_EQ(facePrefetchLimit(Trigger::ShowAll, false, true, 5), 4);
  EXPECT_EQ(facePrefetchLimit(Trigger::ShowAll, true, false, 5), 0);

  PackCardDisplay withFace = itemCard("has", 80);
  withFace.imageData = QByteArray("face");
  const std::vector<PackCardDisplay> cards = {
      withFace,
      itemCard("blank", 80, false, "gold", QStringLiteral("  ")),
      bareCard(" bare ", 70),
      itemCard("i7", 75, false, "gold", QStringLiteral(" c7 "), QStringLiteral(" b7 ")),
      itemCard("c8", 75, false, "gold", QStringLiteral("c8"), QStringLiteral("c8 ")),
      bareCard("beyond", 60),
  };
  // The limit counts cards looked at, not fetches. Of positions 0 to 4, the first already has a
  // face and the second has an item with a blank card id, which does not fall back to the card's
  // own id, so three fetches remain. Ids are trimmed and repeats dropped: "c8 " becomes c8,
  // already the main id, so position 4 has no further ids.
  const std::vector<FaceFetch> expected = {
      {2, "bare", {}},
      {3, "c7", {"b7", "i7"}},
      {4, "c8", {}},
  };
  EXPECT_EQ(faceFetchList(cards, 5), expected);
  EXPECT_TRUE(faceFetchList(cards, 0).empty());
  EXPECT_EQ(faceFetchList(cards, 100).size(), 4u);
}

TEST(PackResultsRulesTest, DragEndTable) {
  const QSizeF container(390, 700);
  struct Case {
    double dx;
    double dy;
    bool swipe;
    QPointF offset;
  };
  // A swipe must end more than 120 to the right, up or down; exactly 120 is not enough, and left
  // alone does not count even at -200. The card then leaves by a full container side. Both 121,
  // -130 and -200, -121 leave straight up, with the sideways part dropped.
  const Case cases[] = {
      {130, 0, true, {390, 0}},  {-200, 0, false, {0, 0}}, {-200, -121, true, {0, -700}},
      {120, 120, false, {0, 0}}, {0, 121, true, {0, 700}}, {121, -130, true, {0, -700}},
      {-121, 0, false, {0, 0}},  {0, -120, false, {0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(QStringLiteral("%1, %2").arg(c.dx).arg(c.dy).toStdString());
    const DragEndOutcome outcome = dragEndOutcome(c.dx, c.dy, container);
    EXPECT_EQ(outcome.isSwipe, c.swipe);
    EXPECT_EQ(outcome.offset, c.offset);
  }
}

TEST(PackResultsRulesTest, SwipeIdentityNamesEveryPart) {
  // The id itself contains a place marker. Chained QString::arg calls would insert %1x first and
  // then replace its %1 with the rating, giving 87x instead of the id.
  EXPECT_EQ(swipeCardIdentity(2, bareCard("%1x", 87, true)),
            QStringLiteral("single-2-%1x-87-true"));
  EXPECT_EQ(swipeCardIdentity(0, bareCard("a", 60)), QStringLiteral("single-0-a-60-false"));
}

// The view model ---------------------------------------------------------------------------

class PackResultsViewModelTest : public CardLoaderFixture {
protected:
  // The environment points to the fixture's loader and clock, and the effects callback reads
  // reduced_ at each call, so the fixture has to outlive the model. As reduced_ is shared, a
  // second makeModel also changes what an earlier model is told.
  std::unique_ptr<PackResultsViewModel> makeModel(std::vector<PackCardDisplay> cards,
                                                  bool reduced = false,
                                                  std::function<void()> onClose = {}) {
    PackResultsViewModel::Environment environment;
    environment.images = loader_.get();
    environment.clock = &clock_;
    environment.reduceEffects = [this] { return reduced_; };
    environment.isOlderIPad = [] { return false; };
    reduced_ = reduced;
    return std::make_unique<PackResultsViewModel>(std::move(cards), std::move(environment),
                                                  std::move(onClose));
  }

  // Serves a face for every card and holds each request.
  void serveHeldFaces(const std::vector<PackCardDisplay>& cards) {
    for (const PackCardDisplay& card : cards) {
      cdn_.addFace(card.id);
      cdn_.hold(QStringLiteral("/playerfaces/") + card.id + QStringLiteral(".png"));
    }
  }

  int faceRequests() const {
    int count = 0;
    for (const QString& target : cdn_.requestedTargets()) {
      if (target.startsWith(QStringLiteral("/playerfaces/"))) ++count;
    }
    return count;
  }

  int facesShown(const PackResultsViewModel& model) const {
    int count = 0;
    for (const PackCardDisplay& card : model.displayCards()) count += card.imageData ? 1 : 0;
    return count;
  }

  // With no run in flight the condition already holds, so this belongs after the step that starts
  // a run.
  bool waitForRuns(const PackResultsViewModel& model) {
    return waitUntil([&] { return model.prefetchRunsInFlight() == 0; });
  }

  VirtualClock clock_;
  bool reduced_ = false;
};

TEST_F(PackResultsViewModelTest, ShowsTheBestPullAccentAndCountsAsQmlSeesThem) {
  // Three cards tie at 88. The new flag rules out b and the earlier copy of c wins, so the hero is
  // position 2 and its twin at 3 leads the grid. The maps carry the stored position, which tells
  // the twins apart.
  auto model = makeModel({itemCard("a", 70, true, "silver"), itemCard("b", 88, false, " Rare Gold"),
                          itemCard("c", 88, true, "toty"), itemCard("c", 88, true, "toty")});
  EXPECT_TRUE(model->property("hasBestPull").toBool());
  EXPECT_EQ(model->property("bestPull").toMap().value("position").toInt(), 2);
  EXPECT_EQ(model->property("accent").value<QColor>(), accentTint(QStringLiteral("toty")));
  EXPECT_EQ(model->property("totalCount").toInt(), 4);
  EXPECT_EQ(model->property("newCount").toInt(), 3);
  const QVariantList grid = model->property("gridCards").toList();
  ASSERT_EQ(grid.size(), 3);
  EXPECT_EQ(grid[0].toMap().value("position").toInt(), 3);
  EXPECT_EQ(grid[1].toMap().value("id").toString(), QStringLiteral("b"));
  const QVariantList swipe = model->property("swipeCards").toList();
  EXPECT_EQ(swipe.front().toMap().value("id").toString(), QStringLiteral("a"));
  EXPECT_EQ(model->property("counterText").toString(), QStringLiteral("1 / 4"));
  EXPECT_EQ(model->property("shownCardIdentity").toString(), QStringLiteral("single-0-a-70-true"));
}

TEST_F(PackResultsViewModelTest, NoCardsShowCyanNoHeroAndFetchNothing) {
  auto model = makeModel({});
  model->appear();
  EXPECT_FALSE(model->property("hasBestPull").toBool());
  EXPECT_TRUE(model->property("bestPull").toMap().isEmpty());
  EXPECT_EQ(model->property("accent").value<QColor>(), accentTint(std::nullopt));
  EXPECT_TRUE(model->property("gridCards").toList().isEmpty());
  EXPECT_TRUE(model->property("swipeCards").toList().isEmpty());
  EXPECT_EQ(model->property("counterText").toString(), QString());
  EXPECT_EQ(model->shownIndex(), 0);
  // With a card shown, this drag would be a swipe and take effect after the delay. With no cards
  // it must not open the grid.
  model->dragEnded(300, 0, 390, 700);
  clock_.advance(1s);
  EXPECT_FALSE(model->showAll());
  model->showAllCards();
  processPostedEvents();
  EXPECT_EQ(model->prefetchRunsInFlight(), 0);
  EXPECT_EQ(faceFetchList(model->displayCards(), 10).size(), 0u);
  EXPECT_TRUE(cdn_.requestedTargets().isEmpty());
}

TEST_F(PackResultsViewModelTest, PrefetchOnAppearanceIsBoundedByTheCardCount) {
  struct Case {
    int cards;
    bool reduced;
    int faces;
  };
  for (const Case& c : {Case{40, false, 6}, Case{41, false, 0}, Case{5, true, 2}}) {
    SCOPED_TRACE(c.cards);
    cdn_.clearRequests();
    // Ids of their own, so that no face comes from the image cache of an earlier case.
    auto cards = itemCards(c.cards, QStringLiteral("n%1r%2_").arg(c.cards).arg(c.reduced));
    for (const PackCardDisplay& card : cards) cdn_.addFace(card.id);
    auto model = makeModel(cards, c.reduced);
    QSignalSpy changes(model.get(), &PackResultsViewModel::displayCardsChanged);
    model->appear();
    ASSERT_TRUE(waitForRuns(*model));
    EXPECT_EQ(faceRequests(), c.faces);
    EXPECT_EQ(facesShown(*model), c.faces);
    // The faces of one run arrive in a single change: six faces give one signal, not six.
    EXPECT_EQ(changes.count(), c.faces > 0 ? 1 : 0);
    // The faces that arrived are the first cards'.
    for (int i = 0; i < c.faces; ++i) EXPECT_TRUE(model->displayCards()[i].imageData);
  }
}

TEST_F(PackResultsViewModelTest, ShowAllFetchesUpToTenAfterTheFirstSix) {
  auto cards = itemCards(12);
  for (const PackCardDisplay& card : cards) cdn_.addFace(card.id);
  auto model = makeModel(cards);
  model->appear();
  ASSERT_TRUE(waitForRuns(*model));
  EXPECT_EQ(facesShown(*model), 6);
  // Show-all covers the first ten cards, not ten more. Six of them have faces from the first run,
  // so 6 + 4 = 10 requests are made in all, and the last two cards stay without a face although
  // the CDN could serve them.
  model->showAllCards();
  ASSERT_TRUE(waitForRuns(*model));
  EXPECT_EQ(faceRequests(), 10);
  EXPECT_EQ(facesShown(*model), 10);
}

TEST_F(PackResultsViewModelTest, NeverMoreThanOneWindowInFlight) {
  struct Case {
    bool reduced;
    std::vector<int> windows;  // the faces of each window of the show-all run
  };
  for (const Case& c : {Case{false, {4, 4, 2}}, Case{true, {2, 2}}}) {
    SCOPED_TRACE(c.reduced ? "reduced" : "full");
    cdn_.clearRequests();
    auto cards = itemCards(12, c.reduced ? QStringLiteral("r") : QStringLiteral("w"));
    serveHeldFaces(cards);
    auto model = makeModel(cards, c.reduced);
    // Without appear() no earlier run has fetched anything, so this run splits its whole limit
    // into windows: 10 as 4 + 4 + 2, or 4 as 2 + 2 with reduced effects.
    model->showAllCards();
    int asked = 0;
    for (const int window : c.windows) {
      ASSERT_TRUE(cdn_.waitForHeld(window));
      processPostedEvents();
      EXPECT_EQ(cdn_.heldCount(), window);
      EXPECT_EQ(faceRequests(), asked + window);
      for (int i = asked; i < asked + window; ++i) {
        cdn_.release(QStringLiteral("/playerfaces/") + cards[i].id + QStringLiteral(".png"));
      }
      asked += window;
    }
    ASSERT_TRUE(waitForRuns(*model));
    EXPECT_EQ(faceRequests(), asked);
    EXPECT_EQ(facesShown(*model), asked);
    cdn_.releaseAll();
  }
}

TEST_F(PackResultsViewModelTest, AFaceThatCannotBeFetchedLeavesTheCardAlone) {
  // The CDN has no face for the first card, and the blank id of the second leads to no request at
  // all. The number of tries is left open; the run just has to end.
  auto model = makeModel({itemCard("missing", 80), bareCard("  ", 70)});
  model->appear();
  ASSERT_TRUE(waitForRuns(*model));
  EXPECT_GT(faceRequests(), 0);
  for (const QString& target : cdn_.requestedTargets()) {
    EXPECT_TRUE(target.contains(QStringLiteral("missing"))) << target.toStdString();
  }
  EXPECT_EQ(facesShown(*model), 0);
}

TEST_F(PackResultsViewModelTest, NewCardIdsRestartThePrefetchButKeepTheShownList) {
  auto cards = itemCards(3);
  auto model = makeModel(cards);
  model->appear();
  ASSERT_TRUE(waitForRuns(*model));
  const int before = faceRequests();
  // The first run failed because these faces did not exist. Adding them now makes a later run
  // visible as new faces on the cards.
  for (const PackCardDisplay& card : cards) cdn_.addFace(card.id);
  model->setCards(cards);  // the same ids: nothing
  processPostedEvents();
  EXPECT_EQ(faceRequests(), before);
  auto more = cards;
  // One new id restarts the run, which tries the failed faces again. It works on the list already
  // shown: the three old cards get their faces, and the new card does not join them.
  more.push_back(itemCard("extra", 99));
  model->setCards(more);
  ASSERT_TRUE(waitForRuns(*model));
  EXPECT_EQ(model->displayCards().size(), 3u);
  EXPECT_EQ(facesShown(*model), 3);
}

TEST_F(PackResultsViewModelTest, ASwipeAdvancesAFifteenthOfASecondLater) {
  auto model = makeModel(itemCards(5));
  QSignalSpy position(model.get(), &PackResultsViewModel::positionChanged);
  QSignalSpy offset(model.get(), &PackResultsViewModel::dragOffsetChanged);
  model->dragChanged(40, 5);
  EXPECT_EQ(model->property("dragOffset").toPointF(), QPointF(40, 5));
  EXPECT_EQ(model->dragMotion(), PackResultsViewModel::FollowFinger);

  model->dragEnded(-200, 0, 390, 700);  // left alone is no swipe
  EXPECT_EQ(model->dragOffset(), QPointF(0, 0));
  EXPECT_EQ(model->dragMotion(), PackResultsViewModel::SpringBack);
  clock_.advance(1s);
  EXPECT_EQ(position.count(), 0);

  model->dragEnded(130, 0, 390, 700);
  EXPECT_EQ(model->dragOffset(), QPointF(390, 0));
  EXPECT_EQ(model->dragMotion(), PackResultsViewModel::FlyAway);
  // The index moves exactly 150 ms after the swipe: not at 149, but at 150. The offset returns
  // without animation in the same step, so the next card does not travel back from where the last
  // one went.
  clock_.advance(149ms);
  EXPECT_EQ(model->property("currentIndex").toInt(), 0);
  clock_.advance(1ms);
  EXPECT_EQ(model->property("currentIndex").toInt(), 1);
  EXPECT_EQ(position.count(), 1);
  EXPECT_EQ(model->dragOffset(), QPointF(0, 0));
  EXPECT_EQ(model->dragMotion(), PackResultsViewModel::Immediate);
  EXPECT_EQ(model->property("counterText").toString(), QStringLiteral("2 / 5"));
  // The four changes are to (40, 5), back to (0, 0), out to (390, 0) and back to (0, 0).
  EXPECT_GE(offset.count(), 4);
}

TEST_F(PackResultsViewModelTest, ReduceMotionMovesAtOnceButStillWaits) {
  auto model = makeModel(itemCards(3));
  // The reduceEffects callback still answers false; this setting alone turns reducedEffects on. It
  // removes the movement but not the 150 ms wait, passed here as 100 + 50.
  model->setReduceMotion(true);
  EXPECT_TRUE(model->property("reducedEffects").toBool());
  model->dragChanged(10, 10);
  EXPECT_EQ(model->dragMotion(), PackResultsViewModel::Immediate);
  model->dragEnded(0, -300, 390, 700);
  EXPECT_EQ(model->dragOffset(), QPointF(0, -700));
  EXPECT_EQ(model->dragMotion(), PackResultsViewModel::Immediate);
  clock_.advance(100ms);
  EXPECT_EQ(model->currentIndex(), 0);
  clock_.advance(50ms);
  EXPECT_EQ(model->currentIndex(), 1);
}

TEST_F(PackResultsViewModelTest, TheLastCardOpensTheGrid) {
  auto model = makeModel(itemCards(5));
  model->appear();
  QSignalSpy showAll(model.get(), &PackResultsViewModel::showAllChanged);
  // Four swipes take the index from 0 to 4. The fifth has no next card, so it opens the grid and
  // leaves the index on the last card.
  for (int i = 0; i < 5; ++i) {
    model->dragEnded(200, 0, 390, 700);
    clock_.advance(150ms);
  }
  EXPECT_TRUE(model->property("showAll").toBool());
  EXPECT_EQ(showAll.count(), 1);
  EXPECT_EQ(model->currentIndex(), 4);
  EXPECT_EQ(model->dragOffset(), QPointF(0, 0));
  // The grid enters on the next turn of the event loop.
  EXPECT_FALSE(model->animateIn());
  processPostedEvents();
  EXPECT_TRUE(model->animateIn());
  EXPECT_TRUE(model->animateInSprings());
  ASSERT_TRUE(waitForRuns(*model));
}

TEST_F(PackResultsViewModelTest, ReducedEffectsShowTheGridAtOnce) {
  auto model = makeModel(itemCards(3), true);
  model->appear();
  // With reduced effects the grid counts as entered from appearance on, so no turn of the event
  // loop is needed.
  EXPECT_TRUE(model->animateIn());
  model->showAllCards();
  EXPECT_TRUE(model->animateIn());
  EXPECT_FALSE(model->animateInSprings());
  EXPECT_EQ(model->gridLayout(1000, true).value("columns").toInt(), 3);
  ASSERT_TRUE(waitForRuns(*model));
}

TEST_F(PackResultsViewModelTest, SwipeViewKeepsThePositionAndCloseResetsEverything) {
  int closes = 0;
  // The callback needs the model that is built with it, hence a pointer filled in afterwards. It
  // reads the state during close(), because a check after the call could not tell whether the
  // reset came before the callback.
  PackResultsViewModel* seen = nullptr;
  bool resetBeforeClose = false;
  auto model = makeModel(itemCards(5), false, [&] {
    ++closes;
    resetBeforeClose =
        !seen->showAll() && seen->currentIndex() == 0 && seen->dragOffset() == QPointF(0, 0);
  });
  seen = model.get();
  model->appear();
  for (int i = 0; i < 3; ++i) {
    model->dragEnded(200, 0, 390, 700);
    clock_.advance(150ms);
  }
  model->showAllCards();
  model->showSwipeView();
  EXPECT_FALSE(model->showAll());
  EXPECT_EQ(model->currentIndex(), 3);

  model->showAllCards();
  // With the grid open, the index at 3 and an offset set, all three values that close() resets
  // differ from their start values.
  model->dragChanged(12, 0);
  QSignalSpy position(model.get(), &PackResultsViewModel::positionChanged);
  model->close();
  EXPECT_EQ(closes, 1);
  EXPECT_TRUE(resetBeforeClose);
  EXPECT_EQ(position.count(), 1);
  EXPECT_EQ(model->property("counterText").toString(), QStringLiteral("1 / 5"));
  ASSERT_TRUE(waitForRuns(*model));
}

TEST_F(PackResultsViewModelTest, AGoneScreenTakesNoDelayedStep) {
  auto model = makeModel(itemCards(3));
  model->dragEnded(200, 0, 390, 700);
  model.reset();
  clock_.advance(1s);  // the advance is cancelled with the screen, and touches nothing
  EXPECT_EQ(clock_.sleeperCount(), 0);
}

TEST_F(PackResultsViewModelTest, AGoneScreenStartsNoFurtherWindow) {
  auto cards = itemCards(12);
  serveHeldFaces(cards);
  auto model = makeModel(cards);
  model->showAllCards();  // 10 faces in windows of 4
  ASSERT_TRUE(cdn_.waitForHeld(4));
  model.reset();
  // Once all download permits are back, the held faces have finished. Without that wait the count
  // of 4 could be read before a next window had its chance to start.
  cdn_.releaseAll();
  // Every held face arrives; none starts the next window.
  ASSERT_TRUE(waitUntil([&] {
    return loader_->loads().semaphore().available() == CardImageLoader::kDownloadPermits;
  }));
  processPostedEvents();
  EXPECT_EQ(faceRequests(), 4);
}

}  // namespace
}  // namespace ostrel::testing
