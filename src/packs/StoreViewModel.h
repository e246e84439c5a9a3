#pragma once

#include <qcoro/qcorotask.h>

#include <QtQml/qqmlregistration.h>

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <optional>
#include <vector>

#include "cards/PackImageLoader.h"
#include "messages/game.pb.h"
#include "packs/PackCardDisplay.h"
#include "packs/PackCatalogue.h"
#include "packs/PackFlowEnvironment.h"
#include "packs/StoreRules.h"
#include "packs/results/PackResultsViewModel.h"
#include "platform/CallOutcome.h"
#include "platform/CancellableTask.h"
#include "platform/ScreenLife.h"
#include "players/AccountScope.h"
#include "ui/KeyedListModel.h"

namespace ostrel {

struct PackRequestFailure;

// The coin store: today's packs (bought for coins and opened at once), the saved packs (bought
// earlier, opened one at a time) and the tokens tab; the purchase, save and open flows with
// their game events, the error banner and the saved-pack toast, and the results of an opening
// with their new flags and faces. The menu makes one per presentation. Main thread only.
//
// A flow that is still running when the screen goes keeps what it needs (clients, owned-card
// file, callbacks) in a context of its own: it finishes, reports its events and calls back, and
// leaves the gone screen alone.
class StoreViewModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("The main menu makes the store's model")
  Q_PROPERTY(qint64 coins READ coins WRITE setCoins NOTIFY coinsChanged)
  Q_PROPERTY(QString coinText READ coinText NOTIFY coinsChanged)
  Q_PROPERTY(QString selectedTab READ selectedTabName WRITE selectTab NOTIFY selectedTabChanged)
  // Rows of today's packs (see `packRow`) and of the saved groups as the lists draw them: the
  // first 1,000 of each, updated in place by id.
  Q_PROPERTY(QAbstractItemModel* packRowModel READ packRowModel CONSTANT)
  Q_PROPERTY(QAbstractItemModel* ownedRowModel READ ownedRowModel CONSTANT)
  Q_PROPERTY(bool isLoadingPacks READ isLoadingPacks NOTIFY loadingChanged)
  Q_PROPERTY(bool isLoadingOwned READ isLoadingOwned NOTIFY loadingChanged)
  Q_PROPERTY(bool isRequestInFlight READ isRequestInFlight NOTIFY busyChanged)
  Q_PROPERTY(bool isBuyingPack READ isBuyingPack NOTIFY busyChanged)
  Q_PROPERTY(int purchaseQuantity READ purchaseQuantity WRITE setPurchaseQuantity NOTIFY
                 purchaseQuantityChanged)
  Q_PROPERTY(QString errorMessage READ errorMessageText NOTIFY errorMessageChanged)
  Q_PROPERTY(bool showsErrorBanner READ showsErrorBanner NOTIFY errorMessageChanged)
  Q_PROPERTY(bool showResults READ showResults NOTIFY resultsChanged)
  // The results screen of the last opening while it is shown, else null.
  Q_PROPERTY(QObject* resultsViewModel READ resultsViewModelObject NOTIFY resultsViewModelChanged)
  // {id, title, imageUrl} of the saved-pack toast; empty without one.
  Q_PROPERTY(QVariantMap savedPackToast READ savedPackToastVariant NOTIFY savedPackToastChanged)
  // The lists' loading and empty texts: loadingPacks, loadingOwnedPacks, noPacks, noOwnedPacks.
  Q_PROPERTY(QVariantMap texts READ texts CONSTANT)

public:
  using Environment = PackFlowEnvironment;
  using Callbacks = PackFlowCallbacks;

  static constexpr std::chrono::milliseconds kBannerDuration{2500};
  static constexpr std::chrono::milliseconds kToastDuration{2600};
  static const std::vector<int>& purchaseQuantityOptions();

  StoreViewModel(std::int64_t coins, Environment environment, Callbacks callbacks,
                 QObject* parent = nullptr);
  ~StoreViewModel() override;

  std::int64_t coins() const { return coins_; }
  void setCoins(std::int64_t coins);
  QString coinText() const { return storeCompactCoinText(coins_); }
  StoreTab selectedTabValue() const { return selectedTab_; }
  QString selectedTabName() const;
  void selectTab(const QString& name);
  const std::vector<PackDefinition>& packs() const { return packs_; }
  const std::vector<game::OwnedPack>& ownedPacks() const { return ownedPacks_; }
  const std::vector<OwnedPackGroup>& groups() const { return groups_; }
  bool isLoadingPacks() const { return isLoadingPacks_; }
  bool isLoadingOwned() const { return isLoadingOwned_; }
  bool hasLoadedData() const { return hasLoadedData_; }
  bool isRequestInFlight() const { return isRequestInFlight_; }
  bool isBuyingPack() const { return isBuyingPack_; }
  int purchaseQuantity() const { return purchaseQuantity_; }
  void setPurchaseQuantity(int quantity);
  const std::optional<QString>& errorMessage() const { return errorMessage_; }
  bool showsErrorBanner() const { return errorMessage_ && !errorMessage_->isEmpty(); }
  bool showResults() const { return showResults_; }
  const std::vector<PackCardDisplay>& openedCards() const { return openedCards_; }
  const std::optional<PackDefinition>& savedPackToast() const { return savedPackToast_; }

