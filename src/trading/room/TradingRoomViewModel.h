#pragma once

#include <qcoro/qcorotask.h>

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <optional>
#include <stop_token>
#include <vector>

#include "messages/trading.pb.h"
#include "packs/PackCatalogue.h"
#include "platform/CancellableTask.h"
#include "platform/DeviceModel.h"
#include "players/PlayerLookup.h"
#include "trading/common/TimedToast.h"
#include "trading/common/TradingEnvironment.h"
#include "trading/common/TradingHelpers.h"
#include "trading/room/CardThumbnailLoader.h"
#include "trading/room/TradingOfferPickerRules.h"
#include "trading/room/TradingRoomRules.h"
#include "trading/wishlist/WishlistRules.h"

namespace ostrel {

class AccountScope;
class TradeRoomEmojiPickerViewModel;
class TradingOfferPickerViewModel;
class TradingWishlistPickerViewModel;

// The trade room: its session with the trading server (loading, the 1 s refresh and its merge
// with unsent edits, confirming, leaving, the partner who left, the partner's wishlist), the
// own offer's editing and its delayed push, reactions and the warning toast, the two-step
// completion, and the values the screen shows. It owns the screens it presents (the offer
// picker, the partner's wishlist) while they show. Time comes from the environment's clock;
// every trading call stops at a time-out. A reply's room is applied only when it is newer, by send
// order, than the one shown. Main thread.
//
// Offer entries reach QML as maps {"entryId", "kind" ("card"/"pack"), "id", "count", "name",
// "imageUrl"}; reaction events as {"key", "id", "side" ("you"/"partner"), "emoji",
// "timestampMs"}, "key" unique within the room.
class TradingRoomViewModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("The trade room's presenter makes its model")

  Q_PROPERTY(QString roomId READ roomId CONSTANT)
  Q_PROPERTY(bool hasRoom READ hasRoom NOTIFY roomChanged)
  Q_PROPERTY(QString roomStatus READ roomStatusValue NOTIFY roomChanged)
  Q_PROPERTY(bool isLoading READ isLoading NOTIFY loadingChanged)
  // Loading overlay: loading and no room yet.
  Q_PROPERTY(bool showsLoadingOverlay READ showsLoadingOverlay NOTIFY loadingChanged)
  Q_PROPERTY(QString errorMessage READ errorMessageText NOTIFY errorChanged)

  // Columns
  Q_PROPERTY(QString ownColumnTitle READ ownColumnTitle NOTIFY profileChanged)
  Q_PROPERTY(QString partnerColumnTitle READ partnerColumnTitle NOTIFY roomChanged)
  Q_PROPERTY(QString ownBadge READ ownBadge NOTIFY profileChanged)
  Q_PROPERTY(QString partnerBadge READ partnerBadge CONSTANT)
  Q_PROPERTY(QString partnerUserId READ partnerUserIdText NOTIFY roomChanged)
  Q_PROPERTY(QVariantList ownEntries READ ownEntriesVariant NOTIFY offerChanged)
  // At most the first 1,000 entries; told only when they change (the room is read every second).
  Q_PROPERTY(QVariantList partnerEntries READ partnerEntriesVariant NOTIFY partnerEntriesChanged)
  Q_PROPERTY(double ownCoinsOffer READ ownCoinsOfferValue NOTIFY offerChanged)
  Q_PROPERTY(double partnerCoinsOffer READ partnerCoinsOfferValue NOTIFY roomChanged)
  Q_PROPERTY(double availableCoins READ availableCoinsValue NOTIFY ownedChanged)
  Q_PROPERTY(bool hasLocalChanges READ hasLocalChanges NOTIFY offerChanged)

  // Confirmation
  Q_PROPERTY(bool isOwnConfirmed READ isOwnConfirmed NOTIFY roomChanged)
  Q_PROPERTY(bool isPartnerConfirmed READ isPartnerConfirmed NOTIFY roomChanged)
  Q_PROPERTY(QString confirmBarLabel READ confirmBarLabel NOTIFY roomChanged)
  // The room's trade has ended (completed or closed): the room shows the offers as they ended.
  Q_PROPERTY(bool tradeEnded READ tradeEnded NOTIFY roomChanged)
  // The offers can be edited and confirmed: false once the trade ended or completes.
  Q_PROPERTY(bool isTradeOpen READ isTradeOpen NOTIFY roomChanged)
  // The dialog's first button: "Unconfirm" while the own confirmation stands, else "Confirm";
  // fixed while the dialog shows.
  Q_PROPERTY(
      QString confirmDialogButtonLabel READ confirmDialogButtonLabel NOTIFY presentationChanged)

