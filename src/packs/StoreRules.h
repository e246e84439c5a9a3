#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

#include "messages/game.pb.h"
#include "packs/OwnedPackGrouping.h"
#include "packs/PackCatalogue.h"

namespace ostrel {

// The store's tabs in display order; raw values are the texts below, tab labels are the
// screen's.
enum class StoreTab { today, mine, tokens };

QString storeTabRawValue(StoreTab tab);
std::optional<StoreTab> storeTabFromRawValue(const QString& raw);

// A pack with a pick count of 1 or more; never sold or listed in the store.
bool isPlayerPickPack(const PackDefinition& pack);
bool isPlayerPickPack(const game::OwnedPack& owned);

// The saved packs as the store lists them: player picks left out, one group per pack id (the
// first `kShownListLimit` ids of the list), larger quantities first and equal ones by id,
// descending.
std::vector<OwnedPackGroup> ownedPackGroups(const std::vector<game::OwnedPack>& ownedPacks);

// The coin total a catalogue row's pill shows: 0 without a price, the price times a quantity of
// 1 or more, the price alone otherwise. A product beyond 64 bits is absent.
std::optional<std::int64_t> selectionTotal(std::optional<std::int64_t> price,
                                           std::int64_t quantity);
// Whether `coins` pay for the selection (a quantity below 2 counts as 1); a total beyond 64 bits
// or a negative price never does.
bool canAffordSelection(std::optional<std::int64_t> price, std::int64_t quantity,
                        std::int64_t coins);
// Saving keeps twice one pack's price in hand; a doubled price beyond 64 bits, or a negative
// one, is unaffordable.
bool canAffordSave(std::int64_t price, std::int64_t coins);

// The distinct colour keys of a pack's filter groups, ascending; a saved pack reads them from
// its filters text, which gives none when empty or malformed.
QStringList packFilterColorKeys(const PackDefinition& pack);
QStringList snapshotFilterColorKeys(const game::PackSnapshot& snapshot);
// A chip's text: "_" as spaces, upper-cased.
QString filterChipText(const QString& key);

// "FREE" for 0, else the price as `priceText` reads it.
QString storePriceText(std::int64_t price);
// "x" and the quantity as `countText` reads it ("x2.1B"); `kNoNumberText` below 1.
QString storeQuantityText(std::int64_t quantity);
// The top bar's coin text: grouped below 10,000, then whole thousands with "k", then millions
// with one decimal and "m".
QString storeCompactCoinText(std::int64_t coins);

// The store column's geometry for a space of `width` x `height` points with its safe-area
// insets; a regular horizontal size class or a width of 700 points or more is wide.
struct StoreLayoutMetrics {
  bool wide = false;
  double sideMargin = 0;
  double contentWidth = 0;
  double heroHeight = 0;
  double topInset = 0;
  double columnSpacing = 0;
  double bottomPadding = 0;
  double closeLeadingPadding = 0;
};
StoreLayoutMetrics storeLayoutMetrics(double width, double height, double safeTop,
                                      double safeBottom, bool regularWidth);

}  // namespace ostrel
