#include <gtest/gtest.h>

#include <QLocale>
#include <cstdint>
#include <functional>
#include <limits>

#include "packs/LightningRoundRules.h"
#include "packs/OwnedPackGrouping.h"
#include "packs/PackFlowContext.h"
#include "packs/StoreRules.h"
#include "packs/opener/PackOpenerViewRules.h"

namespace ostrel {
namespace {

constexpr std::int32_t kLowest = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kHighest = std::numeric_limits<std::int32_t>::max();

game::GetLightningRoundStatusResponse liveRoundOffering(std::int32_t price) {
  game::GetLightningRoundStatusResponse status;
  status.set_active(true);
  status.set_server_time_ms(1000);
  status.set_round_start_time_ms(0);
  status.set_round_end_time_ms(10000);
  status.set_remaining_stock(5);
  status.set_total_stock(10);
  status.add_packs()->mutable_pack()->set_price(price);
  return status;
}

game::OwnedPack saved(const char* packId, std::int32_t quantity) {
  game::OwnedPack pack;
  pack.set_owned_id(std::string(packId) + "-" + std::to_string(quantity));
  pack.mutable_pack()->set_pack_id(packId);
  pack.set_quantity(quantity);
  return pack;
}

// Prices, counts and ratings as a hostile server sends them, through every pack screen's rule:
// a price below 0 is no price, so nothing is offered for it and it never reads as free; a saved
// pack of no quantity is nothing to open; a rating out of its range is none.
TEST(OutOfRangeNumbersTest, EveryPackScreenReadsThemOneWay) {
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  struct Case {
    const char* what;
    std::function<QString()> shown;
    const char* expected;
  };
  const auto openable = [](std::int32_t price) {
    return QString(canOpenLightningOffer(liveRoundOffering(price), 1000, 0, false) ? "offered"
                                                                                   : "not offered");
  };
  const auto groups = [](std::vector<game::OwnedPack> packs) {
    QStringList shown;
    for (const OwnedPackGroup& group : collectOwnedPackGroups(packs, 10)) {
      shown.append(group.id + " x" + QString::number(group.quantity));
    }
    return shown.join(", ");
  };
  const auto ratings = [](std::vector<std::int32_t> values) {
    google::protobuf::RepeatedField<std::int32_t> field(values.begin(), values.end());
    QStringList shown;
    for (const std::int32_t rating : packCardRatings(field)) shown.append(QString::number(rating));
    return shown.join(", ");
  };
  const Case cases[] = {
      // Prices.
      {"store, 0", [] { return storePriceText(0); }, "FREE"},
      {"store, -1", [] { return storePriceText(-1); }, "-"},
      {"store, lowest", [] { return storePriceText(kLowest); }, "-"},
      {"opener, 1250", [] { return packPriceLabel(1250); }, "1,250 COINS"},
      {"opener, 0", [] { return packPriceLabel(0); }, "FREE"},
      {"opener, -1", [] { return packPriceLabel(-1); }, "-"},
      {"lightning title, 0",
       [] { return lightningOpenTitle(liveRoundOffering(0).packs(0).pack(), false); }, "OPEN FREE"},
      {"lightning title, -1",
       [] { return lightningOpenTitle(liveRoundOffering(-1).packs(0).pack(), false); }, "OPEN -"},
      {"lightning offer, 0", [=] { return openable(0); }, "offered"},
      {"lightning offer, -1", [=] { return openable(-1); }, "not offered"},
      {"lightning offer, lowest", [=] { return openable(kLowest); }, "not offered"},
      // Counts.
      {"saved packs",
       [=] {
         return groups({saved("gold", 2), saved("gold", 1)});
       },
       "gold x3"},
      {"saved packs adding to 0",
       [=] {
         return groups({saved("gold", 3), saved("gold", -3), saved("silver", 0)});
       },
       "gold x3"},
      {"saved packs of no quantity",
       [=] {
         return groups({saved("gold", -1), saved("silver", kLowest)});
       },
       ""},
      // Ratings.
      {"card ratings",
       [=] {
         return ratings({0, 75, 99, 100, -1, kLowest, kHighest});
       },
       "0, 75, 99, 0, 0, 0, 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.shown(), c.expected);
  }
  QLocale::setDefault(QLocale::c());
}

}  // namespace
}  // namespace ostrel