  // Partner message
  Q_PROPERTY(bool partnerHasMessage READ partnerHasMessage NOTIFY roomChanged)
  Q_PROPERTY(QString partnerStatusMessage READ partnerStatusMessageText NOTIFY roomChanged)
  // The "Partner Message" alert's text ("No message yet." without one).
  Q_PROPERTY(QString partnerMessageAlertText READ partnerMessageAlertText NOTIFY roomChanged)

  // Reactions and toast
  Q_PROPERTY(QVariantList reactionEvents READ reactionEventsVariant NOTIFY reactionsChanged)
  // The warning toast's text; "" while hidden.
  Q_PROPERTY(QString tradeToastMessage READ tradeToastText NOTIFY toastChanged)
  Q_PROPERTY(bool showsToast READ showsToast NOTIFY toastChanged)

  // Layout: the device idiom (a phone gets no screen confirm bar) and the size class (the offer
  // picker is a cover in regular width, a sheet otherwise). The view sets them.
  Q_PROPERTY(bool phoneIdiom READ isPhoneIdiom WRITE setPhoneIdiom NOTIFY layoutChanged)
  Q_PROPERTY(bool regularWidth READ isRegularWidth WRITE setRegularWidth NOTIFY layoutChanged)
  Q_PROPERTY(bool showsScreenConfirmBar READ showsScreenConfirmBar NOTIFY layoutChanged)

  // Presentations; a dismissal by the user writes false back.
  Q_PROPERTY(bool showPicker READ showPicker WRITE setShowPicker NOTIFY presentationChanged)
  // "cards" or "packs": the tab the offer picker opens on.
  Q_PROPERTY(QString pickerMode READ pickerModeName NOTIFY presentationChanged)
  // "sheet", "cover" or "" while the picker is hidden.
  Q_PROPERTY(QString pickerPresentation READ pickerPresentation NOTIFY presentationChanged)
  Q_PROPERTY(bool showPartnerWishlist READ showPartnerWishlist WRITE setShowPartnerWishlist NOTIFY
                 presentationChanged)
  Q_PROPERTY(bool showConfirmDialog READ showConfirmDialog WRITE setShowConfirmDialog NOTIFY
                 presentationChanged)
  Q_PROPERTY(
      bool showCoinsEditor READ showCoinsEditor WRITE setShowCoinsEditor NOTIFY presentationChanged)
  Q_PROPERTY(
      bool showEmojiPicker READ showEmojiPicker WRITE setShowEmojiPicker NOTIFY presentationChanged)
  Q_PROPERTY(bool showUserLeftAlert READ showUserLeftAlert WRITE setShowUserLeftAlert NOTIFY
                 presentationChanged)
  Q_PROPERTY(bool showPartnerMessageAlert READ showPartnerMessageAlert WRITE
                 setShowPartnerMessageAlert NOTIFY presentationChanged)
  // The presented screens' models, while they show.
  Q_PROPERTY(
      QObject* offerPickerViewModel READ offerPickerViewModelObject NOTIFY presentationChanged)
  Q_PROPERTY(QObject* partnerWishlistViewModel READ partnerWishlistViewModelObject NOTIFY
                 presentationChanged)
  Q_PROPERTY(
      QObject* emojiPickerViewModel READ emojiPickerViewModelObject NOTIFY presentationChanged)

  // Completion overlay: both sides as the room holds them.
  Q_PROPERTY(bool animateCompletion READ animateCompletion NOTIFY completionChanged)
  Q_PROPERTY(bool closeAfterCompletion READ closeAfterCompletion NOTIFY completionChanged)
  Q_PROPERTY(QVariantList completionLeftEntries READ completionLeftEntriesVariant NOTIFY
                 completionEntriesChanged)
  Q_PROPERTY(QVariantList completionRightEntries READ completionRightEntriesVariant NOTIFY
                 completionEntriesChanged)
  Q_PROPERTY(double completionLeftCoins READ completionLeftCoinsValue NOTIFY completionChanged)
  Q_PROPERTY(double completionRightCoins READ completionRightCoinsValue NOTIFY completionChanged)

public:
  struct Inputs {
    QString roomId;
    std::function<void()> onCollectionNeedsRefresh;
    std::function<void()> onStatsNeedsRefresh;
    // Closes the screen (Back, "User left", the end of a completion).
    std::function<void()> onClose;
  };

