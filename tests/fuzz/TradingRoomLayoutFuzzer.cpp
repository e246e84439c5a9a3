// Hostile layout settings and offer entries through the trade room's layout rules: any stored
// numbers (not finite, huge, negative) give finite, non-negative geometry, and any entry list
// gives slots that show every readable entry.

#include <QVariantList>
#include <QVariantMap>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "FuzzInput.h"
#include "trading/room/TradingRoomLayout.h"

namespace {

double takeDouble(const std::uint8_t*& data, std::size_t& size) {
  double value = 0;
  if (size >= sizeof value) {
    std::memcpy(&value, data, sizeof value);
    data += sizeof value;
    size -= sizeof value;
  }
  return value;
}

bool finite(const QPointF& point) {
  return std::isfinite(point.x()) && std::isfinite(point.y());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace ostrel;
  double numbers[10];
  for (double& number : numbers) number = takeDouble(data, size);

  const TradeRoomPhoneLayoutValues values{numbers[0], numbers[1], numbers[2], numbers[3],
                                          numbers[4]};
  const TradeRoomPhoneGeometry phone =
      tradeRoomPhoneGeometry(numbers[5], numbers[6], numbers[7], values);
  fuzz::require(std::isfinite(phone.columnSpace) && phone.columnSpace >= 0);
  // The two columns share the space (to rounding, which grows with the width).
  fuzz::require(phone.left >= 0 && phone.right >= 0 &&
                phone.left + phone.right <= phone.columnSpace * (1 + 1e-12) + 1);
  fuzz::require(phone.ratio >= 0.35 && phone.ratio <= 0.65);
  fuzz::require(finite(phone.youAnchor) && finite(phone.partnerAnchor));

  const TradeRoomRegularLayout regular = tradeRoomRegularLayout(numbers[5], numbers[8]);
  fuzz::require(std::isfinite(regular.columnWidth) && regular.columnWidth >= 0);
  fuzz::require(finite(regular.youAnchor) && finite(regular.partnerAnchor));

  const qint64 available = qint64(std::fmod(std::isfinite(numbers[9]) ? numbers[9] : 0, 1e15));
  const qint64 offer = clampedCoinOffer(numbers[8], available);
  fuzz::require(offer >= 0 && offer <= coinOfferCeiling(available));
  const qint64 added = coinOfferAfterAdding(numbers[8], available, available);
  fuzz::require(added >= 0 && added <= coinOfferCeiling(available));

  // The rest: entries of (kind, id, count) taken three bytes at a time.
  QVariantList entries;
  int readable = 0;
  for (std::size_t i = 0; i + 3 <= size; i += 3) {
    const char* kinds[] = {"card", "pack", "sticker", ""};
    const char* kind = kinds[data[i] % 4];
    readable += data[i] % 4 < 2 ? 1 : 0;
    entries.append(QVariantMap{{"kind", kind},
                               {"id", QString::number(data[i + 1] % 8)},
                               {"count", int(std::int8_t(data[i + 2]))}});
  }
  const QVariantList cards = TradeRoomLayout::slots(entries, "card", size > 0 && data[0] % 2 == 0);
  const QVariantList packs = TradeRoomLayout::slots(entries, "pack", true);
  int shown = 0;
  for (const QVariantList* section : {&cards, &packs}) {
    fuzz::require(section->size() >= 3);
    for (const QVariant& slot : *section) {
      if (slot.toMap().value("type") == "entry") ++shown;
    }
  }
  fuzz::require(shown == readable);
  for (const QVariant& entry : entries) (void)TradeRoomLayout::countBadge(entry.toMap(), true);
  return 0;
}
