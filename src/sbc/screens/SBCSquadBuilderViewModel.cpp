/*
 * Runs the building and sending of one squad. The central state is the list of card ids by slot;
 * rating, chemistry, requirements and rows are worked out from it and the player lookup at each
 * read. appear() restores the stored draft first and then loads the owned cards and the lookup,
 * after which the selection is normalized again. Picks, auto-build results and resets go through
 * setSelection(), which stores the draft and signals. A submission runs in a registry with its own
 * copy of what it needs, so it can finish without the screen, and a screen opened meanwhile waits
 * for its end.
 */
#include "sbc/screens/SBCSquadBuilderViewModel.h"

#include <QPointer>
#include <algorithm>
#include <unordered_set>

#include "cards/PlayerFaceCardModel.h"
#include "cards/PlayerFaceItem.h"
#include "cards/ReviewPlaceholderAssets.h"
#include "net/CallFailureText.h"
#include "net/GRPCLoginService.h"
#include "net/GameClientKeys.h"
#include "net/SignedInAccount.h"
#include "net/WireText.h"
#include "platform/AppError.h"
#include "platform/BlockingWork.h"
#include "platform/Clock.h"
#include "platform/Settings.h"
#include "players/AccountScope.h"
#include "players/OnceOnlyRequests.h"
#include "players/PlayerDatabase.h"
#include "players/UnicodeText.h"
#include "sbc/rules/AutoBuildTexts.h"
#include "sbc/rules/SBCChemistryCalculator.h"
#include "sbc/rules/SbcPitch.h"
#include "sbc/screens/SBCRewardCardsCache.h"
#include "sbc/screens/SbcPitchLayout.h"
#include "sbc/screens/SbcRewardViewRules.h"
#include "sbc/screens/SbcScreenTexts.h"
#include "sbc/screens/SbcSetRules.h"
#include "sbc/screens/SbcSquadDrafts.h"
#include "ui/NumberRangeTexts.h"

