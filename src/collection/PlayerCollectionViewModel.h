#pragma once

#include <qcoro/qcorotask.h>

#include <QtQml/qqmlregistration.h>

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <optional>
#include <vector>

#include "collection/CollectionDetailViewModel.h"
#include "collection/CollectionFilters.h"
#include "collection/CollectionPaging.h"
#include "collection/FilteredCollectionCard.h"
#include "platform/CancellableTask.h"
#include "platform/ScreenLife.h"
#include "players/PlayerRecord.h"

namespace ostrel {

class CollectionGroupsViewModel;
class GRPCLoginService;
class PlayerDatabase;
class Settings;
struct CardCount;

// The collection screen: the shared groups model's grid, the rating and colour filters over the
// owned cards (from the collection cards cache, else the server group by group), the paged
// filtered grid with the faces already in the image cache, the colour chips and the detail
// screen of a picked group. Made by the main menu for one presentation. Main thread.
//
// The newest load of the owned cards wins: one that finishes after a later one started writes
// nothing. An image pass merges its finds into the current list by card id.
//
// Group tiles reach QML as maps {id, name, owned, total, displayName, percentText, countText,
// ringFraction}; filtered cards as {id, count, item (PlayerFaceItem map or null), imageData}.
class PlayerCollectionViewModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("The main menu makes the collection screen's model")

  Q_PROPERTY(QVariantList groupTiles READ groupTilesVariant NOTIFY groupsChanged)
  Q_PROPERTY(bool isLoading READ isLoading NOTIFY groupsStateChanged)
  Q_PROPERTY(QString errorMessage READ errorMessageText NOTIFY groupsStateChanged)
  Q_PROPERTY(bool hasError READ hasError NOTIFY groupsStateChanged)
  // The content area: "loading", "error", "filtered" or "groups".
  Q_PROPERTY(QString contentState READ contentState NOTIFY contentStateChanged)
  Q_PROPERTY(QString ratingMinText READ ratingMinText WRITE setRatingMinText NOTIFY filtersChanged)
  Q_PROPERTY(QString ratingMaxText READ ratingMaxText WRITE setRatingMaxText NOTIFY filtersChanged)
  // The chosen colour key; undefined for all colours.
  Q_PROPERTY(QVariant selectedColor READ selectedColorVariant WRITE setSelectedColorVariant NOTIFY
                 filtersChanged)
  Q_PROPERTY(bool filtersActive READ filtersActive NOTIFY filtersChanged)
  Q_PROPERTY(bool showColorPicker READ showColorPicker NOTIFY colorPickerChanged)
  Q_PROPERTY(QStringList availableColors READ availableColors NOTIFY availableColorsChanged)
  Q_PROPERTY(bool isFilterLoading READ isFilterLoading NOTIFY filterStateChanged)
  Q_PROPERTY(QString filterError READ filterErrorText NOTIFY filterStateChanged)
  Q_PROPERTY(bool hasFilterError READ hasFilterError NOTIFY filterStateChanged)
  // The filtered area: "loading", "error", "cards" or "empty".
  Q_PROPERTY(QString filteredState READ filteredState NOTIFY contentStateChanged)
  Q_PROPERTY(int filteredCount READ filteredCount NOTIFY filteredChanged)
  Q_PROPERTY(int filteredPageIndex READ filteredPageIndex NOTIFY filteredChanged)
  Q_PROPERTY(QVariantList filteredPageCards READ filteredPageCardsVariant NOTIFY filteredChanged)
  Q_PROPERTY(QString filteredRangeText READ filteredRangeText NOTIFY filteredChanged)
  Q_PROPERTY(QString filteredPageText READ filteredPageText NOTIFY filteredChanged)
  Q_PROPERTY(bool hasPreviousFilteredPage READ hasPreviousFilteredPage NOTIFY filteredChanged)
  Q_PROPERTY(bool hasNextFilteredPage READ hasNextFilteredPage NOTIFY filteredChanged)
  // The picked group's detail screen while it is presented, else null.
  Q_PROPERTY(QObject* detailViewModel READ detailViewModelObject NOTIFY selectedGroupChanged)
  Q_PROPERTY(QString playerDataSource READ playerDataSource NOTIFY playerDataSourceChanged)
  // How many tiles' artworks are held, filled by `requestGroupImage`; a tile reads its own with
  // `groupImage`. A picture handed over inside a map was released by the QML engine once the
  // binding that read the map ended: a tile made later found nothing in it.
  Q_PROPERTY(int groupImageCount READ groupImageCount NOTIFY groupImagesChanged)
  Q_PROPERTY(QVariantMap texts READ texts CONSTANT)

public:
  struct Environment {
    // The shared groups model.
    CollectionGroupsViewModel* groups = nullptr;
    // The player list; throws when it cannot be loaded.
    std::function<QCoro::Task<PlayerList>()> loadPlayers;
    // The collection cards cache: every owned card (counts summed), and one group's cards.
    std::function<QCoro::Task<std::vector<CardCount>>()> ownedCardEntries;
    std::function<QCoro::Task<std::vector<CardCount>>(QString)> cachedGroupCards;
    std::function<QCoro::Task<void>(QString, std::vector<CardCount>)> storeGroupCards;
    // `GetCollectionCards` with a group's name as its colour.
    std::function<QCoro::Task<std::vector<CardCount>>(QString)> getCollectionCards;
    // The image prefetcher's record, the image cache's reads, and the detail images' store.
    std::function<QCoro::Task<void>(QStringList)> recordImageIds;
    std::function<QCoro::Task<QHash<QString, QByteArray>>(QStringList)> cachedImages;
    std::function<void(QString, QHash<QString, QByteArray>)> storeGroupImages;
    // A group tile's artwork: the rarity art in memory, else downloaded, else the "world_tour"
    // art; none when there is none.
    std::function<QCoro::Task<std::optional<QImage>>(QString)> loadGroupImage;
    Settings* settings = nullptr;