  TradingRoomViewModel(TradingEnvironment environment, Inputs inputs, QObject* parent = nullptr);
  ~TradingRoomViewModel() override;

  // State
  const QString& roomId() const { return inputs_.roomId; }
  const std::optional<trading::TradeRoom>& room() const { return room_; }
  bool hasRoom() const { return room_.has_value(); }
  QString roomStatusValue() const;
  const std::vector<trading::TradeOfferItem>& ownItems() const { return ownItems_; }
  const std::vector<trading::TradeOfferPack>& ownPackItems() const { return ownPackItems_; }
  const std::vector<OwnedCardCount>& ownedCards() const { return ownedCards_; }
  const std::vector<TradingOwnedPackGroup>& ownedPacks() const { return ownedPacks_; }
  const std::vector<PackDefinition>& packDefinitions() const { return packDefinitions_; }
  const PlayerLookup& playerLookup() const { return playerLookup_; }
  const std::optional<QString>& errorMessage() const { return errorMessage_; }
  QString errorMessageText() const { return errorMessage_.value_or(QString()); }
  bool isLoading() const { return isLoading_; }
  bool showsLoadingOverlay() const { return isLoading_ && !room_; }
  bool hasLocalChanges() const { return hasLocalChanges_; }
  bool pendingCoinsUpdate() const { return pendingCoinsUpdate_; }
  std::int64_t ownCoinsOffer() const { return ownCoinsOffer_; }
  double ownCoinsOfferValue() const { return double(ownCoinsOffer_); }
  std::int64_t availableCoins() const { return availableCoins_; }
  double availableCoinsValue() const { return double(availableCoins_); }
  const std::vector<TradingWishlistItem>& partnerWishlistItems() const {
    return partnerWishlistItems_;
  }
  bool partnerWishlistPrefetched() const { return partnerWishlistPrefetched_; }
  PickerMode pickerMode() const { return pickerMode_; }
  QString pickerModeName() const;
  bool didSendCompletion() const { return didSendCompletion_; }
  bool didCompleteTrade() const { return didCompleteTrade_; }
  bool isLeavingRoom() const { return isLeavingRoom_; }
  bool isCompletingTrade() const { return isCompletingTrade_; }
  std::int64_t lastSeenPartnerReactionTs() const { return lastSeenPartnerReactionTs_; }

  // Derived from the room and the own user id.
  QString authUsername() const;
  std::optional<QString> partnerUserId() const;
  QString partnerUserIdText() const { return partnerUserId().value_or(QString()); }
  std::optional<trading::TradeOffer> ownOffer() const;
  std::optional<trading::TradeOffer> partnerOffer() const;
  bool isOwnConfirmed() const;
  bool isPartnerConfirmed() const;
  bool tradeEnded() const;
  // Nothing is offered before the room was first read.
  bool isTradeOpen() const { return room_ && !tradeEnded() && !isCompletingTrade_; }
  std::int64_t partnerCoinsOffer() const;
  double partnerCoinsOfferValue() const { return double(partnerCoinsOffer()); }
  std::optional<QString> partnerStatusMessage() const;
  QString partnerStatusMessageText() const { return partnerStatusMessage().value_or(QString()); }
  bool partnerHasMessage() const { return partnerStatusMessage().has_value(); }
  QString partnerMessageAlertText() const;

  // Display values
  QString ownColumnTitle() const;
  QString partnerColumnTitle() const;
  QString ownBadge() const;
  QString partnerBadge() const { return {}; }
  QString confirmBarLabel() const;
  QString confirmDialogButtonLabel() const;
  std::vector<TradeOfferEntry> ownEntries() const;
  std::vector<TradeOfferEntry> partnerEntries() const;
  TradingPackInfo packInfo(const QString& packId) const;
  // The overlay's sides: the room's own and partner offers.
  std::vector<TradeOfferEntry> completionLeftEntries() const;
  std::vector<TradeOfferEntry> completionRightEntries() const;
  std::int64_t completionLeftCoins() const;
  std::int64_t completionRightCoins() const;
  double completionLeftCoinsValue() const { return double(completionLeftCoins()); }
  double completionRightCoinsValue() const { return double(completionRightCoins()); }