namespace ostrel {

namespace {

using Lifetime = std::shared_ptr<bool>;

constexpr QLatin1StringView kSubmitSquadRequest{"ApplySbcSquad"};

using wire::text;

QString text(std::string_view bytes) {
  return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

// Sends the single id through the slot normalization as a list of one, so a lone id is cleaned by
// the same rules as a stored draft.
QString trimmedId(const QString& id) {
  return normalizeSlotIds({id}, 1).front();
}

QVariantMap chip(QLatin1StringView title, const QString& value, const char* icon,
                 const QColor& accent) {
  return {{QStringLiteral("title"), QString(title)},
          {QStringLiteral("value"), value},
          {QStringLiteral("icon"), QString::fromLatin1(icon)},
          {QStringLiteral("accent"), accent}};
}

QString successText(const game::ApplySbcSquadResponse& reply) {
  return sbcCompletionToastText(reply.coins_delta(), reply.xp_delta(), reply.set_completed());
}

// Whether the server now reads the squad as done, after a submission got no answer. The sets
// are read again past the cache, which is dropped first: it would serve the squad as open for
// ten minutes, also to the list. No client or no answer again: not known, so not done.
QCoro::Task<bool> squadReadsDone(GRPCLoginService* client, QString setId, QString squadId) {
  if (!client) co_return false;
  co_await client->sbcSetsCache().clear();
  std::vector<game::SbcSetDefinition> sets;
  try {
    sets = co_await client->getSbcSets(true);
  } catch (const std::exception&) {
    co_return false;
  }
  for (const game::SbcSetDefinition& set : sets) {
    if (text(set.id()) != setId) continue;
    for (const game::SbcSquadDefinition& squad : set.squads()) {
      if (text(squad.id()) == squadId) co_return squad.user_completed();
    }
  }
  // A set or squad that is no longer listed tells nothing about its completion, so it counts as
  // not done.
  co_return false;
}

}  // namespace

// The constraints are decoded from the squad_ member, not from the parameter, which has been moved
// from by then. This needs squad_ to be declared before constraints_.
SBCSquadBuilderViewModel::SBCSquadBuilderViewModel(game::SbcSetDefinition set,
                                                   game::SbcSquadDefinition squad,
                                                   Environment environment, Callbacks callbacks,
                                                   QObject* parent)
    : QObject(parent),
      set_(std::move(set)),
      squad_(std::move(squad)),
      env_(std::move(environment)),
      callbacks_(std::move(callbacks)),
      constraints_(SbcConstraints::decode(squad_.constraints_json())) {
  // Derived values follow every change of their inputs.
  connect(this, &SBCSquadBuilderViewModel::selectionChanged, this,
          &SBCSquadBuilderViewModel::canSubmitChanged);
  connect(this, &SBCSquadBuilderViewModel::busyChanged, this,
          &SBCSquadBuilderViewModel::canSubmitChanged);
  // The signals form a chain: loadingChanged raises busyChanged, which raises canSubmitChanged, so
  // one emit refreshes all three.
  connect(this, &SBCSquadBuilderViewModel::loadingChanged, this,
          &SBCSquadBuilderViewModel::busyChanged);
  connect(this, &SBCSquadBuilderViewModel::selectionChanged, this,
          &SBCSquadBuilderViewModel::pickerChanged);
  // Filled by hand once; the connection that follows serves only later changes of the selection.
  requirementRowModel_.setRows(requirementRows());
  connect(this, &SBCSquadBuilderViewModel::selectionChanged, this,
          [this] { requirementRowModel_.setRows(requirementRows()); });
  // The signal is not limited to this squad or this user; submissionEnded() sorts out the ones
  // that matter here.
  connect(&onceOnly(), &OnceOnlyRequests::ended, this, &SBCSquadBuilderViewModel::submissionEnded);
}

SBCSquadBuilderViewModel::~SBCSquadBuilderViewModel() {
  // Ended first: a coroutine that resumes later finds its life gone and returns without touching
  // this object.
  life_.end();
  picker_.reset();
}

Settings& SBCSquadBuilderViewModel::settings() const {
  return env_.settings ? *env_.settings : Settings::standard();
}

Clock& SBCSquadBuilderViewModel::clock() const {
  return env_.clock ? *env_.clock : Clock::shared();
}

std::optional<QString> SBCSquadBuilderViewModel::username() const {
  return SignedInAccount::name(settings());
}

OnceOnlyRequests& SBCSquadBuilderViewModel::onceOnly() const {
  return env_.onceOnly ? *env_.onceOnly : OnceOnlyRequests::shared();
}

// Both ids are joined, so that equal squad ids in two sets remain two different submissions.
QString SBCSquadBuilderViewModel::submissionId() const {
  return text(set_.id()) + SbcScreenKeys::separator + text(squad_.id());
}

QString SBCSquadBuilderViewModel::squadName() const {
  return text(squad_.name());
}

QString SBCSquadBuilderViewModel::setName() const {
  return text(set_.name());
}

QColor SBCSquadBuilderViewModel::accent() const {
  // The same colour as the set's tile and detail, fallback included.
  return colorFromHex(text(set_.theme_color()));
}

QVariantMap SBCSquadBuilderViewModel::rewards() const {
  return sbcRewardsVariant(squad_.rewards());
}

QString SBCSquadBuilderViewModel::draftKey() const {
  return squadDraftKey(text(set_.id()), text(squad_.id()), username());
}

// Gives null for an empty slot and for a card the lookup does not know, so every caller has to
// allow for a filled slot without a record.
const PlayerRecord* SBCSquadBuilderViewModel::recordFor(const QString& cardId) const {
  if (cardId.isEmpty()) return nullptr;
  return playerLookup_.resolve(cardId.toStdString());
}

// A missing squadSize counts as the pitch's size. The list itself must have that length too,
// because slotPositions() and slotRows() use its indexes to read kSbcPitchSlots.
bool SBCSquadBuilderViewModel::usesPitchLayout() const {
  const bool pitchSize = !constraints_.squadSize || *constraints_.squadSize == kSbcPitchSlotCount;
  return pitchSize && selectedCardIds_.size() == kSbcPitchSlotCount;
}

std::vector<std::optional<std::string>> SBCSquadBuilderViewModel::slotPositions() const {
  std::vector<std::optional<std::string>> positions(
      static_cast<std::size_t>(selectedCardIds_.size()));
  // Off the pitch the result still has one entry for each slot, all of them without a position, so
  // it lines up with the ids.
  if (!usesPitchLayout()) return positions;
  for (std::size_t i = 0; i < positions.size(); ++i) {
    positions[i] = std::string(kSbcPitchSlots[i].position);
  }
  return positions;
}

std::vector<int> SBCSquadBuilderViewModel::chemistryBySlot() const {
  std::vector<std::string> ids;
  ids.reserve(static_cast<std::size_t>(selectedCardIds_.size()));
  // Empty slots are passed on as empty ids rather than skipped; otherwise ids and positions would
  // no longer match by index.
  for (const QString& id : selectedCardIds_) ids.push_back(id.toStdString());
  return SBCChemistryCalculator::chemistryBySlot(ids, playerLookup_, slotPositions());
}

// Leaves out empty slots and unknown cards, so the result can be shorter than filledCount() and
// its indexes are not slot numbers.
std::vector<const PlayerRecord*> SBCSquadBuilderViewModel::selectedRecords() const {
  std::vector<const PlayerRecord*> records;
  for (const QString& id : selectedCardIds_) {
    if (const PlayerRecord* record = recordFor(id)) records.push_back(record);
  }
  return records;
}

int SBCSquadBuilderViewModel::filledCount() const {
  return static_cast<int>(
      std::count_if(selectedCardIds_.begin(), selectedCardIds_.end(),
                    [](const QString& id) { return !trimmedId(id).isEmpty(); }));
}

std::int64_t SBCSquadBuilderViewModel::squadRating() const {
  return sbcSquadRatingOf(selectedRecords());
}

SbcReferenceNames SBCSquadBuilderViewModel::referenceNames() const {
  const ReviewPlaceholderAssets* names = env_.referenceNames;
  if (!names) return plainReferenceName;
  // Captures the assets and not this object, so the auto-build can carry the function along
  // without depending on the screen. The assets have to live as long as the function is used.
  return [names](std::string_view kind, std::optional<std::int64_t> id) {
    return names->referenceDisplayName(text(kind), id).toStdString();
  };
}

std::vector<SBCConstraintStatus> SBCSquadBuilderViewModel::requirementStatuses() const {
  return SbcEvaluation::evaluate(selectedRecords(), constraints_, effectiveSquadSize(),
                                 chemistryBySlot(), referenceNames());
}

int SBCSquadBuilderViewModel::passingCount() const {
  const auto rows = requirementStatuses();
  return static_cast<int>(
      std::count_if(rows.begin(), rows.end(), [](const auto& row) { return row.passes; }));
}

bool SBCSquadBuilderViewModel::allRequirementsMet() const {
  // Needed on its own, since all_of() is true for an empty list: a squad without requirement rows
  // would otherwise pass before its slots exist.
  if (selectedCardIds_.size() != effectiveSquadSize()) return false;
  const auto rows = requirementStatuses();
  return std::all_of(rows.begin(), rows.end(), [](const auto& row) { return row.passes; });
}

// squadDone_ stays set after a success, which keeps submitting off during the delay before the
// screen closes, when isSubmitting_ is false again.
bool SBCSquadBuilderViewModel::canSubmit() const {
  return !squadDone_ && !isSubmitting_ && !isAutoBuilding_ && allRequirementsMet();
}

bool SBCSquadBuilderViewModel::canAutoBuild() const {
  return !isLoading_ && !isSubmitting_ && !isAutoBuilding_;
}

bool SBCSquadBuilderViewModel::canReset() const {
  return canAutoBuild() && filledCount() > 0;
}

QString SBCSquadBuilderViewModel::toastStyleName() const {
  switch (toastStyle_) {
    case SBCToastStyle::success:
      return QStringLiteral("success");
    case SBCToastStyle::error:
      return QStringLiteral("error");
    case SBCToastStyle::info:
      break;
  }
  return QStringLiteral("info");
}

void SBCSquadBuilderViewModel::setShowRequirementsSheet(bool show) {
  if (showRequirementsSheet_ == show) return;
  showRequirementsSheet_ = show;
  Q_EMIT requirementsSheetChanged();
}

QVariantList SBCSquadBuilderViewModel::slotRows() const {
  const std::vector<int> chemistry = chemistryBySlot();
  const bool pitch = usesPitchLayout();
  QVariantList rows;
  for (qsizetype i = 0; i < selectedCardIds_.size(); ++i) {
    const QString& id = selectedCardIds_[i];
    const PlayerRecord* record = recordFor(id);
    // A filled slot whose card is not in the lookup keeps "filled" true but carries an empty item.
    // A chemistry list shorter than the slots reads as 0 for the rest.
    QVariantMap row{
        {QStringLiteral("index"), static_cast<int>(i)},
        {QStringLiteral("cardId"), id},
        {QStringLiteral("filled"), !id.isEmpty()},
        {QStringLiteral("chemistry"),
         i < static_cast<qsizetype>(chemistry.size()) ? chemistry[i] : 0},
        {QStringLiteral("item"),
         record ? QVariant(playerFaceItemToVariant(PlayerFaceItem::initFromRecord(*record)))
                : QVariant()}};
    // Only rows on the pitch carry a position and coordinates; in the other layout these keys are
    // absent.
    if (pitch) {
      const SBCPitchSlot& slot = kSbcPitchSlots[static_cast<std::size_t>(i)];
      row.insert(QStringLiteral("position"), text(slot.position));
      row.insert(QStringLiteral("x"), slot.x);
      row.insert(QStringLiteral("y"), slot.y);
    }
    rows.append(row);
  }
  return rows;
}

QVariantList SBCSquadBuilderViewModel::chips() const {
  // A squad larger than the pitch's slots is held at them, and so is its chemistry's maximum.
  const std::int64_t n = slotCount();
  const int filled = filledCount();
  const std::int64_t rating = squadRating();
  std::int64_t chemistry = 0;
  for (int value : chemistryBySlot()) chemistry += value;
  const QColor accentColor = accent();
  // A squad without a rating requirement counts as having met it, and one without a chemistry
  // requirement is not short of it.
  const bool ratingMet = !constraints_.minAvgRating || rating >= *constraints_.minAvgRating;
  const bool chemistryShort =
      constraints_.minTotalChemistry && chemistry < *constraints_.minTotalChemistry;
  // With 11 slots and 7 cards in place the first chip reads 7/11, and the chemistry maximum is 3
  // for each slot, 3 * 11 = 33.
  return {chip(SbcScreenText::playersChip,
               QString::number(filled) + QLatin1Char('/') + QString::number(n), "person.2.fill",
               filled == n ? QColor(Qt::green) : accentColor),
          chip(SbcScreenText::ratingChip, ratingText(rating), "star.fill",
               ratingMet ? QColor(Qt::yellow) : QColor::fromRgbF(1, 1, 1, 0.9)),
          chip(SbcScreenText::chemistryChip,
               QString::number(chemistry) + QLatin1Char('/') +
                   QString::number(3 * constraints_.slotCount()),
               "bolt.fill", chemistryShort ? QColor(0xFF, 0xA5, 0x00) : QColor(Qt::green))};
}

QVariantList SBCSquadBuilderViewModel::requirementRows() const {
  QVariantList rows;
  for (const SBCConstraintStatus& status : requirementStatuses()) {
    if (rows.size() >= kShownListLimit) break;
    // The size is read before the row is appended, so rows are numbered from 0.
    rows.append(QVariantMap{{QStringLiteral("row"), rows.size()},
                            {QStringLiteral("title"), text(status.title)},
                            {QStringLiteral("detail"), text(status.detail.value_or(std::string()))},
                            {QStringLiteral("passes"), status.passes}});
  }
  return rows;
}

QVariantMap SBCSquadBuilderViewModel::texts() {
  using namespace SbcScreenText;
  return {{QStringLiteral("auto"), QString(autoButton)},
          {QStringLiteral("building"), QString(building)},
          {QStringLiteral("reset"), QString(resetButton)},
          {QStringLiteral("challengeSlots"), QString(challengeSlots)},
          {QStringLiteral("tapToReplace"), QString(tapToReplace)},
          {QStringLiteral("conditionsTitle"), QString(conditionsTitle)},
          {QStringLiteral("conditions"), QString(conditions)},
          {QStringLiteral("done"), QString(done)},
          {QStringLiteral("complete"), QString(complete)},
          {QStringLiteral("noEligibleCards"), QString(noEligibleCards)}};
}

// Fits the list to slotCount() entries and empties the later slot of any repeat, while the first
// keeps its place: a, b, a becomes a, b and an empty slot. Two different cards with the same
// player key clash as well. Those keys depend on the lookup, so the same list can lose more cards
// once the lookup is loaded.
QStringList SBCSquadBuilderViewModel::normalizedSelection(const QStringList& ids) const {
  QStringList fitted = normalizeSlotIds(ids, slotCount());
  QSet<QString> seenIds;
  QSet<QString> seenKeys;
  for (QString& id : fitted) {
    if (id.isEmpty()) continue;
    const QString key = sbcPlayerKey(id, recordFor(id));
    // The id is tested apart from the key, because a card with an empty key could otherwise be
    // repeated unnoticed.
    if (seenIds.contains(id) || (!key.isEmpty() && seenKeys.contains(key))) {
      id.clear();
      continue;
    }
    seenIds.insert(id);
    if (!key.isEmpty()) seenKeys.insert(key);
  }
  return fitted;
}

QMap<QString, int> SBCSquadBuilderViewModel::reservedCounts(int slot) const {
  QMap<QString, int> counts;
  for (qsizetype i = 0; i < selectedCardIds_.size(); ++i) {
    // The slot being filled is left out, so that replacing a card does not count the card being
    // replaced.
    if (i == slot) continue;
    const QString id = trimmedId(selectedCardIds_[i]);
    if (!id.isEmpty()) counts[id] += 1;
  }
  return counts;
}

QSet<QString> SBCSquadBuilderViewModel::reservedPlayerKeys(int slot) const {
  QSet<QString> keys;
  for (qsizetype i = 0; i < selectedCardIds_.size(); ++i) {
    if (i == slot) continue;
    const QString id = trimmedId(selectedCardIds_[i]);
    if (id.isEmpty()) continue;
    const QString key = sbcPlayerKey(id, recordFor(id));
    if (!key.isEmpty()) keys.insert(key);
  }
  return keys;
}

std::optional<QString> SBCSquadBuilderViewModel::preferredPosition(int slot) const {
  const bool pitchSize = !constraints_.squadSize || *constraints_.squadSize == kSbcPitchSlotCount;
  // Looks at the required size and not at the list's length, unlike usesPitchLayout(); the bounds
  // test is what keeps the array access valid.
  if (!pitchSize || slot < 0 || slot >= kSbcPitchSlotCount) return std::nullopt;
  return text(kSbcPitchSlots[static_cast<std::size_t>(slot)].position);
}

// Refuses a card that stands in another slot and also a different card with the same player key.
// With card a in slot 3, picking a for slot 3 again passes, while picking it for slot 4 does not.
bool SBCSquadBuilderViewModel::isDuplicatePick(const QString& cardId, int slot) const {
  const QString id = trimmedId(cardId);
  if (id.isEmpty()) return false;
  if (reservedCounts(slot).value(id) > 0) return true;
  const QString key = sbcPlayerKey(id, recordFor(id));
  return !key.isEmpty() && reservedPlayerKeys(slot).contains(key);
}

void SBCSquadBuilderViewModel::setSelection(QStringList ids) {
  // An unchanged list is neither stored nor signalled. A caller that needs the rows rebuilt for
  // another reason, as loadClub() does after a new lookup, has to emit selectionChanged itself.
  if (ids == selectedCardIds_) return;
  selectedCardIds_ = std::move(ids);
  // Nothing is stored before the draft was read, so the first empty list never replaces it.
  if (didRestoreDraft_) {
    SbcSquadDrafts(settings()).save(draftKey(), selectedCardIds_, slotCount());
  }
  Q_EMIT selectionChanged();
}

void SBCSquadBuilderViewModel::restoreDraftIfNeeded() {
  if (didRestoreDraft_) return;
  const std::optional<QStringList> draft = SbcSquadDrafts(settings()).load(draftKey(), slotCount());
  QStringList restored = draft ? normalizedSelection(*draft)
                               : QStringList(static_cast<qsizetype>(slotCount()), QString());
  // Has to be set before setSelection(), which stores the list only when this flag is on.
  didRestoreDraft_ = true;
  // The restored list is written back at once, like every later change.
  selectedCardIds_.clear();
  // The list was emptied just before, so a restored list equal to the old one still differs here
  // and is stored and signalled.
  setSelection(std::move(restored));
}

void SBCSquadBuilderViewModel::appear() {
  // The draft comes before the load, because loadClub() normalizes and stores whatever selection
  // it finds.
  restoreDraftIfNeeded();
  waitForSubmissionElsewhere();
  // appear() may be called again: the draft is restored once, a wait already begun is kept, and
  // the load starts only the first time.
  if (loadStarted_) return;
  loadStarted_ = true;
  life_.spawn([this](std::stop_token) -> TaskBody { co_await loadClub(); });
}

void SBCSquadBuilderViewModel::close() {
  // Also while a submission waits: it runs on without the screen.
  if (callbacks_.onClose) callbacks_.onClose();
}

QCoro::Task<std::vector<CardCount>> SBCSquadBuilderViewModel::fetchOwnedCards() {
  if (env_.getOwnedCards) co_return co_await env_.getOwnedCards();
  GRPCLoginService& client = env_.gameClient ? *env_.gameClient : GRPCLoginService::shared();
  co_return co_await client.getOwnedCards();
}

QCoro::Task<PlayerLookup> SBCSquadBuilderViewModel::fetchPlayerLookup() {
  if (env_.loadPlayerLookup) co_return co_await env_.loadPlayerLookup();
  PlayerDatabase& players = env_.players ? *env_.players : PlayerDatabase::shared();
  PlayersFullPayload payload = co_await players.loadPlayers(false);
  // Owns the moved list and touches no member, so the background work does not depend on this
  // screen.
  auto build = [list = std::move(payload.players)]() mutable {
    return buildPlayerLookup(std::move(list));
  };
  co_return co_await runInBackground(std::move(build));
}

QCoro::Task<PlayerLookup> SBCSquadBuilderViewModel::fetchCachedPlayerLookup() {
  if (env_.cachedPlayerLookup) co_return co_await env_.cachedPlayerLookup();
  PlayerDatabase& players = env_.players ? *env_.players : PlayerDatabase::shared();
  co_return co_await players.cachedPlayerLookup();
}

// Loads the owned cards and then the player lookup. Failing at the first ends the load with a
// message and leaves the counts and lookup as they were; failing at the second only falls back to
// the cached lookup, then to an empty one. It also runs again after a submission whose outcome
// stayed open.
QCoro::Task<void> SBCSquadBuilderViewModel::loadClub() {
  // Taken before the first wait, because life_ itself can no longer be read once the screen is
  // destroyed.
  const Lifetime life = life_.flag();
  std::optional<std::vector<CardCount>> owned;
  QString failure;
  try {
    owned = co_await fetchOwnedCards();
  } catch (const std::exception& error) {
    failure = failureText(error);
  }
  if (gone(life)) co_return;
  if (!owned) {
    errorMessage_ = failure;
    isLoading_ = false;
    Q_EMIT loadingChanged();
    setSelection(normalizedSelection(selectedCardIds_));
    co_return;
  }
  std::vector<std::pair<std::string, std::int64_t>> pairs;
  pairs.reserve(owned->size());
  for (const CardCount& card : *owned) pairs.emplace_back(card.cardId.toStdString(), card.count);
  ownedCounts_ = ownedCountsFromPairs(pairs);

  std::optional<PlayerLookup> lookup;
  try {
    lookup = co_await fetchPlayerLookup();
  } catch (const std::exception&) {
    // The cached lookup below, or none; no message.
  }
  if (gone(life)) co_return;
  if (!lookup) {
    try {
      lookup = co_await fetchCachedPlayerLookup();
    } catch (const std::exception&) {
      lookup = PlayerLookup();
    }
    if (gone(life)) co_return;
  }
  playerLookup_ = std::move(*lookup);
  errorMessage_.reset();
  isLoading_ = false;
  // The rows follow the lookup before the screen learns that loading ended.
  Q_EMIT selectionChanged();
  // With the new lookup the player keys are known, so two cards of one player in the draft may be
  // noticed only now; the later one is cleared and the draft stored anew.
  setSelection(normalizedSelection(selectedCardIds_));
  Q_EMIT loadingChanged();
}

// Opens the picker for a slot, or closes it when given none. The old picker is released through
// deleteLater() because the call can come from one of its own callbacks, by way of pick() or
// closePicker(), and deleting it at once would destroy the object whose code is still running.
void SBCSquadBuilderViewModel::setPickingSlot(std::optional<int> slot) {
  if (pickingSlotIndex_ == slot) return;
  pickingSlotIndex_ = slot;
  // Each presentation starts a new picker from the squad as it stands.
  if (picker_) picker_.release()->deleteLater();
  if (slot) {
    SBCCardPickerViewModel::Inputs inputs;
    inputs.ownedCounts = ownedCounts_;
    inputs.playerLookup = playerLookup_;
    inputs.allowConsumeLastCopy = constraints_.allowConsumeLastCopy.value_or(false);
    // Both reservations cover the other slots only, the same view of the squad that
    // isDuplicatePick() takes when the pick comes back.
    inputs.reservedCounts = reservedCounts(*slot);
    inputs.reservedPlayerKeys = reservedPlayerKeys(*slot);
    inputs.preferredPosition = preferredPosition(*slot);
    const QPointer<SBCSquadBuilderViewModel> self(this);
    SBCCardPickerViewModel::Callbacks callbacks;
    callbacks.onPick = [self](const QString& cardId) {
      if (self) self->pick(cardId);
    };
    callbacks.onClose = [self] {
      if (self) self->closePicker();
    };
    picker_ =
        std::make_unique<SBCCardPickerViewModel>(std::move(inputs), std::move(callbacks), &clock());
  }
  Q_EMIT pickerChanged();
}

QSizeF SBCSquadBuilderViewModel::pitchSlotSize(double pitchWidth, bool tablet, bool regularWidth) {
  return sbcPitchSlotSize(pitchWidth, tablet, regularWidth);
}

QSizeF SBCSquadBuilderViewModel::pitchCardSize(QSizeF slot) {
  return sbcPitchCardSize(slot);
}

void SBCSquadBuilderViewModel::tapSlot(int index) {
  if (index < 0 || index >= selectedCardIds_.size()) return;
  setPickingSlot(index);
}

void SBCSquadBuilderViewModel::closePicker() {
  setPickingSlot(std::nullopt);
}

void SBCSquadBuilderViewModel::pick(const QString& cardId) {
  // A pick that arrives after the picker was closed has no slot to go to and is dropped.
  if (!pickingSlotIndex_) return;
  applyPick(cardId, *pickingSlotIndex_);
}

// Ends with the picker closed in every case: after a pick, after a duplicate, which leaves the
// squad as it was and shows a toast, and for a slot outside the list.
void SBCSquadBuilderViewModel::applyPick(const QString& cardId, int slot) {
  if (slot >= 0 && slot < selectedCardIds_.size()) {
    if (isDuplicatePick(cardId, slot)) {
      showToast(QString(SbcScreenText::duplicatePlayer), SBCToastStyle::error);
    } else {
      QStringList ids = selectedCardIds_;
      // An empty card id passes the duplicate test and so empties the slot.
      ids[slot] = trimmedId(cardId);
      setSelection(std::move(ids));
    }
  }
  setPickingSlot(std::nullopt);
}

void SBCSquadBuilderViewModel::resetDraft() {
  setSelection(QStringList(static_cast<qsizetype>(slotCount()), QString()));
  // The stored draft is handled here as well, since setSelection() returns early when the slots
  // were already empty.
  SbcSquadDrafts drafts(settings());
  drafts.remove(draftKey());
  // The reset is a change of the selection like any other, so n empty slots are stored again.
  drafts.save(draftKey(), selectedCardIds_, slotCount());
  showToast(QString(SbcScreenText::draftReset), SBCToastStyle::info);
}

void SBCSquadBuilderViewModel::showToast(const QString& message, SBCToastStyle style) {
  // Each toast takes a new number and its task hides only that one. If toast 2 replaces toast 1
  // early, the task of toast 1 finds number 2 when it wakes and leaves the newer message alone.
  const std::uint64_t sequence = ++toastSequence_;
  toastMessage_ = message;
  toastStyle_ = style;
  Q_EMIT toastChanged();
  const std::chrono::milliseconds duration = sbcToastDuration(message);
  life_.spawn([this, sequence, duration](std::stop_token stop) -> TaskBody {
    co_await hideToastLater(sequence, duration, std::move(stop));
  });
}

TaskBody SBCSquadBuilderViewModel::hideToastLater(std::uint64_t sequence,
                                                  std::chrono::milliseconds after,
                                                  std::stop_token stop) {
  const Lifetime life = life_.flag();
  co_await clock().sleep(after, stop);
  if (gone(life) || toastSequence_ != sequence) co_return;
  toastMessage_.reset();
  Q_EMIT toastChanged();
}

void SBCSquadBuilderViewModel::setSubmitting(bool submitting) {
  if (isSubmitting_ == submitting) return;
  isSubmitting_ = submitting;
  Q_EMIT busyChanged();
}

void SBCSquadBuilderViewModel::setAutoBuilding(bool building) {
  if (isAutoBuilding_ == building) return;
  isAutoBuilding_ = building;
  Q_EMIT busyChanged();
}

void SBCSquadBuilderViewModel::startAutoBuild() {
  if (isLoading_ || isSubmitting_ || isAutoBuilding_) return;
  // The inputs are gathered at the tap; the run works from them and not from the members.
  SBCAutoBuilder::AutoBuildInputs inputs = SBCAutoBuilder::AutoBuildInputs::of(
      constraints_, ownedCounts_, playerLookup_, referenceNames());
  // Set here, not in the task, so that a second tap before the task runs finds it.
  setAutoBuilding(true);
  life_.spawn([this, inputs = std::move(inputs)](std::stop_token stop) mutable -> TaskBody {
    co_await runAutoBuild(std::move(inputs), std::move(stop));
  });
}

TaskBody SBCSquadBuilderViewModel::runAutoBuild(SBCAutoBuilder::AutoBuildInputs inputs,
                                                std::stop_token stop) {
  const Lifetime life = life_.flag();
  SBCAutoBuilder::AutoBuilderFunction builder =
      env_.autoBuilder ? env_.autoBuilder
                       : SBCAutoBuilder::AutoBuilderFunction(SBCAutoBuilder::autoBuild);
  SBCAutoBuilder::AutoBuildResult result;
  try {
    result = co_await SBCAutoBuilder::buildWithTimeLimit(std::move(inputs), clock(),
                                                         std::move(builder), stop);
  } catch (const std::exception&) {
    // A failure becomes a default result and takes the normal way through applyAutoBuildResult(),
    // so the busy flag is cleared on this path too.
    result = SBCAutoBuilder::AutoBuildResult{};
  }
  if (gone(life)) co_return;
  applyAutoBuildResult(result);
}

void SBCSquadBuilderViewModel::applyAutoBuildResult(const SBCAutoBuilder::AutoBuildResult& result) {
  setAutoBuilding(false);
  if (result.cardIds) {
    QStringList ids;
    for (const std::string& id : *result.cardIds) ids.append(text(id));
    // The built list passes through the same rules as a draft, so a repeated player or a surplus
    // id does not reach the slots.
    setSelection(normalizedSelection(ids));
    // A fallback squad is put into the slots all the same; only the toast differs, with the
    // builder's message and the error style.
    if (result.fromFallback && result.message) {
      showToast(text(*result.message) + text(autobuildtext::kClosestRatingSuffix),
                SBCToastStyle::error);
    } else {
      showToast(QString(SbcScreenText::autoBuilt), SBCToastStyle::success);
    }
    return;
  }
  showToast(result.message ? text(*result.message) : text(autobuildtext::kFailed),
            SBCToastStyle::error);
}

// What a submission needs after its answer, kept apart from the screen: it may be gone by then.
struct SBCSquadBuilderViewModel::Submission {
  QString setId;
  QString squadId;
  QString draftKey;
  QStringList cardIds;
  // Neither this pointer nor the client is owned. Both objects must outlive the submission, which
  // can itself outlive the screen.
  Settings* store = nullptr;
  GRPCLoginService* client = nullptr;
  SquadSubmission submit;
  std::function<void(QStringList)> record;
  Callbacks callbacks;
  // Fixed when the squad is sent, and asked again after the reply and after the second read of the
  // sets.
  AccountScope account;
};

void SBCSquadBuilderViewModel::submitSquad() {
  if (isSubmitting_ || isAutoBuilding_ || !allRequirementsMet()) return;
  Settings& store = settings();
  GRPCLoginService* client = env_.gameClient;
  // The shared client is used only when no submit function was given. With such a function and no
  // client the pointer stays null, and squadReadsDone() then answers false.
  if (!client && !env_.applySbcSquad) client = &GRPCLoginService::shared();
  auto submission = std::make_shared<Submission>(Submission{
      .setId = text(set_.id()),
      .squadId = text(squad_.id()),
      .draftKey = draftKey(),
      .cardIds = {},
      .store = &store,
      .client = client,
      .submit = env_.applySbcSquad,
      .record = env_.recordRewardCards,
      .callbacks = callbacks_,
      .account = AccountScope(store, client),
  });
  for (const QString& id : selectedCardIds_) {
    // Empty slots are not sent; the remaining ids keep their slot order.
    if (!id.isEmpty()) submission->cardIds.append(id);
  }
  if (!submission->submit) {
    // The client cannot be null here: it was filled in above for exactly the case of no submit
    // function.
    submission->submit = [client](QString set, QString squad, QStringList ids) {
      return client->applySbcSquad(std::move(set), std::move(squad), std::move(ids));
    };
  }
  if (!submission->record) {
    submission->record = [](QStringList cards) {
      SBCRewardCardsCache::shared().record(std::move(cards));
    };
  }
  const QString id = submissionId();
  // The same squad may still be under way from a screen that was closed since. Waiting for that
  // one keeps it from being sent twice.
  if (onceOnly().inFlight(submission->account.user(), kSubmitSquadRequest).contains(id)) {
    waitForSubmissionElsewhere();
    return;
  }
  // Set before the run is started, because the run is what clears it again.
  setSubmitting(true);
  const QPointer<SBCSquadBuilderViewModel> screen(this);
  // Nobody awaits it: the submission ends in the registry, whether this screen stays or not.
  QCoro::Task<bool> running =
      onceOnly().run(submission->account.user(), kSubmitSquadRequest, id,
                     [submission, screen] { return runSubmission(submission, screen); });
  (void)running;
}

// Sends the squad and settles the result using only the shared Submission, and reaches the screen
// through a guarded pointer that may be null after any wait. Removing the draft, recording the
// rewards and the owner's callbacks do not need the screen; toasts and the busy flag do. An
// accepted reply and a squad that reads done end in finishAsCompleted(), while everything else
// from the same account ends in an error toast with the screen usable again.
QCoro::Task<void> SBCSquadBuilderViewModel::runSubmission(
    std::shared_ptr<const Submission> submission, QPointer<SBCSquadBuilderViewModel> screen) {
  // The parameter is held in the coroutine's frame, so this reference stays valid across the
  // waits.
  const Submission& sent = *submission;
  std::optional<game::ApplySbcSquadResponse> reply;
  QString failure;
  bool noAnswer = false;
  try {
    reply = co_await sent.submit(sent.setId, sent.squadId, sent.cardIds);
  } catch (const std::exception& error) {
    failure = failureText(error);
    // Only a transport failure leaves the outcome open. Any other exception skips the second read
    // of the sets and goes straight to the error toast.
    noAnswer = isTransportFailure(error);
  }
  // A reply whose account signed out meanwhile writes and shows nothing: the server keeps what
  // happened, and the next sign-in's load shows it.
  if (!sent.account.isCurrent()) {
    if (screen) screen->setSubmitting(false);
    co_return;
  }
  const bool accepted = reply && reply->ok();
  if (accepted) {
    SbcSquadDrafts(*sent.store).remove(sent.draftKey);
    // Cards from the packs come first, in pack order, and the separate new cards follow. The list
    // may be empty, in which case SBCRewardCardsCache::record() queues nothing.
    QStringList won;
    for (const game::SwapRewardPackResult& pack : reply->reward_packs()) {
      for (const std::string& id : pack.card_ids()) won.append(text(id));
    }
    for (const std::string& id : reply->new_card_ids()) won.append(text(id));
    sent.record(won);
  }
  // No answer is no refusal: the server may hold the squad, and then it reads done.
  bool readsDone = false;
  if (!reply && noAnswer) {
    readsDone = co_await squadReadsDone(sent.client, sent.setId, sent.squadId);
    if (!sent.account.isCurrent()) {
      if (screen) screen->setSubmitting(false);
      co_return;
    }
    if (readsDone) {
      SbcSquadDrafts(*sent.store).remove(sent.draftKey);
    } else if (sent.callbacks.onNoAnswer) {
      sent.callbacks.onNoAnswer();
    }
  }
  // Called before the screen is tested, so the owner hears of a completion even when the screen is
  // gone.
  if ((accepted || readsDone) && sent.callbacks.onCompletion) sent.callbacks.onCompletion();
  // Tested after the callbacks, since they can lead to the end of the screen themselves.
  if (!screen) co_return;
  if (accepted) {
    screen->showToast(successText(*reply), SBCToastStyle::success);
    screen->finishAsCompleted(QString());
    co_return;
  }
  if (readsDone) {
    screen->finishAsCompleted(QString(SbcScreenText::completed));
    co_return;
  }
  if (noAnswer) {
    // The club shown is read again before the failure shows.
    co_await screen->loadClub();
    // The reload waits for the network, so the screen can disappear meanwhile and has to be tested
    // again.
    if (!screen) co_return;
  }
  if (!reply) {
    screen->showToast(failure, SBCToastStyle::error);
  } else {
    // The server's own text is preferred; the fixed text stands in when the refusal came without
    // one.
    const QString error = text(reply->error());
    screen->showToast(error.isEmpty() ? QString(SbcScreenText::submissionFailed) : error,
                      SBCToastStyle::error);
  }
  // Cleared last, so submitting and auto-building stay off until the reload is over and the toast
  // is up.
  screen->setSubmitting(false);
}

// The squad is done on the server: its toast (none: the one shown stays), then the screen
// closes as after its own success.
void SBCSquadBuilderViewModel::finishAsCompleted(const QString& message) {
  if (!message.isEmpty()) showToast(message, SBCToastStyle::success);
  // Comes before setSubmitting(false), whose busyChanged makes the screen read canSubmit() again.
  // In the other order submitting would be offered once more for a finished squad.
  squadDone_ = true;
  setSubmitting(false);
  life_.spawn([this](std::stop_token dismissStop) { return dismissLater(std::move(dismissStop)); });
}

void SBCSquadBuilderViewModel::waitForSubmissionElsewhere() {
  // A submission of this screen's own, or a wait already begun, needs no second wait.
  if (isSubmitting_ || waitsForSubmissionElsewhere_) return;
  if (!onceOnly().inFlight(username(), kSubmitSquadRequest).contains(submissionId())) return;
  // Tells submissionEnded() that this screen is waiting. The screen's own submission leaves it
  // false, so its end is ignored there and handled by runSubmission() alone.
  waitsForSubmissionElsewhere_ = true;
  setSubmitting(true);
}

void SBCSquadBuilderViewModel::submissionEnded(const QString& account, const QString& kind,
                                               const QString& id) {
  if (!waitsForSubmissionElsewhere_ || kind != kSubmitSquadRequest || id != submissionId()) {
    return;
  }
  // A missing user name is compared as an empty one.
  if (username().value_or(QString()) != account) return;
  // Cleared before the task starts, so a further signal does not start a second one. The screen
  // stays busy, as isSubmitting_ is still set.
  waitsForSubmissionElsewhere_ = false;
  life_.spawn([this](std::stop_token) -> TaskBody { co_await settleAfterSubmissionElsewhere(); });
}

// Another presentation's submission of this squad ended: what the server holds decides.
QCoro::Task<void> SBCSquadBuilderViewModel::settleAfterSubmissionElsewhere() {
  const Lifetime life = life_.flag();
  GRPCLoginService* client = env_.gameClient;
  if (!client && !env_.applySbcSquad) client = &GRPCLoginService::shared();
  const bool done = co_await squadReadsDone(client, text(set_.id()), text(squad_.id()));
  if (gone(life)) co_return;
  if (done) {
    finishAsCompleted(QString(SbcScreenText::completed));
    co_return;
  }
  // Not done, or not known: the owned cards are read again, as the other submission may have
  // changed them, and only then is the screen released.
  co_await loadClub();
  if (gone(life)) co_return;
  setSubmitting(false);
}

TaskBody SBCSquadBuilderViewModel::dismissLater(std::stop_token stop) {
  const Lifetime life = life_.flag();
  try {
    co_await clock().sleep(kDismissDelay, stop);
  } catch (const std::exception&) {
    // A cancelled sleep ends early.
  }
  if (gone(life)) co_return;
  // The callback may end this model, so nothing follows it.
  if (callbacks_.dismiss) callbacks_.dismiss();
}

}  // namespace ostrel
