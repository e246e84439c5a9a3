#pragma once

#include <QtQml/qqmlregistration.h>

#include <QImage>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <functional>
#include <optional>
#include <vector>

#include "players/PlayerRecord.h"
#include "trading/wishlist/WishlistRules.h"

namespace ostrel {

// The wishlist add screen: the players list narrowed by ownership, rating bounds, colour and a
// folded name, id or rating search, as tiles that hand one card id each to `onAdd`. Starts no
// work and stores nothing. The own wishlist screen owns it while it shows and passes it the
// current wishlist. Main thread only.
//
// Tiles reach QML as maps {"id", "name" (the name, else the id), "owned", "onList"}; colour
// options as {"key", "image"} (the rarity picture, undefined when there is none).
class TradingWishlistAddViewModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("The wishlist screen makes the add screen's model")

  Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY filtersChanged)
  Q_PROPERTY(QString ratingMinText READ ratingMinText WRITE setRatingMinText NOTIFY filtersChanged)
  Q_PROPERTY(QString ratingMaxText READ ratingMaxText WRITE setRatingMaxText NOTIFY filtersChanged)
  // "All", "Owned" or "Missing".
  Q_PROPERTY(
      QString ownershipFilter READ ownershipFilter WRITE setOwnershipFilter NOTIFY filtersChanged)
  Q_PROPERTY(QStringList ownershipFilters READ ownershipFilters CONSTANT)
  Q_PROPERTY(QVariant selectedColor READ selectedColorVariant NOTIFY filtersChanged)
  Q_PROPERTY(bool showColorPicker READ showColorPicker NOTIFY showColorPickerChanged)
  Q_PROPERTY(QVariantList tiles READ tilesVariant NOTIFY tilesChanged)
  Q_PROPERTY(QVariantList colorOptions READ colorOptionsVariant NOTIFY playersChanged)
  Q_PROPERTY(bool isRegularWidth READ isRegularWidth WRITE setRegularWidth NOTIFY layoutChanged)
  Q_PROPERTY(int gridColumns READ gridColumns NOTIFY layoutChanged)

public:
  struct Callbacks {
    std::function<void(QString)> onAdd;
    std::function<void()> onDone;
    // The rarity picture of a chip's image key; empty: the collection's rarity images.
    std::function<std::optional<QImage>(QString)> rarityImage;
  };

  TradingWishlistAddViewModel(PlayerList players, OwnedCountsByKey ownedLookup,
                              QStringList existingIds, Callbacks callbacks,
                              QObject* parent = nullptr);
  ~TradingWishlistAddViewModel() override;

  // The presenter's current values.
  void setPlayers(PlayerList players);
  void setOwnedLookup(OwnedCountsByKey ownedLookup);
  void setExistingIds(QStringList existingIds);

  const QString& searchText() const { return filters_.searchText; }
  void setSearchText(const QString& text);
  const QString& ratingMinText() const { return filters_.ratingMinText; }
  void setRatingMinText(const QString& text);
  const QString& ratingMaxText() const { return filters_.ratingMaxText; }
  void setRatingMaxText(const QString& text);
  QString ownershipFilter() const;
  void setOwnershipFilter(const QString& name);
  QStringList ownershipFilters() const;
  const std::optional<QString>& selectedColor() const { return filters_.selectedColor; }
  bool showColorPicker() const { return showColorPicker_; }
  bool isRegularWidth() const { return isRegularWidth_; }
  void setRegularWidth(bool regular);
  int gridColumns() const { return isRegularWidth_ ? 4 : 3; }
  std::vector<const PlayerRecord*> filteredPlayers() const;

  Q_INVOKABLE void addPlayer(const QString& playerId);
  Q_INVOKABLE void toggleColorPicker();
  // A colour chip ("" is the "All" chip): the same colour again clears it.
  Q_INVOKABLE void selectColor(const QString& colorKey);
  Q_INVOKABLE void done();

Q_SIGNALS:
  void filtersChanged();
  void showColorPickerChanged();
  void tilesChanged();
  void playersChanged();
  void layoutChanged();

private:
  QVariantList tilesVariant() const;
  QVariantList colorOptionsVariant() const;
  QVariant selectedColorVariant() const;
  void filtersDidChange();

  PlayerList players_;
  std::vector<WishlistPlayerRow> playerRows_;  // points into players_
  OwnedCountsByKey ownedLookup_;
  QStringList existingIds_;
  Callbacks callbacks_;
  WishlistAddFilters filters_;
  bool showColorPicker_ = false;
  bool isRegularWidth_ = false;
};

}  // namespace ostrel