    // Over the app's shared stores, the game client and the player database.
    static Environment forApp(GRPCLoginService* gameClient, PlayerDatabase* players,
                              Settings* settings);
  };

  static constexpr int kFilteredCardsPerPage = 50;

  PlayerCollectionViewModel(Environment environment, std::function<void()> onClose,
                            QObject* parent = nullptr);
  ~PlayerCollectionViewModel() override;

  QVariantList groupTilesVariant() const;
  bool isLoading() const;
  QString errorMessageText() const;
  bool hasError() const;
  QString contentState() const;
  const CollectionFilters& filters() const { return filters_; }
  const QString& ratingMinText() const { return filters_.ratingMinText; }
  void setRatingMinText(const QString& text);
  const QString& ratingMaxText() const { return filters_.ratingMaxText; }
  void setRatingMaxText(const QString& text);
  const std::optional<QString>& selectedColor() const { return filters_.selectedColor; }
  void setSelectedColor(std::optional<QString> color);
  bool filtersActive() const { return ostrel::filtersActive(filters_); }
  bool showColorPicker() const { return showColorPicker_; }
  const QStringList& availableColors() const { return availableColors_; }
  bool isFilterLoading() const { return isFilterLoading_; }
  const std::optional<QString>& filterError() const { return filterError_; }
  QString filterErrorText() const { return filterError_.value_or(QString()); }
  bool hasFilterError() const { return filterError_.has_value(); }
  QString filteredState() const;
  const std::vector<FilteredCollectionCard>& allOwnedCards() const { return allOwnedCards_; }
  std::vector<FilteredCollectionCard> filteredCards() const;
  int filteredCount() const { return static_cast<int>(filteredPositions_.size()); }
  int filteredPageIndex() const { return filteredPageIndex_; }
  CollectionPage filteredPage() const;
  std::vector<FilteredCollectionCard> filteredPageCards() const;
  QString filteredRangeText() const { return filteredPage().rangeText; }
  QString filteredPageText() const { return filteredPage().pageText; }
  bool hasPreviousFilteredPage() const { return filteredPage().hasPrevious; }
  bool hasNextFilteredPage() const { return filteredPage().hasNext; }
  CollectionDetailViewModel* detailViewModel() const { return detail_.get(); }
  const QString& playerDataSource() const { return playerDataSource_; }
  bool hasPreparedData() const { return hasPreparedData_; }

