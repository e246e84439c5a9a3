/*
 * Keeps the filter state of an add-to-wishlist grid and derives its tiles and colour chips afresh
 * on each read, caching only the player rows. Setters return early on an equal value; otherwise
 * they store it and emit the signals whose properties depend on it, so QML reads again. Filter
 * edits share one notification path. Adding a card only calls out through a callback, and the
 * result comes back through setExistingIds.
 */
#include "trading/wishlist/TradingWishlistAddViewModel.h"

#include <QVariantMap>
#include <utility>

#include "collection/RarityImageStore.h"

namespace ostrel {

// playerRows_ is built from players_, not from the moved-from parameter, so players_ must stay
// declared before playerRows_ in the class: members are initialised in declaration order.
TradingWishlistAddViewModel::TradingWishlistAddViewModel(PlayerList players,
                                                         OwnedCountsByKey ownedLookup,
                                                         QStringList existingIds,
                                                         Callbacks callbacks, QObject* parent)
    : QObject(parent),
      players_(std::move(players)),
      playerRows_(makeWishlistPlayerRows(players_.records())),
      ownedLookup_(std::move(ownedLookup)),
      existingIds_(std::move(existingIds)),
      callbacks_(std::move(callbacks)) {
  // After this, rarityImage is never empty, which lets colorOptionsVariant call it without a
  // check. onAdd and onDone get no default and are tested at each call.
  if (!callbacks_.rarityImage) {
    callbacks_.rarityImage = [](QString key) {
      return RarityImageStore::shared().cachedRarityImage(key);
    };
  }
}

TradingWishlistAddViewModel::~TradingWishlistAddViewModel() = default;

void TradingWishlistAddViewModel::setPlayers(PlayerList players) {
  if (players == players_) return;
  players_ = std::move(players);
  // The rows point into players_, so they must be rebuilt right after it is replaced and before a
  // signal lets QML read the tiles.
  playerRows_ = makeWishlistPlayerRows(players_.records());
  Q_EMIT playersChanged();
  Q_EMIT tilesChanged();
}

void TradingWishlistAddViewModel::setOwnedLookup(OwnedCountsByKey ownedLookup) {
  if (ownedLookup == ownedLookup_) return;
  ownedLookup_ = std::move(ownedLookup);
  // Owned counts feed both the ownership filter and each tile's "owned" flag, but not the colour
  // options, so playersChanged is not needed.
  Q_EMIT tilesChanged();
}

void TradingWishlistAddViewModel::setExistingIds(QStringList existingIds) {
  if (existingIds == existingIds_) return;
  existingIds_ = std::move(existingIds);
  Q_EMIT tilesChanged();
}

// Every filter setter ends here after storing its value, because a filter edit changes both the
// filter properties and the tiles computed from them.
void TradingWishlistAddViewModel::filtersDidChange() {
  Q_EMIT filtersChanged();
  Q_EMIT tilesChanged();
}

void TradingWishlistAddViewModel::setSearchText(const QString& text) {
  if (text == filters_.searchText) return;
  filters_.searchText = text;
  filtersDidChange();
}

void TradingWishlistAddViewModel::setRatingMinText(const QString& text) {
  if (text == filters_.ratingMinText) return;
  filters_.ratingMinText = text;
  filtersDidChange();
}

void TradingWishlistAddViewModel::setRatingMaxText(const QString& text) {
  if (text == filters_.ratingMaxText) return;
  filters_.ratingMaxText = text;
  filtersDidChange();
}

QString TradingWishlistAddViewModel::ownershipFilter() const {
  return wishlistOwnershipFilterName(filters_.ownership);
}

void TradingWishlistAddViewModel::setOwnershipFilter(const QString& name) {
  const std::optional<WishlistOwnershipFilter> filter = wishlistOwnershipFilterFromName(name);
  // A name that matches no filter is ignored and the current filter stays.
  if (!filter || *filter == filters_.ownership) return;
  filters_.ownership = *filter;
  filtersDidChange();
}

QStringList TradingWishlistAddViewModel::ownershipFilters() const {
  return {wishlistOwnershipFilterName(WishlistOwnershipFilter::all),
          wishlistOwnershipFilterName(WishlistOwnershipFilter::owned),
          wishlistOwnershipFilterName(WishlistOwnershipFilter::missing)};
}

QVariant TradingWishlistAddViewModel::selectedColorVariant() const {
  return filters_.selectedColor ? QVariant(*filters_.selectedColor) : QVariant();
}

void TradingWishlistAddViewModel::setRegularWidth(bool regular) {
  if (regular == isRegularWidth_) return;
  isRegularWidth_ = regular;
  // Only the column count depends on the width, 4 when regular and 3 otherwise, so the tiles are
  // not announced.
  Q_EMIT layoutChanged();
}

std::vector<const PlayerRecord*> TradingWishlistAddViewModel::filteredPlayers() const {
  return filteredWishlistPlayers(playerRows_, ownedLookup_, filters_);
}

QVariantList TradingWishlistAddViewModel::tilesVariant() const {
  QVariantList tiles;
  for (const PlayerRecord* player : filteredPlayers()) {
    const QString id = QString::fromStdString(player->id);
    tiles.append(QVariantMap{
        {QStringLiteral("id"), id},
        {QStringLiteral("name"), player->name ? QString::fromStdString(*player->name) : id},
        {QStringLiteral("owned"), ownedCountOf(*player, ownedLookup_) > 0},
        {QStringLiteral("onList"), existingIds_.contains(id)},
    });
  }
  return tiles;
}

QVariantList TradingWishlistAddViewModel::colorOptionsVariant() const {
  QVariantList options;
  for (const QString& colour : wishlistColorOptions(players_.records())) {
    const std::optional<QImage> image = callbacks_.rarityImage(wishlistColorChipImageKey(colour));
    options.append(QVariantMap{{QStringLiteral("key"), colour},
                               {QStringLiteral("image"), image ? QVariant(*image) : QVariant()}});
  }
  return options;
}

void TradingWishlistAddViewModel::addPlayer(const QString& playerId) {
  // A card already listed is not handed out again. existingIds_ is not touched here, so "onList"
  // turns true only when setExistingIds brings a list with the id.
  if (existingIds_.contains(playerId)) return;
  if (callbacks_.onAdd) callbacks_.onAdd(playerId);
}

void TradingWishlistAddViewModel::toggleColorPicker() {
  showColorPicker_ = !showColorPicker_;
  Q_EMIT showColorPickerChanged();
}

void TradingWishlistAddViewModel::selectColor(const QString& colorKey) {
  std::optional<QString> next;
  // next stays empty for "" and for the colour already selected. With "gold" selected, "gold"
  // clears it and "blue" replaces it; with nothing selected, "" equals the current state and
  // returns below without a signal.
  if (!colorKey.isEmpty() && filters_.selectedColor != colorKey) next = colorKey;
  if (next == filters_.selectedColor) return;
  filters_.selectedColor = std::move(next);
  filtersDidChange();
}

void TradingWishlistAddViewModel::done() {
  if (callbacks_.onDone) callbacks_.onDone();
}

}  // namespace ostrel
