#pragma once

#include <qcoro/qcorotask.h>

#include <QtQml/qqmlregistration.h>

#include <QAbstractItemModel>
#include <QByteArray>
#include <QColor>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <chrono>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <optional>
#include <vector>

#include "messages/game.pb.h"
#include "packs/PackCardDisplay.h"
#include "packs/PackCatalogue.h"
#include "packs/PackCatalogueFetch.h"
#include "packs/PackFlowEnvironment.h"
#include "packs/opener/NinetyPlusVideo.h"
#include "packs/opener/PackBrowserSections.h"
#include "packs/reveal/NinetyPlusVideoViewModel.h"
#include "packs/reveal/PackOpeningCinematicViewModel.h"
#include "platform/CancellableTask.h"
#include "platform/DeviceModel.h"
#include "platform/ScreenLife.h"
#include "players/AccountScope.h"
#include "ui/KeyedListModel.h"

namespace ostrel {

class AdsProvider;
class AppBundle;
class CardImageLoader;
class PackImagePrefetcher;
class PackPreloadCache;
class PackResultsViewModel;
class PlayerPickViewModel;
class RewardedAdManager;

// The pack opener: the catalogue and the saved packs in sections per tab, the selected pack and
// quantity, the openings (one pack from the pre-rolled cache and confirmed afterwards, several
// bought at once, a saved pack), the player-pick request, the free open after a rewarded ad, the
// progress and error line, and which cover shows the outcome (the best pull's cinematic or
// walkout video, the results, the pick). The menu makes one per presentation. Main thread only.
//
// A flow keeps what it needs (clients, owned-card file, caches, callbacks) in a context of its
// own, so that it can finish after the screen has gone: it writes the gone screen nothing, and
// a pre-rolled pack whose confirmation failed still goes back into the cache.
class PackOpenerViewModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("The main menu makes the pack opener's model")
  Q_PROPERTY(qint64 coins READ coins WRITE setCoins NOTIFY coinsChanged)
  // "Balance " and the grouped balance; the coin chip's grouped balance.
  Q_PROPERTY(QString subtitle READ subtitle NOTIFY coinsChanged)
  Q_PROPERTY(QString coinsText READ coinsText NOTIFY coinsChanged)
  // The balance shortened whole ("2.1B"), for a pill too narrow for its digits.
  Q_PROPERTY(QString coinsShortText READ coinsShortText NOTIFY coinsChanged)
  Q_PROPERTY(qint64 rewardCoins READ rewardCoins CONSTANT)
  // The tab bar's tabs: {id, title}, id the raw value ("PACKS", "MY PACKS").
  Q_PROPERTY(QVariantList tabs READ tabs CONSTANT)
  Q_PROPERTY(QString packTab READ packTabName WRITE selectTab NOTIFY packTabChanged)
  // {id, title, packs}; each pack a map as `packVariant` makes it, `index` its place in the
  // visible list.
  Q_PROPERTY(QVariantList sections READ sectionsVariant NOTIFY packsChanged)
  Q_PROPERTY(QVariantList visiblePacks READ visiblePacksVariant NOTIFY packsChanged)
  // The shown tab's list has not come yet: the tab lists nothing (not its empty stand-in) and
  // shows `loadingText` with a spinner.
  Q_PROPERTY(bool isLoadingPacks READ isLoadingPacks NOTIFY loadingChanged)
  Q_PROPERTY(QString loadingText READ loadingText NOTIFY loadingChanged)
  // The visible packs as the pack strip draws them (`packOpenerPackItem`), made with the tab and
  // keyed by id: QML reads only the rows it draws, never the whole list.
  Q_PROPERTY(QAbstractItemModel* stripPackModel READ stripPackModel CONSTANT)
  Q_PROPERTY(int selectedPackIndex READ selectedPackIndex WRITE setSelectedPackIndex NOTIFY
                 selectionChanged)
  // The pack the open action, the sheets and the accent use; the pack the canvas shows. They
  // are the same pack (also past the list's end, where both are the last one).
  Q_PROPERTY(QVariantMap selectedPack READ selectedPackVariant NOTIFY selectionChanged)
  Q_PROPERTY(QVariantMap displayedPack READ displayedPackVariant NOTIFY selectionChanged)
  Q_PROPERTY(QString selectedPackId READ selectedPackId NOTIFY selectionChanged)
  Q_PROPERTY(QColor accentColor READ accentColor NOTIFY selectionChanged)
  Q_PROPERTY(QString packInfoDescription READ packInfoDescription NOTIFY selectionChanged)
  // The selected pack's price, 0 without one (the info sheet's price).
  Q_PROPERTY(qint64 selectedPackPrice READ selectedPackPrice NOTIFY selectionChanged)
  Q_PROPERTY(int selectedOpenQuantity READ selectedOpenQuantity WRITE setSelectedOpenQuantity NOTIFY
                 quantityChanged)
  // The canvas' figures for the displayed pack and quantity: price times quantity, "FREE" or
  // the grouped total, the card total in plain digits.
  Q_PROPERTY(qint64 panelPrice READ panelPrice NOTIFY panelChanged)
  Q_PROPERTY(QString priceLabel READ priceLabel NOTIFY panelChanged)
  Q_PROPERTY(QString cardsText READ cardsText NOTIFY panelChanged)
  // A placeholder is shown or an opening runs.
  Q_PROPERTY(bool isDisabled READ isDisabled NOTIFY panelChanged)
  Q_PROPERTY(bool hideQuantity READ hideQuantity NOTIFY packTabChanged)
  // The odds summary of the displayed pack: {hasSummary, mode ("color", "rarity" or ""),
  // line1, line2} (absent lines are "").
  Q_PROPERTY(QVariantMap oddsSummary READ oddsSummaryVariant NOTIFY selectionChanged)
  Q_PROPERTY(bool showPackInfo READ showPackInfo WRITE setShowPackInfo NOTIFY sheetsChanged)
  Q_PROPERTY(bool showOdds READ showOdds WRITE setShowOdds NOTIFY sheetsChanged)
  Q_PROPERTY(QString errorMessage READ errorMessageText NOTIFY errorMessageChanged)
  Q_PROPERTY(bool hasErrorMessage READ hasErrorMessage NOTIFY errorMessageChanged)
  Q_PROPERTY(bool isOpening READ isOpening NOTIFY openingChanged)
  Q_PROPERTY(bool isRequestInFlight READ isRequestInFlight NOTIFY openingChanged)
  Q_PROPERTY(double packLoadProgress READ packLoadProgress NOTIFY progressChanged)
  Q_PROPERTY(QString packLoadLabel READ packLoadLabel NOTIFY progressChanged)
  // The "Not enough coins" alert and its message; the reward overlay while an ad runs.
  Q_PROPERTY(bool showRewardPrompt READ showRewardPrompt NOTIFY rewardChanged)
  Q_PROPERTY(QString rewardPromptMessage READ rewardPromptMessage CONSTANT)
  Q_PROPERTY(bool isRewarding READ isRewarding NOTIFY rewardChanged)
  Q_PROPERTY(bool isAdReady READ isAdReady NOTIFY rewardChanged)
  // Which cover is up: "" (none), "cinematic", "video", "results" or "pick".
  Q_PROPERTY(QString revealCover READ revealCover NOTIFY presentationChanged)
  Q_PROPERTY(bool showResults READ showResults NOTIFY presentationChanged)
  Q_PROPERTY(bool showCinematic READ showCinematic NOTIFY presentationChanged)
  Q_PROPERTY(bool showNinetyPlusVideo READ showNinetyPlusVideo NOTIFY presentationChanged)
  Q_PROPERTY(bool showPlayerPick READ showPlayerPick NOTIFY presentationChanged)
  // The best pull of the reveal.
  Q_PROPERTY(bool hasCinematicItem READ hasCinematicItem NOTIFY presentationChanged)
  Q_PROPERTY(QVariantMap cinematicItem READ cinematicItemVariant NOTIFY presentationChanged)
  Q_PROPERTY(QVariant cinematicFaceData READ cinematicFaceDataVariant NOTIFY presentationChanged)
  Q_PROPERTY(int cinematicRating READ cinematicRatingValue NOTIFY presentationChanged)
  // The walkout video's raw value and its file ("" / empty without a file).
  Q_PROPERTY(QString ninetyPlusVideo READ ninetyPlusVideoName NOTIFY presentationChanged)
  Q_PROPERTY(QUrl ninetyPlusVideoUrl READ ninetyPlusVideoUrl NOTIFY presentationChanged)
  // {id, name, rating, isNew, hasImage, imageData} per card of the last opening, reply order.
  Q_PROPERTY(QVariantList openedCards READ openedCardRows NOTIFY openedCardsChanged)
  // The pick's candidates (same maps), session and pack name.
  Q_PROPERTY(QVariantList playerPickCards READ playerPickCardRows NOTIFY playerPickChanged)
  Q_PROPERTY(QString pickSessionId READ pickSessionId NOTIFY playerPickChanged)
  Q_PROPERTY(QString playerPickPackName READ playerPickPackName NOTIFY playerPickChanged)
  // The covers' screens, each there while its cover shows.
  Q_PROPERTY(QObject* resultsViewModel READ resultsViewModelObject NOTIFY resultsViewModelChanged)
  Q_PROPERTY(
      QObject* cinematicViewModel READ cinematicViewModelObject NOTIFY cinematicViewModelChanged)
  Q_PROPERTY(QObject* videoViewModel READ videoViewModelObject NOTIFY videoViewModelChanged)
  Q_PROPERTY(QObject* pickViewModel READ pickViewModelObject NOTIFY pickViewModelChanged)
  Q_PROPERTY(bool reduceEffects READ reduceEffects CONSTANT)
  // The fixed texts: title, rewardPromptTitle, watchAd, cancel, loadingReward.
  Q_PROPERTY(QVariantMap texts READ texts CONSTANT)

public:
  // The store's services (see PackFlowEnvironment) and the opener's own; null pointers take the
  // shared instances, empty collection hooks do nothing.
  struct Environment : PackFlowEnvironment {
    PackPreloadCache* preloadCache = nullptr;
    PackImagePrefetcher* imagePrefetcher = nullptr;
    // The bundle of the walkout videos.
    const AppBundle* bundle = nullptr;
    // The rewarded ad; no provider or no unit id: never ready.
    AdsProvider* ads = nullptr;
    QString rewardedAdUnitID;
    // The collection's groups.
    std::function<void()> clearCollectionGroupsCache;
    std::function<QCoro::Task<void>()> rebuildCollectionGroupsCache;
    // Whether effects are reduced; empty: `shouldReduceEffects()`.
    std::function<bool()> reduceEffects;
    // The results' card images; none: the shared loader.
    CardImageLoader* images = nullptr;
    // The pick screen's full card images; empty: that screen's own loader.
    std::function<QCoro::Task<QByteArray>(QString cardId)> loadCardImage;
    // Phone or tablet, by the window's width (the caller's rule): the walkout video's overlays.
    DeviceClass device;
    // The reveal's services; its clock, settings and effects switch are this one's unless set.
    PackOpeningCinematicViewModel::Environment cinematic;
    // The walkout video's services; those unset are this one's clock, bundle and settings, else
    // the standard ones.
    NinetyPlusVideoViewModel::Environment video;
  };

