/*
 * Checks that the symbol names of rewards are sorted into the app's coin art, its Xp art or a
 * plain symbol.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "cards/BundleIcons.h"
#include "cards/BundleImageCache.h"
#include "cards/ReviewPlaceholderAssets.h"
#include "platform/AppBundle.h"
#include "platform/Settings.h"

namespace ostrel {
namespace {

TEST(BundleIconsTest, CoinAndBoltSymbolsBecomeTheAppsArt) {
  // Matching is case-sensitive, so "Bolt.fill" stays a plain symbol although "bolt.fill" does not.
  // Unlisted and empty names fall back to Symbol too.
  const std::vector<std::pair<const char*, RewardIconKind>> cases = {
      {"bitcoinsign.circle.fill", RewardIconKind::Coin},
      {"c.circle.fill", RewardIconKind::Coin},
      {"dollarsign.circle.fill", RewardIconKind::Coin},
      {"bolt.fill", RewardIconKind::Xp},
      {"bolt.circle.fill", RewardIconKind::Xp},
      {"Bolt.fill", RewardIconKind::Symbol},
      {"gift.fill", RewardIconKind::Symbol},
      {"", RewardIconKind::Symbol},
  };
  for (const auto& [name, kind] : cases) EXPECT_EQ(rewardIconKind(name), kind) << name;
}

}  // namespace
}  // namespace ostrel
