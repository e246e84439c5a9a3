/*
 * Checks the rules behind the trade room screen by calling them directly, with no QML engine: how
 * an offer fills its card and pack sections, when a count badge shows, how wide and phone screens
 * are divided, and how far a coin offer may go. Table tests send each row through the rule and
 * name it with SCOPED_TRACE, so a failure tells which row broke. The calls that QML uses take
 * variant maps, so they are also given junk entries and counts that cannot be read. State is
 * shared only in the phone settings tests, whose fixture installs a settings store before each
 * test and takes it out afterwards.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTemporaryDir>
#include <cmath>
#include <limits>
#include <vector>

#include "platform/Settings.h"
#include "trading/room/TradeRoomKeys.h"
#include "trading/room/TradingRoomLayout.h"
#include "ui/NumberFormats.h"
#include "ui/ShownListLimit.h"

namespace ostrel::testing {
namespace {

using Kind = TradeOfferEntry::Kind;
using Type = TradeOfferSlot::Type;

// Used as inputs only: NaN compares unequal to itself, so an expected value of NaN could never
// match in EXPECT_EQ.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// The count defaults to one, so a case spells it out only where the number matters.
TradeOfferEntry card(const char* id, int count = 1) {
  return {Kind::Card, id, count};
}
TradeOfferEntry pack(const char* id, int count = 1) {
  return {Kind::Pack, id, count};
}

// An entry as the model hands it to QML.
QVariantMap variant(const TradeOfferEntry& entry) {
  // The "name" key is not part of TradeOfferEntry; it stands for extra data in the model's map,
  // and a later check uses it to prove that the map comes through whole. The cast gives the
  // variant a definite 64-bit integer type.
  return {{"entryId", entry.identity()},
          {"kind", entry.kind == Kind::Card ? "card" : "pack"},
          {"id", entry.id},
          {"count", qint64(entry.count)},
          {"name", "Name " + entry.id}};
}

// Reduces slots to their types, so that a whole section can be compared with one expected list,
// order and length included.
std::vector<Type> types(const std::vector<TradeOfferSlot>& slots) {
  std::vector<Type> result;
  for (const TradeOfferSlot& slot : slots) result.push_back(slot.type);
  return result;
}

// Add and empty slots are skipped, so the result holds just the offered ids, in the order in which
// they are drawn.
std::vector<QString> entryIds(const std::vector<TradeOfferSlot>& slots) {
  std::vector<QString> ids;
  for (const TradeOfferSlot& slot : slots) {
    if (slot.type == Type::Entry) ids.push_back(slot.entry.id);
  }
  return ids;
}

// A section has at least three slots: first the entries of its kind, then one add slot if it is
// editable and has fewer than three entries, then empty ones. One editable card gives Entry,
// AddCard, Empty; three cards leave no room for an add slot. In the last row two cards are offered
// but the pack section is asked for, so it looks as if nothing were offered.
TEST(TradeRoomOfferSlots, SectionsFillToThreeAndOfferOneAddSlotWhenEditable) {
  struct Case {
    const char* name;
    std::vector<TradeOfferEntry> entries;
    Kind kind;
    bool editable;
    std::vector<Type> expected;
  };
  const std::vector<Case> cases = {
      {"empty editable cards", {}, Kind::Card, true, {Type::AddCard, Type::Empty, Type::Empty}},
      {"empty editable packs", {}, Kind::Pack, true, {Type::AddPack, Type::Empty, Type::Empty}},
      {"empty read-only", {}, Kind::Card, false, {Type::Empty, Type::Empty, Type::Empty}},
      {"one card editable",
       {card("7")},
       Kind::Card,
       true,
       {Type::Entry, Type::AddCard, Type::Empty}},
      {"one card read-only",
       {card("7")},
       Kind::Card,
       false,
       {Type::Entry, Type::Empty, Type::Empty}},
      {"three cards",
       {card("1"), card("2"), card("3")},
       Kind::Card,
       true,
       {Type::Entry, Type::Entry, Type::Entry}},
      {"cards leave the pack section empty",
       {card("1"), card("2")},
       Kind::Pack,
       true,
       {Type::AddPack, Type::Empty, Type::Empty}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(types(tradeOfferSlots(c.entries, c.kind, c.editable)), c.expected);
  }
}

// Entries past the third stay on screen, so that they can be seen and removed.
TEST(TradeRoomOfferSlots, ASectionGrowsToShowEveryEntry) {
  const std::vector<TradeOfferEntry> entries = {pack("a"), pack("b"), pack("c"), pack("d", 2),
                                                pack("e")};
  // With five entries, editing makes no difference: the section is already past three, so no add
  // slot follows. The fourth pack has a count of 2 to show that a slot carries the entry's count
  // and not just its id.
  for (const bool editable : {true, false}) {
    const auto slots = tradeOfferSlots(entries, Kind::Pack, editable);
    EXPECT_EQ(slots.size(), 5u);
    EXPECT_EQ(entryIds(slots), (std::vector<QString>{"a", "b", "c", "d", "e"}));
    EXPECT_EQ(slots[3].entry, pack("d", 2));
  }
  const auto cards =
      tradeOfferSlots({card("1"), card("2"), card("3"), card("4")}, Kind::Card, true);
  EXPECT_EQ(types(cards), (std::vector<Type>(4, Type::Entry)));

  // A partner's offer of server length draws its first 1,000.
  std::vector<TradeOfferEntry> huge;
  // The pointer from c_str() is valid only until this statement ends, so card() must have copied
  // the text by then.
  for (int i = 0; i < 5000; ++i) huge.push_back(card(std::to_string(i).c_str()));
  const auto capped = tradeOfferSlots(huge, Kind::Card, false);
  // ASSERT rather than EXPECT, because back() on an empty list would be undefined. The last slot
  // drawn must be the entry at index limit - 1, which shows that the cut takes the tail and keeps
  // the beginning.
  ASSERT_EQ(capped.size(), std::size_t(kShownListLimit));
  EXPECT_EQ(capped.back().entry, huge[kShownListLimit - 1]);
}

// Cards and packs are interleaved here, so a section has to filter by kind without sorting. Two
// packs leave one place of the three, which becomes the add slot.
TEST(TradeRoomOfferSlots, EachSectionKeepsTheOfferOrderOfItsKind) {
  const std::vector<TradeOfferEntry> entries = {pack("p1"), card("c1"), pack("p2"), card("c2")};
  EXPECT_EQ(entryIds(tradeOfferSlots(entries, Kind::Card, true)),
            (std::vector<QString>{"c1", "c2"}));
  EXPECT_EQ(entryIds(tradeOfferSlots(entries, Kind::Pack, true)),
            (std::vector<QString>{"p1", "p2"}));
  EXPECT_EQ(types(tradeOfferSlots(entries, Kind::Pack, true)),
            (std::vector<Type>{Type::Entry, Type::Entry, Type::AddPack}));
}

TEST(TradeRoomOfferSlots, QmlSlotsCarryEntriesAndStableKeys) {
  // A plain string and a map of unknown kind stand between the two real entries. They must be
  // dropped without taking a slot: the card section still has its add slot second, and the pack
  // section still starts with the pack.
  const QVariantList entries = {variant(card("5")), QVariant(QStringLiteral("junk")),
                                QVariantMap{{"kind", "sticker"}, {"id", "x"}},
                                variant(pack("5", 3))};
  const QVariantList cards = TradeRoomLayout::slots(entries, "card", true);
  ASSERT_EQ(cards.size(), 3);
  EXPECT_EQ(cards[0].toMap()["type"], "entry");
  // The key joins kind and id, so card 5 and pack 5 of the same offer do not collide. Slots
  // without an entry need distinct keys too, which the add and empty slots are compared for below.
  EXPECT_EQ(cards[0].toMap()["key"], "card:5");
  EXPECT_EQ(cards[0].toMap()["entry"].toMap()["id"], "5");
  EXPECT_EQ(cards[0].toMap()["entry"].toMap()["name"], "Name 5");  // the model's map, kept
  EXPECT_EQ(cards[1].toMap()["type"], "addCard");
  EXPECT_EQ(cards[2].toMap()["type"], "empty");
  EXPECT_NE(cards[1].toMap()["key"], cards[2].toMap()["key"]);
  const QVariantList packs = TradeRoomLayout::slots(entries, "pack", false);
  EXPECT_EQ(packs[0].toMap()["key"], "pack:5");
  EXPECT_EQ(packs[0].toMap()["entry"].toMap()["count"], 3);
}

// A count that is missing, NaN, beyond 64 bits (1e30) or negative gives no badge, while numeric
// text such as "7" is still read as a number. The section keeps its three slots whatever the count
// is.
TEST(TradeRoomOfferSlots, UnreadableCountsReadAsHidden) {
  struct Case {
    QVariant count;
    const char* badge;
  };
  const Case cases[] = {{QVariant(), ""},   {QVariant(kNaN), ""},  {QVariant(1e30), ""},
                        {QVariant(-2), ""}, {QVariant("7"), "x7"}, {QVariant(2), "x2"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count.toString().toStdString());
    const QVariantMap entry{{"kind", "pack"}, {"id", "1"}, {"count", c.count}};
    EXPECT_EQ(TradeRoomLayout::countBadge(entry, true), QString::fromLatin1(c.badge));
    EXPECT_EQ(TradeRoomLayout::slots({entry}, "pack", false).size(), 3);
  }
  // An entry without a kind has no badge, even though its count of 5 could be read.
  EXPECT_EQ(TradeRoomLayout::countBadge({{"id", "1"}, {"count", 5}}, false), "");
}

// On a regular screen every count from one up is shown, "x1" included. On a phone cards have no
// badge, and packs have one only above one: three packs give "x3", a single pack nothing. Zero and
// negative counts are blank on both.
TEST(TradeRoomOfferColumn, CountBadgesAndBadgeChip) {
  struct Case {
    TradeOfferEntry entry;
    bool phone;
    const char* expected;
  };
  const Case cases[] = {
      {card("1", 1), false, "x1"}, {pack("1", 1), false, "x1"}, {card("1", 2), true, ""},
      {pack("1", 1), true, ""},    {pack("1", 3), true, "x3"},  {pack("1", 0), false, ""},
      {card("1", -4), false, ""},  {pack("1", -4), true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry.identity().toStdString() + (c.phone ? " phone" : " regular"));
    EXPECT_EQ(tradeOfferCountBadge(c.entry, c.phone), QString::fromLatin1(c.expected));
  }
  // A badge of nothing but white space counts as absent. The last text is one four-byte UTF-8
  // character between spaces, so it has to be built with fromUtf8; fromLatin1 would turn it into
  // four characters.
  EXPECT_FALSE(tradeOfferShowsBadge(""));
  EXPECT_FALSE(tradeOfferShowsBadge("  \n\t "));
  EXPECT_TRUE(tradeOfferShowsBadge(QString::fromUtf8(" \xF0\x9F\x94\xA5 ")));
}

// The wide arrangement starts at 650 points, and spacing and rail grow at 720. A column is half of
// what the width leaves after 28 points of margin, the rail and two gaps: at 900 that is (900 - 28
// - 92 - 48) / 2 = 366. From 720 on it is held between 320 and 520, so 807 and 808 both give 320,
// and 1366 gives 520 instead of 599. Sizes that are not finite fall back to the narrow
// arrangement.
TEST(TradeRoomScaffoldLayout, ArrangementSizesAndAnchorsFollowTheWidth) {
  struct Case {
    double width;
    double height;
    bool wide;
    double spacing;
    double rail;
    double column;
  };
  const Case cases[] = {
      {649, 800, false, 14, 74, 0},   {650, 800, true, 14, 74, 260},
      {700, 800, true, 14, 74, 285},  {719, 800, true, 14, 74, 294.5},
      {720, 800, true, 24, 92, 320},  {807, 800, true, 24, 92, 320},
      {808, 800, true, 24, 92, 320},  {900, 800, true, 24, 92, 366},
      {1024, 768, true, 24, 92, 428}, {1366, 1024, true, 24, 92, 520},
      {kNaN, 800, false, 14, 74, 0},  {-kInf, kInf, false, 14, 74, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    const TradeRoomRegularLayout layout = tradeRoomRegularLayout(c.width, c.height);
    EXPECT_EQ(layout.isWide, c.wide);
    EXPECT_DOUBLE_EQ(layout.columnWidth, c.column);
    // Spacing and rail are compared in wide rows alone; the values that narrow rows list for them
    // are not checked.
    if (c.wide) {
      EXPECT_DOUBLE_EQ(layout.spacing, c.spacing);
      EXPECT_DOUBLE_EQ(layout.railWidth, c.rail);
    }
    EXPECT_TRUE(std::isfinite(layout.youAnchor.x()) && std::isfinite(layout.youAnchor.y()));
  }
  // In the wide arrangement the anchors lie side by side at 28% and 72% of the width, both at 54%
  // of the height. In the narrow one they lie on the centre line, at 46% and 62% of the height.
  const auto wide = tradeRoomRegularLayout(1000, 800);
  EXPECT_EQ(wide.youAnchor, QPointF(280, 432));
  EXPECT_EQ(wide.partnerAnchor, QPointF(720, 432));
  const auto narrow = tradeRoomRegularLayout(400, 800);
  EXPECT_EQ(narrow.youAnchor, QPointF(200, 368));
  EXPECT_EQ(narrow.partnerAnchor, QPointF(200, 496));
  // The row of the wide arrangement at 700 points fills the space inside the margins exactly.
  const auto at700 = tradeRoomRegularLayout(700, 800);
  // Two columns of 285, a rail of 74 and two gaps of 14 make 672, which is 700 less the 28 points
  // of margin.
  EXPECT_DOUBLE_EQ(2 * at700.columnWidth + at700.railWidth + 2 * at700.spacing, 672);
}

TEST(TradeRoomPhoneSplit, GeometryOfTheTwoColumns) {
  struct Case {
    const char* name;
    double width;
    double leading;
    double trailing;
    TradeRoomPhoneLayoutValues values;
    double left;
    double right;
  };
  const TradeRoomPhoneLayoutValues defaults;
  // Each row changes its own copy of the defaults, so no row affects another.
  const auto with = [&](auto change) {
    TradeRoomPhoneLayoutValues v = defaults;
    change(v);
    return v;
  };
  // At 390 points the defaults leave 306 for the columns. The ratio is held between 0.35 and 0.65
  // and the left column is rounded down, with the rest going to the partner: 0.8 gives 306 * 0.65
  // = 198.9, so 198 and 108. At 391 the 307 points split into 153 and 154. Side insets come off
  // the width first, and a width too small for rail and gaps gives columns of zero, not negative
  // ones.
  const Case cases[] = {
      {"defaults", 390, 0, 0, defaults, 153, 153},
      {"ratio above", 390, 0, 0, with([](auto& v) { v.ratio = 0.8; }), 198, 108},
      {"ratio below", 390, 0, 0, with([](auto& v) { v.ratio = 0.1; }), 107, 199},
      {"ratio 0.333 reads 0.35", 390, 0, 0, with([](auto& v) { v.ratio = 0.333; }), 107, 199},
      {"odd point to the partner", 391, 0, 0, defaults, 153, 154},
      {"too narrow", 80, 0, 0, defaults, 0, 0},
      {"side insets", 390, 10, 10, defaults, 143, 143},
      {"wider rail", 390, 0, 0, with([](auto& v) { v.railW = 60; }), 149, 149},
      {"not-finite settings read as defaults",
       390,
       0,
       0,
       {kNaN, kInf, -kInf, kNaN, kNaN},
       153,
       153},
      {"absurd settings read as defaults", 390, 0, 0, {-20, 1e7, -1, 0.5, -3}, 153, 153},
      {"not-finite width", kNaN, kNaN, kInf, defaults, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TradeRoomPhoneGeometry g =
        tradeRoomPhoneGeometry(c.width, c.leading, c.trailing, c.values);
    EXPECT_DOUBLE_EQ(g.left, c.left);
    EXPECT_DOUBLE_EQ(g.right, c.right);
    EXPECT_GE(g.columnSpace, 0);
  }
  const auto g = tradeRoomPhoneGeometry(390, 0, 0, defaults);
  EXPECT_DOUBLE_EQ(g.columnSpace, 306);
  // The anchors are 221 points apart: a column of 153, the rail of 52 and 16 points of gaps.
  EXPECT_NEAR(g.youAnchor.x(), 92.15, 1e-9);
  EXPECT_NEAR(g.partnerAnchor.x(), 313.15, 1e-9);
  EXPECT_DOUBLE_EQ(g.youAnchor.y(), 120);
  EXPECT_DOUBLE_EQ(tradeRoomPhoneGeometry(390, 0, 0, with([](auto& v) { v.ratio = 0.333; })).ratio,
                   0.35);
}

// The store is set through a raw pointer that outlives a single test, so TearDown has to clear it
// before settings_ is destroyed. dir_ must stay declared before settings_, whose file path is
// built from it. Each test gets a new fixture and so an empty settings file.
class TradeRoomPhoneSettingsTest : public ::testing::Test {
protected:
  void SetUp() override { setTradeRoomLayoutSettingsStore(&settings_); }
  void TearDown() override { setTradeRoomLayoutSettingsStore(nullptr); }

  QTemporaryDir dir_;
  Settings settings_{dir_.filePath("settings.ini")};
};

TEST_F(TradeRoomPhoneSettingsTest, StoredValuesAbsentUnreadableOrAbsurdReadAsDefaults) {
  const TradeRoomPhoneLayoutValues defaults;
  EXPECT_EQ(tradeRoomPhoneLayoutValues(settings_), defaults);

  // Each key is judged by itself: the text, the NaN and the negative padding fall back to their
  // defaults, while the good values stored beside them are kept.
  settings_.setValue(QString(TradeRoomKeys::phoneLayoutPad), 12.0);
  settings_.setValue(QString(TradeRoomKeys::phoneLayoutSpacing), "wide");
  settings_.setValue(QString(TradeRoomKeys::phoneLayoutRailW), kNaN);
  settings_.setValue(QString(TradeRoomKeys::phoneLayoutRatio), 0.8);
  settings_.setValue(QString(TradeRoomKeys::phoneLayoutTopPad), -40.0);
  const TradeRoomPhoneLayoutValues read = tradeRoomPhoneLayoutValues(settings_);
  EXPECT_DOUBLE_EQ(read.pad, 12);
  EXPECT_DOUBLE_EQ(read.spacing, defaults.spacing);
  EXPECT_DOUBLE_EQ(read.railW, defaults.railW);
  EXPECT_DOUBLE_EQ(read.ratio, 0.8);  // limited by the geometry, not here
  EXPECT_DOUBLE_EQ(read.topPad, defaults.topPad);
}

// A setting changed while the room is open re-lays it out at once.
TEST_F(TradeRoomPhoneSettingsTest, QmlSettingsFollowAChangedKey) {
  TradeRoomPhoneLayoutSettings tune;
  // The spy is read without running an event loop, so the signal has to be emitted during setValue
  // or remove itself. An unrelated key must not emit it, and removing the key counts as a change,
  // back to the default of 52.
  QSignalSpy changed(&tune, &TradeRoomPhoneLayoutSettings::changed);
  EXPECT_DOUBLE_EQ(tune.railW(), 52);
  settings_.setValue(QString(TradeRoomKeys::phoneLayoutRailW), 60.0);
  EXPECT_EQ(changed.size(), 1);
  EXPECT_DOUBLE_EQ(tune.railW(), 60);
  settings_.setValue(QStringLiteral("unrelated_key"), 1);
  EXPECT_EQ(changed.size(), 1);
  settings_.remove(QString(TradeRoomKeys::phoneLayoutRailW));
  EXPECT_EQ(changed.size(), 2);
  EXPECT_DOUBLE_EQ(tune.railW(), 52);
}

// The offer is cut to whole coins, never rounded up (99.9 gives 99), and kept between zero and the
// balance. NaN becomes 0 and infinity the whole balance. A negative balance counts as zero, so the
// upper limit never falls below the lower one.
TEST(TradeRoomCoinPopoutRules, OffersStayWithinZeroAndTheBalance) {
  struct Case {
    const char* name;
    double offer;
    qint64 available;
    qint64 expected;
  };
  const Case cases[] = {
      {"within", 250, 1000, 250},        {"above the balance", 5000, 3000, 3000},
      {"negative", -5, 3000, 0},         {"no balance", 100, 0, 0},
      {"negative balance", 100, -50, 0}, {"whole part", 99.9, 1000, 99},
      {"small negative", -0.5, 1000, 0}, {"not a number", kNaN, 1000, 0},
      {"infinite", kInf, 1000, 1000},    {"huge", 1e30, 12345, 12345},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(clampedCoinOffer(c.offer, c.available), c.expected);
  }
  EXPECT_EQ(coinOfferCeiling(-7), 0);
  EXPECT_EQ(coinOfferCeiling(12345), 12345);
}

// The sum stops at the balance: 500 + 10000 with 3000 available gives 3000. A NaN offer counts as
// zero, so adding 100 gives 100. The last row adds the largest qint64 and must still end at 777,
// so the sum must not wrap.
TEST(TradeRoomCoinPopoutRules, QuickChipsSaturateAtTheBalance) {
  struct Case {
    double offer;
    qint64 add;
    qint64 available;
    qint64 expected;
  };
  const Case cases[] = {
      {500, 10000, 3000, 3000}, {0, 100, 1000, 100},
      {950.7, 100, 1000, 1000}, {0, 100, 0, 0},
      {0, 1000, -10, 0},        {200, 1000, 5000, 1200},
      {kNaN, 100, 1000, 100},   {0, std::numeric_limits<qint64>::max(), 777, 777},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.offer) + " + " + std::to_string(c.add));
    EXPECT_EQ(coinOfferAfterAdding(c.offer, c.add, c.available), c.expected);
  }
}

// QML looks the texts up by key; a missing key would give an invalid variant, which equals none of
// these strings. Coins are compared with formatDecimalInteger, so the test does not fix how digits
// are grouped.
TEST(TradeRoomScreen, FixedTextsAndPlatform) {
  const QVariantMap texts = TradeRoomLayout::texts();
  EXPECT_EQ(texts["confirmDialogTitle"], "Confirm trade offer?");
  EXPECT_EQ(texts["loadingRoom"], "Loading room...");
  EXPECT_EQ(texts["userLeftMessage"], "The other user left the room.");
  EXPECT_EQ(texts["noMessageYet"], "No message yet.");
  EXPECT_FALSE(TradeRoomLayout::isPhoneAppOnMac());
  EXPECT_EQ(TradeRoomLayout::formatCoins(12345), formatDecimalInteger(12345));
  EXPECT_EQ(TradeRoomLayout::formatCoins(kNaN), "0");
}

}  // namespace
}  // namespace ostrel::testing