  // Reactions and toast
  struct ReactionEvent {
    std::int64_t key = 0;  // unique within the room
    std::int64_t id = 0;
    bool fromPartner = false;
    QString emoji;
    std::int64_t timestampMs = 0;
  };
  const std::vector<ReactionEvent>& reactionEvents() const { return reactionEvents_; }
  const std::optional<QString>& tradeToastMessage() const { return tradeToast_.message(); }
  QString tradeToastText() const { return tradeToast_.text(); }
  bool showsToast() const { return tradeToast_.message().has_value(); }

  // Layout
  bool isPhoneIdiom() const { return phoneIdiom_; }
  void setPhoneIdiom(bool phone);
  bool isRegularWidth() const { return regularWidth_; }
  void setRegularWidth(bool regular);
  bool showsScreenConfirmBar() const { return !phoneIdiom_; }

  // Presentations
  bool showPicker() const { return showPicker_; }
  void setShowPicker(bool shown);
  QString pickerPresentation() const;
  bool showPartnerWishlist() const { return showPartnerWishlist_; }
  void setShowPartnerWishlist(bool shown);
  bool showConfirmDialog() const { return showConfirmDialog_; }
  void setShowConfirmDialog(bool shown);
  bool showCoinsEditor() const { return showCoinsEditor_; }
  void setShowCoinsEditor(bool shown);
  bool showEmojiPicker() const { return showEmojiPicker_; }
  void setShowEmojiPicker(bool shown);
  bool showUserLeftAlert() const { return showUserLeftAlert_; }
  void setShowUserLeftAlert(bool shown);
  bool showPartnerMessageAlert() const { return showPartnerMessageAlert_; }
  void setShowPartnerMessageAlert(bool shown);
  QObject* offerPickerViewModelObject() const;
  QObject* partnerWishlistViewModelObject() const;
  QObject* emojiPickerViewModelObject() const;
  TradingOfferPickerViewModel* offerPickerViewModel() const { return offerPickerViewModel_.get(); }
  TradeRoomEmojiPickerViewModel* emojiPickerViewModel() const {
    return emojiPickerViewModel_.get();
  }
  TradingWishlistPickerViewModel* partnerWishlistViewModel() const {
    return partnerWishlistViewModel_.get();
  }
  bool animateCompletion() const { return animateCompletion_; }
  bool closeAfterCompletion() const { return closeAfterCompletion_; }

  // The screen's lifecycle: shown (loading, then the refresh loop), gone (leaves unless the
  // trade is completing).
  Q_INVOKABLE void appear();
  Q_INVOKABLE void disappear();
  // "Back": leaves, then closes.
  Q_INVOKABLE void back();
  // "OK" of "User left": leaves and closes at once.
  Q_INVOKABLE void acknowledgeUserLeft();
  // A sign-out: every open room of `client` leaves with the trading session it is in, before
  // that session goes, and reads and sends nothing more.
  static void leaveOpenRooms(const TradingGRPCService* client);

  // Offer editing
  Q_INVOKABLE void openOfferPicker(const QString& mode);
  Q_INVOKABLE void addCard(const QString& cardId);
  Q_INVOKABLE void addPack(const QString& packId);
  Q_INVOKABLE void removeOfferEntry(const QString& id);
  Q_INVOKABLE void openCoinsEditor();
  Q_INVOKABLE void applyCoinsOffer(double amount);

  // A tap on either confirm bar: the dialog, or the completion step while both confirmed.
  Q_INVOKABLE void confirmBarTap();
  // The dialog's "Confirm" / "Unconfirm" as the dialog showed it, in a new task.
  Q_INVOKABLE void confirmDialogChoice();
  // An emoji picked in the picker.
  Q_INVOKABLE void pickEmoji(const QString& emoji);

  Q_INVOKABLE QVariantMap packInfoForId(const QString& packId) const;
  Q_INVOKABLE QString completionPlayerName(const QString& cardId) const;