  using Callbacks = PackFlowCallbacks;

  static constexpr std::int64_t kRewardCoins = 40000;
  // How long an opening waits for the pack's warm-up and for the best pull's face.
  static constexpr std::chrono::seconds kImageWaitLimit{5};

  PackOpenerViewModel(std::int64_t coins, Environment environment, Callbacks callbacks,
                      QObject* parent = nullptr);
  ~PackOpenerViewModel() override;

  // The screen was shown: `picks` turns back into `packs`, the start-up load runs (catalogue,
  // saved packs, then an ad). Hidden: that load is dropped.
  Q_INVOKABLE void appear();
  Q_INVOKABLE void disappear();
  Q_INVOKABLE void close();
  // The canvas' pack tap: the first visible pack of that id.
  Q_INVOKABLE void selectPack(const QString& packId);
  // The open button; the reward button (false) and the alert's "Watch Ad" (true); "Cancel".
  Q_INVOKABLE void openSelectedPack() { openSelectedPack(false); }
  Q_INVOKABLE void watchRewardAd(bool autoOpen);
  Q_INVOKABLE void dismissRewardPrompt();
  // The covers' ends: the cinematic and the video go on to the results; the results close.
  Q_INVOKABLE void finishCinematic();
  Q_INVOKABLE void finishNinetyPlusVideo();
  Q_INVOKABLE void closeResults();
  // The pick screen's end, with the confirmed card's id ("" for none).
  Q_INVOKABLE void completePlayerPick(const QString& chosenCardId);

