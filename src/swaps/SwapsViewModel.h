#pragma once

#include <qcoro/qcorotask.h>

#include <QtQml/qqmlregistration.h>

#include <QByteArray>
#include <QColor>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <optional>
#include <vector>

#include "messages/GameRecords.h"
#include "platform/CancellableTask.h"
#include "platform/ScreenLife.h"
#include "players/PlayerLookup.h"
#include "swaps/SwapRules.h"

namespace ostrel {

class CardImageLoader;
class Clock;
class GamesGRPCService;
class GRPCLoginService;
class OnceOnlyRequests;
class PlayerDatabase;
class RandomSource;
class Settings;
class SwapsCache;
struct CardCount;

// What one successful apply paid, as the claim overlay shows it.
struct SwapClaimResult {
  QString id;  // a new random UUID per claim
  QString swapName;
  qint64 coins = 0;
  qint64 xp = 0;
  std::vector<game::SwapRewardPackResult> packs;
  QStringList newCardIds;
};

// The swaps screen: the server's swaps with the player's progress towards each (from the owned
// counts), the filter and the focused swap, the apply flow with its claim, the "swap_complete"
// event and the wishlist hand-off, and the layout values of the two layouts. Made by the main
// menu for one presentation and dropped when it closes; an apply, a refresh and the event
// started before that run to their end and then touch nothing of the screen. An apply in flight
// is the account's, not the presentation's: a screen opened again shows it applying and sends it
// no second time, and takes its SWAP back only once the owned counts are read again after it.
// Main thread only.
//
// Swaps reach QML as maps with the record's field names ("id", "name", "subtitle", "themeColor",
// "bannerImageURL", "requiredCount", "requiredCards" [{cardID, count, owned, extras, covered:
// the extras that this requirement can count on, extrasText: "1/2 extras"}], "moreRequiredText"
// ("+2" for the requirements past the third, drawn or not), "rewards" {coins,
// coinsText, xp, xpText, packs [{packID, count, countText}], players [{cardID, count}]},
// "hasRewards", "expiresAt", "maxCompletionsPerUser", "userCompletions") and the progress
// figures at the current owned counts ("total", "extras", "progress", "progressText": "3/5",
// "extrasReadyText", "ready", "tint": the theme colour, or green when ready; "theme": the theme
// colour; "closedCaption": "ENDED" or "COMPLETED" when the server no longer takes the swap, else
// ""), the summary strip's "rewardPills" [{kind, text}] and the sums' texts
// "packRewardCountText" and "playerRewardCountText". Optional values read undefined when absent.
// Every figure QML draws comes as a text.
class SwapsViewModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("The main menu makes the swaps screen's model")

  // The screen's state.
  Q_PROPERTY(QString username READ username NOTIFY userChanged)
  Q_PROPERTY(QString tradingDisplayName READ tradingDisplayName NOTIFY userChanged)
  Q_PROPERTY(bool usesPreviewData READ usesPreviewData CONSTANT)
  Q_PROPERTY(QVariantList swaps READ swapsVariant NOTIFY swapsChanged)
  Q_PROPERTY(QVariantMap ownedCounts READ ownedCountsVariant NOTIFY swapsChanged)
  // Card id as the swaps give it -> the card's display item (PlayerFaceItem map), for every
  // card the swaps and the claim name that the player lookup holds.
  Q_PROPERTY(QVariantMap playerLookup READ playerLookupVariant NOTIFY playerLookupChanged)
  // Raw card id -> face image bytes, filled by `requestCardImage`.
  Q_PROPERTY(QVariantMap imageData READ imageDataVariant NOTIFY imageDataChanged)
  Q_PROPERTY(bool isLoading READ isLoading NOTIFY stateChanged)
  Q_PROPERTY(QVariant errorMessage READ errorMessageVariant NOTIFY stateChanged)
  Q_PROPERTY(bool hasError READ hasError NOTIFY stateChanged)
  Q_PROPERTY(bool isRefreshing READ isRefreshing NOTIFY stateChanged)
  Q_PROPERTY(QVariant applyingSwapId READ applyingSwapIdVariant NOTIFY applyingChanged)
  Q_PROPERTY(QVariant rewardClaim READ rewardClaimVariant NOTIFY rewardClaimChanged)
  Q_PROPERTY(QVariant alertMessage READ alertMessageVariant NOTIFY alertChanged)
  Q_PROPERTY(QVariant focusedSwapId READ focusedSwapIdVariant WRITE setFocusedSwapIdVariant NOTIFY
                 focusChanged)
  Q_PROPERTY(QVariant selectedSwap READ selectedSwapVariant NOTIFY sheetsChanged)
  Q_PROPERTY(QVariant selectedRewardSwap READ selectedRewardSwapVariant NOTIFY sheetsChanged)
  // "all", "ready" or "missing".
  Q_PROPERTY(
      QString selectedFilter READ selectedFilter WRITE setSelectedFilter NOTIFY filterChanged)
  // [{value, label}] in case order: the filter bar's segments.
  Q_PROPERTY(QVariantList filters READ filtersVariant CONSTANT)
  Q_PROPERTY(QVariantList filteredSwaps READ filteredSwapsVariant NOTIFY filteredSwapsChanged)
  Q_PROPERTY(QVariant focusedSwap READ focusedSwapVariant NOTIFY filteredSwapsChanged)
  // The content in order of precedence: "loading", "error", "empty", "filteredEmpty", "list".
  Q_PROPERTY(QString contentState READ contentState NOTIFY filteredSwapsChanged)
  // The text of the "empty" and "filteredEmpty" states (empty otherwise).
  Q_PROPERTY(QString emptyText READ emptyText NOTIFY filteredSwapsChanged)
  // The required-cards sheet's feedback of its last add-missing tap; undefined when none.
  Q_PROPERTY(QVariant requiredSheetFeedback READ requiredSheetFeedbackVariant NOTIFY sheetsChanged)

