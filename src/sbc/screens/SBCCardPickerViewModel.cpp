/*
 * Lists the owned cards that can fill one squad slot and passes the user's choice on through
 * callbacks. Showing the picker starts a background pass that turns the owned counts into
 * candidates with ready-made search keys. From then on the finished preparation, the end of a
 * search pause and a sort change each rebuild the visible list from those candidates. Coroutines
 * hold a shared life flag, which the destructor clears, and check it after waiting before they
 * touch the model.
 */
#include "sbc/screens/SBCCardPickerViewModel.h"

#include <QCollator>
#include <QStringMatcher>
#include <algorithm>

#include "net/WireText.h"
#include "platform/BlockingWork.h"
#include "platform/Clock.h"
#include "players/TextHelpers.h"
#include "sbc/screens/SbcScreenTexts.h"
#include "sbc/screens/SbcSquadDrafts.h"
#include "ui/NumberRangeTexts.h"

namespace ostrel {

namespace {

using wire::text;

// The folded key of the preferred position: trimmed and upper-cased.
QString wantedPosition(const std::optional<QString>& preferred) {
  // Empty for both no preference and a blank one, which callers read as no position filter.
  return trimmedText(preferred.value_or(QString())).toUpper();
}

// Without a record the name falls back to the id, the rating stays 0 and the position set stays
// empty, so such a card is listed only while no position is wanted.
SBCPickerCandidate makeCandidate(const std::string& id, std::int64_t count,
                                 const PlayerLookup& lookup) {
  SBCPickerCandidate candidate;
  candidate.id = text(id);
  candidate.count = count;
  const PlayerRecord* record = lookup.resolve(id);
  candidate.name =
      record && record->name && !record->name->empty() ? text(*record->name) : candidate.id;
  if (record) {
    // Out of range reads as unrated: shown as none and sorted as a card without a rating.
    candidate.rating = sbcCardRating(*record).value_or(0);
    candidate.position = text(record->position.value_or(std::string())).toUpper();
    candidate.altPositions = text(record->altPositions.value_or(std::string()));
    for (const std::string& position :
         cardPositionSet(record->position.value_or(std::string()), record->altPositions)) {
      candidate.positionSet.append(text(position));
    }
  }
  candidate.duplicateKey = sbcPlayerKey(candidate.id, record);
  candidate.nameSearchKey = foldSearchKey(candidate.name);
  candidate.idSearchKey = foldSearchKey(candidate.id);
  return candidate;
}

// An exact comparison, case included, which is why the wanted position comes in trimmed and
// upper-cased.
bool playsPosition(const SBCPickerCandidate& candidate, const QString& wanted) {
  return candidate.positionSet.contains(wanted);
}

}  // namespace

std::vector<SBCPickerCandidate> prepareSbcPickerCandidates(const OwnedCounts& ownedCounts,
                                                           const PlayerLookup& lookup,
                                                           bool allowConsumeLastCopy) {
  // The threshold keeps one copy back unless the last may go: a card owned once is left out at 2
  // and let in at 1.
  const std::int64_t least = allowConsumeLastCopy ? 1 : 2;
  std::vector<SBCPickerCandidate> candidates;
  candidates.reserve(ownedCounts.size());
  for (const auto& [id, count] : ownedCounts) {
    if (count < least) continue;
    candidates.push_back(makeCandidate(id, count, lookup));
  }
  return candidates;
}

// Expects `searchKey` folded the same way as the candidates' keys, since the match itself does no
// folding. Filtering works on pointers into `candidates`, so only the rows finally shown are
// copied.
std::vector<SBCPickerCandidate> refreshSbcPickerCandidates(
    const std::vector<SBCPickerCandidate>& candidates,
    const std::optional<QString>& preferredPosition, const QString& searchKey,
    RatingSortOrder order) {
  const QString wanted = wantedPosition(preferredPosition);
  std::vector<const SBCPickerCandidate*> kept;
  kept.reserve(candidates.size());
  // One matcher per refresh: its table is made once for all the keys.
  const QStringMatcher matcher(searchKey);
  for (const SBCPickerCandidate& candidate : candidates) {
    if (!wanted.isEmpty() && !playsPosition(candidate, wanted)) continue;
    // One matching key is enough: a card is dropped only when the text is in neither its id key
    // nor its name key.
    if (!searchKey.isEmpty() && matcher.indexIn(candidate.idSearchKey) < 0 &&
        matcher.indexIn(candidate.nameSearchKey) < 0) {
      continue;
    }
    kept.push_back(&candidate);
  }
  // Made once per thread: a collator costs more to make than a refresh's comparisons.
  thread_local QCollator collator = [] {
    QCollator made;
    made.setCaseSensitivity(Qt::CaseInsensitive);
    return made;
  }();
  // Only the rating follows the chosen order. Given 90 with one copy, 88 with one and 88 with
  // three, highest first gives 90, 88 (three), 88 (one), and lowest first gives 88 (three), 88
  // (one), 90. Unrated cards count as 0, so they come last in the first case and first in the
  // second.
  const auto before = [&](const SBCPickerCandidate* a, const SBCPickerCandidate* b) {
    if (a->rating != b->rating)
      return order == RatingSortOrder::highest ? a->rating > b->rating : a->rating < b->rating;
    if (a->count != b->count) return a->count > b->count;
    // Names that the collator holds equal, such as ones differing only in case, fall through to
    // the id.
    if (const int names = collator.compare(a->name, b->name); names != 0) return names < 0;
    // The id makes the order total, so equal cards never swap between refreshes.
    return a->id < b->id;
  };
  // Only the part to be shown is put in order: of 200 matches the best 50 are sorted to the front
  // and the rest stay unordered and are cut. With fewer than 50 matches the whole list is sorted.
  const std::size_t shown = std::min(kept.size(), SBCCardPickerViewModel::kMaxVisible);
  std::partial_sort(kept.begin(), kept.begin() + static_cast<std::ptrdiff_t>(shown), kept.end(),
                    before);
  std::vector<SBCPickerCandidate> visible;
  visible.reserve(shown);
  for (std::size_t i = 0; i < shown; ++i) visible.push_back(*kept[i]);
  return visible;
}

SBCCardPickerViewModel::SBCCardPickerViewModel(Inputs inputs, Callbacks callbacks, Clock* clock,
                                               QObject* parent)
    : QObject(parent),
      inputs_(std::move(inputs)),
      callbacks_(std::move(callbacks)),
      clock_(clock) {}

// Waiting coroutines own a share of this flag, so they can still read it once the model is gone.
SBCCardPickerViewModel::~SBCCardPickerViewModel() {
  *alive_ = false;
}

Clock& SBCCardPickerViewModel::clock() const {
  return clock_ ? *clock_ : Clock::shared();
}

// The inputs are not changed after construction, which is what lets the property be declared
// constant.
QString SBCCardPickerViewModel::title() const {
  const QString wanted = wantedPosition(inputs_.preferredPosition);
  return wanted.isEmpty() ? QString(SbcScreenText::pickerSelectCards)
                          : QString(SbcScreenText::pickerSelectPrefix) + wanted;
}

// Before the picker is shown the text is only stored; appear then starts the first wait, which
// picks it up.
void SBCCardPickerViewModel::setSearchText(const QString& text) {
  if (text == searchText_) return;
  searchText_ = text;
  Q_EMIT searchTextChanged();
  if (appeared_) startSearchDebounce();
}

// Needs a copy to spare and no other use in the squad, either of this very card or of another with
// the same player key. With the last copy kept, a count of 2 leaves 1 spare and passes, while a
// count of 1 leaves 0 and fails.
bool SBCCardPickerViewModel::isPickable(const SBCPickerCandidate& candidate) const {
  // An id that is not reserved reads as 0. An empty player key is skipped, so cards without one
  // cannot block each other.
  const bool inUse = inputs_.reservedCounts.value(candidate.id) > 0 ||
                     (!candidate.duplicateKey.isEmpty() &&
                      inputs_.reservedPlayerKeys.contains(candidate.duplicateKey));
  const std::int64_t spare = inputs_.allowConsumeLastCopy ? candidate.count : candidate.count - 1;
  return spare >= 1 && !inUse;
}

// Built anew on each read, with pickable and badge taken from the same check so that they agree. A
// card at ST rated 88 gets both parts in its subtitle; an unknown position becomes "?" and a
// rating of 0 is left out.
QVariantList SBCCardPickerViewModel::visibleRows() const {
  QVariantList rows;
  for (const SBCPickerCandidate& candidate : visible_) {
    QString subtitle = candidate.position.isEmpty() ? QStringLiteral("?") : candidate.position;
    if (candidate.rating >= 1)
      subtitle += QStringLiteral("  \u2022  ") + QString::number(candidate.rating);
    const bool pickable = isPickable(candidate);
    rows.append(
        QVariantMap{{QStringLiteral("id"), candidate.id},
                    {QStringLiteral("name"), candidate.name},
                    {QStringLiteral("count"), static_cast<qint64>(candidate.count)},
                    {QStringLiteral("subtitle"), subtitle},
                    {QStringLiteral("ownedText"),
                     QString(SbcScreenText::pickerOwnedPrefix) + countText(candidate.count)},
                    {QStringLiteral("pickable"), pickable},
                    {QStringLiteral("badge"),
                     QString(pickable ? SbcScreenText::pickerAdd : SbcScreenText::pickerUsed)}});
  }
  return rows;
}

// Counts the rows after the cut, so 200 matches still read as 50.
QString SBCCardPickerViewModel::shownText() const {
  return QString::number(visible_.size()) + QString(SbcScreenText::pickerShownSuffix);
}

QString SBCCardPickerViewModel::sortLabel() const {
  return QString(ratingSortOrder_ == RatingSortOrder::highest ? SbcScreenText::pickerSortHighest
                                                              : SbcScreenText::pickerSortLowest);
}

QVariantMap SBCCardPickerViewModel::texts() {
  return {{QStringLiteral("searchPlaceholder"), QString(SbcScreenText::pickerSearchPlaceholder)},
          {QStringLiteral("loading"), QString(SbcScreenText::pickerLoading)},
          {QStringLiteral("empty"), QString(SbcScreenText::pickerEmpty)},
          {QStringLiteral("done"), QString(SbcScreenText::done)}};
}

// Later calls do nothing, so the candidates are prepared once even if the view reports being shown
// again.
void SBCCardPickerViewModel::appear() {
  if (appeared_) return;
  appeared_ = true;
  prepareTask_ =
      CancellableTask([this](std::stop_token) -> TaskBody { co_await prepareCandidates(); });
  startSearchDebounce();
}

QCoro::Task<void> SBCCardPickerViewModel::prepareCandidates() {
  // Taken before the wait, because afterwards `this` may no longer exist and alive_ could not be
  // read.
  const std::shared_ptr<bool> life = alive_;
  // Copies for the worker: the picker may go while it runs.
  auto work = [owned = inputs_.ownedCounts, lookup = inputs_.playerLookup,
               lastCopy = inputs_.allowConsumeLastCopy] {
    return prepareSbcPickerCandidates(owned, lookup, lastCopy);
  };
  std::vector<SBCPickerCandidate> prepared = co_await runInBackground(std::move(work));
  // Has to come before any member is used: the worker has its own copies and finishes even if the
  // picker was closed.
  if (!*life) co_return;
  applyPreparedCandidates(std::move(prepared));
}

// Takes the search text as it is now, so what was typed during preparation filters the first list
// without a further pause. The rows are refreshed before the preparing flag drops, so whoever
// hears preparingChanged already finds them in place.
void SBCCardPickerViewModel::applyPreparedCandidates(std::vector<SBCPickerCandidate> prepared) {
  candidates_ = std::move(prepared);
  debouncedSearchText_ = foldSearchKey(searchText_);
  refreshVisibleCandidates();
  isPreparingCandidates_ = false;
  Q_EMIT preparingChanged();
}

void SBCCardPickerViewModel::refreshVisibleCandidates() {
  visible_ = refreshSbcPickerCandidates(candidates_, inputs_.preferredPosition,
                                        debouncedSearchText_, ratingSortOrder_);
  Q_EMIT visibleChanged();
}

// Each call begins a new 180 ms wait in place of the last. Typing "a" and then "ab" 100 ms later
// gives one refresh, 280 ms after the first key.
void SBCCardPickerViewModel::startSearchDebounce() {
  const std::shared_ptr<bool> life = alive_;
  Clock* used = &clock();
  // Replacing the task stops the older wait.
  searchTask_ = CancellableTask([this, life, used](std::stop_token stop) -> TaskBody {
    try {
      co_await used->sleep(kSearchDebounce, stop);
    } catch (...) {
      // An interrupted sleep is ignored; the stop check below decides.
    }
    // Both checks are needed: the first ends a wait that was replaced, the second one whose model
    // is gone.
    if (stop.stop_requested() || !*life) co_return;
    // The text is read after the wait, not captured before it, so the newest input is used.
    debouncedSearchText_ = foldSearchKey(searchText_);
    refreshVisibleCandidates();
  });
}

// Sorts again at once with the last applied search key; text still waiting out its pause is not
// applied early.
void SBCCardPickerViewModel::toggleSort() {
  ratingSortOrder_ = ratingSortOrder_ == RatingSortOrder::highest ? RatingSortOrder::lowest
                                                                  : RatingSortOrder::highest;
  Q_EMIT sortChanged();
  refreshVisibleCandidates();
}

// Looks the id up among the visible rows, so an id that has been filtered out meanwhile is
// ignored, and checks again that the card may be picked instead of relying on the view's disabled
// state.
void SBCCardPickerViewModel::pick(const QString& cardId) {
  for (const SBCPickerCandidate& candidate : visible_) {
    if (candidate.id != cardId) continue;
    if (isPickable(candidate) && callbacks_.onPick) callbacks_.onPick(cardId);
    // Leaves right after the callback, so the loop does not go on over visible_ should the
    // callback have changed it.
    return;
  }
}

void SBCCardPickerViewModel::close() {
  if (callbacks_.onClose) callbacks_.onClose();
}

}  // namespace ostrel