  // The screen came on screen: the one-time warm-up, a groups load, the data source.
  Q_INVOKABLE void appear();
  // The back button of the home screen.
  Q_INVOKABLE void close();
  // Pull to refresh on the groups grid / the filtered grid.
  Q_INVOKABLE void refreshCollections();
  Q_INVOKABLE void refreshFiltered();
  // The palette button: the chips open or close, and the colours load once.
  Q_INVOKABLE void togglePalette();
  // A colour chip: that colour, or all colours when it was already chosen. `chooseAllColors` is
  // the "All" chip.
  Q_INVOKABLE void toggleColor(const QString& color);
  Q_INVOKABLE void chooseAllColors();
  Q_INVOKABLE void goToPreviousFilteredPage();
  Q_INVOKABLE void goToNextFilteredPage();
  // A group tile (by its position in `groupTiles`): its detail screen opens.
  Q_INVOKABLE void selectGroup(int index);
  // The detail screen's back button.
  Q_INVOKABLE void closeDetail();
  // A group tile came on screen: its artwork loads unless it is held.
  Q_INVOKABLE void requestGroupImage(const QString& groupName);
  // The group's artwork (QImage) once held, else undefined.
  Q_INVOKABLE QVariant groupImage(const QString& groupName) const;

  // The steps, as the operations above run them.
  QCoro::Task<void> prepareData();
  QCoro::Task<void> loadAvailableColors();
  QCoro::Task<void> loadFilteredCards(bool forceRefresh);
  QCoro::Task<std::vector<CardCount>> fetchOwnedCardsByGroup();
  QCoro::Task<void> attachCachedFaceImages();
  QCoro::Task<void> handleFiltersChanged();
  // Completes when every task started so far has ended (tests).
  QCoro::Task<void> waitForTasks();

Q_SIGNALS:
  void groupsChanged();
  void groupsStateChanged();
  void contentStateChanged();
  void filtersChanged();
  void colorPickerChanged();
  void availableColorsChanged();
  void filterStateChanged();
  void filteredChanged();
  void selectedGroupChanged();
  void playerDataSourceChanged();
  void groupImagesChanged();

private:
  void filtersEdited();
  void applyFilters();
  void setFilteredPageIndex(int index);
  void setFilterLoading(bool loading, std::optional<QString> error);
  QCoro::Task<std::vector<FilteredCollectionCard>> makeCards(std::vector<CardCount> pairs);
  QCoro::Task<void> loadGroups(bool forceRefresh);
  QVariantList filteredPageCardsVariant() const;
  QObject* detailViewModelObject() const;
  QVariant selectedColorVariant() const;
  void setSelectedColorVariant(const QVariant& color);
  QVariantMap texts() const;
  int groupImageCount() const { return int(groupImages_.size()); }
  bool reviewPlaceholderMode() const;

  Environment env_;
  std::function<void()> onClose_;
  CollectionFilters filters_;
  bool showColorPicker_ = false;
  QStringList availableColors_;
  std::vector<FilteredCollectionCard> allOwnedCards_;
  std::vector<std::size_t> filteredPositions_;  // into allOwnedCards_
  bool isFilterLoading_ = false;
  std::optional<QString> filterError_;
  int filteredPageIndex_ = 0;
  bool hasPreparedData_ = false;
  QString playerDataSource_;
  std::unique_ptr<CollectionDetailViewModel> detail_;
  QHash<QString, QImage> groupImages_;
  QSet<QString> groupImagesRequested_;
  std::uint64_t filterLoads_ = 0;
  ScreenLife life_;  // last: its tasks end before the rest goes
};

// The card as QML reads it.
QVariantMap filteredCollectionCardVariant(const FilteredCollectionCard& card);

}  // namespace ostrel