  // The layout: inputs set by the view, values computed from them.
  Q_PROPERTY(double availableWidth READ availableWidth WRITE setAvailableWidth NOTIFY layoutChanged)
  Q_PROPERTY(bool isRegularWidth READ isRegularWidth WRITE setRegularWidth NOTIFY layoutChanged)
  Q_PROPERTY(bool isWideLayout READ isWideLayout NOTIFY layoutChanged)
  Q_PROPERTY(double contentWidth READ contentWidth NOTIFY layoutChanged)
  Q_PROPERTY(double sidebarWidth READ sidebarWidth NOTIFY layoutChanged)
  Q_PROPERTY(double workspaceWidth READ workspaceWidth NOTIFY layoutChanged)

  // The screen's user-visible texts.
  Q_PROPERTY(QVariantMap texts READ texts CONSTANT)

public:
  struct Environment {
    GRPCLoginService* gameClient = nullptr;
    GamesGRPCService* gamesClient = nullptr;
    PlayerDatabase* players = nullptr;
    CardImageLoader* images = nullptr;
    Settings* settings = nullptr;
    RandomSource* random = nullptr;
    // Null: `Clock::shared()`; it tells which swaps have ended.
    Clock* clock = nullptr;
    // Null: `OnceOnlyRequests::shared()`: the applies in flight, whichever presentation sent them.
    OnceOnlyRequests* onceOnly = nullptr;
    // Null: `SwapsCache::shared()`.
    SwapsCache* cache = nullptr;
    // The calls; each left empty is the client's own.
    std::function<QCoro::Task<std::vector<game::SwapDefinition>>()> getSwaps;
    std::function<QCoro::Task<std::vector<CardCount>>()> getOwnedCards;
    std::function<QCoro::Task<game::ApplySwapResponse>(QString)> applySwap;
    std::function<QCoro::Task<PlayerLookup>()> loadPlayerLookup;
  };
  struct Callbacks {
    std::function<void()> onClose;
    std::function<void()> onCollectionNeedsRefresh;
    std::function<void()> onStatsNeedsRefresh;
  };

  SwapsViewModel(Environment environment, Callbacks callbacks, bool usesPreviewData = false,
                 QObject* parent = nullptr);
  ~SwapsViewModel() override;