  void openSelectedPack(bool skipCoinCheck);

  std::int64_t coins() const { return coins_; }
  void setCoins(std::int64_t coins);
  QString subtitle() const;
  QString coinsText() const;
  QString coinsShortText() const;
  std::int64_t rewardCoins() const { return kRewardCoins; }
  static QVariantList tabs();
  PackTab packTab() const { return packTab_; }
  QString packTabName() const { return packTabRawValue(packTab_); }
  void selectTab(const QString& rawValue);
  void setPackTab(PackTab tab);

  const std::vector<PackDefinition>& packs() const { return packs_; }
  const std::vector<game::OwnedPack>& ownedPacks() const { return ownedPacks_; }
  // The catalogue keeps its first `kShownListLimit` packs and MY PACKS its first as many groups;
  // the tab's sorted packs, sections and visible list are derived from them once per load or tab.
  const std::vector<PackBrowserSection>& browserSections() const { return tab_.browser.sections; }
  const std::vector<PackDefinition>& visiblePacks() const { return tab_.browser.visible; }
  KeyedListModel* stripPackModel() { return &stripPackModel_; }
  std::optional<PackDefinition> selectedPack() const;
  std::optional<PackDefinition> displayedPack() const;
  QString selectedPackId() const;
  QColor accentColor() const;
  QString packInfoDescription() const;
  std::int64_t selectedPackPrice() const;
  int selectedPackIndex() const { return selectedPackIndex_; }
  void setSelectedPackIndex(int index);
  int selectedOpenQuantity() const { return selectedOpenQuantity_; }
  void setSelectedOpenQuantity(int quantity);
  std::int64_t panelPrice() const;
  QString priceLabel() const;
  QString cardsText() const;
  bool isDisabled() const;
  bool hideQuantity() const { return packTab_ != PackTab::packs; }
  bool isLoadingPacks() const { return !listCame(packTab_); }
  QString loadingText() const;
  bool showPackInfo() const { return showPackInfo_; }
  void setShowPackInfo(bool show);
  bool showOdds() const { return showOdds_; }
  void setShowOdds(bool show);
  const std::optional<QString>& errorMessage() const { return errorMessage_; }
  bool hasErrorMessage() const { return errorMessage_.has_value(); }
  bool isOpening() const { return isOpening_; }
  bool isRequestInFlight() const { return isRequestInFlight_; }
  double packLoadProgress() const { return packLoadProgress_; }
  QString packLoadLabel() const { return packLoadLabel_; }
  bool showRewardPrompt() const { return showRewardPrompt_; }
  QString rewardPromptMessage() const;
  bool isRewarding() const { return isRewarding_; }
  bool pendingAutoOpen() const { return pendingAutoOpen_; }
  bool isAdReady() const;
  QString revealCover() const;
  bool showResults() const { return showResults_; }
  bool showCinematic() const { return showCinematic_; }
  bool showNinetyPlusVideo() const { return showNinetyPlusVideo_; }
  bool showPlayerPick() const { return showPlayerPick_; }
  const std::optional<PlayerFaceItem>& cinematicItem() const { return cinematicItem_; }
  const std::optional<QByteArray>& cinematicFaceData() const { return cinematicFaceData_; }
  const std::optional<std::int64_t>& cinematicRating() const { return cinematicRating_; }
  NinetyPlusVideo ninetyPlusVideo() const { return ninetyPlusVideo_; }
  QUrl ninetyPlusVideoUrl() const;
  const std::vector<PackCardDisplay>& openedCards() const { return openedCards_; }
  const std::vector<PackCardDisplay>& playerPickCards() const { return playerPickCards_; }
  QString pickSessionId() const { return pickSessionId_; }
  QString playerPickPackName() const;
  PackResultsViewModel* resultsViewModel() const { return results_.get(); }
  PackOpeningCinematicViewModel* cinematicViewModel() const { return cinematic_.get(); }
  NinetyPlusVideoViewModel* videoViewModel() const { return video_.get(); }
  PlayerPickViewModel* pickViewModel() const { return pick_.get(); }
  bool reduceEffects() const;
  static QVariantMap texts();

