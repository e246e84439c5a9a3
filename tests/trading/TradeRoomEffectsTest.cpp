/*
 * Tests the visual parts of the trade room: the emoji picker, the reaction bubbles, the completion
 * timeline and the particle field. The plain functions are checked first with tables of cases,
 * since they turn a width, a time or a stored string straight into a value. Where a model sits on
 * top of them, it is then driven through its setters and read back through its roles, properties
 * and signals. The bubbles and the timeline redraw on a clock, so their tests put a VirtualClock
 * in place before building the model and move time by hand. A sleeper count of zero then shows
 * that no further frame is scheduled.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTemporaryDir>
#include <cmath>
#include <vector>

#include "platform/Clock.h"
#include "platform/Settings.h"
#include "support/AwaitTask.h"
#include "trading/common/TradingHelpers.h"
#include "trading/room/TradeCompletionTimeline.h"
#include "trading/room/TradeParticleField.h"
#include "trading/room/TradeRoomEmojiPickerRules.h"
#include "trading/room/TradeRoomEmojiPickerViewModel.h"
#include "trading/room/TradeRoomReactionBubbles.h"
#include "ui/NumberFormats.h"

namespace ostrel::testing {
namespace {

using namespace std::chrono_literals;

// The UTF-8 bytes are spelled out, so these strings do not depend on how the source file itself is
// encoded.
const QString kFire = QString::fromUtf8("\xF0\x9F\x94\xA5");
const QString kJoy = QString::fromUtf8("\xF0\x9F\x98\x82");
const QString kEyes = QString::fromUtf8("\xF0\x9F\x91\x80");

// --- Emoji picker

TEST(TradeRoomEmojiPicker, FixedGroups) {
  const QStringList& common = tradeRoomReactionEmojis();
  // Asserted rather than expected, because the indexed reads below would run past the end of a
  // shorter list.
  ASSERT_EQ(common.size(), 10);
  EXPECT_EQ(common.front(), kFire);
  EXPECT_EQ(common[4], QString::fromUtf8("\xE2\x9C\x85"));
  EXPECT_EQ(common[8], QString::fromUtf8("\xF0\x9F\xAB\xA1"));
  EXPECT_EQ(common.back(), QString::fromUtf8("\xF0\x9F\x92\xAF"));
  const QStringList& flags = tradeRoomFlagEmojis();
  ASSERT_EQ(flags.size(), 21);
  // A flag is made of two code points, so an entry has to be handled as a whole string and never
  // as a single character.
  EXPECT_EQ(flags.front(), QString::fromUtf8("\xF0\x9F\x87\xAC\xF0\x9F\x87\xA7"));  // GB
  EXPECT_EQ(flags[11], QString::fromUtf8("\xF0\x9F\x87\xB2\xF0\x9F\x87\xA6"));      // MA
  EXPECT_EQ(flags.back(), QString::fromUtf8("\xF0\x9F\x87\xB0\xF0\x9F\x87\xB7"));   // KR
}

// The recent list is kept as one string joined with "|". Reading it skips the empty pieces that
// stray separators leave, so "||a||b|" gives a and b, but nothing is trimmed: " a " keeps its
// spaces.
TEST(TradeRoomEmojiPicker, StoredRecentList) {
  struct Case {
    QString stored;
    QStringList shown;
  };
  const Case cases[] = {
      {"", {}},
      {"|", {}},
      {"||a||b|", {"a", "b"}},
      {" a |b", {" a ", "b"}},
      {kJoy + "|" + kFire + "|" + kEyes, {kJoy, kFire, kEyes}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored.toStdString());
    EXPECT_EQ(recentEmojisFromStored(c.stored), c.shown);
  }

  struct Pick {
    QString stored;
    QString emoji;
    QString after;
  };
  QStringList nineteen;
  for (int i = 0; i < 19; ++i) nineteen.append(QString::number(i));
  // A pick goes to the front, every earlier copy of it is removed, and the result is cut to 18
  // entries. Picking "5" from the list 0 to 18 gives 5, then 0 to 4, then 6 to 17, which is 1 + 5
  // + 12 = 18, so the old last entry drops off.
  const Pick picks[] = {
      {"", kFire, kFire},
      {kJoy + "|" + kFire + "|" + kEyes, kFire, kFire + "|" + kJoy + "|" + kEyes},
      {"a|a|b", "a", "a|b"},
      {"|a||", "b", "b|a"},
      {nineteen.mid(0, 18).join("|"), "new", ("new|" + nineteen.mid(0, 17).join("|"))},
      {nineteen.join("|"), "5",
       "5|" + QStringList(nineteen.mid(0, 5) + nineteen.mid(6, 12)).join("|")},
  };
  for (const Pick& p : picks) {
    SCOPED_TRACE(p.stored.toStdString());
    EXPECT_EQ(storedRecentEmojisAfterPick(p.stored, p.emoji), p.after);
  }
}

TEST(TradeRoomEmojiPicker, SectionsAndColumns) {
  QList<EmojiPickerSection> sections = emojiPickerSections("");
  ASSERT_EQ(sections.size(), 2);
  EXPECT_EQ(sections[0].title, "Reactions");
  EXPECT_EQ(sections[1].title, "Flags");
  sections = emojiPickerSections(kFire);
  ASSERT_EQ(sections.size(), 3);
  // The recent section is placed before the fixed groups, which moves the reactions from index 0
  // to index 1.
  EXPECT_EQ(sections[0], (EmojiPickerSection{"Recent", {kFire}}));
  EXPECT_TRUE(sections[1].emojis.contains(kFire)) << "an emoji may be in two sections";

  struct Case {
    double width;
    int columns;
  };
  // The figures fit cells 56 wide with gaps of 12: two columns need 56 + 12 + 56 = 124, so 123
  // still gives one, and five need 328, so 326 gives four. Zero, negative and non-finite widths
  // fall back to one column, so the result can be used as a divisor.
  const Case cases[] = {{0, 1},   {-5, 1},  {NAN, 1}, {INFINITY, 1}, {56, 1},
                        {123, 1}, {124, 2}, {326, 4}, {358, 5},      {1000, 14}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    EXPECT_EQ(emojiPickerColumnCount(c.width), c.columns);
  }
}

// The model takes the settings by reference and its callbacks write to picked_ and dismissals_, so
// it is declared last: it is built after them and destroyed before them.
class TradeRoomEmojiPickerModelTest : public ::testing::Test {
protected:
  QTemporaryDir dir_;
  Settings settings_{dir_.filePath("settings.ini")};
  QStringList picked_;
  int dismissals_ = 0;
  TradeRoomEmojiPickerViewModel model_{settings_,
                                       [this](const QString& emoji) { picked_.append(emoji); },
                                       [this] { ++dismissals_; }};
};

TEST_F(TradeRoomEmojiPickerModelTest, APickIsStoredFirstThenReportedThenClosesTheSheet) {
  settings_.setValue(signedInUserKey(settings_, kTradingRecentEmojisPrefix),
                     kJoy + "|" + kFire + "|" + kEyes);
  ASSERT_EQ(model_.sections().size(), 3);
  // The spy watches the fixture's model_ while a second model makes the pick. The two share only
  // settings_, so the signal proves that the change travels through the settings.
  QSignalSpy sectionsChanged(&model_, &TradeRoomEmojiPickerViewModel::sectionsChanged);
  // Filled inside the callback, so it holds the stored list as it stood at the moment of the
  // report. Reporting before storing would leave the old order here.
  QString storedWhenReported;
  TradeRoomEmojiPickerViewModel model(
      settings_,
      [&](const QString&) {
        storedWhenReported =
            *settings_.stringValue(signedInUserKey(settings_, kTradingRecentEmojisPrefix));
      },
      [] {});
  model.pick(kFire);
  EXPECT_EQ(storedWhenReported, kFire + "|" + kJoy + "|" + kEyes);
  EXPECT_EQ(sectionsChanged.count(), 1) << "every open picker shows the new recent list";

  model_.pick(kEyes);
  EXPECT_EQ(picked_, QStringList{kEyes});
  EXPECT_EQ(dismissals_, 1);
  const QVariantMap recent = model_.sections().front().toMap();
  EXPECT_EQ(recent.value("title").toString(), "Recent");
  // The other model's pick left fire, joy, eyes. Picking eyes moves it to the front and shifts the
  // other two back.
  EXPECT_EQ(recent.value("emojis").toStringList(), (QStringList{kEyes, kFire, kJoy}));
}

TEST_F(TradeRoomEmojiPickerModelTest, CloseLeavesTheStoredListAndReportsNoPick) {
  // The doubled separator is there on purpose: a close that read the list and wrote it back would
  // turn this into "a|b".
  settings_.setValue(signedInUserKey(settings_, kTradingRecentEmojisPrefix), "a||b");
  model_.close();
  EXPECT_EQ(settings_.stringValue(signedInUserKey(settings_, kTradingRecentEmojisPrefix)), "a||b");
  EXPECT_TRUE(picked_.isEmpty());
  EXPECT_EQ(dismissals_, 1);
  model_.pick("");
  EXPECT_TRUE(picked_.isEmpty()) << "an empty pick is no reaction";
}

// --- Reaction bubbles

TEST(TradeRoomReactionBubblePath, EndsAboveTheAnchorWithinTheLimits) {
  struct Case {
    QPointF anchor;
    QPointF end;
  };
  // From an anchor at y 180 or lower on the screen the bubble rises 86 but stops at 110: 300 gives
  // 214, while 190 would give 104 and is held at 110. Above that it rises 56 and stops at 48:
  // 179.5 gives 123.5, and 30 ends at 48, below its own anchor. Non-finite coordinates count as 0.
  const Case cases[] = {
      {{100, 120}, {100, 64}},  {{100, 300}, {100, 214}},   {{100, 190}, {100, 110}},
      {{100, 30}, {100, 48}},   {{100, 180}, {100, 110}},   {{100, 179.5}, {100, 123.5}},
      {{100, 200}, {100, 114}}, {{NAN, INFINITY}, {0, 48}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.anchor.y());
    EXPECT_EQ(reactionBubbleEnd(c.anchor), c.end);
  }
}

TEST(TradeRoomReactionBubblePath, OpacityScaleAndPlaceAlongTheFlight) {
  struct Case {
    double progress;
    double opacity;
    double scale;
  };
  // Opacity stays at 1 up to progress 0.68 and then falls in a straight line to 0, so 0.84,
  // halfway through the fade, gives 0.5. Scale shrinks evenly over the whole flight as 1.02 - 0.12
  // * progress.
  const Case cases[] = {
      {0, 1, 1.02}, {0.5, 1, 0.96}, {0.68, 1, 0.9384}, {0.84, 0.5, 0.9192}, {1, 0, 0.9}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.progress);
    EXPECT_NEAR(reactionBubbleOpacity(c.progress), c.opacity, 1e-12);
    EXPECT_NEAR(reactionBubbleScale(c.progress), c.scale, 1e-12);
  }
  EXPECT_EQ(reactionBubbleCentre({100, 300}, {100, 214}, 0.5), QPointF(100, 257));
  // Progress takes seconds since the start and is held within 0 to 1, with the flight ending at
  // 2.45 s. A time before the start or long after the end is therefore harmless to the functions
  // that use it.
  EXPECT_EQ(reactionBubbleProgress(-1), 0);
  EXPECT_EQ(reactionBubbleProgress(0), 0);
  EXPECT_GT(reactionBubbleProgress(0.6), 0.6 / 2.45) << "ease-out: quick at first";
  EXPECT_LT(reactionBubbleProgress(2.4), 1);
  EXPECT_EQ(reactionBubbleProgress(2.45), 1);
  EXPECT_EQ(reactionBubbleProgress(60), 1);
}

class TradeRoomReactionBubblesTest : public ::testing::Test {
protected:
  static QVariantMap event(qint64 id, const char* side, const QString& emoji) {
    return {{"id", id}, {"side", side}, {"emoji", emoji}, {"timestampMs", qint64(1735300000000)}};
  }
  QVariant role(int row, int role) { return bubbles_.data(bubbles_.index(row), role); }
  QList<qint64> ids() {
    QList<qint64> list;
    for (int row = 0; row < bubbles_.rowCount(); ++row) {
      list.append(role(row, TradeRoomReactionBubbles::BubbleIdRole).toLongLong());
    }
    return list;
  }

  // No frame stays due past the test: without bubbles the next frame ends the redraws.
  void TearDown() override {
    bubbles_.setEvents({});
    clock_.advance(20ms);
    EXPECT_EQ(clock_.sleeperCount(), 0);
  }

  // The order matters: bubbles_ is never handed a clock, so scoped_ must have put clock_ in place
  // before bubbles_ is built, and both must outlive it.
  VirtualClock clock_;
  ScopedClock scoped_{clock_};
  TradeRoomReactionBubbles bubbles_;
};

TEST_F(TradeRoomReactionBubblesTest, EachBubbleFliesOnceFromItsSidesAnchor) {
  bubbles_.setYouAnchor({80, 700});
  bubbles_.setPartnerAnchor({300, 120});
  QSignalSpy moved(&bubbles_, &QAbstractItemModel::dataChanged);
  bubbles_.setEvents({event(1, "you", kFire)});
  EXPECT_EQ(role(0, TradeRoomReactionBubbles::CentreRole).toPointF(), QPointF(80, 700));
  EXPECT_EQ(role(0, TradeRoomReactionBubbles::OpacityRole).toDouble(), 1);
  EXPECT_NEAR(role(0, TradeRoomReactionBubbles::ScaleRole).toDouble(), 1.02, 1e-12);

  clock_.advance(1s);
  EXPECT_GT(moved.count(), 30) << "redrawn every frame while it flies";
  // The list is handed over whole each time. Event 1 appears again and must be recognised by its
  // id, otherwise its flight would start over from the anchor.
  bubbles_.setEvents({event(1, "you", kFire), event(2, "partner", kJoy)});
  EXPECT_EQ(role(1, TradeRoomReactionBubbles::CentreRole).toPointF(), QPointF(300, 120));
  const double firstY = role(0, TradeRoomReactionBubbles::CentreRole).toPointF().y();
  EXPECT_LT(firstY, 700);
  // The end for an anchor at 700 is 700 - 86 = 614, so after one second the bubble is strictly
  // between the two.
  EXPECT_GT(firstY, 614) << "the first bubble keeps its flight";

  // Brings the first bubble to 1 s + 1.45 s = 2.45 s, the full flight. The second started a second
  // later and needs the next advance to land.
  clock_.advance(1450ms);
  EXPECT_EQ(role(0, TradeRoomReactionBubbles::CentreRole).toPointF(), QPointF(80, 614));
  EXPECT_EQ(role(0, TradeRoomReactionBubbles::OpacityRole).toDouble(), 0);
  clock_.advance(1s);
  EXPECT_EQ(role(1, TradeRoomReactionBubbles::CentreRole).toPointF(), QPointF(300, 64));
  EXPECT_EQ(role(1, TradeRoomReactionBubbles::OpacityRole).toDouble(), 0);
  // The frame that draws the landing may still have asked for a following one; this lets it run
  // and end the loop.
  clock_.advance(20ms);
  EXPECT_EQ(clock_.sleeperCount(), 0) << "no redraws once every bubble has landed";
  EXPECT_EQ(bubbles_.rowCount(), 2) << "landed bubbles stay, invisible, while listed";
}

TEST_F(TradeRoomReactionBubblesTest, RoomKeysKeepReactionsOfOneMillisecondApart) {
  // The room's list keys each event; its id is the reaction's milliseconds, which an own and a
  // partner reaction can share.
  const auto keyed = [](qint64 key, const char* side) {
    // Both sides get the same id here, so only the added key can tell the two bubbles apart.
    QVariantMap map = event(1735300000000, side, "x");
    map.insert("key", key);
    return QVariant(map);
  };
  bubbles_.setEvents({keyed(1, "you"), keyed(2, "partner")});
  EXPECT_EQ(ids(), (QList<qint64>{1, 2}));
  clock_.advance(300ms);
  const QPointF ownAt = role(0, TradeRoomReactionBubbles::CentreRole).toPointF();
  bubbles_.setEvents({keyed(1, "you"), keyed(2, "partner"), keyed(3, "you")});
  EXPECT_EQ(ids(), (QList<qint64>{1, 2, 3}));
  EXPECT_EQ(role(0, TradeRoomReactionBubbles::CentreRole).toPointF(), ownAt);
  // No anchors were set in this test and the clock has not moved since this bubble came, so it
  // still stands at the default start point.
  EXPECT_EQ(role(2, TradeRoomReactionBubbles::CentreRole).toPointF(), QPointF(0, 0));
}

TEST_F(TradeRoomReactionBubblesTest, IdsDecideWhichBubblesComeAndGo) {
  bubbles_.setEvents({event(1, "you", "a"), event(2, "you", "b"), event(3, "partner", "c")});
  clock_.advance(500ms);
  const QPointF secondAt = role(1, TradeRoomReactionBubbles::CentreRole).toPointF();
  QSignalSpy count(&bubbles_, &TradeRoomReactionBubbles::countChanged);
  // The oldest leaves, a repeated id counts once, a new one comes at the end.
  bubbles_.setEvents({event(2, "you", "b"), event(3, "partner", "c"), event(3, "partner", "c"),
                      event(4, "you", "d\ne")});
  EXPECT_EQ(ids(), (QList<qint64>{2, 3, 4}));
  EXPECT_EQ(count.count(), 0) << "three before, three after";
  EXPECT_EQ(role(0, TradeRoomReactionBubbles::CentreRole).toPointF(), secondAt);
  // A line break inside an emoji text becomes a space, which keeps the bubble on one line.
  EXPECT_EQ(role(2, TradeRoomReactionBubbles::EmojiRole).toString(), "d e");
  bubbles_.setEvents({event(4, "you", "d"), event(2, "you", "b")});
  // The rows follow the order of the new list, not the order in which the bubbles first appeared.
  EXPECT_EQ(ids(), (QList<qint64>{4, 2}));
  bubbles_.setEvents({});
  EXPECT_EQ(bubbles_.rowCount(), 0);
  // One signal for going from three bubbles to two and one for going from two to none; the earlier
  // exchange of three for three sent none.
  EXPECT_EQ(count.count(), 2);
}

// --- Completion timeline

TEST(TradeCompletionTimeline, LayoutByWidth) {
  EXPECT_EQ(tradeCompletionLayout(499), (TradeCompletionLayout{true, 80, 112, 0.44, 32, 28, 48}));
  // A default-built layout is the wide one, and 500 is the first width that gets it. Comparing
  // with the default cannot reveal what its values are, so two of them are pinned separately
  // below.
  EXPECT_EQ(tradeCompletionLayout(500), (TradeCompletionLayout{}));
  EXPECT_EQ(tradeCompletionLayout(500).tileWidth, 110);
  EXPECT_EQ(tradeCompletionLayout(500).checkSize, 64);
  EXPECT_EQ(tradeCompletionLayout(NAN), (TradeCompletionLayout{}));
}

TEST(TradeCompletionTimeline, CoinsRollUpInTwelveSteps) {
  struct Case {
    std::int64_t coins;
    std::vector<std::int64_t> shown;
  };
  // Step k shows coins * k / 12 rounded down: for 5 coins, step 5 gives 25 / 12 = 2.08, shown as
  // 2, and step 12 gives exactly 5. A negative amount counts down in the same way.
  const Case cases[] = {
      {1000, {83, 166, 250, 333, 416, 500, 583, 666, 750, 833, 916, 1000}},
      {5, {0, 0, 1, 1, 2, 2, 2, 3, 3, 4, 4, 5}},
      {1, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}},
      {-12, {-1, -2, -3, -4, -5, -6, -7, -8, -9, -10, -11, -12}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.coins);
    const TradeCompletionInputs inputs{0, 0, c.coins, c.coins};
    EXPECT_EQ(tradeCompletionFrameAt(1.049, inputs).coinTickLeft, 0);
    for (int k = 1; k <= 12; ++k) {
      // Steps come every 0.05 s from 1.05 s to 1.6 s. As 0.05 has no exact binary form, a sample
      // can land a hair before its step, which must still count as reached.
      const TradeCompletionFrame frame = tradeCompletionFrameAt(1.0 + 0.05 * k, inputs);
      EXPECT_EQ(frame.coinTickLeft, c.shown[std::size_t(k - 1)]) << k;
      EXPECT_EQ(frame.coinTickRight, c.shown[std::size_t(k - 1)]) << k;
    }
    EXPECT_EQ(tradeCompletionFrameAt(30, inputs).coinTickLeft, c.coins);
  }
}

TEST(TradeCompletionTimeline, PhasesAndLayersFollowTheSchedule) {
  struct Case {
    double seconds;
    int phase;
    bool check;
    bool titleShows;
    bool contentShows;
  };
  // The samples sit on both sides of the changes: 1.799 s is still phase 2 and 1.8 s is phase 3,
  // where the check joins in.
  const Case cases[] = {
      {0, 0, false, false, false},  {0.149, 0, false, false, false},
      {0.3, 1, false, true, false}, {0.699, 1, false, true, false},
      {0.9, 2, false, true, true},  {1.799, 2, false, true, true},
      {1.8, 3, true, true, true},   {10, 3, true, true, true},
  };
  const TradeCompletionInputs inputs{};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seconds);
    const TradeCompletionFrame frame = tradeCompletionFrameAt(c.seconds, inputs);
    EXPECT_EQ(frame.phase, c.phase);
    EXPECT_EQ(frame.showCheck, c.check);
    EXPECT_EQ(frame.titleOpacity > 0, c.titleShows);
    EXPECT_EQ(frame.contentOpacity > 0, c.contentShows);
  }
  EXPECT_EQ(tradeCompletionFrameAt(0.5, inputs).titleOpacity, 1);
  EXPECT_EQ(tradeCompletionFrameAt(0.69, inputs).ringDiameterFraction, 0);
  EXPECT_EQ(tradeCompletionFrameAt(2.2, inputs).ringDiameterFraction, 1.8);
  // The ring holds opacity 0.6 while it grows, and is gone by 3.3 s.
  EXPECT_NEAR(tradeCompletionFrameAt(1.0, inputs).ringOpacity, 0.6, 1e-12);
  EXPECT_LT(tradeCompletionFrameAt(2.5, inputs).ringOpacity, 0.6);
  EXPECT_EQ(tradeCompletionFrameAt(3.3, inputs).ringOpacity, 0);
  // At 1.8 s showCheck is already true while the opacity is still 0, so the check fades in from
  // nothing instead of popping up.
  EXPECT_EQ(tradeCompletionFrameAt(1.8, inputs).checkOpacity, 0);
  EXPECT_EQ(tradeCompletionFrameAt(4, inputs).checkOpacity, 1);
  EXPECT_EQ(tradeCompletionFrameAt(NAN, inputs).phase, 0);
}

TEST(TradeCompletionTimeline, TilesRevealOneAfterAnother) {
  const TradeCompletionInputs inputs{3, 3, 0, 0};
  // Tiles on one side start 0.24 s apart and the right side runs 0.18 s behind the left, so the
  // two sides take turns: 0.70 left, 0.88 right, 0.94 left, 1.12 right.
  const double left[] = {0.70, 0.94, 1.18};
  const double right[] = {0.88, 1.12, 1.36};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(tradeCompletionFrameAt(left[i] - 0.001, inputs).leftReveal[i], 0);
    EXPECT_GT(tradeCompletionFrameAt(left[i] + 0.05, inputs).leftReveal[i], 0);
    EXPECT_EQ(tradeCompletionFrameAt(right[i] - 0.001, inputs).rightReveal[i], 0);
    EXPECT_GT(tradeCompletionFrameAt(right[i] + 0.05, inputs).rightReveal[i], 0);
    EXPECT_NEAR(tradeCompletionFrameAt(5, inputs).leftReveal[i], 1, 1e-3);
  }
  // A negative count is treated like zero and gives an empty list.
  const TradeCompletionFrame empty = tradeCompletionFrameAt(5, {0, -2, 0, 0});
  EXPECT_TRUE(empty.leftReveal.isEmpty());
  EXPECT_TRUE(empty.rightReveal.isEmpty());
  // The settled time has to grow with the number of tiles, here to at least 0.88 + 4.56 = 5.44 s,
  // or the redraws would stop before the last tile is in. With no tiles the ring's fade still
  // needs 3.3 s.
  EXPECT_GE(tradeCompletionSettledSeconds({20, 0, 0, 0}), 0.88 + 0.24 * 19);
  EXPECT_GE(tradeCompletionSettledSeconds({}), 3.3);
}

TEST(TradeCompletionTimeline, RunsOnTheClockUntilSettledAndThenStops) {
  VirtualClock clock;
  ScopedClock scoped(clock);
  TradeCompletionTimeline timeline;
  timeline.setLeftCount(2);
  timeline.setRightCoins(1000);
  QSignalSpy frames(&timeline, &TradeCompletionTimeline::frameChanged);
  EXPECT_EQ(timeline.phase(), 0);
  clock.advance(160ms);
  EXPECT_EQ(timeline.phase(), 1);
  EXPECT_GT(frames.count(), 5);
  // Adds up to 1.8 s, the start of phase 3; the coin steps were complete at 1.6 s.
  clock.advance(1640ms);
  EXPECT_EQ(timeline.phase(), 3);
  EXPECT_TRUE(timeline.showCheck());
  EXPECT_EQ(timeline.coinTextRight(), formatDecimalInteger(1000));
  EXPECT_EQ(timeline.coinTextLeft(), formatDecimalInteger(0));
  EXPECT_EQ(timeline.leftReveal().size(), 2);
  clock.advance(10s);
  EXPECT_EQ(clock.sleeperCount(), 0);
  const int settled = int(frames.count());
  // The redraws have already stopped, so the setter itself must bring about a new frame, or the
  // added tile would never show.
  timeline.setRightCount(1);
  EXPECT_EQ(timeline.rightReveal().size(), 1);
  EXPECT_GT(frames.count(), settled);
  timeline.setLeftCoins(NAN);
  EXPECT_EQ(timeline.leftCoins(), 0);
}

// --- Particle field

TEST(TradeParticleField, DotsArePureFunctionsOfPhaseAndArea) {
  struct Case {
    int index;
    double phase;
    double x, y, radius, opacity, hue;
  };
  // A value of -1 marks a figure that the case leaves unchecked. The hue is the fraction of 0.07 *
  // index, plus 0.5 at phase 1: index 29 gives 2.03, then 0.03 + 0.5 = 0.53.
  const Case cases[] = {
      {0, 0, 200, 800, 2, 0.15, 0},
      {1, 0, 392.71, 648.64, 3.295, 0.348, 0.07},
      {29, 0, -1, -1, -1, -0.0145, -1},
      {0, 1, 200, 276.39, 2, 0.15, 0.5},
      {2, 1, 303.10, 798.56, 0.693, 0.099, 0.64},
      {29, 1, -1, -1, -1, -1, 0.53},
  };
  const QSizeF area(400, 800);
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.index << " at " << c.phase);
    const TradeParticle dot = tradeParticle(c.index, c.phase, area);
    if (c.x >= 0) {
      EXPECT_NEAR(dot.centre.x(), c.x, 0.01);
    }
    if (c.y >= 0) {
      EXPECT_NEAR(dot.centre.y(), c.y, 0.01);
    }
    if (c.radius >= 0) {
      EXPECT_NEAR(dot.radius, c.radius, 0.001);
    }
    // The limit is -0.5 and not 0, because an opacity can really be slightly negative, as -0.0145
    // for index 29.
    if (c.opacity >= -0.5) {
      EXPECT_NEAR(dot.opacity, c.opacity, 0.001);
    }
    EXPECT_NEAR(dot.hue, c.hue >= 0 ? c.hue : dot.hue, 1e-9);
  }
  // The negative opacity of this dot is raised to 0 when the colour is made, since an alpha must
  // lie within 0 to 1.
  EXPECT_EQ(tradeParticleColor(tradeParticle(29, 0, area)).alphaF(), 0);
  const QColor colour = tradeParticleColor(tradeParticle(0, 0, area));
  EXPECT_NEAR(colour.hsvSaturationF(), 0.7, 0.01);
  EXPECT_NEAR(colour.valueF(), 1, 0.01);
  EXPECT_NEAR(colour.alphaF(), 0.15, 0.01);
  EXPECT_EQ(tradeParticle(3, NAN, area).centre, tradeParticle(3, 0, area).centre);
}

}  // namespace
}  // namespace ostrel::testing