  // State as C++ sees it.
  QString username() const;
  QString tradingDisplayName() const;
  bool usesPreviewData() const { return usesPreviewData_; }
  const std::vector<game::SwapDefinition>& swaps() const { return swaps_; }
  const SwapOwnedCounts& ownedCounts() const { return ownedCounts_; }
  const PlayerLookup& lookup() const { return playerLookup_; }
  bool isLoading() const { return isLoading_; }
  const std::optional<QString>& errorMessage() const { return errorMessage_; }
  bool hasError() const { return errorMessage_.has_value(); }
  bool isRefreshing() const { return isRefreshing_; }
  const std::optional<QString>& applyingSwapId() const { return applyingSwapId_; }
  const std::optional<SwapClaimResult>& rewardClaim() const { return rewardClaim_; }
  const std::optional<QString>& alertMessage() const { return alertMessage_; }
  const std::optional<QString>& focusedSwapId() const { return focusedSwapId_; }
  void setFocusedSwapId(std::optional<QString> id);
  const std::optional<game::SwapDefinition>& selectedSwap() const { return selectedSwap_; }
  const std::optional<game::SwapDefinition>& selectedRewardSwap() const {
    return selectedRewardSwap_;
  }
  SwapsFilter filter() const { return filter_; }
  void setFilter(SwapsFilter filter);
  QString selectedFilter() const;
  void setSelectedFilter(const QString& value);
  std::vector<game::SwapDefinition> filteredSwaps() const;
  std::optional<game::SwapDefinition> focusedSwap() const;
  QString contentState() const;
  QString emptyText() const;
  const std::optional<QString>& requiredSheetFeedback() const { return requiredSheetFeedback_; }

  double availableWidth() const { return availableWidth_; }
  void setAvailableWidth(double width);
  bool isRegularWidth() const { return isRegularWidth_; }
  void setRegularWidth(bool regular);
  bool isWideLayout() const;
  double contentWidth() const;
  double sidebarWidth() const;
  double workspaceWidth() const;

  // Operations.

  // The screen came on screen: the cached list first, then a load (the appear task).
  Q_INVOKABLE void appear();
  // The screen went away: the appear task is cancelled.
  Q_INVOKABLE void disappear();
  // The top bar's back button.
  Q_INVOKABLE void close();
  // The top bar's refresh button: a load in a task of its own (nothing in preview).
  Q_INVOKABLE void requestRefresh();
  // Pulling the list or the sidebar: a load (nothing in preview).
  Q_INVOKABLE void pullToRefresh();
  // A list row was tapped: focus it and open the required-cards sheet.
  Q_INVOKABLE void selectSwap(const QString& swapId);
  // A sidebar row was tapped: focus it only.
  Q_INVOKABLE void focusSwap(const QString& swapId);
  // "REWARDS" of a row; `showFocusedRewards` is the workspace's.
  Q_INVOKABLE void showRewards(const QString& swapId);
  Q_INVOKABLE void showFocusedRewards();
  // A row's apply button; `applyFocusedSwap` is the workspace's call-to-action.
  Q_INVOKABLE void applySwap(const QString& swapId);
  Q_INVOKABLE void applyFocusedSwap();
  // The workspace's "+ ADD MISSING": the wishlist hand-off for the focused swap, its text in the
  // alert.
  Q_INVOKABLE void addFocusedMissingToWishlist();
  // The required-cards sheet's button: the hand-off for the sheet's swap, its text as the
  // sheet's feedback.
  Q_INVOKABLE void addSelectedMissingToWishlist();
  // The claim overlay's buttons.
  Q_INVOKABLE void collectReward();
  Q_INVOKABLE void shareReward();
  // The alert's "OK" (or any dismissal); the sheets closed by the user.
  Q_INVOKABLE void dismissAlert();
  Q_INVOKABLE void dismissRequiredSheet();
  Q_INVOKABLE void dismissRewardsSheet();
  // A card view needs the face of `cardId` (the raw id): loaded once into `imageData`.
  Q_INVOKABLE void requestCardImage(const QString& cardId);

  // The free functions, for the views.
  Q_INVOKABLE static QColor swapThemeColor(const QString& text);
  Q_INVOKABLE static QString compactRewardCount(double amount);
  // `kind` is "coins", "xp", "packs" or "players".
  Q_INVOKABLE static QString rewardTileValueText(const QString& kind, double amount);