  QVariantList sectionsVariant() const;
  QVariantList visiblePacksVariant() const;
  QVariantMap selectedPackVariant() const;
  QVariantMap displayedPackVariant() const;
  QVariantMap oddsSummaryVariant() const;
  QVariantList openedCardRows() const;
  QVariantList playerPickCardRows() const;
  // {index, id, name, description, imageUrl, count, price, priceLabel, quantity, isPlaceholder,
  // isPick, bucket}; `quantity` the saved packs of a MY PACKS row, else 0.
  QVariantMap packVariant(const PackDefinition& pack, int index) const;

  // The flows, for the actions above and for tests.
  QCoro::Task<void> loadTask();
  QCoro::Task<void> loadCatalogue();
  QCoro::Task<void> loadOwnedPacks();
  QCoro::Task<void> prefetchSelectedPack();
  QCoro::Task<void> openPack(int quantity);
  QCoro::Task<void> runOwnedPackOpen(QString ownedPackId);
  QCoro::Task<void> runPlayerPickRequest(QString packId);
  QCoro::Task<void> grantAdRewardAndOpen();
  // Completes when every flow this screen started has ended.
  QCoro::Task<void> settled();

  struct Context;

Q_SIGNALS:
  void coinsChanged();
  void packTabChanged();
  void packsChanged();
  void loadingChanged();
  void selectionChanged();
  void quantityChanged();
  void panelChanged();
  void sheetsChanged();
  void errorMessageChanged();
  void openingChanged();
  void progressChanged();
  void rewardChanged();
  void presentationChanged();
  void openedCardsChanged();
  void playerPickChanged();
  void resultsViewModelChanged();
  void cinematicViewModelChanged();
  void videoViewModelChanged();
  void pickViewModelChanged();

private:
  friend struct Context;
  void openSelectedOwnedPack();
  // What the shown tab lists. A load derives it off the main thread (a catalogue of server
  // length took tens of milliseconds to sort, bucket and convert there) and applies it in one
  // step; a tab change derives it in place.
  struct TabBrowser {
    PackBrowser browser;
    // The strip's items, handed to `stripPackModel_` when the tab is applied.
    QVariantList stripItems;
  };
  // Nothing while the tab's list has not come (`listCame` false).
  static TabBrowser makeTabBrowser(PackTab tab, const std::vector<PackDefinition>& packs,
                                   const std::vector<OwnedPackGroup>& groups, bool listCame);
  // Whether the first load of the list `tab` shows has ended (with a reply or without).
  bool listCame(PackTab tab) const;
  // The first load of a list ended: its tab shows what came, or its empty stand-in.
  void markListCame(bool& came);
  void rebuildBrowser();
  void applyBrowser(TabBrowser browser);
  QCoro::Task<void> openPreloadedPack();
  QCoro::Task<void> purchasePacks(int quantity);
  QCoro::Task<void> runRewardedAd();
  void handleOpenError(const QString& description);
  // Records the cards the server confirmed and shows them with their new flags; the lookup that
  // resolved them.
  static QCoro::Task<PlayerLookup> showConfirmedCards(std::shared_ptr<Context> context,
                                                      QStringList cards,
                                                      std::vector<std::int32_t> ratings,
                                                      AccountScope account);
  // A flow's end: not busy, the progress back at its start.
  void finishFlow();
  void presentBestPull(const BestPull& best, std::optional<QByteArray> face);
  static QCoro::Task<std::optional<QByteArray>> loadBestPullFace(std::shared_ptr<Context> context,
                                                                 QString cardId);
  static void startImageWarmUp(std::shared_ptr<Context> context, QStringList cardIds,
                               bool revealing);
  void setErrorMessage(std::optional<QString> message);
  // The one busy state of a flow: `isRequestInFlight` and `isOpening` together.
  void setBusy(bool busy);
  // A label left out keeps the last one.
  void setProgress(double value, std::optional<QLatin1StringView> label);
  void setRewarding(bool rewarding, bool pendingAutoOpen);
  void setOpenedCards(std::vector<PackCardDisplay> cards);
  void setCovers(bool results, bool cinematic, bool video, bool pick);
  // Each cover's screen model is made as it shows and goes (later: the call may come from that
  // screen) once it is hidden.
  void makeCoverModels();
  void dropHiddenCoverModels();
  QObject* resultsViewModelObject() const;
  QObject* cinematicViewModelObject() const { return cinematic_.get(); }
  QObject* videoViewModelObject() const { return video_.get(); }
  QObject* pickViewModelObject() const;
  QString errorMessageText() const { return errorMessage_.value_or(QString()); }
  bool hasCinematicItem() const { return cinematicItem_.has_value(); }
  int cinematicRatingValue() const { return static_cast<int>(cinematicRating_.value_or(0)); }
  QString ninetyPlusVideoName() const { return ninetyPlusVideoRawValue(ninetyPlusVideo_); }
  QVariantMap cinematicItemVariant() const;
  QVariant cinematicFaceDataVariant() const;

