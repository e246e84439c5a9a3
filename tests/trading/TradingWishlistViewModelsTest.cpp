/*
 * Runs the wishlist view models without a user interface: the player's own editable list with its
 * add screen, and the two readers of another trader's list. The callbacks handed to the models
 * count or record calls, so a test can tell a request that was never sent from one that carried
 * nothing. The own list still goes through a real settings file in a temporary directory, which
 * the tests read back behind the model's back. Loads are awaited, while the work begun by save and
 * close is finished by running posted events before the results are checked. The reader tests
 * replace the server with a fake on a virtual clock, so a slow reply can be stopped halfway.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTemporaryDir>
#include <memory>
#include <vector>

#include "FakeTradingCalls.h"
#include "net/GRPCLoginService.h"
#include "platform/Settings.h"
#include "support/AwaitTask.h"
#include "trading/common/TradingHelpers.h"
#include "trading/wishlist/TradingWishlistAddViewModel.h"
#include "trading/wishlist/TradingWishlistDetailViewModel.h"
#include "trading/wishlist/TradingWishlistPickerViewModel.h"
#include "trading/wishlist/TradingWishlistViewModel.h"

namespace ostrel::testing {
namespace {

using namespace std::chrono_literals;

// Fields not passed here keep their defaults; a test that needs a colour sets it on the record
// afterwards.
PlayerRecord player(std::string id, std::int64_t rating, std::string name) {
  PlayerRecord record;
  record.id = std::move(id);
  record.rating = rating;
  record.name = std::move(name);
  return record;
}

// Card 999, which the reader tests put on a wishlist, is left out here so that a card without a
// name occurs.
PlayerList samplePlayers() {
  return PlayerList({player("100", 90, "Ana Alta"), player("200", 85, "Bo Baixo"),
                     player("300", 80, "Cy Centro")});
}

// The message carries an address on purpose: the readers must show it as "User is away", with the
// rest of the text unchanged.
const AppError kPartnerAway(QStringLiteral("FAILURE"), 5,
                            QStringLiteral("FAILURE NOT_FOUND: bob@example.com is away"));

// The models built here hold callbacks that capture the fixture, so each test keeps its model in a
// local variable that ends before the fixture does.
class TradingWishlistViewModelTest : public ::testing::Test {
protected:
  TradingWishlistViewModelTest() {
    settings_.setValue(QStringLiteral("current_username"), " ana@example.com \n");
  }

  // Called after a test has arranged settings_ and the flags, since the model reads the same
  // settings object and the callbacks look at the fixture's members when they run.
  std::unique_ptr<TradingWishlistViewModel> makeModel() {
    TradingWishlistViewModel::Environment environment;
    environment.settings = &settings_;
    environment.loadPlayers = [this]() -> QCoro::Task<PlayerList> {
      ++playerLoads_;
      co_return samplePlayers();
    };
    environment.getOwnedCards = [this]() -> QCoro::Task<std::vector<CardCount>> {
      // The lambda is a coroutine, so this exception reaches the model when it awaits the task, as
      // a failed request would, and not at the call itself.
      if (ownedFails_) throw kPartnerAway;
      // "100" and "id100" are two spellings of one card key with different counts, which shows how
      // the model merges them: 3, neither 1 nor the sum 4.
      co_return std::vector<CardCount>{{"100", 1}, {"id100", 3}, {"300", 0}};
    };
    environment.warmCardImage = [this](QString id) -> QCoro::Task<void> {
      warmed_.push_back(id);
      co_return;
    };
    environment.updateWishlist =
        [this](std::vector<trading::WishlistItem> items) -> QCoro::Task<void> {
      // An empty list is recorded as well, as one empty entry.
      uploads_.push_back(std::move(items));
      co_return;
    };
    return std::make_unique<TradingWishlistViewModel>(
        std::move(environment), TradingWishlistViewModel::Callbacks{[this] { ++closed_; }});
  }

  // Reads the settings directly and not the model, so it proves what was written and not just what
  // is shown.
  QStringList stored(const QString& user = "ana@example.com") {
    return loadLocalWishlist(settings_, user);
  }

  // Must stay above settings_: the settings file's path comes from it, and members are destroyed
  // in reverse, so the settings go before the directory is removed.
  QTemporaryDir dir_;
  Settings settings_{dir_.filePath("settings.ini")};
  int playerLoads_ = 0;
  bool ownedFails_ = false;
  QStringList warmed_;
  // One entry per upload. No entry means nothing was sent; one empty entry means an empty list was
  // sent.
  std::vector<std::vector<trading::WishlistItem>> uploads_;
  int closed_ = 0;
};

// The 32 stored entries shrink to 30: "id1000" has the same key as "1000", and "!!" has no key.
// The limit of 25 holds for warming and adding, not for showing a longer list that is already
// stored.
TEST_F(TradingWishlistViewModelTest, LoadShowsTheStoredListUniqueAndSortedAndWarmsAtMost25) {
  QStringList ids;
  for (int i = 0; i < 30; ++i) ids.append(QString::number(1000 + i));
  ids += QStringList{"id1000", "!!"};
  // Written straight under the key, so the duplicate and the entry without a key reach the load as
  // they are.
  settings_.setValue(perUserDefaultsKey(QLatin1StringView("wishlist_local_"), "ana@example.com"),
                     ids);
  auto model = makeModel();
  // Attached before the load, so it shows that 30 cards arrive as one change and not card by card.
  QSignalSpy idsChanged(model.get(), &TradingWishlistViewModel::wishlistIdsChanged);
  awaitTask(model->loadWishlist());
  EXPECT_EQ(model->cachedWishlistKey(), "ana@example.com");
  EXPECT_EQ(model->wishlistIds().size(), 30) << "shown whole";
  EXPECT_EQ(model->property("wishlistIds").toStringList().first(), "1000");
  EXPECT_EQ(idsChanged.count(), 1);
  EXPECT_EQ(warmed_.size(), 25);
  EXPECT_FALSE(model->isLoading());
  EXPECT_EQ(model->ownedLookup().value("100"), 3) << "the larger count of one key";
  model->addCard("2000");
  EXPECT_EQ(model->wishlistIds().size(), 30) << "no addition above 25";
}

// An empty name and one made of blanks both end up at the user "anonymous", for reading and for
// writing.
TEST_F(TradingWishlistViewModelTest, ABlankUserReadsAndWritesTheAnonymousList) {
  for (const QString& name : {QString(), QStringLiteral(" \n ")}) {
    settings_.setValue(QStringLiteral("current_username"), name);
    saveLocalWishlist(settings_, {"55"}, "anonymous");
    auto model = makeModel();
    awaitTask(model->loadWishlist());
    EXPECT_EQ(model->wishlistIds(), QStringList{"55"});
    model->addCard("66");
    EXPECT_EQ(stored("anonymous"), (QStringList{"55", "66"}));
    model->removeCard("66");
  }
}

// A plain number under the list's key must neither fail the load nor turn up as a card.
TEST_F(TradingWishlistViewModelTest, AStoredValueOfAnotherTypeReadsAsAnEmptyList) {
  settings_.setValue(perUserDefaultsKey(QLatin1StringView("wishlist_local_"), "ana@example.com"),
                     7);
  auto model = makeModel();
  QSignalSpy loading(model.get(), &TradingWishlistViewModel::isLoadingChanged);
  awaitTask(model->loadWishlist());
  EXPECT_TRUE(model->wishlistIds().isEmpty());
  // One signal for loading turned on and one for loading turned off.
  EXPECT_EQ(loading.count(), 2)
      << "an empty list shows the loading overlay for the moment of the load";
}

// Neither save nor close is called here: each accepted change must already be in the settings when
// addCard or removeCard returns.
TEST_F(TradingWishlistViewModelTest, AdditionsAndRemovalsAreStoredAtOnce) {
  auto model = makeModel();
  awaitTask(model->loadWishlist());
  model->addCard("200");
  model->addCard("id200");  // the same card
  model->addCard("!!");     // no key
  model->addCard("100");
  // The cards come back sorted, although 200 was added first.
  EXPECT_EQ(stored(), (QStringList{"100", "200"}));
  // Adding compares card keys but removing compares the text, so this spelling leaves "100" on the
  // list.
  model->removeCard("id100");  // text equality only
  EXPECT_EQ(stored(), (QStringList{"100", "200"}));
  model->removeCard("100");
  EXPECT_EQ(stored(), QStringList{"200"});
  // The list holds one card, "200", so the first 24 of these 30 are taken and the last 6 refused,
  // which makes 25.
  for (int i = 0; i < 30; ++i) model->addCard(QString::number(5000 + i));
  EXPECT_EQ(stored().size(), 25);
  model->removeCard("200");
  model->addCard("9999");
  EXPECT_TRUE(stored().contains("9999")) << "after a removal the next addition is taken";
}

TEST_F(TradingWishlistViewModelTest, ClosingUploadsTheStoredListAnEmptiedOneIncluded) {
  // The card is stored first so that removing it leaves a stored empty list, which differs from
  // having no stored list at all.
  saveLocalWishlist(settings_, {"100"}, "ana@example.com");
  auto model = makeModel();
  awaitTask(model->loadWishlist());
  model->removeCard("100");
  model->close();
  // The close is not awaited, so its upload and callback get their turn here, before the checks.
  processPostedEvents();
  EXPECT_EQ(closed_, 1);
  ASSERT_EQ(uploads_.size(), 1u);
  EXPECT_TRUE(uploads_[0].empty()) << "the emptied list clears the server's copy";
}

// The counterpart of the emptied list: with no list stored on this device, uploading an empty one
// would clear the server's copy without the player having removed anything.
TEST_F(TradingWishlistViewModelTest, ClosingWithNothingStoredSendsNothing) {
  auto model = makeModel();
  awaitTask(model->loadWishlist());
  model->close();
  processPostedEvents();
  EXPECT_EQ(closed_, 1);
  EXPECT_TRUE(uploads_.empty());
}

TEST_F(TradingWishlistViewModelTest, SaveReadsSavingWhileItWorksAndTheScreenStaysOpen) {
  auto model = makeModel();
  awaitTask(model->loadWishlist());
  QSignalSpy saving(model.get(), &TradingWishlistViewModel::isSavingChanged);
  std::vector<QString> titles;
  // The title is read inside the signal, because the save is over once the posted events have run
  // and "Saving..." could no longer be seen.
  QObject::connect(model.get(), &TradingWishlistViewModel::isSavingChanged,
                   [&] { titles.push_back(model->property("saveTitle").toString()); });
  model->save();
  processPostedEvents();
  EXPECT_EQ(titles, (std::vector<QString>{"Saving...", "Save"}));
  EXPECT_EQ(closed_, 0);
  // Saving writes the key even when the list is empty, so from then on the device has a stored
  // list.
  EXPECT_TRUE(settings_.contains(
      perUserDefaultsKey(QLatin1StringView("wishlist_local_"), "ana@example.com")));
}

TEST_F(TradingWishlistViewModelTest, TheAddScreenFollowsTheWishlistAndWorksWithoutOwnedCounts) {
  // Set before the load, which is when the owned cards are requested. Their failure must leave the
  // counts empty and not stop the load.
  ownedFails_ = true;
  auto model = makeModel();
  awaitTask(model->loadWishlist());
  EXPECT_TRUE(model->ownedLookup().isEmpty());
  // Counts two changes by the end: the add screen appearing and, after done(), going away.
  QSignalSpy cover(model.get(), &TradingWishlistViewModel::addViewModelChanged);
  model->openAddScreen();
  auto* add =
      qobject_cast<TradingWishlistAddViewModel*>(model->property("addViewModel").value<QObject*>());
  ASSERT_TRUE(add);
  QVariantList tiles = add->property("tiles").toList();
  ASSERT_EQ(tiles.size(), 3);
  EXPECT_FALSE(tiles[0].toMap()["owned"].toBool());
  QSignalSpy tilesChanged(add, &TradingWishlistAddViewModel::tilesChanged);
  // The add screen does not keep a list of its own: the card goes to the wishlist model, whose
  // change comes back and refreshes the tiles.
  add->addPlayer("100");
  EXPECT_EQ(model->wishlistIds(), QStringList{"100"});
  EXPECT_GE(tilesChanged.count(), 1);
  tiles = add->property("tiles").toList();
  EXPECT_TRUE(tiles[0].toMap()["onList"].toBool()) << "the added tile dims";
  // A second tap on a card already listed changes nothing; it neither removes the card nor stores
  // it twice.
  add->addPlayer("100");
  EXPECT_EQ(stored(), QStringList{"100"});
  add->done();
  EXPECT_EQ(cover.count(), 2);
  EXPECT_FALSE(model->property("addViewModel").value<QObject*>());
  processPostedEvents();
  // Opening the add screen uses the players the wishlist load has already fetched.
  EXPECT_EQ(playerLoads_, 1);
}

// Three columns by default and four at regular width, with a single layout signal for the switch.
TEST_F(TradingWishlistViewModelTest, GridColumnsFollowTheWidthClass) {
  auto model = makeModel();
  EXPECT_EQ(model->property("gridColumns").toInt(), 3);
  QSignalSpy layout(model.get(), &TradingWishlistViewModel::layoutChanged);
  model->setProperty("isRegularWidth", true);
  EXPECT_EQ(model->property("gridColumns").toInt(), 4);
  EXPECT_EQ(layout.count(), 1);
}

// Of the 80 players two have a colour, so two chips are offered, sorted by key: gold comes first
// although the other colour occurs earlier in the list.
TEST(TradingWishlistAddViewModelTest, ChipsTogglePassTheirPictureAndTheLimitFollowsTheFilters) {
  std::vector<PlayerRecord> records;
  for (int i = 0; i < 80; ++i)
    records.push_back(player(std::to_string(i), i, "P" + std::to_string(i)));
  // The chip keeps the trimmed spelling "sliver" as its key, while its picture is asked for as
  // "silver".
  records[3].color = " sliver ";
  records[4].color = "gold";
  // Declared before the model because the picture callback writes to it by reference and must not
  // outlive it.
  QStringList askedImages;
  TradingWishlistAddViewModel::Callbacks callbacks;
  callbacks.rarityImage = [&](QString key) -> std::optional<QImage> {
    askedImages.append(key);
    if (key != "silver") return std::nullopt;
    return QImage(2, 2, QImage::Format_ARGB32);
  };
  TradingWishlistAddViewModel add(PlayerList(records), {}, {}, std::move(callbacks));
  // Without a filter the 80 players are cut to 50 tiles; the search further down matches all of
  // them and shows all 80.
  EXPECT_EQ(add.property("tiles").toList().size(), 50);
  const QVariantList options = add.property("colorOptions").toList();
  ASSERT_EQ(options.size(), 2);
  EXPECT_EQ(options[0].toMap()["key"].toString(), "gold");
  EXPECT_FALSE(options[0].toMap()["image"].isValid());
  EXPECT_EQ(options[1].toMap()["key"].toString(), "sliver");
  EXPECT_TRUE(options[1].toMap()["image"].isValid());
  EXPECT_TRUE(askedImages.contains("silver"));

  add.selectColor("gold");
  EXPECT_EQ(add.property("selectedColor").toString(), "gold");
  EXPECT_EQ(add.property("tiles").toList().size(), 1);
  add.toggleColorPicker();
  add.toggleColorPicker();
  EXPECT_EQ(add.property("selectedColor").toString(), "gold") << "hiding the row keeps the colour";
  // Choosing the selected colour again clears it, and the property then holds no value instead of
  // an empty text.
  add.selectColor("gold");
  EXPECT_FALSE(add.property("selectedColor").isValid());
  add.setProperty("searchText", "p");
  EXPECT_EQ(add.property("tiles").toList().size(), 80);
  add.setProperty("ownershipFilter", "Owned");
  EXPECT_EQ(add.property("tiles").toList().size(), 0) << "no owned counts: nothing owned";
  // An unknown filter name is ignored and the previous choice stays.
  add.setProperty("ownershipFilter", "bogus");
  EXPECT_EQ(add.ownershipFilter(), "Owned");
}

TEST(TradingWishlistAddViewModelTest, ANewlyLoadedListIsSearchedAndOwnedByItsOwnKeys) {
  TradingWishlistAddViewModel add(PlayerList({player("100", 90, "Ana Alta")}),
                                  OwnedCountsByKey{{"500", 1}}, {}, {});
  add.setProperty("searchText", QString::fromUtf8("\xC3\xA9va"));
  EXPECT_TRUE(add.property("tiles").toList().isEmpty());
  QSignalSpy tilesChanged(&add, &TradingWishlistAddViewModel::tilesChanged);
  // The search text stays set while the list changes, so both new players are found only if the
  // search uses the new names and not those of the old list.
  add.setPlayers(PlayerList({player("400", 70, "Eva Rocha"), player("500", 60, "Evan Sol")}));
  EXPECT_EQ(tilesChanged.count(), 1);
  const QVariantList tiles = add.property("tiles").toList();
  ASSERT_EQ(tiles.size(), 2);
  EXPECT_EQ(tiles[0].toMap()["id"].toString(), "400");
  EXPECT_EQ(tiles[1].toMap()["id"].toString(), "500");
  add.setProperty("ownershipFilter", "Owned");
  ASSERT_EQ(add.property("tiles").toList().size(), 1);
  EXPECT_EQ(add.property("tiles").toList()[0].toMap()["id"].toString(), "500");
  add.setPlayers(PlayerList());
  EXPECT_TRUE(add.property("tiles").toList().isEmpty());
}

// The cards are neither sorted nor all known to samplePlayers(), so the readers' tests can tell
// the server's order from a sorted one and see a card without a name.
class TradingWishlistReadersTest : public ::testing::Test {
protected:
  TradingWishlistReadersTest() {
    for (const char* id : {"300", "100", "999"}) fake_.wishlist.add_items()->set_card_id(id);
  }

  // Counts the call before it may fail, so lookups_ includes failed attempts.
  std::function<QCoro::Task<PlayerLookup>()> lookupLoader(bool fails = false) {
    return [this, fails]() -> QCoro::Task<PlayerLookup> {
      ++lookups_;
      if (fails) throw kPartnerAway;
      co_return buildPlayerLookup(samplePlayers());
    };
  }

  // Must stay above fake_, which is constructed with this clock.
  VirtualClock clock_;
  FakeTradingCalls fake_{clock_};
  int lookups_ = 0;
};

TEST_F(TradingWishlistReadersTest, AnotherTradersWishlistShowsNamesInTheServersOrderAndNoAddress) {
  TradingWishlistDetailViewModel::Environment environment;
  environment.getWishlist = [this](QString id) { return fake_.getWishlist(std::move(id)); };
  environment.loadPlayerLookup = lookupLoader();
  // Both the id and the display name are addresses here, so neither may be shown and "User" stands
  // in for them. The request still carries the real id.
  TradingWishlistDetailViewModel detail(environment, "bob@example.com", "carol@example.com");
  EXPECT_EQ(detail.shownName(), "User");
  EXPECT_EQ(detail.shownUserId(), "User");
  QSignalSpy items(&detail, &TradingWishlistDetailViewModel::itemsChanged);
  awaitTask(detail.loadWishlist());
  EXPECT_EQ(fake_.wishlistReads, std::vector<QString>{"bob@example.com"});
  const QVariantList rows = detail.property("items").toList();
  ASSERT_EQ(rows.size(), 3);
  EXPECT_EQ(rows[0].toMap()["name"].toString(), "Cy Centro");
  EXPECT_EQ(rows[1].toMap()["name"].toString(), "Ana Alta");
  EXPECT_EQ(rows[2].toMap()["name"].toString(), "999") << "unknown cards show their id";
  EXPECT_GE(items.count(), 1);
  EXPECT_FALSE(detail.isLoading());

  // From here on the fake's wishlist request fails, which turns the second load into a refresh
  // that goes wrong over rows already shown.
  fake_.wishlistFailure = kPartnerAway;
  awaitTask(detail.loadWishlist());
  EXPECT_EQ(detail.property("errorMessage").toString(), "FAILURE NOT_FOUND: User is away");
  EXPECT_EQ(detail.items().size(), 3u) << "a failed request keeps what was shown";
  EXPECT_EQ(lookups_, 1) << "the players load only while there is no lookup";

  // A blank display name falls back to the id, which can be shown as it is because it is not an
  // address.
  TradingWishlistDetailViewModel spaces(environment, "bob", "   ");
  EXPECT_EQ(spaces.shownName(), "bob");
}

TEST_F(TradingWishlistReadersTest,
       ThePartnerPickerOffersCardsOwnedTwiceAndTakesPreloadedItemsWithoutARequest) {
  TradingWishlistPickerViewModel::Environment environment;
  environment.getWishlist = [this](QString id) { return fake_.getWishlist(std::move(id)); };
  // The player lookup fails in this whole test, so the cells must still appear, with ids in place
  // of names.
  environment.loadPlayerLookup = lookupLoader(true);
  std::vector<QString> added;
  int dismissed = 0;
  // "ID300" and "300" share a key, and the larger count is kept: 1, not 2, which is below the two
  // copies needed to offer a card. Card 999 has no count at all and is refused too.
  const std::vector<OwnedCardCount> owned{{"ID300", 1}, {"300", 1}, {"100", 5}};
  TradingWishlistPickerViewModel fetched(
      environment, QString("bob"), owned, {},
      {[&](QString id) { added.push_back(id); }, [&] { ++dismissed; }});
  EXPECT_EQ(fetched.emptyText(), "No wishlist items.");
  awaitTask(fetched.loadWishlist());
  const QVariantList cells = fetched.property("cells").toList();
  ASSERT_EQ(cells.size(), 3);
  EXPECT_EQ(cells[0].toMap()["ownedText"].toString(), "Need 2+ owned") << "1 and 1 count as 1";
  EXPECT_FALSE(cells[0].toMap()["offerable"].toBool());
  EXPECT_EQ(cells[1].toMap()["ownedText"].toString(), "Owned: 5");
  EXPECT_EQ(cells[2].toMap()["ownedText"].toString(), "Need 2+ owned");
  EXPECT_EQ(cells[1].toMap()["name"].toString(), "100") << "no lookup: the id";
  // Reports the card and then the dismissal through one call; the plain close() after it must not
  // report a card again.
  fetched.addAndClose("100");
  EXPECT_EQ(added, std::vector<QString>{"100"});
  EXPECT_EQ(dismissed, 1);
  fetched.close();
  EXPECT_EQ(added.size(), 1u);

  // A list handed over at construction replaces the request, so the number of reads stays at the
  // one made by the first picker.
  trading::WishlistItem preloaded;
  preloaded.set_card_id("200");
  TradingWishlistPickerViewModel room(environment, QString("bob"), owned, {preloaded}, {});
  awaitTask(room.loadWishlist());
  EXPECT_EQ(fake_.wishlistReads.size(), 1u) << "preloaded items are never fetched";
  EXPECT_EQ(room.itemIds(), std::vector<QString>{"200"});

  // With no partner there is nobody to ask: the load ends without a request and shows the empty
  // text.
  TradingWishlistPickerViewModel nobody(environment, std::nullopt, owned, {}, {});
  awaitTask(nobody.loadWishlist());
  EXPECT_EQ(fake_.wishlistReads.size(), 1u);
  EXPECT_EQ(nobody.emptyText(), "No wishlist items.");

  fake_.wishlistFailure = kPartnerAway;
  // Holds the reply back on the virtual clock, so the state during the load can be checked before
  // the failure arrives.
  fake_.latency = 1s;
  TradingWishlistPickerViewModel failing(environment, QString("bob"), owned, {}, {});
  // Watched and not awaited, because the test itself has to move the clock before this load can
  // end.
  TaskWatcher<void> load(failing.loadWishlist());
  processPostedEvents();
  EXPECT_EQ(failing.emptyText(), "Loading...");
  // Exactly the fake's latency, so the failed reply is due now; running the posted events then
  // lets the load finish.
  clock_.advance(1s);
  processPostedEvents();
  ASSERT_TRUE(load.isFinished());
  EXPECT_EQ(failing.property("errorMessage").toString(), "FAILURE NOT_FOUND: User is away");
  EXPECT_EQ(failing.emptyText(), "No wishlist items.");
}

}  // namespace
}  // namespace ostrel::testing