  // The steps, as the operations above run them.
  // The cached list of the account, read off the main thread; shown unless a list is already.
  QCoro::Task<void> restoreCachedSwaps();
  QCoro::Task<void> loadSwaps();
  QCoro::Task<void> claimSwap(game::SwapDefinition swap);
  // (number of ids newly added, message).
  std::pair<int, QString> addMissingCardsToWishlist(const game::SwapDefinition& swap);
  void ensureFocusedSwap();

Q_SIGNALS:
  void userChanged();
  void swapsChanged();
  void playerLookupChanged();
  void imageDataChanged();
  void stateChanged();
  void applyingChanged();
  void rewardClaimChanged();
  void alertChanged();
  void focusChanged();
  void sheetsChanged();
  void filterChanged();
  void filteredSwapsChanged();
  void layoutChanged();

private:
  using Lifetime = std::shared_ptr<bool>;
  std::optional<game::SwapDefinition> swapById(const QString& swapId) const;
  Clock& clock() const;
  qint64 nowMs() const;
  // While the screen is shown: readiness is judged again when the next swap's end passes.
  void watchNextExpiry();
  std::optional<qint64> nextExpiryMs() const;
  void expiryPassed();
  void setAlertMessage(std::optional<QString> message);
  void setApplyingSwapId(std::optional<QString> id);
  OnceOnlyRequests& onceOnly() const;
  SwapsCache& cache() const;
  // In flight from here or elsewhere, or waiting for the re-read after it.
  bool isApplying(const QString& swapId) const;
  // The swap shown as applying: the one shown so far while it still is, else any other.
  void updateApplyingSwapId();
  // At appear: the applies an earlier presentation sent that are still in flight.
  void noteAppliesElsewhere();
  // An apply another presentation sent has ended: its swap stays applying until a re-read is in.
  void applyEndedElsewhere(const QString& account, const QString& kind, const QString& swapId);
  QCoro::Task<void> rereadAfterApply(QString swapId);
  // Sets the list and counts; re-runs the focus rule when their number or the counts changed.
  void replaceSwaps(std::vector<game::SwapDefinition> swaps,
                    std::optional<SwapOwnedCounts> ownedCounts);
  void setPlayerLookup(PlayerLookup lookup);
  void refreshLookupItems();
  QCoro::Task<std::vector<game::SwapDefinition>> fetchSwaps();
  QCoro::Task<std::vector<CardCount>> fetchOwnedCards();
  QCoro::Task<PlayerLookup> fetchPlayerLookup();

  QVariantMap swapVariant(const game::SwapDefinition& swap) const;
  QVariantList swapsVariant() const;
  QVariantMap ownedCountsVariant() const;
  QVariantMap playerLookupVariant() const { return lookupItems_; }
  QVariantMap imageDataVariant() const;
  QVariant errorMessageVariant() const;
  QVariant applyingSwapIdVariant() const;
  QVariant rewardClaimVariant() const;
  QVariant alertMessageVariant() const;
  QVariant focusedSwapIdVariant() const;
  void setFocusedSwapIdVariant(const QVariant& id);
  QVariant selectedSwapVariant() const;
  QVariant selectedRewardSwapVariant() const;
  QVariantList filtersVariant() const;
  QVariantList filteredSwapsVariant() const;
  QVariant focusedSwapVariant() const;
  QVariant requiredSheetFeedbackVariant() const;
  QVariantMap texts() const;

  Environment env_;
  Callbacks callbacks_;
  const bool usesPreviewData_;
  std::vector<game::SwapDefinition> swaps_;
  SwapOwnedCounts ownedCounts_;
  PlayerLookup playerLookup_;
  QVariantMap lookupItems_;
  QHash<QString, QByteArray> imageData_;
  QSet<QString> imagesRequested_;
  bool isLoading_ = true;
  std::optional<QString> errorMessage_;
  bool isRefreshing_ = false;
  std::optional<QString> applyingSwapId_;
  std::optional<SwapClaimResult> rewardClaim_;
  std::optional<QString> alertMessage_;
  std::optional<QString> focusedSwapId_;
  std::optional<game::SwapDefinition> selectedSwap_;
  std::optional<game::SwapDefinition> selectedRewardSwap_;
  std::optional<QString> requiredSheetFeedback_;
  SwapsFilter filter_ = SwapsFilter::All;
  double availableWidth_ = 0;
  bool isRegularWidth_ = false;
  // Counts the loads started; a load that finishes after a later one started writes nothing.
  std::uint64_t loadGeneration_ = 0;
  // A load stored the server's list: the cached one, read later, is older.
  bool hasServerList_ = false;
  // Swaps whose apply request is in flight (in the shared registry too): this presentation's,
  // an earlier one's, and those an earlier one's ended for whose re-read is not in yet. None is
  // sent again meanwhile.
  QSet<QString> ownApplies_;
  QSet<QString> appliesElsewhere_;
  QSet<QString> rereading_;
  std::optional<CancellableTask> appearTask_;
  bool shown_ = false;
  bool judgingExpiry_ = false;
  std::optional<CancellableTask> expiryTask_;
  ScreenLife life_;
};

}  // namespace ostrel