  std::shared_ptr<Context> context_;
  std::int64_t coins_ = 0;
  std::vector<PackDefinition> packs_;
  std::vector<game::OwnedPack> ownedPacks_;
  // Derived by `rebuildBrowser`.
  std::vector<OwnedPackGroup> ownedGroups_;
  QHash<QString, std::int64_t> ownedQuantities_;
  TabBrowser tab_;
  KeyedListModel stripPackModel_{QStringLiteral("id")};
  PackTab packTab_ = PackTab::packs;
  bool catalogueCame_ = false;
  bool ownedPacksCame_ = false;
  int selectedPackIndex_ = 0;
  int selectedOpenQuantity_ = 1;
  bool showPackInfo_ = false;
  bool showOdds_ = false;
  std::optional<QString> errorMessage_;
  bool isOpening_ = false;
  bool isRequestInFlight_ = false;
  double packLoadProgress_ = 0;
  QString packLoadLabel_;
  bool showRewardPrompt_ = false;
  bool isRewarding_ = false;
  bool pendingAutoOpen_ = false;
  bool showResults_ = false;
  bool showCinematic_ = false;
  bool showNinetyPlusVideo_ = false;
  bool showPlayerPick_ = false;
  std::optional<PlayerFaceItem> cinematicItem_;
  std::optional<QByteArray> cinematicFaceData_;
  std::optional<std::int64_t> cinematicRating_;
  NinetyPlusVideo ninetyPlusVideo_ = NinetyPlusVideo::timewarp;
  std::vector<PackCardDisplay> openedCards_;
  std::vector<PackCardDisplay> playerPickCards_;
  QString pickSessionId_;
  std::unique_ptr<PackResultsViewModel> results_;
  std::unique_ptr<PackOpeningCinematicViewModel> cinematic_;
  std::unique_ptr<NinetyPlusVideoViewModel> video_;
  std::unique_ptr<PlayerPickViewModel> pick_;
  std::optional<CancellableTask> loadTask_;
  ScreenLife life_;  // last: it ends first
};

}  // namespace ostrel
