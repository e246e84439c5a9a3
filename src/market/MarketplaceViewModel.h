#pragma once

#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorotask.h>

#include <QByteArray>
#include <QObject>
#include <QSet>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <functional>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "market/MarketRules.h"
#include "messages/market.pb.h"
#include "platform/CancellableTask.h"
#include "platform/ScreenLife.h"
#include "platform/SecondTicker.h"
#include "players/PlayerLookup.h"
#include "ui/KeyedListModel.h"

namespace ostrel {

class AccountBoundFeed;
class Clock;
class GRPCLoginService;
class MarketGRPCService;
class Settings;
struct CardCount;

// The marketplace screen: the live listings of every seller (a first load, then the
// SubscribeMarketListings feed: a snapshot after each subscription and merged updates, with a
// back-off of 2, 4, then 8 s after failures), the owned counts and display items of the listed
// cards, their face images, the search, sort and pages, Buy Now with its purchase overlay, and the
// error alert. Made by the main menu for one presentation; a purchase started before the screen
// closed runs to its end and still calls the refresh callbacks. What a reply or a feed message
// brings after its account signed out is dropped. Main thread only.
//
// Listing rows reach QML as maps: "listingID", "cardID", "title", "colorLabel", "isSbc",
// "sellerName", "priceText", "timeLeftText", "canBuy", "isOwnListing", "ownedText", "isOwned",
// "isBusy", "item" (the PlayerFaceItem map, or undefined) and "imageData" (face bytes, or
// undefined). The user's own listings offer no Buy Now and read as owned (the listing holds the
// card).
//
// Owned counts are kept per card key: each counts call writes the keys it asked for, unless a
// call sent later has written that key already; a failed call keeps what was known and leaves its
// keys to be asked again by the next feed message or load, as does a purchase for its card.
class MarketplaceViewModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("The main menu makes the marketplace screen's model")

  Q_PROPERTY(bool isLoading READ isLoading NOTIFY stateChanged)
  // "loading", "list" or "empty".
  Q_PROPERTY(QString bodyState READ bodyState NOTIFY stateChanged)
  Q_PROPERTY(QString emptyText READ emptyText NOTIFY stateChanged)
  Q_PROPERTY(bool hasError READ hasError NOTIFY stateChanged)
  Q_PROPERTY(QString alertMessage READ alertMessage NOTIFY stateChanged)
  Q_PROPERTY(int listingCount READ listingCount NOTIFY listingsChanged)

  Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY searchTextChanged)
  // A raw value of the sort options ("timeOrder", ...).
  Q_PROPERTY(
      QString selectedSort READ selectedSort WRITE setSelectedSort NOTIFY selectedSortChanged)
  Q_PROPERTY(QString selectedSortTitle READ selectedSortTitle NOTIFY selectedSortChanged)
  // [{value, label}] in menu order.
  Q_PROPERTY(QVariantList sortOptions READ sortOptions CONSTANT)

  // The listing section, recomputed from the state above whenever it changes.
  Q_PROPERTY(QVariantList pagedListings READ pagedListings NOTIFY sectionChanged)
  // The same rows as one item per listing id, updated in place: what the list shows.
  Q_PROPERTY(QAbstractItemModel* listingRows READ listingRows CONSTANT)
  Q_PROPERTY(QString resultsText READ resultsText NOTIFY sectionChanged)
  Q_PROPERTY(bool hasMatches READ hasMatches NOTIFY sectionChanged)
  Q_PROPERTY(bool showsPageRow READ showsPageRow NOTIFY sectionChanged)
  Q_PROPERTY(QString pageText READ pageText NOTIFY sectionChanged)
  Q_PROPERTY(bool canGoToPreviousPage READ canGoToPreviousPage NOTIFY sectionChanged)
  Q_PROPERTY(bool canGoToNextPage READ canGoToNextPage NOTIFY sectionChanged)
  Q_PROPERTY(int currentPage READ clampedPage NOTIFY sectionChanged)

  // The purchase overlay while a bought listing is shown: {listingID, title, priceText, item,
  // imageData}; undefined otherwise.
  Q_PROPERTY(QVariant purchasedOverlay READ purchasedOverlay NOTIFY purchasedOverlayChanged)
  Q_PROPERTY(
      bool isPurchasedOverlayShown READ isPurchasedOverlayShown NOTIFY purchasedOverlayChanged)

  Q_PROPERTY(QVariantMap texts READ texts CONSTANT)

