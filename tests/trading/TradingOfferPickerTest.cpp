/*
 * Checks the offer picker in two layers: the plain functions that merge, sort, colour and filter
 * owned cards, and the view model that runs the preparation in the background and hands its
 * results to QML. Both layers use sampleLookup(), whose records are chosen so that each odd value
 * decides a case. The view model tests start a preparation, look at the loading state and then
 * call waitUntilSettled() before they read tiles. Counters and a list in the fixture record the
 * callbacks.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QThreadPool>
#include <memory>
#include <optional>
#include <vector>

#include "players/PlayerLookup.h"
#include "support/AwaitTask.h"
#include "trading/room/TradingOfferPickerRules.h"
#include "trading/room/TradingOfferPickerViewModel.h"

namespace ostrel::testing {
namespace {

// Rating, name and colour are optional, so a record that exists but lacks a value can be told
// apart from a card with no record at all.
PlayerRecord player(std::string id, std::optional<std::int64_t> rating,
                    std::optional<std::string> name, std::optional<std::string> color = {}) {
  PlayerRecord record;
  record.id = std::move(id);
  record.rating = rating;
  record.name = std::move(name);
  record.color = std::move(color);
  return record;
}

// The odd values are deliberate: spaces around an accented name, a blank name, a misspelt colour,
// two equal ratings, and for "444" no rating or name and a colour of spaces alone.
PlayerLookup sampleLookup() {
  return buildPlayerLookup(PlayerList({
      player("12345", 88, "  Número Diez ", "Gold Rare"),
      player("100", 80, "Cien", "gold_rare"),
      player("99", 80, "Noventa", "Sliver"),
      player("777", 90, "   ", "ICONS"),
      player("555", 70, "Cinco", "rare_gold"),
      player("444", std::nullopt, std::nullopt, "  "),
  }));
}

std::vector<QString> ids(const std::vector<PreparedOwnedCard>& cards) {
  std::vector<QString> out;
  for (const PreparedOwnedCard& card : cards) out.push_back(card.id);
  return out;
}

// The filter returns pointers and not copies, so the vector of prepared cards has to stay alive
// for as long as its result is read.
std::vector<QString> ids(const std::vector<const PreparedOwnedCard*>& cards) {
  std::vector<QString> out;
  for (const PreparedOwnedCard* card : cards) out.push_back(card->id);
  return out;
}

// Spelling variants end up in one chip: case, spaces and underscores do not matter, "Sliver"
// counts as silver, and endings such as "_rare" or "_rare_plus" fall away. "rare_gold" keeps its
// own key because gold does not come first, and an unknown colour is just written in lower case
// with underscores.
TEST(TradingOfferPickerRulesTest, ColourVariantsFoldToOneKey) {
  struct Case {
    const char* record;
    const char* key;
  };
  for (const Case& c :
       {Case{"Gold Rare", "gold"}, Case{"gold_rare", "gold"}, Case{"gold_rare_plus", "gold"},
        Case{"Sliver", "silver"}, Case{"silver_rare", "silver"}, Case{"bronze_rare", "bronze"},
        Case{"ICONS", "icon"}, Case{"rare_gold", "rare_gold"}, Case{"  ", ""},
        Case{"Team Of The Week", "team_of_the_week"}}) {
    EXPECT_EQ(offerPickerRecordColorKey(QString::fromUtf8(c.record)), QString::fromUtf8(c.key))
        << c.record;
  }
}

// "12345" and "id12345" are the same card, owned once under each spelling, so together they reach
// the two copies needed for an offer. "555" stays at one and is left out. The others follow by
// rating: 90, 88, 80, 80, and last "888", which has no record and counts as 0.
TEST(TradingOfferPickerRulesTest, OnlyCardsOwnedTwiceAfterMergingAreOfferedBestRatedFirst) {
  const std::vector<OwnedCardCount> owned = {
      {QStringLiteral("12345"), 1}, {QStringLiteral("id12345"), 1}, {QStringLiteral("100"), 2},
      {QStringLiteral("99"), 3},    {QStringLiteral("555"), 1},     {QStringLiteral("888"), 2},
      {QStringLiteral("777"), 2},
  };
  const std::vector<PreparedOwnedCard> cards = buildPreparedCards(owned, sampleLookup());
  // Equal ratings by id in plain string order ("100" before "99"); no record sorts last.
  EXPECT_EQ(ids(cards), (std::vector<QString>{"777", "12345", "100", "99", "888"}));
  const PreparedOwnedCard& merged = cards[1];
  EXPECT_EQ(merged.count, 2);
  EXPECT_EQ(merged.name, QStringLiteral("Número Diez"));
  EXPECT_EQ(merged.color, QStringLiteral("gold"));
  EXPECT_EQ(cards[0].name, QStringLiteral("777")) << "a blank name reads as the id";
  EXPECT_EQ(cards[4].name, QStringLiteral("888"));
  EXPECT_EQ(cards[4].rating, 0);
  EXPECT_FALSE(cards[4].color);

  // Without records every rating is 0, so the id alone decides. As strings "12345" comes before
  // "777" and "99" is last, which a numeric order would turn round.
  const std::vector<PreparedOwnedCard> unnamed = buildPreparedCards(owned, PlayerLookup());
  EXPECT_EQ(ids(unnamed), (std::vector<QString>{"100", "12345", "777", "888", "99"}));
  EXPECT_TRUE(preparedCardColors(unnamed).empty());
}

TEST(TradingOfferPickerRulesTest, SearchAndColourFilterTheCardsAndTheColoursAreListedOnce) {
  const std::vector<OwnedCardCount> owned = {
      {QStringLiteral("12345"), 2}, {QStringLiteral("100"), 2}, {QStringLiteral("99"), 2},
      {QStringLiteral("444"), 2},   {QStringLiteral("888"), 2},
  };
  const std::vector<PreparedOwnedCard> cards = buildPreparedCards(owned, sampleLookup());
  // "444" has a record with a blank colour, which gives the empty key, while "888" has no record
  // and so no colour, and adds nothing. "Gold Rare" and "gold_rare" share one entry.
  EXPECT_EQ(preparedCardColors(cards), (std::vector<QString>{"", "gold", "silver"}));

  struct Case {
    QString search;
    std::optional<QString> color;
    std::vector<QString> shown;
  };
  // A search of signs and spaces filters nothing. "345" matches inside an id, and "NUMERO" finds
  // "Número" because case and accents are ignored. Search and colour must both match, so "noventa"
  // with gold shows no card. The empty colour is a real filter that finds "444" but not the
  // colourless "888", whereas no colour at all lets every card through.
  const std::vector<Case> cases = {
      {{}, {}, {"12345", "100", "99", "444", "888"}},
      {QStringLiteral("  ?! "), {}, {"12345", "100", "99", "444", "888"}},
      {QStringLiteral("345"), {}, {"12345"}},
      {QStringLiteral("NUMERO"), {}, {"12345"}},
      {QStringLiteral("cien"), {}, {"100"}},
      {{}, QStringLiteral("gold"), {"12345", "100"}},
      {QStringLiteral("cien"), QStringLiteral("gold"), {"100"}},
      {QStringLiteral("noventa"), QStringLiteral("gold"), {}},
      {{}, QStringLiteral(""), {"444"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ids(filterPreparedCards(cards, c.search, c.color)), c.shown)
        << c.search.toStdString() << " / " << c.color.value_or("none").toStdString();
  }
}

class TradingOfferPickerViewModelTest : public ::testing::Test {
protected:
  // Builds a picker with three owned cards, of which "555" is owned only once, and two packs, one
  // with a count of zero. The callbacks write to the fixture, so a picker must not outlive the
  // test.
  std::unique_ptr<TradingOfferPickerViewModel> makePicker(PickerMode mode,
                                                          PlayerLookup lookup = sampleLookup()) {
    TradingOfferPickerViewModel::Environment environment;
    environment.loadPlayerLookup = [this, lookup]() -> QCoro::Task<PlayerLookup> {
      // Counted on each call, so a test can tell a second read from a kept lookup.
      ++lookupReads_;
      co_return lookup;
    };
    // Only gold has an image. Its width of 4 is what a later test looks for, to prove that this
    // image reached the colour option.
    environment.rarityImage = [](QString key) -> std::optional<QImage> {
      if (key != QLatin1String("gold")) return std::nullopt;
      return QImage(4, 4, QImage::Format_RGB32);
    };
    TradingOfferPickerViewModel::Callbacks callbacks;
    // Cards and packs go into one list with a prefix, so a test sees both the kind and the order
    // of what was handed over.
    callbacks.onAddCard = [this](QString id) { added_.push_back("card:" + id); };
    callbacks.onAddPack = [this](QString id) { added_.push_back("pack:" + id); };
    callbacks.onDismiss = [this] { ++dismissed_; };
    return std::make_unique<TradingOfferPickerViewModel>(
        environment,
        std::vector<OwnedCardCount>{
            {QStringLiteral("12345"), 3}, {QStringLiteral("100"), 2}, {QStringLiteral("555"), 1}},
        std::vector<TradingOwnedPackGroup>{
            {QStringLiteral("gold_pack"), QStringLiteral("Gold"),
             QStringLiteral("https://cdn.test/gold.png"), 2},
            {QStringLiteral("free"), QStringLiteral("Free"), std::nullopt, 0}},
        mode, callbacks);
  }

  void appearAndSettle(TradingOfferPickerViewModel& picker) {
    picker.appear();
    waitUntilSettled(picker);
  }

  // The preparation runs on the global thread pool and its result comes back as a posted event, so
  // each round waits for the pool and then runs the events. More rounds are needed when such an
  // event starts further work. The limit of 200 lets a preparation that never ends fail in the
  // test's expectations instead of hanging.
  static void waitUntilSettled(TradingOfferPickerViewModel& picker) {
    for (int round = 0; round < 200 && picker.isPreparingCards(); ++round) {
      QThreadPool::globalInstance()->waitForDone();
      processPostedEvents();
    }
    processPostedEvents();
  }

  int lookupReads_ = 0;
  int dismissed_ = 0;
  std::vector<QString> added_;
};

TEST_F(TradingOfferPickerViewModelTest, AppearingLoadsTheLookupOnceAndShowsTheCardTiles) {
  auto picker = makePicker(PickerMode::cards);
  // The spies are created before the first appearance so that no early signal is missed.
  QSignalSpy tiles(picker.get(), &TradingOfferPickerViewModel::cardTilesChanged);
  QSignalSpy empty(picker.get(), &TradingOfferPickerViewModel::emptyTextChanged);
  EXPECT_EQ(picker->property("title").toString(), QStringLiteral("Select Cards"));
  appearAndSettle(*picker);
  EXPECT_GE(tiles.count(), 1);
  EXPECT_GE(empty.count(), 1);
  const QVariantList shown = picker->property("cardTiles").toList();
  // "12345" and "100" are offered, while "555" with a single copy is not.
  ASSERT_EQ(shown.size(), 2);
  const QVariantMap first = shown[0].toMap();
  EXPECT_EQ(first["id"].toString(), QStringLiteral("12345"));
  EXPECT_EQ(first["name"].toString(), QStringLiteral("Número Diez"));
  EXPECT_EQ(first["countText"].toString(), QStringLiteral("Owned: 3"));
  EXPECT_EQ(picker->property("emptyText").toString(), QString());
  const QVariantList colors = picker->property("colorOptions").toList();
  // Both cards fold to gold, so there is one chip and not two.
  ASSERT_EQ(colors.size(), 1);
  EXPECT_EQ(colors[0].toMap()["key"].toString(), QStringLiteral("gold"));
  EXPECT_TRUE(colors[0].toMap()["image"].value<QImage>().width() == 4);

  appearAndSettle(*picker);
  EXPECT_EQ(lookupReads_, 1) << "a second appearance reads nothing again";
}

TEST_F(TradingOfferPickerViewModelTest, FiltersReachQmlAndEmptyTextsFollowTheMode) {
  auto picker = makePicker(PickerMode::cards);
  appearAndSettle(*picker);
  QSignalSpy filters(picker.get(), &TradingOfferPickerViewModel::filtersChanged);
  // One change of the search must give exactly one signal, and the tiles are filtered at once,
  // without a new preparation.
  picker->setProperty("searchText", QStringLiteral("zzz"));
  EXPECT_EQ(filters.count(), 1);
  EXPECT_TRUE(picker->property("cardTiles").toList().isEmpty());
  EXPECT_EQ(picker->property("emptyText").toString(), QStringLiteral("No cards found."));
  picker->setProperty("searchText", QString());

  picker->selectColor(QStringLiteral("gold"));
  EXPECT_EQ(picker->property("selectedColor").toString(), QStringLiteral("gold"));
  EXPECT_EQ(picker->property("cardTiles").toList().size(), 2);
  picker->selectColor(QStringLiteral("gold"));
  // An invalid variant is how QML is told that no colour is selected, which differs from the empty
  // key of cards with a blank colour.
  EXPECT_FALSE(picker->property("selectedColor").isValid()) << "the same chip again clears it";
  // No card here is silver, yet the colour can be selected, and selectAllColors() must clear it
  // just the same.
  picker->selectColor(QStringLiteral("silver"));
  picker->selectAllColors();
  EXPECT_FALSE(picker->selectedColor());

  // The palette toggles in packs mode; its strip shows only with cards.
  picker->setProperty("mode", QStringLiteral("packs"));
  EXPECT_EQ(picker->property("title").toString(), QStringLiteral("Select Packs"));
  picker->toggleColorPicker();
  EXPECT_TRUE(picker->showColorPicker());
  EXPECT_FALSE(picker->property("showsColorStrip").toBool());
  const QVariantList packs = picker->property("packTiles").toList();
  ASSERT_EQ(packs.size(), 2) << "every group, whatever its count, in the given order";
  EXPECT_EQ(packs[0].toMap()["packId"].toString(), QStringLiteral("gold_pack"));
  // The free pack has no image, so its address must arrive as an invalid value and not as an empty
  // string.
  EXPECT_FALSE(packs[1].toMap()["imageUrl"].isValid());
  EXPECT_EQ(packs[1].toMap()["countText"].toString(), QStringLiteral("Owned: 0"));
  picker->setOwnedPacks({});
  EXPECT_EQ(picker->property("emptyText").toString(), QStringLiteral("No packs owned."));

  // Back to cards: the forced preparation shows its loading text first.
  QSignalSpy preparing(picker.get(), &TradingOfferPickerViewModel::preparingChanged);
  picker->setProperty("mode", QStringLiteral("cards"));
  // Read before any event runs, so this sees the state between the start of the work and its
  // result. The old tiles may not stand in for the loading text.
  EXPECT_TRUE(picker->isPreparingCards());
  EXPECT_EQ(picker->property("emptyText").toString(), QStringLiteral("Loading cards..."));
  EXPECT_TRUE(picker->property("showsColorStrip").toBool());
  waitUntilSettled(*picker);
  EXPECT_FALSE(picker->isPreparingCards());
  // One signal for the start and one for the end of the preparation.
  EXPECT_EQ(preparing.count(), 2);
  EXPECT_EQ(picker->property("cardTiles").toList().size(), 2);
}

// addPack(), addCard() and done() each dismiss once, which makes three. The picker hands over any
// id it is given: "555" is owned only once, and a card is accepted even in packs mode.
TEST_F(TradingOfferPickerViewModelTest, AddHandsTheIdOverAndClosesAlsoWhenTheRoomRefuses) {
  auto picker = makePicker(PickerMode::packs);
  picker->addPack(QStringLiteral("gold_pack"));
  picker->addCard(QStringLiteral("555"));
  picker->done();
  EXPECT_EQ(added_, (std::vector<QString>{"pack:gold_pack", "card:555"}));
  EXPECT_EQ(dismissed_, 3);
}

TEST_F(TradingOfferPickerViewModelTest, NewOwnedCardsArePreparedAgainAndAGoneModelGetsNoResult) {
  auto picker = makePicker(PickerMode::cards, PlayerLookup());
  appearAndSettle(*picker);
  EXPECT_EQ(picker->property("cardTiles").toList().size(), 2);
  EXPECT_EQ(picker->property("cardTiles").toList()[0].toMap()["name"].toString(),
            QStringLiteral("100"))
      << "an empty lookup names cards by id";

  // New owned cards start a new preparation without another appearance. "99" has two copies, so
  // one tile follows.
  picker->setOwnedCards({{QStringLiteral("99"), 2}});
  EXPECT_TRUE(picker->isPreparingCards());
  waitUntilSettled(*picker);
  EXPECT_EQ(picker->property("cardTiles").toList().size(), 1);

  // The room's lists change during a preparation (a count, then a card): the newest is shown.
  picker->setOwnedCards({{QStringLiteral("99"), 1}});
  ASSERT_TRUE(picker->isPreparingCards());
  picker->setOwnedCards({{QStringLiteral("99"), 1}, {QStringLiteral("77"), 2}});
  waitUntilSettled(*picker);
  ASSERT_EQ(picker->property("cardTiles").toList().size(), 1);
  EXPECT_EQ(picker->property("cardTiles").toList()[0].toMap()["id"].toString(), "77");
  // The ids are the same as before and only the count of "99" rises from one to two, so a
  // comparison by ids alone would miss the change.
  picker->setOwnedCards({{QStringLiteral("99"), 2}, {QStringLiteral("77"), 2}});
  waitUntilSettled(*picker);
  EXPECT_EQ(picker->property("cardTiles").toList().size(), 2) << "a changed count alone";

  // A preparation still running when the sheet's model goes away writes nothing.
  picker->setOwnedCards({{QStringLiteral("99"), 2}, {QStringLiteral("100"), 2}});
  ASSERT_TRUE(picker->isPreparingCards());
  picker.reset();
  // Waiting for the pool and running the events after the model is gone makes a late result arrive
  // inside this test, where a write to the destroyed model would show.
  QThreadPool::globalInstance()->waitForDone();
  processPostedEvents();
}

}  // namespace
}  // namespace ostrel::testing
