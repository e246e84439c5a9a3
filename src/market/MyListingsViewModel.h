#pragma once

#include <qcoro/qcorotask.h>

#include <QtQml/qqmlregistration.h>

#include <QByteArray>
#include <QHash>
#include <QLatin1StringView>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "market/MarketRules.h"
#include "market/MyListingsRules.h"
#include "market/SoldListingsHistory.h"
#include "messages/market.pb.h"
#include "platform/CancellableTask.h"
#include "platform/SecondTicker.h"
#include "players/PlayerLookup.h"
#include "ui/KeyedListModel.h"

namespace ostrel {

class AccountBoundFeed;
class Clock;
class DuplicateCardsFullViewModel;
class MarketGRPCService;
class OnceOnlyRequests;
class Settings;
struct CardCount;

// What the seller's screen uses of other folders, as calls: tests hand in their own, the app the
// shared clients (`appMyListingsServices`).
struct MyListingsServices {
  MarketGRPCService* market = nullptr;
  std::function<QCoro::Task<std::vector<CardCount>>()> getOwnedCards;
  // The cached player lookup, loading the player list when there is none; may be empty.
  std::function<QCoro::Task<PlayerLookup>()> playerLookup;
  // A face image by name and alternatives; throws when there is none.
  std::function<QCoro::Task<QByteArray>(QString, QStringList)> loadPlayerFace;
  Clock* clock = nullptr;                // none: the shared clock
  Settings* settings = nullptr;          // none: the standard settings (the history file's user)
  OnceOnlyRequests* onceOnly = nullptr;  // none: the app's, where creates and cancels run
};
MyListingsServices appMyListingsServices();

// The seller's listings screen: the market configuration, the user's listings with their live
// feed (SubscribeMyListings, again at once after a clean end, after 2, 4, then 8 s after a
// failure; the attempt counter is never reset), the create form with its quote, the duplicates
// strip and full picker, the current and sold tabs with cancel and "Clear Sold", and the sold
// history kept across launches. A create or cancel, once sent, runs to its end in the app's
// once-only requests whether the screen stays or not; one without an answer reads the coins, the
// club and the listings again, as one with an answer does.
//
// Row lists for QML (recomputed at each read):
// - `activeRows`: [{listingID, cardID, name, price, status, expires, canceling, item, imageData}]
// - `soldSections`: [{title, rows: [{listingID, cardID, name, status, price, soldMark, item,
//   imageData}]}], each at most 20 rows
// - `stripCards`: the first ten duplicates [{cardID, name, ratingLine, count, selected, item,
//   imageData}]
class MyListingsViewModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("The main menu makes the seller's screen's model")

  Q_PROPERTY(QStringList tabs READ tabs CONSTANT)
  Q_PROPERTY(int selectedTab READ selectedTabIndex WRITE setSelectedTabIndex NOTIFY tabChanged)
  Q_PROPERTY(QString headerBadge READ headerBadge NOTIFY listingsChanged)
  Q_PROPERTY(bool isLoading READ isLoading NOTIFY listingsChanged)
  Q_PROPERTY(bool showsSpinner READ showsSpinner NOTIFY listingsChanged)
  Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY errorChanged)
  Q_PROPERTY(bool hasError READ hasError NOTIFY errorChanged)
  Q_PROPERTY(QString alertMessage READ alertMessage NOTIFY errorChanged)
  Q_PROPERTY(QString infoMessage READ infoMessage NOTIFY formChanged)
  Q_PROPERTY(QString cardIDInput READ cardIDInput WRITE setCardIDInput NOTIFY formChanged)
  Q_PROPERTY(QString buyNowInput READ buyNowInput WRITE setBuyNowInput NOTIFY formChanged)
  Q_PROPERTY(
      int selectedDuration READ selectedDuration WRITE setSelectedDuration NOTIFY formChanged)
  // [{seconds, label}]
  Q_PROPERTY(QVariantList durationOptions READ durationOptions NOTIFY formChanged)
  Q_PROPERTY(bool isQuoting READ isQuoting NOTIFY formChanged)
  Q_PROPERTY(bool isCreating READ isCreating NOTIFY formChanged)
  // {ok, title, range, tax, error}; empty when there is no quote.
  Q_PROPERTY(QVariantMap quoteSummary READ quoteSummary NOTIFY formChanged)
  // {cardID, name, ratingLine, count, item, imageData}; empty when the input names no duplicate.
  Q_PROPERTY(QVariantMap selectedCandidate READ selectedCandidate NOTIFY formChanged)
  Q_PROPERTY(bool isLoadingDuplicates READ isLoadingDuplicates NOTIFY duplicatesChanged)
  Q_PROPERTY(int duplicateCount READ duplicateCount NOTIFY duplicatesChanged)
  Q_PROPERTY(QVariantList stripCards READ stripCards NOTIFY duplicatesChanged)
  // The same cards as one item per card id, updated in place: what the strip shows.
  Q_PROPERTY(QAbstractItemModel* stripRows READ stripRows CONSTANT)
  Q_PROPERTY(int moreDuplicates READ moreDuplicates NOTIFY duplicatesChanged)
  // Also each second while the screen is up and lists any: the times left follow the clock.
  Q_PROPERTY(QVariantList activeRows READ activeRows NOTIFY activeRowsChanged)
  Q_PROPERTY(QVariantList soldSections READ soldSections NOTIFY listingsChanged)
  Q_PROPERTY(bool showsClearSold READ showsClearSold NOTIFY listingsChanged)
  Q_PROPERTY(QObject* duplicatePickerViewModel READ duplicatePickerViewModel NOTIFY
                 duplicatePickerViewModelChanged)
  Q_PROPERTY(QVariantMap texts READ texts CONSTANT)