public:
  struct Environment {
    MarketGRPCService* market = nullptr;     // null: the shared client
    GRPCLoginService* gameClient = nullptr;  // null: the shared client
    Settings* settings = nullptr;            // null: the standard settings
    Clock* clock = nullptr;                  // null: the shared clock
    // The player lookup held now, and a load of the player list; empty: the player database's.
    std::function<QCoro::Task<PlayerLookup>()> cachedPlayerLookup;
    std::function<QCoro::Task<void>()> loadPlayers;
    // The owned cards; empty: the game client's.
    std::function<QCoro::Task<std::vector<CardCount>>()> getOwnedCards;
    // A face image by name and alternatives; empty: the shared card-image loader.
    std::function<QCoro::Task<QByteArray>(QString, QStringList)> loadPlayerFace;
  };
  struct Callbacks {
    std::function<void()> onClose;
    std::function<void()> onCollectionNeedsRefresh;
    std::function<void()> onStatsNeedsRefresh;
  };

  MarketplaceViewModel(Environment environment, Callbacks callbacks, QObject* parent = nullptr);
  ~MarketplaceViewModel() override;

  // State as C++ sees it.
  const std::vector<market::MarketListing>& listings() const { return listings_; }
  bool isLoading() const { return isLoading_; }
  const std::optional<QString>& errorMessage() const { return errorMessage_; }
  bool hasError() const { return errorMessage_.has_value(); }
  QString alertMessage() const;
  QString bodyState() const;
  QString emptyText() const;
  int listingCount() const { return static_cast<int>(listings_.size()); }
  const QSet<QString>& buyingListingIDs() const { return buyingListingIDs_; }
  bool isBuying(const QString& listingID) const { return buyingListingIDs_.contains(listingID); }
  const std::optional<market::MarketListing>& boughtListing() const { return boughtListing_; }
  const ListingItemsByKey& playerItemsByCardKey() const { return playerItemsByCardKey_; }
  const ListingImagesByKey& playerImagesByCardKey() const { return playerImagesByCardKey_; }
  const std::unordered_map<std::string, qint64>& ownedCountsByCardKey() const {
    return ownedCountsByCardKey_;
  }
  bool isStreaming() const { return streamTask_.has_value(); }
  QString tradingDisplayName() const;

  QString searchText() const { return searchText_; }
  void setSearchText(const QString& text);
  QString selectedSort() const;
  void setSelectedSort(const QString& rawValue);
  MarketplaceSortOption sort() const { return sort_; }
  void setSort(MarketplaceSortOption sort);
  QString selectedSortTitle() const;
  QVariantList sortOptions() const;

  std::vector<const market::MarketListing*> filteredListings();
  std::vector<const market::MarketListing*> pagedListingsOfPage();
  QVariantList pagedListings();
  KeyedListModel* listingRows() { return &listingRows_; }
  QString resultsText();
  bool hasMatches();
  int totalPages();
  int clampedPage();
  bool showsPageRow();
  QString pageText();
  bool canGoToPreviousPage();
  bool canGoToNextPage();
  int storedPage() const { return currentPage_; }

  QVariant purchasedOverlay() const;
  bool isPurchasedOverlayShown() const { return boughtListing_.has_value(); }
  QVariantMap texts() const;

  // Operations.

  // The screen was shown: any running feed stops and a new one starts (a load, then the feed).
  Q_INVOKABLE void startStream();
  // The screen went away: the feed stops; message processing already started runs to its end.
  Q_INVOKABLE void stopStream();
  Q_INVOKABLE void close();
  // A card's Buy Now: buys at once in a task of its own; nothing while that listing is in flight.
  Q_INVOKABLE void startBuy(const QString& listingID);
  // "Done" or the dimmed backdrop.
  Q_INVOKABLE void dismissPurchasedOverlay();
  // The alert's "OK".
  Q_INVOKABLE void dismissAlert();
  Q_INVOKABLE void previousPage();
  Q_INVOKABLE void nextPage();

  // The steps, as the operations above run them.
  // The listings and their counts; the items and images load on in a task of their own.
  QCoro::Task<void> loadListings(bool showLoading);
  QCoro::Task<void> buy(QString listingID);
  void handleStreamListings(const std::vector<market::MarketListing>& listings);
  std::vector<market::MarketListing> mergeStreamUpdate(
      const std::vector<market::MarketListing>& listings);
  QCoro::Task<void> refreshOwnedCounts(std::vector<market::MarketListing> listings);
  QCoro::Task<void> refreshPlayerItems(std::vector<market::MarketListing> listings);
  QCoro::Task<void> loadPlayerImages(std::vector<std::string> keys);

