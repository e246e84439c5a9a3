/*
 * Drives the team builder screen: an edit changes the working squad, saves it through the store,
 * signals the bindings and, when cards were set or cleared, schedules an ownership check. Loading
 * is one coroutine that fetches the player lookup, the cached owned cards, the cached faces and
 * then the fresh owned cards, and ends with a check, publishing what it has along the way. The
 * card picker reports back through callbacks that lead into the same edit methods. The model can
 * be destroyed while a coroutine is suspended, so each coroutine keeps its own copy of `alive_`
 * and must test it after an await before touching a member.
 */
#include "teams/MyTeamBuilderViewModel.h"

#include <QSet>

#include "cards/PlayerFaceCardModel.h"
#include "cards/PlayerFaceItem.h"
#include "platform/Clock.h"
#include "platform/Settings.h"
#include "players/AccountScope.h"
#include "players/CardKeys.h"
#include "teams/Formations.h"
#include "teams/MyTeamStore.h"
#include "teams/OwnedCardPickerViewModel.h"
#include "teams/SquadMetrics.h"
#include "teams/SquadOwnership.h"
#include "teams/SquadPitchLayout.h"
#include "teams/TeamsKeys.h"

namespace ostrel {

namespace {

const QString kGreen = QStringLiteral("green");
const QString kOrange = QStringLiteral("orange");
const QString kYellow = QStringLiteral("yellow");
const QString kWhite = QStringLiteral("white");

}  // namespace

// `store_` is chosen by reading `env_`, so `env_` has to stay declared before `store_` in the
// class: members are initialised in declaration order.
MyTeamBuilderViewModel::MyTeamBuilderViewModel(MyTeam team, Environment environment,
                                               Callbacks callbacks, QObject* parent)
    : QObject(parent),
      team_(std::move(team)),
      env_(std::move(environment)),
      callbacks_(std::move(callbacks)),
      store_(env_.store ? env_.store : &MyTeamStore::shared()),
      alive_(std::make_shared<bool>(true)) {}

MyTeamBuilderViewModel::~MyTeamBuilderViewModel() {
  *alive_ = false;
  // Done here, while this object's members still exist. With no picker open the QPointer gives
  // null, which delete ignores.
  delete picker_.data();
}

// QUuid writes lower case, while the squads file holds the same id in upper case, so compare ids
// as QUuid or without regard to case.
QString MyTeamBuilderViewModel::teamId() const {
  return team_.id.toString(QUuid::WithoutBraces);
}

QVariantList MyTeamBuilderViewModel::slotRows() const {
  QVariantList rows;
  for (const MyTeamSlot& slot : team_.slots) {
    QVariantMap row{{QStringLiteral("id"), QVariant::fromValue<qint64>(slot.id)},
                    {QStringLiteral("position"), slot.position},
                    {QStringLiteral("filled"), false}};
    // "filled" needs a record in the lookup, not just a card id. Until the lookup is loaded, or
    // when it does not know the card, a row has a cardId but filled stays false, although
    // filledSlotCount() counts that slot.
    if (slot.cardId) {
      row.insert(QStringLiteral("cardId"), *slot.cardId);
      if (const PlayerRecord* record =
              playerLookup_.find(normalizeCardKey(slot.cardId->toStdString()))) {
        row.insert(QStringLiteral("filled"), true);
        row.insert(QStringLiteral("item"),
                   playerFaceItemToVariant(PlayerFaceItem::initFromRecord(*record)));
      }
      // Images are keyed by the slot's card id as it stands, not by the normalised key used for
      // the lookup.
      const auto image = cardImages_.constFind(*slot.cardId);
      if (image != cardImages_.constEnd()) row.insert(QStringLiteral("imageData"), image.value());
    }
    rows.append(row);
  }
  return rows;
}

bool MyTeamBuilderViewModel::isPad() const {
  return env_.device.idiom == DeviceIdiom::Pad;
}

// A running check hides the last answer, which stays in `ownershipValid_` until the new one is
// written.
QString MyTeamBuilderViewModel::ownershipStatusText() const {
  if (validatingOwnership_) return QString(TeamsKeys::checkingOwnership);
  return QString(ownershipValid_ ? TeamsKeys::allCardsOwned : TeamsKeys::missingOwnedCards);
}

QString MyTeamBuilderViewModel::squadValueText() const {
  return QString::number(filledSlotCount()) + TeamsKeys::slotsSuffix;
}

// Unlike the status text and the check button, the pill ignores a running check and goes on
// showing the last answer.
QString MyTeamBuilderViewModel::squadIcon() const {
  return ownershipValid_ ? QStringLiteral("checkmark.shield.fill")
                         : QStringLiteral("person.3.fill");
}

QString MyTeamBuilderViewModel::squadAccent() const {
  return ownershipValid_ ? kGreen : kOrange;
}

// The rating, stars and chemistry are worked out anew on every read from the slots and the lookup.
// A change to either must therefore be followed by figuresChanged, or the bindings keep old
// figures.
int MyTeamBuilderViewModel::averageRating() const {
  return squadAverageRating(team_.slots, playerLookup_);
}

int MyTeamBuilderViewModel::stars() const {
  return squadStarRating(team_.slots, playerLookup_);
}

QString MyTeamBuilderViewModel::starsText() const {
  // The clamp keeps both counts from going negative: 3 gives three filled and two empty stars, and
  // 7 would give five and none.
  const int filled = std::clamp(stars(), 0, 5);
  return QString(filled, QChar(TeamsKeys::filledStar)) +
         QString(5 - filled, QChar(TeamsKeys::emptyStar));
}

QString MyTeamBuilderViewModel::ratingAccent() const {
  return ratingAccentFor(averageRating());
}

QString MyTeamBuilderViewModel::ratingAccentFor(int average) {
  // The order of the tests matters, as 90 passes both and must stop at the first: 85 is yellow, 84
  // green, 74 white.
  if (average >= 85) return kYellow;
  if (average >= 75) return kGreen;
  return kWhite;
}

int MyTeamBuilderViewModel::chemistry() const {
  return squadChemistry(team_.slots, playerLookup_);
}

QString MyTeamBuilderViewModel::chemistryValueText() const {
  return QString::number(chemistry()) + TeamsKeys::chemistrySuffix;
}

QString MyTeamBuilderViewModel::chemistrySummary() const {
  return chemistrySummaryText(chemistry());
}

QString MyTeamBuilderViewModel::chemistryAccent() const {
  return chemistryAccentFor(chemistry());
}

QString MyTeamBuilderViewModel::chemistryAccentFor(int value) {
  if (value >= 25) return kGreen;
  if (value >= 15) return kYellow;
  return kOrange;
}

QString MyTeamBuilderViewModel::checkButtonText() const {
  if (validatingOwnership_) return QString(TeamsKeys::checkingButton);
  return QString(ownershipValid_ ? TeamsKeys::readyButton : TeamsKeys::checkSquadButton);
}

QString MyTeamBuilderViewModel::checkButtonIcon() const {
  if (validatingOwnership_) return QStringLiteral("spinner");
  return ownershipValid_ ? QStringLiteral("checkmark.circle.fill")
                         : QStringLiteral("shield.lefthalf.filled");
}

QString MyTeamBuilderViewModel::shieldIcon() const {
  return ownershipValid_ ? QStringLiteral("checkmark.shield.fill")
                         : QStringLiteral("exclamationmark.shield.fill");
}

void MyTeamBuilderViewModel::setShowFormationPicker(bool shown) {
  // Setting the current value again emits nothing, so a two-way binding settles instead of
  // echoing. The other dialog setters do the same.
  if (shown == showFormationPicker_) return;
  showFormationPicker_ = shown;
  Q_EMIT dialogsChanged();
}

void MyTeamBuilderViewModel::setShowTeamActions(bool shown) {
  if (shown == showTeamActions_) return;
  showTeamActions_ = shown;
  Q_EMIT dialogsChanged();
}

void MyTeamBuilderViewModel::setShowClearSquadConfirm(bool shown) {
  if (shown == showClearSquadConfirm_) return;
  showClearSquadConfirm_ = shown;
  Q_EMIT dialogsChanged();
}

void MyTeamBuilderViewModel::setShowDeleteTeamConfirm(bool shown) {
  if (shown == showDeleteTeamConfirm_) return;
  showDeleteTeamConfirm_ = shown;
  Q_EMIT dialogsChanged();
}

QStringList MyTeamBuilderViewModel::formationNames() {
  // The namespace is needed: the plain name would find this member and call itself without end.
  return ostrel::formationNames();
}

QVariant MyTeamBuilderViewModel::selectedSlotIndexVariant() const {
  // An empty QVariant reaches QML as undefined, which keeps "no slot" apart from slot 0.
  return selectedSlotIndex_ ? QVariant::fromValue<qint64>(*selectedSlotIndex_) : QVariant();
}

QVariantMap MyTeamBuilderViewModel::pitch() const {
  // The layout is computed on each read from the last area given and the current team, so both a
  // resize and a formation change have to emit pitchChanged.
  const SquadPitchLayout layout = squadPitchLayout(pitchWidth_, pitchHeight_, isPad(), team_);
  QVariantList slots;
  for (const SquadPitchSlotPlacement& slot : layout.slots) {
    slots.append(QVariantMap{{QStringLiteral("id"), QVariant::fromValue<qint64>(slot.id)},
                             {QStringLiteral("x"), slot.centerX},
                             {QStringLiteral("y"), slot.centerY}});
  }
  return {{QStringLiteral("width"), layout.pitchWidth},
          {QStringLiteral("height"), layout.pitchHeight},
          {QStringLiteral("slotWidth"), layout.slotWidth},
          {QStringLiteral("slotHeight"), layout.slotHeight},
          {QStringLiteral("cardWidth"), layout.cardWidth},
          {QStringLiteral("cardHeight"), layout.cardHeight},
          {QStringLiteral("cornerRadius"), layout.cardCornerRadius},
          {QStringLiteral("cardInset"), layout.cardInset},
          {QStringLiteral("panelCornerRadius"), layout.panelCornerRadius},
          {QStringLiteral("compact"), layout.compact},
          {QStringLiteral("slots"), slots}};
}

QVariantMap MyTeamBuilderViewModel::texts() {
  using namespace TeamsKeys;
  return {{QStringLiteral("squad"), QString(squadPill)},
          {QStringLiteral("rating"), QString(ratingPill)},
          {QStringLiteral("chem"), QString(chemPill)},
          {QStringLiteral("formation"), QString(formationButton)},
          {QStringLiteral("teamActions"), QString(teamActionsTitle)},
          {QStringLiteral("clearSquad"), QString(clearSquadAction)},
          {QStringLiteral("deleteTeam"), QString(deleteTeamAction)},
          {QStringLiteral("cancel"), QString(cancelAction)},
          {QStringLiteral("clearSquadTitle"), QString(clearSquadTitle)},
          {QStringLiteral("clearSquadMessage"), QString(clearSquadMessage)},
          {QStringLiteral("clear"), QString(clearAction)},
          {QStringLiteral("deleteTeamTitle"), QString(deleteTeamTitle)},
          {QStringLiteral("deleteTeamMessage"), QString(deleteTeamMessage)},
          {QStringLiteral("delete"), QString(deleteAction)}};
}

void MyTeamBuilderViewModel::appear() {
  // The flag stays set, so one model starts its load at most once, however often the screen
  // reappears.
  if (hasLoadStarted_) return;
  hasLoadStarted_ = true;
  loadTask_ = CancellableTask([this](std::stop_token) -> TaskBody { co_await loadBuilderData(); });
}

// This stops the load and the delayed check; checks held in `tasks_` are not touched.
void MyTeamBuilderViewModel::disappear() {
  loadTask_.cancel();
  cancelOwnershipValidation();
}

void MyTeamBuilderViewModel::close() {
  if (callbacks_.onClose) callbacks_.onClose();
}

void MyTeamBuilderViewModel::setPitchArea(double width, double height) {
  // Repeats of the same size are dropped, which spares the view a new layout.
  if (width == pitchWidth_ && height == pitchHeight_) return;
  pitchWidth_ = width;
  pitchHeight_ = height;
  Q_EMIT pitchChanged();
}

void MyTeamBuilderViewModel::selectSlot(qint64 slotId) {
  const MyTeamSlot* slot = team_.slotWithId(slotId);
  if (!slot) return;
  // At most one picker exists at a time. Closing the old one does not alter the slots, so `slot`
  // still points into `team_`.
  closePicker();
  selectedSlotIndex_ = slotId;
  OwnedCardPickerViewModel::Inputs inputs;
  inputs.slotPosition = slot->position;
  // Every placed card is excluded, the tapped slot's own card included, so one card is not offered
  // for two places.
  for (const QString& id : team_.placedCardIds()) inputs.excludedCardIds.insert(id);
  inputs.playerLookup = playerLookup_;
  inputs.ownedCardsSnapshot = ownedCardSnapshot_;
  inputs.skipRemoteRefresh = false;
  // The callbacks belong to the picker, so they hold a guarded pointer in place of a plain `this`.
  // The slot id is captured by value and still names the tapped slot after selectedSlotIndex_ is
  // reset.
  const QPointer<MyTeamBuilderViewModel> self(this);
  OwnedCardPickerViewModel::Callbacks callbacks;
  callbacks.onSelect = [self, slotId](const QString& cardId) {
    if (self) self->assignCard(cardId, slotId);
  };
  callbacks.onClear = [self, slotId] {
    if (self) self->clearSlot(slotId);
  };
  callbacks.onClose = [self] {
    if (self) self->closePicker();
  };
  picker_ =
      new OwnedCardPickerViewModel(std::move(inputs), env_.services, std::move(callbacks), this);
  Q_EMIT pickerChanged();
}

void MyTeamBuilderViewModel::closePicker() {
  if (!selectedSlotIndex_ && !picker_) return;
  selectedSlotIndex_.reset();
  if (OwnedCardPickerViewModel* old = picker_.data()) {
    // Cleared before disappear(), so a nested call to closePicker() finds neither slot nor picker
    // and returns at the top.
    picker_.clear();
    old->disappear();
    // This often runs inside one of the picker's own callbacks, through assignCard or clearSlot.
    // Deleting at once would destroy an object whose code is still on the stack.
    old->deleteLater();
  }
  Q_EMIT pickerChanged();
}

void MyTeamBuilderViewModel::assignCard(const QString& cardId, qint64 slotId) {
  MyTeamSlot* slot = team_.slotWithId(slotId);
  if (!slot) return;
  // The card id is copied before anything else happens, because the reference may belong to the
  // picker, which is closed last.
  slot->cardId = cardId;
  teamEdited();
  scheduleOwnershipValidation();
  closePicker();
}

void MyTeamBuilderViewModel::clearSlot(qint64 slotId) {
  MyTeamSlot* slot = team_.slotWithId(slotId);
  if (!slot) return;
  // Clearing a slot that is already empty still saves, stamps the time and schedules a check.
  slot->cardId.reset();
  teamEdited();
  scheduleOwnershipValidation();
  closePicker();
}

void MyTeamBuilderViewModel::clearSquad() {
  for (MyTeamSlot& slot : team_.slots) slot.cardId.reset();
  // Only this method drops the cached faces. After clearSlot an image may stay behind unused,
  // since slotRows reads images only for cards that are placed.
  cardImages_.clear();
  teamEdited();
  scheduleOwnershipValidation();
}

void MyTeamBuilderViewModel::deleteTeam() {
  store_->removeTeam(team_.id);
  // close() comes last because onClose hands control to the owner; no member is used after it.
  close();
}

void MyTeamBuilderViewModel::selectFormation(const QString& name) {
  // The name test comes first because changeFormation would repack the cards even for the current
  // formation: cards in slots 2 and 5 would jump to 0 and 1. changeFormation stamps updatedAt
  // itself, so store() is called directly and not through teamEdited(). No ownership check
  // follows, since moving cards adds none.
  if (name != team_.formation &&
      team_.changeFormation(name, referenceDateSeconds(clock().now().toMSecsSinceEpoch()))) {
    store();
    Q_EMIT teamChanged();
    Q_EMIT slotsChanged();
    Q_EMIT figuresChanged();
    Q_EMIT pitchChanged();
  }
  // The dialog closes even when the same or an unknown formation was chosen.
  setShowFormationPicker(false);
}

void MyTeamBuilderViewModel::startOwnershipValidation() {
  // Finished checks are removed on each start, or the list would grow with every tap. A std::list
  // leaves the running tasks at their addresses while others are erased.
  tasks_.remove_if([](const CancellableTask& task) { return task.isFinished(); });
  tasks_.emplace_back([this](std::stop_token) -> TaskBody { co_await validateOwnership(); });
}

void MyTeamBuilderViewModel::scheduleOwnershipValidation() {
  const std::shared_ptr<bool> life = alive_;
  Clock* clockUsed = &clock();
  // Replacing the task restarts the wait: edits at 0, 100 and 200 ms lead to one check at about
  // 450 ms. The flag and the clock are captured by value so the coroutine can use them after the
  // wait without going through `this`.
  ownershipValidationTask_ =
      CancellableTask([this, life, clockUsed](std::stop_token stop) -> TaskBody {
        co_await clockUsed->sleep(kOwnershipDebounce, stop);
        // A stop request means a newer edit or a cancel; a false `*life` means the model is gone.
        // In either case validateOwnership() must not be entered.
        if (stop.stop_requested() || !*life) co_return;
        co_await validateOwnership();
      });
}

void MyTeamBuilderViewModel::cancelOwnershipValidation() {
  ownershipValidationTask_.cancel();
  ownershipValidationTask_ = CancellableTask();
}

QCoro::Task<void> MyTeamBuilderViewModel::validateOwnership() {
  const std::shared_ptr<bool> life = alive_;
  // If check 4 is waiting when check 5 starts, 4 finds the counter at 5 and writes nothing, and
  // validatingOwnership_ stays true until 5 answers.
  const std::uint64_t generation = ++checkGeneration_;
  validatingOwnership_ = true;
  Q_EMIT ownershipChanged();
  // The model may be destroyed during this wait, which is why `*life` is tested before the counter
  // is read.
  const bool valid = co_await validateSquadOwnership(team_, env_.services);
  // Only the newest check started writes its answer: an older one may be about an older squad.
  if (!*life || generation != checkGeneration_) co_return;
  ownershipValid_ = valid;
  validatingOwnership_ = false;
  Q_EMIT ownershipChanged();
}

QCoro::Task<void> MyTeamBuilderViewModel::loadBuilderData() {
  const std::shared_ptr<bool> life = alive_;
  // A copy in the coroutine's frame, so the services can still be used after an await without
  // reading a member.
  const TeamsServices services = env_.services;
  // The collection cache is the account's: only its own reply may replace it.
  const AccountScope account(services.settings ? *services.settings : Settings::standard());
  std::optional<PlayerLookup> lookup;
  // A missing service and a failed load both leave `lookup` empty and take the shorter path below.
  try {
    if (services.loadPlayerLookup) {
      PlayerLookup loaded = co_await services.loadPlayerLookup();
      lookup = std::move(loaded);
    }
  } catch (...) {
  }
  if (!*life) co_return;
  if (!lookup) {
    // The ownership check needs no player list, so the squad is still checked.
    co_await validateOwnership();
    if (*life) setLoading(false);
    co_return;
  }
  // The member serves the bindings; the local copy goes on serving the rest of this coroutine.
  playerLookup_ = *lookup;
  Q_EMIT slotsChanged();
  Q_EMIT figuresChanged();

  try {
    if (services.collectionOwnedCards) {
      std::vector<CardCount> cached = co_await services.collectionOwnedCards();
      // An empty cache tells nothing about what is owned, so it does not replace the snapshot. An
      // error here is ignored too, as the fresh list is requested later.
      if (*life && !cached.empty()) ownedCardSnapshot_ = std::move(cached);
    }
  } catch (...) {
  }
  if (!*life) co_return;

  // A copy, because the user can edit the squad during the awaits below, and selectFormation
  // replaces the vector this loop would be walking.
  const std::vector<MyTeamSlot> slots = team_.slots;
  for (const MyTeamSlot& slot : slots) {
    if (!slot.cardId || !services.cachedImage) continue;
    const PlayerRecord* record = lookup->find(normalizeCardKey(slot.cardId->toStdString()));
    if (!record) continue;
    // The image cache is addressed by the card id of the record's face item, while `cardImages_`
    // uses the slot's own id, the one slotRows looks up.
    const QString key =
        TeamsKeys::playerFaceImagePrefix + PlayerFaceItem::initFromRecord(*record).cardId;
    std::optional<QByteArray> data;
    try {
      std::optional<QByteArray> read = co_await services.cachedImage(key);
      data = std::move(read);
    } catch (...) {
    }
    if (!*life) co_return;
    if (data) {
      cardImages_.insert(*slot.cardId, *data);
      // Signalled per image, so faces appear one by one instead of after the last read.
      Q_EMIT slotsChanged();
    }
  }

  std::optional<std::vector<CardCount>> owned;
  try {
    if (services.getOwnedCards) {
      std::vector<CardCount> reply = co_await services.getOwnedCards();
      owned = std::move(reply);
    }
  } catch (...) {
  }
  if (!*life) co_return;
  if (owned) {
    // Unlike the cached list, an empty reply is taken as it is: the account then owns no cards.
    ownedCardSnapshot_ = *owned;
    // The scope was made before the first await and is tested only now, since the account may have
    // changed during the waits.
    if (services.replaceOwnedCards && account.isCurrent()) {
      try {
        co_await services.replaceOwnedCards(*owned, *lookup);
      } catch (...) {
      }
      if (!*life) co_return;
    }
  }
  // Runs even when the owned cards could not be fetched or stored. Loading ends only after the
  // answer, so the check button stays disabled until then.
  co_await validateOwnership();
  if (*life) setLoading(false);
}

void MyTeamBuilderViewModel::store() {
  store_->upsert(team_);
}

void MyTeamBuilderViewModel::teamEdited() {
  // Stamped before store(), so the saved copy carries the new time. The formation is unchanged
  // here, so pitchChanged is left to selectFormation.
  team_.updatedAt = referenceDateSeconds(clock().now().toMSecsSinceEpoch());
  store();
  Q_EMIT teamChanged();
  Q_EMIT slotsChanged();
  Q_EMIT figuresChanged();
}

void MyTeamBuilderViewModel::setLoading(bool loading) {
  if (loading == isLoading_) return;
  isLoading_ = loading;
  Q_EMIT loadingChanged();
  Q_EMIT ownershipChanged();  // the check button's enabled state
}

// Edit times and the check's delay both come from this clock, so one clock passed in the services
// governs both.
Clock& MyTeamBuilderViewModel::clock() const {
  return env_.services.clock ? *env_.services.clock : Clock::shared();
}

}  // namespace ostrel
