/*
 * Checks the two steps that decide which card images to load: listings are reduced to distinct
 * card keys, then those keys are matched with the known items and images to make load plans. A
 * plan names a primary card id and the fallback ids to try.
 */
#include <gtest/gtest.h>

#include <QString>
#include <string>
#include <vector>

#include "market/MarketKeys.h"
#include "market/MarketListingFixtures.h"
#include "market/MarketRules.h"

namespace ostrel::testing {
namespace {

// makeItem() copies the id into cardId, so cardId is overwritten afterwards to let the tests tell
// the two apart.
PlayerFaceItem faceItem(const QString& cardId, const QString& id,
                        std::optional<QString> baseId = std::nullopt) {
  PlayerFaceItem item = makeItem(id, QString(), QString());
  item.cardId = cardId;
  item.baseId = std::move(baseId);
  return item;
}

TEST(ListingImageLoadPlan, CardKeysAreDistinctNonEmptyAndInListingOrder) {
  const std::vector<market::MarketListing> listings = {
      makeListing({.id = "1", .cardId = "b7"}), makeListing({.id = "2", .cardId = ""}),
      makeListing({.id = "3", .cardId = "a1"}), makeListing({.id = "4", .cardId = "idb7"}),
      makeListing({.id = "5", .cardId = "!!"})};
  // Keys are normalised before they are compared: "idb7" counts as "b7" and is a repeat, while ""
  // and "!!" leave no key at all.
  EXPECT_EQ(uniqueListingCardKeys(listings), (std::vector<std::string>{"b7", "a1"}));
}

TEST(ListingImageLoadPlan, OnePlanPerKeyWithAnItemAndNoImage) {
  const ListingItemsByKey items = {
      {"full", faceItem("Full-Card", "full-id", "full-base")},
      {"bare", faceItem("Bare-Card", "")},
      {"blankbase", faceItem("Blank-Card", "blank-id", "")},
      {"shown", faceItem("Shown-Card", "shown-id")},
  };
  const ListingImagesByKey images = {{"shown", QByteArray("face")}};
  // "noitem" has no item and "shown" already has its image, so neither gets a plan. The others
  // keep the order of the keys.
  const std::vector<ListingImageLoadPlan> plans =
      listingImageLoadPlans({"full", "noitem", "shown", "bare", "blankbase"}, items, images);

  struct Case {
    std::string key;
    QString primary;
    QStringList fallbacks;
  };
  // Fallbacks run from the key to the item id to the base id, and empty ones are left out, so
  // "bare" has only its key.
  const Case expected[] = {
      {"full", "Full-Card", {"full", "full-id", "full-base"}},
      {"bare", "Bare-Card", {"bare"}},
      {"blankbase", "Blank-Card", {"blankbase", "blank-id"}},
  };
  ASSERT_EQ(plans.size(), std::size(expected));
  for (std::size_t i = 0; i < plans.size(); ++i) {
    SCOPED_TRACE(expected[i].key);
    EXPECT_EQ(plans[i].cardKey, expected[i].key);
    EXPECT_EQ(plans[i].primaryCardID, expected[i].primary);
    EXPECT_EQ(plans[i].fallbackCardIDs, expected[i].fallbacks);
  }
  EXPECT_TRUE(listingImageLoadPlans({}, items, images).empty());
}

TEST(ListingImageLoadPlan, KeysPastTheCapAreNotLookedAtEvenWhenEarlierOnesNeedNothing) {
  ListingItemsByKey items;
  ListingImagesByKey images;
  std::vector<std::string> keys;
  // The loop includes the cap itself, which makes one key more than a load looks at.
  for (int i = 0; i <= kMarketImagePlansPerLoad; ++i) {
    const std::string key = "k" + std::to_string(i);
    keys.push_back(key);
    items.emplace(key, faceItem(QString::fromStdString(key), ""));
  }
  const std::vector<ListingImageLoadPlan> all = listingImageLoadPlans(keys, items, images);
  ASSERT_EQ(all.size(), static_cast<std::size_t>(kMarketImagePlansPerLoad));
  EXPECT_EQ(all.back().cardKey, "k" + std::to_string(kMarketImagePlansPerLoad - 1));

  // Now only the last key still lacks an image, yet it gets no plan: the cap counts keys examined,
  // not plans made.
  for (int i = 0; i < kMarketImagePlansPerLoad; ++i) images.emplace(keys[i], QByteArray("face"));
  EXPECT_TRUE(listingImageLoadPlans(keys, items, images).empty());
}

}  // namespace
}  // namespace ostrel::testing