public:
  struct Callbacks {
    std::function<void()> onClose;
    std::function<void()> onCollectionNeedsRefresh;
    std::function<void()> onStatsNeedsRefresh;
  };

  static constexpr int kListingsLimit = 100;

  MyListingsViewModel(MyListingsServices services, Callbacks callbacks, QObject* parent = nullptr);
  ~MyListingsViewModel() override;

  static QStringList tabs();
  ListingsTab selectedTab() const { return selectedTab_; }
  int selectedTabIndex() const { return static_cast<int>(selectedTab_); }
  void setSelectedTabIndex(int index);
  QString headerBadge() const;
  bool isLoading() const { return isLoading_; }
  bool showsSpinner() const;
  QString errorMessage() const { return errorMessage_.value_or(QString()); }
  bool hasError() const { return errorMessage_.has_value(); }
  QString alertMessage() const;
  QString infoMessage() const { return infoMessage_.value_or(QString()); }
  QString cardIDInput() const { return cardIDInput_; }
  void setCardIDInput(const QString& text);
  QString buyNowInput() const { return buyNowInput_; }
  void setBuyNowInput(const QString& text);
  int selectedDuration() const { return limits_.selectedDuration; }
  void setSelectedDuration(int seconds);
  QVariantList durationOptions() const;
  bool isQuoting() const { return isQuoting_; }
  bool isCreating() const { return isCreating_; }
  QVariantMap quoteSummary() const;
  QVariantMap selectedCandidate() const;
  bool isLoadingDuplicates() const { return isLoadingDuplicates_; }
  int duplicateCount() const { return static_cast<int>(duplicateCards_.size()); }
  QVariantList stripCards() const;
  KeyedListModel* stripRows() { return &stripRows_; }
  int moreDuplicates() const;
  QVariantList activeRows() const;
  QVariantList soldSections() const;
  bool showsClearSold() const { return !localSoldListings_.empty(); }
  QObject* duplicatePickerViewModel() const;
  static QVariantMap texts();

  const ListingLimits& limits() const { return limits_; }
  const std::vector<market::MarketListing>& activeListings() const { return activeListings_; }
  const std::vector<market::MarketListing>& historyListings() const { return historyListings_; }
  const std::vector<market::MarketListing>& localSoldListings() const { return localSoldListings_; }
  const std::vector<DuplicateCardCandidate>& duplicateCards() const { return duplicateCards_; }
  const QHash<QString, QByteArray>& duplicateImageData() const { return duplicateImageData_; }
  const std::optional<market::GetSellQuoteResponse>& quote() const { return quote_; }
  const QSet<QString>& cancelingListingIDs() const { return cancelingListingIDs_; }
  const ListingImagesByKey& playerImagesByCardKey() const { return playerImagesByCardKey_; }
  bool isFeedRunning() const { return streamTask_.has_value() && !streamTask_->isFinished(); }

  // The screen came on screen: the feed, the configuration, the duplicates and the history file.
  Q_INVOKABLE void appear();
  // The screen went away: the feed stops.
  Q_INVOKABLE void disappear();
  Q_INVOKABLE void close();
  // The alert's "OK".
  Q_INVOKABLE void dismissError();
  Q_INVOKABLE void requestQuote();
  Q_INVOKABLE void submitListing();
  Q_INVOKABLE void clearSelectedCard();
  Q_INVOKABLE void selectDuplicate(const QString& cardID);
  Q_INVOKABLE void showAllDuplicates();
  Q_INVOKABLE void cancelListing(const QString& listingID);
  Q_INVOKABLE void clearSoldListings();

  // The flows the actions start, for tests to await.
  QCoro::Task<void> loadMarketConfig();
  QCoro::Task<void> loadMyListings(bool showLoading);
  QCoro::Task<void> loadDuplicates();
  QCoro::Task<void> loadLocalSoldListings();
  QCoro::Task<void> runQuote();
  QCoro::Task<void> runSubmit();
  QCoro::Task<void> runCancel(QString listingID);
  // The full picker's choice.
  void pickDuplicateFromPicker(const DuplicateCardCandidate& candidate);
  void closeDuplicatePicker();

