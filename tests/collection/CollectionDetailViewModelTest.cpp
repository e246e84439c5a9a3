/*
 * Drives the page of one collection group from its first figures to loaded cards, paging and
 * images. A load joins the player list, which says what the group contains, with counts from the
 * server or, when that fails, from the cards cache. Image passes then fill in pictures, up to a
 * limit per pass. The fixture supplies the fake server and real caches; tests set its players and
 * failures first, then build a model with makeDetail and call load. Only one model exists at a
 * time, held by the fixture.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "CollectionScreensFixture.h"
#include "cards/CardImageLoader.h"
#include "cards/CardsKeys.h"
#include "cards/ReviewPlaceholderAssets.h"
#include "collection/CollectionDetailViewModel.h"
#include "collection/CollectionKeys.h"

namespace ostrel::testing {
namespace {

class CollectionDetailViewModelTest : public CollectionScreensFixture {
protected:
  // Wires the model to the same loaders and caches as the collection screen, adding only a step
  // that turns the player list into a lookup. Each call destroys the previous model, so a
  // reference from an earlier call must not be used afterwards.
  CollectionDetailViewModel& makeDetail(CollectionDetailGroup group) {
    const PlayerCollectionViewModel::Environment env = environment();
    CollectionDetailViewModel::Environment detail;
    // The captured `load` lives in the lambda object, not in the coroutine's frame, so the
    // environment that holds the lambda has to outlive a load in progress.
    detail.loadPlayerLookup = [load = env.loadPlayers]() -> QCoro::Task<PlayerLookup> {
      PlayerList players = co_await load();
      co_return buildPlayerLookup(players);
    };
    detail.cachedGroupCards = env.cachedGroupCards;
    detail.storeGroupCards = env.storeGroupCards;
    detail.getCollectionCards = env.getCollectionCards;
    detail.recordImageIds = env.recordImageIds;
    detail.cachedImages = env.cachedImages;
    detail.storeGroupImages = env.storeGroupImages;
    detail.settings = &settings_;
    detail_ = std::make_unique<CollectionDetailViewModel>(std::move(group), std::move(detail),
                                                          [this] { ++closes_; });
    return *detail_;
  }
  // Waits in three stages: the load itself, then the tasks it left running, such as image passes,
  // and last the posted events, so that queued notifications arrive before a test checks anything.
  void load() {
    const auto outcome = awaitTask(detail_->load());
    ASSERT_TRUE(outcome.succeeded()) << outcome.finished
                                     << (outcome.error ? outcome.error->message().toStdString()
                                                       : outcome.otherError.value_or(""));
    ASSERT_TRUE(awaitTask(detail_->waitForTasks()).succeeded());
    processPostedEvents();
  }
  QStringList cardIds() const {
    QStringList ids;
    for (const auto& card : detail_->cards()) ids.append(card.id);
    return ids;
  }
  // `count` gold cards of the player list, none owned (the server is down, the cache holds a
  // count of 0).
  void goldGroup(int count) {
    std::vector<PlayerRecord> records;
    for (int i = 0; i < count; ++i) {
      // Ratings run from 90 down to 61 and start again every 30 cards, so many cards tie while
      // their ids stay unique.
      records.push_back(record(std::to_string(300000 + i), "gold", 90 - i % 30));
    }
    players_ = PlayerList(records);
    failingGroup_ = QStringLiteral("gold");
    signIn();
    // A single entry with count 0 is enough to make the group count as cached. With nothing
    // cached, the failing server would turn the load into an error.
    ASSERT_TRUE(awaitTask(cards_.storeGroup("gold", {{"300000", 0}})).succeeded());
  }

  std::unique_ptr<CollectionDetailViewModel> detail_;
};

TEST_F(CollectionDetailViewModelTest, TheServersCountsShowWithTheGroupsMissingCards) {
  signIn();
  // The lambda copies the fixture's players before the assignment replaces them, and adds a gold
  // card that the server's reply does not contain.
  players_ = PlayerList([this] {
    std::vector<PlayerRecord> records(players_.begin(), players_.end());
    records.push_back(record("100009", "gold", 60, "Missing Man"));
    return records;
  }());
  CollectionDetailViewModel& detail = makeDetail({"gold", 4, 2});
  // The group says 4 owned of 2, and the total shown is raised to the owned number, hence "4/4"
  // and not "4/2".
  EXPECT_EQ(detail.property("collectedText").toString(), "4/4") << "the group's figures first";
  EXPECT_EQ(detail.property("title").toString(), "GOLD");
  EXPECT_EQ(detail.property("contentState").toString(), "loading");
  // Both spies are attached before the load, so its changes are counted from the start. The checks
  // below use lower bounds because extra notifications do no harm.
  QSignalSpy state(&detail, &CollectionDetailViewModel::stateChanged);
  QSignalSpy cards(&detail, &CollectionDetailViewModel::cardsChanged);
  load();
  EXPECT_GE(state.count(), 2);
  EXPECT_GE(cards.count(), 1);
  EXPECT_EQ(detail.property("contentState").toString(), "cards");
  EXPECT_EQ(cardIds(), QStringList({"100001", "100009"}));
  // Counts different cards, not copies: 100001 is owned twice and 100009 not at all, so one of two
  // is collected.
  EXPECT_EQ(detail.property("collectedText").toString(), "1/2");
  const QVariantList page = detail.property("pageCards").toList();
  ASSERT_EQ(page.size(), 2);
  EXPECT_EQ(page[0].toMap().value("count").toLongLong(), 2);
  EXPECT_TRUE(page[0].toMap().value("owned").toBool());
  EXPECT_FALSE(page[1].toMap().value("owned").toBool());
  EXPECT_EQ(collectionCalls_, QStringList({"gold"}));
  // Only the server's counts go into the cache; the missing card is not stored with a count of 0.
  EXPECT_EQ(valueOf(cards_.cardsInGroup("gold")),
            (std::vector<CollectionCardEntry>{{"100001", 2}}));
  const std::optional<QByteArray> recorded = readCollectionCacheFile(
      collectionCacheFilePath(CollectionKeys::imageIdsFilePrefix, settings_));
  ASSERT_TRUE(recorded);
  // Image ids are recorded for owned cards only, so 100009 is absent.
  EXPECT_EQ(decodeCollectionImageIds(*recorded), QSet<QString>({"100001"}));
  EXPECT_EQ(detail.property("rangeText").toString(), "1-2 of 2");
  EXPECT_EQ(detail.property("pageText").toString(), "1/1");
  EXPECT_FALSE(detail.property("hasNextPage").toBool());
  EXPECT_FALSE(detail.property("hasPreviousPage").toBool());
  detail.close();
  EXPECT_EQ(closes_, 1);
}

TEST_F(CollectionDetailViewModelTest, AServerFailureFallsBackToTheCachedCountsWithoutAMessage) {
  signIn();
  failingGroup_ = QStringLiteral("gold");
  ASSERT_TRUE(awaitTask(cards_.storeGroup("gold", {{"100001", 5}})).succeeded());
  CollectionDetailViewModel& detail = makeDetail({"gold", 1, 1});
  load();
  EXPECT_FALSE(detail.hasError());
  ASSERT_EQ(detail.cards().size(), 1u);
  EXPECT_EQ(detail.cards().front().count, 5);
  // The cached 5 must survive, because a failed reply is no reason to write an empty group over
  // it.
  EXPECT_EQ(valueOf(cards_.cardsInGroup("gold")).front().count, 5) << "nothing stored";
}

TEST_F(CollectionDetailViewModelTest, LoadFailuresAndEmptyGroupsShowTheirTexts) {
  signIn();
  // No player belongs to this group, so the load ends with a text in place of an empty page.
  CollectionDetailViewModel& empty = makeDetail({"icon", 0, 0});
  load();
  EXPECT_EQ(empty.errorMessage(), QString(CollectionKeys::noCardsInCollection));
  EXPECT_FALSE(empty.isLoading());
  EXPECT_EQ(empty.property("collectedText").toString(), "0/0");

  playersError_ = AppError(QStringLiteral("Players"), 1, QStringLiteral("none"));
  // Forgets the call made for "icon", so that the empty list below proves the server is not asked
  // once the player list has failed.
  collectionCalls_.clear();
  CollectionDetailViewModel& failed = makeDetail({"gold", 1, 1});
  load();
  EXPECT_EQ(failed.errorMessage(), QString(CollectionKeys::failedToLoadPlayerData));
  EXPECT_FALSE(failed.isLoading());
  EXPECT_TRUE(collectionCalls_.isEmpty());

  // The server is down and nothing is cached: an error, not a page of cards not owned.
  playersError_.reset();
  failingGroup_ = QStringLiteral("gold");
  CollectionDetailViewModel& unknown = makeDetail({"gold", 5, 95});
  QSignalSpy state(&unknown, &CollectionDetailViewModel::stateChanged);
  load();
  EXPECT_GE(state.count(), 1);
  EXPECT_EQ(unknown.property("contentState").toString(), "error");
  EXPECT_EQ(unknown.errorMessage(),
            QString(CollectionKeys::failedToLoadCards) + "FAILURE UNAVAILABLE: down");
  // The group's players are known here, yet they are not listed, since showing them with a count
  // of 0 would claim that none is owned.
  EXPECT_TRUE(unknown.cards().empty());
  EXPECT_EQ(unknown.property("collectedText").toString(), "5/95") << "the group's own figures";
  EXPECT_FALSE(unknown.isLoading());
}

TEST_F(CollectionDetailViewModelTest, PagesOfFiftyAndAShrinkingReloadMoveTheIndexDown) {
  goldGroup(120);
  CollectionDetailViewModel& detail = makeDetail({"gold", 0, 120});
  load();
  ASSERT_EQ(detail.cardCount(), 120);
  EXPECT_EQ(detail.rangeText(), "1-50 of 120");
  EXPECT_EQ(detail.pageText(), "1/3");
  EXPECT_FALSE(detail.hasPreviousPage());
  EXPECT_TRUE(detail.hasNextPage());
  QSignalSpy page(&detail, &CollectionDetailViewModel::pageChanged);
  // Three steps from the first of three pages: the last one has nowhere to go and the index stays
  // at 2.
  detail.goToNextPage();
  detail.goToNextPage();
  detail.goToNextPage();
  EXPECT_EQ(detail.pageIndex(), 2);
  EXPECT_GE(page.count(), 2);
  // 120 cards make pages of 50, 50 and 20, so the last begins at 101.
  EXPECT_EQ(detail.rangeText(), "101-120 of 120");
  EXPECT_EQ(detail.pageCards().size(), 20u);
  detail.goToPreviousPage();
  EXPECT_EQ(detail.pageText(), "2/3");
  // Returns to the last page, index 2, which will no longer exist after the reload.
  detail.goToNextPage();

  const std::vector<PlayerRecord>& all = players_.records();
  // Copied before players_ is replaced, since `all` refers to its records. Sixty cards leave two
  // pages, of 50 and 10.
  std::vector<PlayerRecord> fewer(all.begin(), all.begin() + 60);
  players_ = PlayerList(std::move(fewer));
  load();
  EXPECT_EQ(detail.cardCount(), 60);
  EXPECT_EQ(detail.pageIndex(), 1) << "the new last page";
  EXPECT_EQ(detail.rangeText(), "51-60 of 60");
}

TEST_F(CollectionDetailViewModelTest, ImagePassesFillAtMost300AndMergeIntoTheNewerList) {
  signIn();
  std::vector<PlayerRecord> records;
  std::vector<CollectionCardEntry> entries;
  // Makes 20 cards more than one pass fills. Each is owned and has its picture in the image cache,
  // so only the limit can leave a card without one.
  for (int i = 0; i < 320; ++i) {
    records.push_back(record(std::to_string(400000 + i), "gold", 80));
    entries.push_back({QString::fromStdString(records.back().id), 1});
    ASSERT_TRUE(awaitTask(images_.store(QByteArray::number(i),
                                        CardImageLoader::playerFaceCacheKey(
                                            QString::fromStdString(records.back().id))))
                    .succeeded());
  }
  players_ = PlayerList(records);
  failingGroup_ = QStringLiteral("gold");  // the cached counts: every card owned
  ASSERT_TRUE(awaitTask(cards_.storeGroup("gold", entries)).succeeded());
  CollectionDetailViewModel& detail = makeDetail({"gold", 320, 320});
  load();
  // Counts over the whole list, not just the page shown, because a pass is not tied to the page.
  auto withImages = [&] {
    return std::count_if(
        detail.cards().begin(), detail.cards().end(),
        [](const CollectionOwnedCard& card) { return card.imageData.has_value(); });
  };
  EXPECT_EQ(withImages(), 300);
  ASSERT_FALSE(storedImages_.isEmpty());
  EXPECT_EQ(storedImages_.back().first, "gold");
  EXPECT_EQ(storedImages_.back().second.size(), 300);
  detail.goToNextPage();  // a page change runs a pass over the whole list
  ASSERT_TRUE(awaitTask(detail.waitForTasks()).succeeded());
  // The second pass skips the 300 cards already filled and gets to the other 20.
  EXPECT_EQ(withImages(), 320);

  // A reload keeps the images it had.
  load();
  // One pass fills at most 300, so 320 right after a reload means the earlier images were carried
  // over to the new list.
  EXPECT_EQ(withImages(), 320);
}

TEST_F(CollectionDetailViewModelTest, ReviewPlaceholderModeTitlesThePageWithThePlaceholderName) {
  // Set before the model is built, so the title is right whether the model reads the mode at
  // construction or later.
  settings_.setValue(kReviewPlaceholderModeKey, true);
  CollectionDetailViewModel& detail = makeDetail({"winter_wildcard", 0, 0});
  EXPECT_EQ(detail.title(),
            ReviewPlaceholderAssets::placeholderRarityName("winter_wildcard").toUpper());
  settings_.setValue(kReviewPlaceholderModeKey, false);
  // With the mode off, the title comes from the group's name, with underscores turned into spaces
  // and letters into capitals. This call also destroys the model `detail` refers to.
  EXPECT_EQ(makeDetail({"winter_wildcard", 0, 0}).title(), "WINTER WILDCARD");
}

}  // namespace
}  // namespace ostrel::testing
