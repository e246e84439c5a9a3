#pragma once

#include <qcoro/qcorotask.h>

#include <QtQml/qqmlregistration.h>

#include <QImage>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "players/PlayerLookup.h"
#include "trading/common/TradingHelpers.h"
#include "trading/room/TradingOfferPickerRules.h"
#include "trading/wishlist/WishlistRules.h"

namespace ostrel {

// The trade room's offer picker sheet: the owned cards that can be offered (two copies or more)
// and the owned packs, each tile handing its id to the room, which decides whether it joins the
// offer. The room owns it while the sheet shows and passes it the current owned lists. The card
// list is prepared off the main thread; all state is read and written on the main thread.
//
// Card tiles reach QML as maps {"id", "name", "count", "countText"}; pack tiles as {"packId",
// "name", "imageUrl" (undefined when none), "count", "countText"}; colour options as {"key",
// "image"} (the rarity picture, undefined when there is none).
class TradingOfferPickerViewModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("The trade room makes the offer picker's model")

  // "cards" or "packs".
  Q_PROPERTY(QString mode READ modeName WRITE setModeName NOTIFY modeChanged)
  Q_PROPERTY(QString title READ title NOTIFY modeChanged)
  Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY filtersChanged)
  // The selected colour key, undefined for "All".
  Q_PROPERTY(QVariant selectedColor READ selectedColorVariant NOTIFY filtersChanged)
  Q_PROPERTY(bool showColorPicker READ showColorPicker NOTIFY showColorPickerChanged)
  // The colour strip shows: the picker is open and the mode is cards.
  Q_PROPERTY(bool showsColorStrip READ showsColorStrip NOTIFY showColorPickerChanged)
  Q_PROPERTY(bool isPreparingCards READ isPreparingCards NOTIFY preparingChanged)
  Q_PROPERTY(QVariantList cardTiles READ cardTilesVariant NOTIFY cardTilesChanged)
  Q_PROPERTY(QVariantList packTiles READ packTilesVariant NOTIFY packTilesChanged)
  Q_PROPERTY(QVariantList colorOptions READ colorOptionsVariant NOTIFY preparedCardsChanged)
  // "Loading cards...", "No cards found.", "No packs owned." or "" when tiles show.
  Q_PROPERTY(QString emptyText READ emptyText NOTIFY emptyTextChanged)

public:
  struct Environment {
    // The process-wide player lookup; none: the cards are named by their ids.
    std::function<QCoro::Task<PlayerLookup>()> loadPlayerLookup;
    // The rarity picture of a colour chip; none: the collection's rarity images.
    std::function<std::optional<QImage>(QString)> rarityImage;
  };
  struct Callbacks {
    std::function<void(QString)> onAddCard;
    std::function<void(QString)> onAddPack;
    std::function<void()> onDismiss;
  };

  TradingOfferPickerViewModel(Environment environment, std::vector<OwnedCardCount> ownedCards,
                              std::vector<TradingOwnedPackGroup> ownedPacks, PickerMode initialMode,
                              Callbacks callbacks, QObject* parent = nullptr);
  ~TradingOfferPickerViewModel() override;

  // The room's current owned lists; a change of the card count prepares the cards again.
  void setOwnedCards(std::vector<OwnedCardCount> ownedCards);
  void setOwnedPacks(std::vector<TradingOwnedPackGroup> ownedPacks);

  PickerMode mode() const { return mode_; }
  void setMode(PickerMode mode);
  QString modeName() const;
  void setModeName(const QString& name);
  QString title() const;
  const QString& searchText() const { return searchText_; }
  void setSearchText(const QString& text);
  const std::optional<QString>& selectedColor() const { return selectedColor_; }
  bool showColorPicker() const { return showColorPicker_; }
  bool showsColorStrip() const { return showColorPicker_ && mode_ == PickerMode::cards; }
  bool isPreparingCards() const { return isPreparingCards_; }
  const std::vector<PreparedOwnedCard>& preparedCards() const { return preparedCards_; }
  std::vector<const PreparedOwnedCard*> filteredCards() const;
  std::vector<QString> availableColors() const;
  const std::vector<TradingOwnedPackGroup>& ownedPacks() const { return ownedPacks_; }
  QString emptyText() const;

  // The sheet came on screen: the lookup (once), then the cards unless already prepared.
  Q_INVOKABLE void appear();
  // A tile's "ADD": hands the id over, then the sheet closes.
  Q_INVOKABLE void addCard(const QString& cardId);
  Q_INVOKABLE void addPack(const QString& packId);
  Q_INVOKABLE void done();
  Q_INVOKABLE void toggleColorPicker();
  // The chip of a colour key (a blank record colour has the key ""): the selected one again
  // clears the filter, as the "All" chip does.
  Q_INVOKABLE void selectColor(const QString& colorKey);
  Q_INVOKABLE void selectAllColors();

  // The appearance steps, awaitable by tests.
  QCoro::Task<void> loadPlayerLookupIfNeeded();
  QCoro::Task<void> prepareCards(bool force);

Q_SIGNALS:
  void modeChanged();
  void filtersChanged();
  void showColorPickerChanged();
  void preparingChanged();
  void cardTilesChanged();
  void packTilesChanged();
  void preparedCardsChanged();
  void emptyTextChanged();

private:
  QCoro::Task<void> appearTask();
  void startPreparation();
  QVariantList cardTilesVariant() const;
  QVariantList packTilesVariant() const;
  QVariantList colorOptionsVariant() const;
  QVariant selectedColorVariant() const;

  Environment environment_;
  std::vector<OwnedCardCount> ownedCards_;
  std::vector<TradingOwnedPackGroup> ownedPacks_;
  Callbacks callbacks_;
  PickerMode mode_;
  QString searchText_;
  std::optional<QString> selectedColor_;
  bool showColorPicker_ = false;
  PlayerLookup playerLookup_;
  std::vector<PreparedOwnedCard> preparedCards_;
  bool isPreparingCards_ = false;
  bool prepareAgain_ = false;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace ostrel
