/*
 * Checks the sold listings history against real files in a temporary directory, and the merge rule
 * that feeds it. The fixture redirects the app's paths and settings there, and the current user in
 * those settings selects the file. Saves and removals are queued, so a test either loads through
 * the history or waits for the queue before it looks at the disk. The merge tests need no files
 * and run without the fixture.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "MarketListingFixtures.h"
#include "market/MyListingsRules.h"
#include "market/SoldListingsHistory.h"
#include "platform/Paths.h"
#include "platform/Settings.h"
#include "players/PerUserNames.h"
#include "players/PlayersKeys.h"
#include "support/AwaitTask.h"

namespace ostrel::testing {
namespace {

using Listings = std::vector<market::MarketListing>;

class SoldListingsHistoryTest : public ::testing::Test {
protected:
  SoldListingsHistoryTest() { useUser(QStringLiteral("ana@example.com")); }
  // Runs before the members are destroyed, so queued writes finish while the temporary directory
  // and the redirected paths still exist.
  ~SoldListingsHistoryTest() override { SoldListingsHistory::waitForQueuedWork(); }

  void useUser(const std::optional<QString>& user) {
    if (user) {
      settings_.setValue(PlayersKeys::currentUsername, *user);
    } else {
      // Removing the key, rather than storing an empty name, is what stands for nobody signed in.
      settings_.remove(PlayersKeys::currentUsername);
    }
  }

  // Replaces whatever the current user's file held. The local QFile closes on return, so the
  // content is on disk before the next load. A failed ASSERT leaves only this helper, not the
  // calling test.
  void writeFile(const QByteArray& content) {
    QFile file(history_.fileURL());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
  }

  Listings loaded() { return valueOf(history_.load()); }

  // Declaration order matters: the paths and settings are built from this directory and the
  // history points at the settings. Destruction runs in reverse, so the directory goes last.
  QTemporaryDir root_;
  ScopedPathsRoot paths_{root_.path()};
  Settings settings_{root_.filePath(QStringLiteral("settings.ini"))};
  SoldListingsHistory history_{&settings_};
};

TEST_F(SoldListingsHistoryTest, SavedListingsComeBackNewestFirstWithOnlyTheKeptFields) {
  market::MarketListing full = makeListing({.id = "a",
                                            .cardId = "100001",
                                            .price = 900,
                                            .createdAt = 10,
                                            .expiresAt = 99,
                                            .status = "SOLD",
                                            .soldAt = 50,
                                            .seller = "ana"});
  // The amounts agree with the price: 900 less 45 tax leaves 855. They are set so that the test
  // can see them dropped.
  full.set_tax_amount(45);
  full.set_seller_net(855);
  full.set_buyer_user_id("bob");
  const market::MarketListing later =
      makeListing({.id = "b", .cardId = "id2", .createdAt = 70, .status = "sold"});
  // Saved oldest first, so the expected order can't come from keeping the input order. "b" is
  // given no sale time and was created at 70, "a" was sold at 50, and "b" must lead.
  history_.save({full, later});
  const Listings back = loaded();
  ASSERT_EQ(idsOf(back), (std::vector<std::string>{"b", "a"}));
  const market::MarketListing& a = back[1];
  EXPECT_EQ(a.card_id(), "100001");
  EXPECT_EQ(a.buy_now_price(), 900);
  EXPECT_EQ(a.status(), "SOLD");
  EXPECT_EQ(a.sold_at(), 50);
  EXPECT_EQ(a.created_at(), 10);
  // Fields that aren't kept come back as protobuf defaults: empty text or zero.
  EXPECT_TRUE(a.seller_user_id().empty());
  EXPECT_TRUE(a.buyer_user_id().empty());
  EXPECT_EQ(a.expires_at(), 0);
  EXPECT_EQ(a.tax_amount(), 0);
  EXPECT_EQ(a.seller_net(), 0);
}

TEST_F(SoldListingsHistoryTest, AFileThatIsNotExactlyAListOfRecordsReadsAsEmpty) {
  // One well-formed record, also the source of the truncated case, which loses its last three
  // characters, "2}]".
  const QByteArray good =
      R"([{"listingID":"a","cardID":"1","buyNowPrice":5,"status":"SOLD","soldAt":1,"createdAt":2}])";
  struct Case {
    const char* what;
    QByteArray content;
    std::size_t count;
  };
  // Member order and extra members don't matter, but a missing member or a wrong type empties the
  // whole result. 2147483648 is one more than the largest signed 32-bit value, so that price must
  // be refused, not wrapped.
  const Case cases[] = {
      {"a good file", good, 1},
      {"members in another order and one more",
       R"([{"createdAt":2,"extra":[1],"soldAt":1,"status":"x","buyNowPrice":5,"cardID":"1","listingID":"a"}])",
       1},
      {"truncated", good.left(good.size() - 3), 0},
      {"not JSON", "garbage", 0},
      {"an object, not a list", R"({"listingID":"a"})", 0},
      {"one object without createdAt",
       R"([{"listingID":"a","cardID":"1","buyNowPrice":5,"status":"SOLD","soldAt":1}])", 0},
      {"a price outside 32 bits",
       R"([{"listingID":"a","cardID":"1","buyNowPrice":2147483648,"status":"SOLD","soldAt":1,"createdAt":2}])",
       0},
      {"a text where a number belongs",
       R"([{"listingID":"a","cardID":"1","buyNowPrice":"5","status":"SOLD","soldAt":1,"createdAt":2}])",
       0},
      {"a fraction",
       R"([{"listingID":"a","cardID":"1","buyNowPrice":5.5,"status":"SOLD","soldAt":1,"createdAt":2}])",
       0},
      {"a foreign list", R"([{"id":"x","cardId":"1","timestamp":3}])", 0},
      {"an empty file", "", 0},
  };
  // The same history object reads every case, so each load has to reflect the file just written.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    writeFile(c.content);
    EXPECT_EQ(loaded().size(), c.count);
  }
}

TEST_F(SoldListingsHistoryTest, EachUserHasAFileOfTheirOwn) {
  const QString documents = Paths::documentsDirectory() + QLatin1Char('/');
  EXPECT_EQ(history_.fileURL(), documents + "sold_listings_history_" +
                                    perUserNamePart(QStringLiteral("ana@example.com")) + ".json");
  // The user changes right after this without waiting, so the queued write must still land in the
  // file of the user who made it.
  history_.save({makeListing({.id = "ana-sale", .status = "SOLD"})});

  // Slashes and dots in a name would otherwise lead to another directory, so the file name takes
  // the name's converted form.
  useUser(QStringLiteral("bob/../x"));
  EXPECT_EQ(history_.fileURL(), documents + "sold_listings_history_" +
                                    perUserNamePart(QStringLiteral("bob/../x")) + ".json");
  EXPECT_TRUE(loaded().empty()) << "Bob never sees Ana's sales";

  useUser(std::nullopt);
  EXPECT_EQ(history_.fileURL(), documents + "sold_listings_history_anonymous.json");

  useUser(QStringLiteral("ana@example.com"));
  EXPECT_EQ(idsOf(loaded()), std::vector<std::string>{"ana-sale"});
}

TEST_F(SoldListingsHistoryTest, SavesAndDeletesLandInTheOrderTheyWereMade) {
  const auto listing = [](const char* id) { return makeListing({.id = id, .status = "SOLD"}); };
  history_.save({listing("first")});
  history_.save({listing("second")});
  history_.remove();
  history_.save({listing("last")});
  EXPECT_EQ(idsOf(loaded()), std::vector<std::string>{"last"});

  // The removal is only queued, so the wait must come before the direct look at the disk.
  history_.remove();
  SoldListingsHistory::waitForQueuedWork();
  EXPECT_FALSE(QFile::exists(history_.fileURL()));
  EXPECT_TRUE(loaded().empty());
  history_.remove();  // a missing file is no failure
  EXPECT_TRUE(loaded().empty());
}

TEST(SoldHistoryMerge, OnlySoldListingsAreKeptAndTheServersCopyWins) {
  const Listings kept = {makeListing({.id = "a", .price = 100, .status = "SOLD", .soldAt = 5}),
                         makeListing({.id = "b", .price = 200, .status = "SOLD", .soldAt = 9})};
  struct Case {
    const char* what;
    market::MarketListing listing;
    bool counts;
  };
  // "unsold" contains "sold", so a substring match would fail here, while case and surrounding
  // whitespace are ignored. A sale time above zero counts even with the status ACTIVE.
  const Case cases[] = {
      {"sold in capitals", makeListing({.id = "c1", .status = "SOLD"}), true},
      {"sold with spaces", makeListing({.id = "c2", .status = "  sold \n"}), true},
      {"a sale time, whatever the status",
       makeListing({.id = "c3", .status = "ACTIVE", .soldAt = 1}), true},
      {"unsold is not sold", makeListing({.id = "c4", .status = "unsold"}), false},
      {"cancelled", makeListing({.id = "c5", .status = "CANCELLED"}), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The merge returns no value when the incoming listings hold no sale. Otherwise the two kept
    // listings plus the new id make three.
    const auto merged = mergeSoldHistory(kept, {c.listing});
    EXPECT_EQ(merged.has_value(), c.counts);
    if (merged) {
      EXPECT_EQ(merged->size(), 3u);
    }
  }

  // The id is already kept, so the count stays at two. The new sale time, 20, puts "a" ahead of
  // "b" at 9; with its old time of 5 it would come second.
  const auto replaced = mergeSoldHistory(
      kept, {makeListing({.id = "a", .price = 150, .status = "SOLD", .soldAt = 20})});
  ASSERT_TRUE(replaced);
  ASSERT_EQ(idsOf(*replaced), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ((*replaced)[0].buy_now_price(), 150) << "the server's copy replaces the kept one";
}

}  // namespace
}  // namespace ostrel::testing