Q_SIGNALS:
  void tabChanged();
  void listingsChanged();
  void activeRowsChanged();
  void errorChanged();
  void formChanged();
  void duplicatesChanged();
  void duplicatePickerViewModelChanged();

private:
  struct ListingRequest;
  struct ListingOutcome;
  // Sends a create or cancel and applies what the account may now hold, whether the screen is
  // still there or not. Runs in the once-only requests: it never touches the screen.
  static QCoro::Task<void> sendListingRequest(std::shared_ptr<const ListingRequest> request,
                                              std::shared_ptr<ListingOutcome> outcome);
  // Runs the request there and, while the screen lives, shows its outcome and reads the lists
  // and the club again after one that changed or may have changed them. False: the request is
  // in flight already, and nothing was sent.
  QCoro::Task<bool> runListingRequest(std::shared_ptr<const ListingRequest> request,
                                      QLatin1StringView kind, QString id);
  // A create or cancel of this account that another presentation sent has ended.
  void listingRequestEndedElsewhere(const QString& account, const QString& kind, const QString& id);
  OnceOnlyRequests& onceOnly() const;
  void start(std::function<QCoro::Task<void>()> flow);
  TaskBody runStream(std::stop_token stop);
  void followTimeLeft();
  // One subscription of the feed; throws when it fails.
  QCoro::Task<void> subscribeOnce(std::stop_token stop, std::shared_ptr<AccountBoundFeed> feed);
  void applyListings(std::vector<market::MarketListing> active,
                     std::vector<market::MarketListing> history);
  void mergeSold(const std::vector<market::MarketListing>& history);
  QCoro::Task<void> refreshPlayerItems(std::vector<market::MarketListing> listings);
  // Every listing a tab shows a row for: the lists, then the kept sales a section shows.
  std::vector<market::MarketListing> shownListings() const;
  QCoro::Task<PlayerLookup> lookup();
  QCoro::Task<void> fetchDuplicateImages(std::vector<DuplicateCardCandidate> cards, int run);
  void setError(const QString& text);
  void setTab(ListingsTab tab);
  QVariantMap listingDisplay(const market::MarketListing& listing) const;
  QVariantMap candidateDisplay(const DuplicateCardCandidate& candidate) const;
  Clock& clock() const;

  MyListingsServices services_;
  Callbacks callbacks_;
  SoldListingsHistory history_;
  KeyedListModel stripRows_{QStringLiteral("cardID")};
  std::shared_ptr<bool> alive_;

  ListingsTab selectedTab_ = ListingsTab::create;
  ListingLimits limits_{defaultAllowedDurations(), kDefaultSelectedDuration,
                        kDefaultMaxActiveListings};
  std::vector<market::MarketListing> activeListings_;
  std::vector<market::MarketListing> historyListings_;
  std::vector<market::MarketListing> localSoldListings_;
  // The history file is read before anything is merged into the kept list; the newest history
  // that arrives first waits here.
  bool soldHistoryRead_ = false;
  std::optional<std::vector<market::MarketListing>> pendingSoldHistory_;
  QString cardIDInput_;
  QString buyNowInput_;
  std::optional<market::GetSellQuoteResponse> quote_;
  bool isLoading_ = false;
  quint64 listingsLoad_ = 0;
  bool isQuoting_ = false;
  bool isCreating_ = false;
  QSet<QString> cancelingListingIDs_;
  // The kind and id of each create or cancel sent from this screen and not ended yet.
  QSet<QString> sentHere_;
  std::optional<QString> errorMessage_;
  std::optional<QString> infoMessage_;
  std::vector<DuplicateCardCandidate> duplicateCards_;
  QHash<QString, QByteArray> duplicateImageData_;
  bool isLoadingDuplicates_ = false;
  int duplicatesRun_ = 0;  // the newest loader run; older runs write nothing
  ListingItemsByKey playerItemsByCardKey_;
  ListingImagesByKey playerImagesByCardKey_;
  std::optional<CancellableTask> streamTask_;
  SecondTicker timeLeft_;
  std::vector<CancellableTask> tasks_;
  std::unique_ptr<DuplicateCardsFullViewModel> duplicatePicker_;
};

}  // namespace ostrel