  // The steps, as the actions above run them.
  TaskBody loadRoomSession(std::stop_token stop);
  QCoro::Task<void> refreshRoom();
  QCoro::Task<void> setConfirmed(bool confirmed);
  QCoro::Task<void> pushOffer();
  void scheduleOfferPush();
  QCoro::Task<void> completeTrade();
  QCoro::Task<void> leaveRoom();
  QCoro::Task<void> sendReaction(QString emoji);
  bool blockIfProfaneStatus();
  void showTradeToast(const QString& text);

Q_SIGNALS:
  void roomChanged();
  void loadingChanged();
  void errorChanged();
  void profileChanged();
  void offerChanged();
  void ownedChanged();
  void reactionsChanged();
  void toastChanged();
  void layoutChanged();
  void presentationChanged();
  void completionChanged();
  void partnerEntriesChanged();
  void completionEntriesChanged();
  // The screen asks to be closed (also reported through `Inputs::onClose`).
  void closeRequested();

private:
  using Lifetime = std::shared_ptr<bool>;

  QString stored(QLatin1StringView key) const;
  void store(QLatin1StringView key, const QString& value);
  void onSettingChanged(const QString& key);
  void setRoom(trading::TradeRoom room);
  // The room of a call's reply, `stamp` being the call's place in the send order: applied only
  // when no room of a later call (nor a later completion's failure) came first; false otherwise.
  // `confirmedBeforeChange`: its "confirmed" is older than a push or a refusal.
  bool applyRoom(std::uint64_t stamp, trading::TradeRoom room, bool confirmedBeforeChange = false);
  // A trading call (a callable taking a stop token) stopped at the room's time-out.
  template <typename Call>
  auto bounded(Call call);
  // A game call of the room (a callable taking a stop token) stopped at the same time-out; none
  // when it failed, and a time-out is said on screen.
  template <typename Value, typename Call>
  QCoro::Task<std::optional<Value>> gameCall(Call call);
  // A read that the server handled before the latest push: its own offer would bring back what
  // the server has left, so the pushed one stands in for it (the rest of the read applies).
  bool readBeforeLatestChange(const trading::TradeRoom& room) const;
  void holdOwnOffer(trading::TradeRoom& room) const;
  // The room lists the player among those whose completion went through.
  bool ownCompletionListed(const trading::TradeRoom& room) const;
  // Remembers for the account of this room that its trade ended, so its invite offers nothing.
  void recordRoomEnded();
  void setErrorMessage(std::optional<QString> text);
  void setLoading(bool loading);
  void setAvailableCoins(std::int64_t coins);
  void ownedListsChanged();
  void markEdited();
  void offerEdited();
  void mergeOwnOffer();
  void takePartnerReaction();
  void checkPartnerLeft();
  void handleRoomStatusChange(const QString& status);
  void startCompletion();
  void requestClose();
  void leaveAtSignOut();
  // The trade ended: a waiting push is dropped and the editors go.
  void endEditing();
  // The trade can no longer be edited: the editors that show are taken away.
  void closePresentedEditors();
  // The first 1,000 entries as QML reads them.
  QVariantList entriesVariant(const std::vector<TradeOfferEntry>& entries) const;
  QVariantList ownEntriesVariant() const { return entriesVariant(ownEntries()); }
  QVariantList partnerEntriesVariant() const { return shownPartnerEntries_; }
  QVariantList completionLeftEntriesVariant() const { return shownCompletionLeft_; }
  QVariantList completionRightEntriesVariant() const { return shownPartnerEntries_; }
  // Builds the lists above again from the room, the names and the packs, and tells QML of those
  // that changed.
  void refreshShownEntries();
  QVariantList reactionEventsVariant() const;
  void appendReaction(ReactionEvent event);
  QCoro::Task<void> loadOwnedCards();
  QCoro::Task<void> loadOwnedPacks();
  QCoro::Task<void> loadPackDefinitions();
  QCoro::Task<void> loadAvailableCoins();
  QCoro::Task<void> loadPlayerLookup();
  QCoro::Task<void> pushLocalWishlist();
  QCoro::Task<void> prefetchPartnerWishlist();
  void prefetchPartnerWishlistImages();
  // Stops only when the room itself goes.
  QCoro::Task<void> runCompletionSequence(std::stop_token stop);
  QCoro::Task<void> refreshOwnedCollectionAfterTrade();
  QCoro::Task<void> clearStatusMessageOnServer();
  QCoro::Task<void> withdrawConfirmation();
  bool confirmationOutdated() const;
  // Nothing is pending and the room's own offer is the one on screen.
  bool ownOfferShownOnServer() const;
  template <typename Body>
  void spawn(Body body);