  // The rows the lists show, at most `kShownListLimit` of each.
  QVariantList packRows() const;
  QVariantList ownedRows() const;
  KeyedListModel* packRowModel() { return &packRowModel_; }
  KeyedListModel* ownedRowModel() { return &ownedRowModel_; }
  PackResultsViewModel* resultsViewModel() const { return resultsViewModel_.get(); }
  QVariantMap savedPackToastVariant() const;
  static QVariantMap texts();
  // One catalogue row at `nowMs`: {id, title, imageUrl, countText, timeText, chips,
  // description, priceText, wideGauge, mainTitle, mainSymbol, mainDisabled, showsSave,
  // saveDisabled}.
  QVariantMap packRow(const PackDefinition& pack, std::int64_t nowMs) const;

  // The column's geometry (see storeLayoutMetrics) as {wide, sideMargin, contentWidth,
  // heroHeight, topInset, columnSpacing, bottomPadding, closeLeadingPadding}.
  Q_INVOKABLE static QVariantMap layoutMetrics(double width, double height, double safeTop,
                                               double safeBottom, bool regularWidth);
  Q_INVOKABLE static QVariantList quantityOptions();

  // The screen's task on every appearance: loads both lists the first time only.
  Q_INVOKABLE void appear();
  // The top bar's refresh.
  Q_INVOKABLE void refresh();
  // The rows' actions, by pack id and group id.
  Q_INVOKABLE void buy(const QString& packId);
  Q_INVOKABLE void saveForLater(const QString& packId);
  Q_INVOKABLE void openGroup(const QString& groupId);
  Q_INVOKABLE void closeResults();
  // The close button: the caller's close.
  Q_INVOKABLE void close();

  // The flows themselves, for the actions above and for tests.
  QCoro::Task<void> loadStoreOnAppear();
  QCoro::Task<void> refreshStore();
  QCoro::Task<void> loadTodayPacks();
  QCoro::Task<void> loadOwnedPacks();
  QCoro::Task<void> buyPack(PackDefinition pack);
  QCoro::Task<void> savePackForLater(PackDefinition pack);
  QCoro::Task<void> openSavedGroup(OwnedPackGroup group);

  struct Context;

Q_SIGNALS:
  void coinsChanged();
  void selectedTabChanged();
  void rowsChanged();
  void loadingChanged();
  void busyChanged();
  void purchaseQuantityChanged();
  void errorMessageChanged();
  void resultsChanged();
  void openedCardsChanged();
  void resultsViewModelChanged();
  void savedPackToastChanged();

private:
  friend struct Context;
  // `account` is the account that sent the request; called while it is signed in.
  static QCoro::Task<void> revealOpenedCards(std::shared_ptr<Context> context, QStringList cardIds,
                                             std::vector<std::int32_t> ratings, bool purchase,
                                             AccountScope account);
  static QCoro::Task<void> loadResultFaces(std::shared_ptr<Context> context, QStringList cardIds);
  // Ends a store call's request: a throw (no reply) or a refusal shows its text on the screen,
  // if it is still there. True when the call succeeded.
  template <typename Reply>
  static bool settleReply(StoreViewModel* model,
                          const CallOutcome<Reply, PackRequestFailure>& outcome);
  void setErrorMessage(std::optional<QString> message);
  void setRequestInFlight(bool inFlight);
  void setBuyingPack(bool buying);
  void setOpenedCards(std::vector<PackCardDisplay> cards);
  void presentResults();
  QObject* resultsViewModelObject() const { return resultsViewModel_.get(); }
  void setFaceImage(const QString& cardId, const QByteArray& data);
  void showSavedPackToast(const PackDefinition& pack);
  void hideSavedPackToast(const QString& packId);
  TaskBody clearBannerLater(std::stop_token stop);
  TaskBody hideToastLater(QString packId, std::stop_token stop);
  QString errorMessageText() const { return errorMessage_.value_or(QString()); }

  std::shared_ptr<Context> context_;
  std::int64_t coins_ = 0;
  StoreTab selectedTab_ = StoreTab::today;
  std::vector<PackDefinition> packs_;
  std::vector<game::OwnedPack> ownedPacks_;
  std::vector<OwnedPackGroup> groups_;  // of ownedPacks_
  KeyedListModel packRowModel_{QStringLiteral("id")};
  KeyedListModel ownedRowModel_{QStringLiteral("id")};
  bool isLoadingPacks_ = false;
  bool isLoadingOwned_ = false;
  bool hasLoadedData_ = false;
  std::optional<QString> errorMessage_;
  std::vector<PackCardDisplay> openedCards_;
  bool showResults_ = false;
  // Also a child of this object, so that a results screen closed but not yet deleted goes with it.
  std::unique_ptr<PackResultsViewModel> resultsViewModel_;
  bool isRequestInFlight_ = false;
  bool isBuyingPack_ = false;
  int purchaseQuantity_ = 1;
  std::optional<PackDefinition> savedPackToast_;
  CancellableTask bannerTimer_;
  ScreenLife life_;  // last: it ends first
};

}  // namespace ostrel
