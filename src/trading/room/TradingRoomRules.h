#pragma once

#include <QString>
#include <QVariantMap>
#include <cstdint>
#include <optional>
#include <vector>

#include "messages/trading.pb.h"
#include "packs/PackCatalogue.h"
#include "trading/common/TradingHelpers.h"
#include "trading/wishlist/WishlistRules.h"

// The trade room's pure rules: offer entries, names and pack information.
namespace ostrel {

// One entry of an offer: a card or a pack with its id and count; identified by kind and id.
struct TradeOfferEntry {
  enum class Kind { Card, Pack };
  Kind kind = Kind::Card;
  QString id;
  std::int64_t count = 0;
  // "card:" or "pack:" followed by the id.
  QString identity() const;
  bool operator==(const TradeOfferEntry&) const = default;
};

// A pack as the trading screens show it.
struct TradingPackInfo {
  QString id;
  QString name;
  std::optional<QString> imageUrl;
  bool operator==(const TradingPackInfo&) const = default;
};

// Every item with a count above 0, then every pack with a count above 0, each in list order; an
// id repeated within its kind is one entry at its first place, with the counts added.
std::vector<TradeOfferEntry> completionEntries(const std::vector<trading::TradeOfferItem>& items,
                                               const std::vector<trading::TradeOfferPack>& packs);
std::vector<TradeOfferEntry> completionEntries(const trading::TradeOffer& offer);

// A column title: trimmed, "User" when empty, the part before the first "@" (empty pieces
// dropped), at most 12 characters followed by "…".
QString shortTraderName(const QString& text);

// The pack information for an id: an owned group, else a catalogue entry (its name when not
// empty, else the id), else the id with no image.
TradingPackInfo packInfoForId(const QString& packId,
                              const std::vector<TradingOwnedPackGroup>& ownedPacks,
                              const std::vector<PackDefinition>& packDefinitions);

// Whether two offers show the same entries and coins, in any order (entries of count 0 or less
// ignored).
bool sameShownOffer(const std::optional<trading::TradeOffer>& a,
                    const std::optional<trading::TradeOffer>& b);

// The first offer of `userId`, none when there is none (or no user).
std::optional<trading::TradeOffer> offerOfUser(const trading::TradeRoom& room,
                                               const std::optional<QString>& userId);

}  // namespace ostrel