  TradingEnvironment env_;
  Inputs inputs_;
  // The account that opened the room: what the room writes on the device is that account's.
  std::unique_ptr<AccountScope> account_;
  std::optional<trading::TradeRoom> room_;
  QString lastStatus_;
  std::vector<trading::TradeOfferItem> ownItems_;
  std::vector<trading::TradeOfferPack> ownPackItems_;
  std::vector<OwnedCardCount> ownedCards_;
  std::vector<TradingOwnedPackGroup> ownedPacks_;
  std::vector<PackDefinition> packDefinitions_;
  PlayerLookup playerLookup_;
  std::optional<QString> errorMessage_;
  bool isLoading_ = false;
  bool hasLocalChanges_ = false;
  // Counts edits, so that only the push of the newest edit marks the offer as sent.
  std::uint64_t editGeneration_ = 0;
  std::optional<CancellableTask> autoUpdateTask_;
  int pushesInFlight_ = 0;
  std::int64_t availableCoins_ = 0;
  std::int64_t ownCoinsOffer_ = 0;
  bool pendingCoinsUpdate_ = false;
  PickerMode pickerMode_ = PickerMode::cards;
  bool phoneIdiom_ = true;
  bool regularWidth_ = false;
  bool showPicker_ = false;
  bool showPartnerWishlist_ = false;
  bool showConfirmDialog_ = false;
  bool showCoinsEditor_ = false;
  bool showEmojiPicker_ = false;
  bool showUserLeftAlert_ = false;
  bool showPartnerMessageAlert_ = false;
  bool animateCompletion_ = false;
  bool closeAfterCompletion_ = false;
  bool didSendCompletion_ = false;
  // Room-bearing calls (reads, pushes, confirmations, completions) in the order they were sent.
  std::uint64_t roomCallsSent_ = 0;
  // The call whose room is shown, or a later completion that failed: a room of a call sent
  // before it is older than what is known.
  std::uint64_t newestRoomCall_ = 0;
  std::uint64_t completionCall_ = 0;  // the last CompleteTrade sent
  // The own offer as the latest push left it at the server, until a read shows it.
  std::optional<trading::TradeOffer> standingOwnOffer_;
  std::uint64_t latestPush_ = 0;
  // The server refused the last carry-out: a "confirmed" read does not send it again by itself
  // (the bar's "Complete Trade" does), until a room with another status or an own confirmation
  // comes back.
  bool completionRefused_ = false;
  // The first room read had ended already: nothing of a completion plays.
  bool roomEndedBeforeOpening_ = false;
  // A completion failed after the room shown was read, or its "confirmed" is older than a push
  // or a refusal: "Complete Trade" waits for the next room, and nothing completes from it.
  bool roomBehindCompletion_ = false;
  bool didCompleteTrade_ = false;
  bool isLeavingRoom_ = false;
  // Left at a sign-out: no later leave goes out with another sign-in's session.
  bool leftAtSignOut_ = false;
  bool isCompletingTrade_ = false;
  bool isConfirming_ = false;
  bool isWithdrawing_ = false;
  // Confirm (true) or unconfirm, as the open confirm dialog offers it.
  std::optional<bool> dialogChoice_;
  // The partner offer on screen when the own confirmation was asked for.
  std::optional<std::optional<trading::TradeOffer>> confirmedPartnerOffer_;
  std::vector<TradingWishlistItem> partnerWishlistItems_;
  bool isLoadingPartnerWishlist_ = false;
  bool partnerWishlistPrefetched_ = false;
  QVariantList shownPartnerEntries_;
  QVariantList shownCompletionLeft_;
  std::vector<ReactionEvent> reactionEvents_;
  std::int64_t nextReactionKey_ = 1;
  std::int64_t lastSeenPartnerReactionTs_ = 0;
  TimedToast tradeToast_;
  // The error text the toast showed last; cleared by a refresh that reaches the room.
  std::optional<QString> toastedError_;
  std::optional<CancellableTask> sessionTask_;
  std::list<CancellableTask> tasks_;
  std::unique_ptr<TradingWishlistPickerViewModel> partnerWishlistViewModel_;
  std::unique_ptr<TradingOfferPickerViewModel> offerPickerViewModel_;
  // This room gave the thumbnails its services (the last open room gives back the earlier ones).
  bool givesThumbnailServices_ = false;
  std::unique_ptr<TradeRoomEmojiPickerViewModel> emojiPickerViewModel_;
  Lifetime alive_ = std::make_shared<bool>(true);
};

}  // namespace ostrel