Q_SIGNALS:
  void stateChanged();
  void listingsChanged();
  void searchTextChanged();
  void selectedSortChanged();
  void sectionChanged();
  void purchasedOverlayChanged();
  void buyingChanged();
  void imagesChanged();

private:
  using Lifetime = std::shared_ptr<bool>;
  TaskBody runFeed(std::stop_token stop);
  // One subscription: its first message is a snapshot; throws when it fails.
  QCoro::Task<void> subscribeOnce(std::stop_token stop, std::shared_ptr<AccountBoundFeed> feed);
  QCoro::Task<void> processStreamKeys(std::vector<market::MarketListing> listings);
  // A listing whose card's count is neither held nor being asked for.
  bool hasUncountedListing() const;
  // Then the counts of every listing.
  void refreshOwnedCountsOfFeed();
  QCoro::Task<void> refreshOwnedCountsWhileWanted();
  // Counts that failed are asked again after `kOwnedCountsRetryDelay`, also when the feed is
  // quiet; one wait at a time.
  void retryOwnedCountsSoon();
  // The count of a bought card has changed, or may have: asked again, and no answer to a call
  // sent before writes it.
  void recountCard(const market::MarketListing& listing);
  // While the screen is up and lists anything, its times left follow the clock each second.
  void followTimeLeft();
  void applyListings(std::vector<market::MarketListing> listings, bool resetPage);
  void setErrorMessage(std::optional<QString> message);
  void setCurrentPage(int page);
  QVariantMap rowOf(const market::MarketListing& listing);
  MarketGRPCService& market() const;
  GRPCLoginService& gameClient() const;

  Environment env_;
  Callbacks callbacks_;

  std::vector<market::MarketListing> listings_;
  bool isLoading_ = false;
  std::optional<QString> errorMessage_;
  QSet<QString> buyingListingIDs_;
  bool expectingStreamFullSnapshot_ = false;
  ListingItemsByKey playerItemsByCardKey_;
  ListingImagesByKey playerImagesByCardKey_;
  QString searchText_;
  MarketplaceSortOption sort_ = MarketplaceSortOption::timeOrder;
  std::optional<market::MarketListing> boughtListing_;
  std::unordered_map<std::string, qint64> ownedCountsByCardKey_;
  // Card keys whose count is held or being asked for; a failed call or a purchase takes its out.
  std::unordered_set<std::string> countedKeys_;
  quint64 countsRefreshes_ = 0;  // counts calls started
  // Per card key, the counts call whose answer it holds: an older answer does not overwrite it.
  std::unordered_map<std::string, quint64> countRefreshOfKey_;
  bool countsRefreshRunning_ = false;
  bool countsRefreshAgain_ = false;
  bool countsRetryWaiting_ = false;
  int currentPage_ = 1;
  quint64 listingsLoad_ = 0;
  KeyedListModel listingRows_{QStringLiteral("listingID")};
  ListingSearchMemo searchKeys_;

  std::optional<CancellableTask> streamTask_;
  SecondTicker timeLeft_;
  ScreenLife life_;  // last: it ends first
};

}  // namespace ostrel
