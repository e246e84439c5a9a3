/*
 * Fetches the SBC sets, keeps them in sets_ and turns those of the chosen segment into rows for
 * QML. A change of sets or segment ends in shownSetsChanged, which the constructor ties to a
 * rebuild of the row model, so the new state must be stored before that signal goes out. Loads run
 * as coroutines held in tasks_, and a number taken at the start of each decides whether its result
 * may still be written. loadSets and the pull task hold their own copy of the alive_ flag and
 * check it after an await before they touch members.
 */
#include "sbc/screens/SBCsViewModel.h"

#include <QPointer>

#include "net/GRPCLoginService.h"
#include "net/SbcSetsCache.h"
#include "net/WireText.h"
#include "platform/AppError.h"
#include "platform/Clock.h"
#include "platform/NumberRanges.h"
#include "platform/ReleasedModel.h"
#include "sbc/screens/SbcRewardPacks.h"
#include "sbc/screens/SbcRewardViewRules.h"
#include "sbc/screens/SbcScreenTexts.h"
#include "ui/NumberRangeTexts.h"
#include "ui/ShownListLimit.h"

namespace ostrel {

namespace {

using wire::text;

// The odds line is drawn on the Packs segment's tiles only: it reads every squad's constraints.
QVariantMap setRow(const game::SbcSetDefinition& set, std::int64_t nowMs, bool withOdds) {
  const SBCSetProgress progress = sbcSetProgress(set);
  const QString subtitle = cleanSbcSubtitle(text(set.subtitle()));
  QVariantList packs;
  std::int64_t packTotal = 0;
  for (const SBCRewardPackEntry& entry : sbcSetRewardPacks(set)) {
    // Counted before the limit check, and the loop goes on past the limit, so packTotal covers the
    // packs that get no entry in the list too.
    packTotal = addCounts(packTotal, entry.count);
    if (packs.size() >= kShownListLimit) continue;
    const SBCRewardPackInfo info = sbcRewardPackInfo(entry.packId);
    packs.append(QVariantMap{{QStringLiteral("packId"), entry.packId},
                             {QStringLiteral("count"), QVariant::fromValue<qint64>(entry.count)},
                             {QStringLiteral("countText"), countText(entry.count)},
                             {QStringLiteral("name"), info.name},
                             {QStringLiteral("imageURL"), info.imageURL}});
  }
  return {
      {QStringLiteral("id"), text(set.id())},
      {QStringLiteral("name"), text(set.name())},
      {QStringLiteral("subtitle"), subtitle},
      {QStringLiteral("tileSubtitle"),
       subtitle.isEmpty() ? QString(SbcScreenText::tileSubtitleFallback) : subtitle},
      {QStringLiteral("accent"), colorFromHex(text(set.theme_color()))},
      {QStringLiteral("completedCount"), progress.completed},
      {QStringLiteral("total"), progress.total},
      {QStringLiteral("complete"), progress.complete},
      {QStringLiteral("expired"), sbcSetShowsExpired(set, nowMs)},
      {QStringLiteral("progress"), progress.fraction},
      {QStringLiteral("setReward"), sbcRewardsVariant(set.set_reward())},
      {QStringLiteral("featuredCardId"), sbcSetFeaturedCardId(set).value_or(QString())},
      {QStringLiteral("bannerUrl"), text(set.banner_image_url())},
      {QStringLiteral("packs"), packs},
      {QStringLiteral("packTotal"), QVariant::fromValue<qint64>(packTotal)},
      {QStringLiteral("packTotalText"), countText(packTotal)},
      {QStringLiteral("oddsSummary"), withOdds ? sbcSetOddsSummary(set) : QString()},
  };
}

}  // namespace

SBCsViewModel::SBCsViewModel(Environment environment, Callbacks callbacks, QObject* parent)
    : QObject(parent), env_(std::move(environment)), callbacks_(std::move(callbacks)) {
  connect(this, &SBCsViewModel::shownSetsChanged, this,
          [this] { setRowModel_.setRows(shownSets()); });
}

// The flag falls first, so a coroutine that resumes during teardown stops at its next check. The
// detail model and the tasks then go while the other members still exist.
SBCsViewModel::~SBCsViewModel() {
  *alive_ = false;
  setDetailViewModel_.reset();
  tasks_.clear();
}

Clock& SBCsViewModel::clock() const {
  return env_.clock ? *env_.clock : Clock::shared();
}

void SBCsViewModel::spawnLoad(bool forceRefresh) {
  // Finished tasks are dropped only when a new one is added; without this the list would grow with
  // every load.
  tasks_.remove_if([](const CancellableTask& task) { return task.isFinished(); });
  tasks_.emplace_back(
      [this, forceRefresh](std::stop_token) -> TaskBody { co_await loadSets(forceRefresh); });
}

QStringList SBCsViewModel::segmentRawValues() {
  QStringList values;
  for (SBCSegment segment : kSbcSegments) values.append(sbcSegmentRawValue(segment));
  return values;
}

void SBCsViewModel::setSegment(SBCSegment segment) {
  if (segment == segment_) return;
  segment_ = segment;
  Q_EMIT segmentChanged();
  Q_EMIT shownSetsChanged();
}

void SBCsViewModel::setSegmentRawValue(const QString& rawValue) {
  // An unknown raw value leaves the current segment as it is.
  if (const std::optional<SBCSegment> segment = sbcSegmentFromRawValue(rawValue))
    setSegment(*segment);
}

QVariantList SBCsViewModel::shownSets() const {
  // Read once, so that all rows judge expiry against the same moment.
  const std::int64_t nowMs = clock().now().toMSecsSinceEpoch();
  QVariantList rows;
  for (const game::SbcSetDefinition& set : sets_) {
    // The limit counts rows of this segment, not the sets looked at.
    if (rows.size() >= kShownListLimit) break;
    if (sbcSetIsInSegment(set, segment_)) rows.append(setRow(set, nowMs, isPacksSegment()));
  }
  return rows;
}

QColor SBCsViewModel::backdropAccent() const {
  if (setDetailViewModel_) return setDetailViewModel_->accent();
  return QColor(Qt::cyan);
}

int SBCsViewModel::padIdiom() const {
  switch (env_.device.idiom) {
    case DeviceIdiom::Pad:
      return 1;
    case DeviceIdiom::Phone:
      return 0;
    case DeviceIdiom::Unspecified:
      return -1;
  }
  // Reached only by a value outside the enumerators. The switch has no default, so compilers can
  // warn when a new idiom is not handled.
  return -1;
}

QVariantMap SBCsViewModel::texts() {
  return {{QStringLiteral("title"), QString(SbcScreenText::listTitle)},
          {QStringLiteral("subtitle"), QString(SbcScreenText::listSubtitle)},
          {QStringLiteral("refresh"), QString(SbcScreenText::refresh)},
          {QStringLiteral("segmentPicker"), QString(SbcScreenText::segmentPicker)},
          {QStringLiteral("expired"), QString(SbcScreenText::expired)},
          {QStringLiteral("packsTag"), QString(SbcScreenText::packsTag)}};
}

void SBCsViewModel::appear() {
  if (appeared_) return;
  appeared_ = true;
  spawnLoad(true);
}

void SBCsViewModel::refresh() {
  spawnLoad(true);
}

void SBCsViewModel::pullToRefresh() {
  ++pullsInFlight_;
  // Pulls may overlap, so they are counted and the signal goes out only on the steps from 0 to 1
  // and from 1 to 0. With two pulls running, the end of the first leaves isRefreshing true.
  if (pullsInFlight_ == 1) Q_EMIT refreshingChanged();
  tasks_.remove_if([](const CancellableTask& task) { return task.isFinished(); });
  tasks_.emplace_back([this](std::stop_token) -> TaskBody {
    // Copied into the coroutine's frame, since alive_ itself cannot be read once the view model is
    // gone.
    const std::shared_ptr<bool> life = alive_;
    co_await loadSets(true);
    if (!*life) co_return;
    --pullsInFlight_;
    if (pullsInFlight_ == 0) Q_EMIT refreshingChanged();
  });
}

void SBCsViewModel::close() {
  if (callbacks_.onClose) callbacks_.onClose();
}

void SBCsViewModel::applySets(std::vector<game::SbcSetDefinition> sets) {
  for (game::SbcSetDefinition& set : sets) dropRepeatedSquadIds(set);
  sets_ = std::move(sets);
  Q_EMIT shownSetsChanged();
}

// isLoading_ starts true and is never raised again, so this signals once at most; later loads run
// without the loading state.
void SBCsViewModel::finishLoading() {
  if (!isLoading_) return;
  isLoading_ = false;
  Q_EMIT loadingChanged();
}

void SBCsViewModel::setErrorMessage(std::optional<QString> message) {
  if (message == errorMessage_) return;
  errorMessage_ = std::move(message);
  Q_EMIT errorMessageChanged();
}

// Loads are numbered from 1. If load 2 is applied while load 1 still runs, lastAppliedLoad_ is 2
// and load 1 then returns without writing. If load 2 fails instead, lastAppliedLoad_ stays 0 and
// load 1 may still deliver its list.
QCoro::Task<void> SBCsViewModel::loadSets(bool forceRefresh) {
  const std::shared_ptr<bool> life = alive_;
  const std::uint64_t load = ++loadsStarted_;
  if (forceRefresh) {
    setErrorMessage(std::nullopt);
  } else if (sets_.empty()) {
    // Only an unforced load with nothing to show asks the cache; a forced one goes straight to the
    // fetch.
    CachedSetsFetch cached = env_.cachedSetsIgnoringAge;
    if (!cached) {
      GRPCLoginService* client = env_.gameClient ? env_.gameClient : &GRPCLoginService::shared();
      cached = [client] { return client->sbcSetsCache().cachedSetsIgnoringAge(); };
    }
    std::optional<std::vector<game::SbcSetDefinition>> copy = co_await cached();
    if (!*life) co_return;
    // Checked again after the await, because another load may have filled sets_ meanwhile.
    // lastAppliedLoad_ is left alone here, so the cached copy never blocks a server result.
    if (copy && !copy->empty() && load > lastAppliedLoad_ && sets_.empty()) {
      applySets(std::move(*copy));
      finishLoading();
    }
  }
  SetsFetch fetch = env_.getSbcSets;
  if (!fetch) {
    GRPCLoginService* client = env_.gameClient ? env_.gameClient : &GRPCLoginService::shared();
    fetch = [client](bool force) { return client->getSbcSets(force); };
  }
  // Stays without a value when the fetch throws. An empty list from the server is a success and
  // replaces the old sets.
  std::optional<std::vector<game::SbcSetDefinition>> sets;
  QString failure;
  try {
    sets = co_await fetch(forceRefresh);
  } catch (const std::exception& error) {
    failure = failureText(error);
  }
  if (!*life) co_return;
  // A newer load's list is already on screen.
  if (load < lastAppliedLoad_) co_return;
  if (sets) {
    lastAppliedLoad_ = load;
    applySets(std::move(*sets));
    setErrorMessage(std::nullopt);
  } else if (sets_.empty()) {
    // A failure is shown only when there is no list; otherwise the sets on screen stay and no
    // message is set.
    setErrorMessage(failure);
  }
  finishLoading();
}

void SBCsViewModel::selectSet(const QString& setId) {
  // One detail screen at a time: a second tap is ignored until closeSet. An id that matches no set
  // does nothing.
  if (setDetailViewModel_) return;
  for (const game::SbcSetDefinition& set : sets_) {
    if (text(set.id()) != setId) continue;
    // The callbacks hold a guarded pointer, so a call that comes after this object is destroyed
    // does nothing.
    const QPointer<SBCsViewModel> self(this);
    SBCSetDetailViewModel::Callbacks callbacks;
    callbacks.onDismiss = [self] {
      if (self) self->closeSet();
    };
    callbacks.onRefreshSets = [self] {
      // Unforced, so a message already shown stays until a load succeeds.
      if (self) self->spawnLoad(false);
    };
    callbacks.onCollectionNeedsRefresh = callbacks_.onCollectionNeedsRefresh;
    callbacks.onStatsNeedsRefresh = callbacks_.onStatsNeedsRefresh;
    setDetailViewModel_ =
        std::make_unique<SBCSetDetailViewModel>(set, env_.detail, std::move(callbacks));
    Q_EMIT setDetailViewModelChanged();
    return;
  }
}

void SBCsViewModel::closeSet() {
  if (!setDetailViewModel_) return;
  // Lives until the function returns, so it is still there while the signal's direct listeners
  // run.
  const ReleasedModel leaving(setDetailViewModel_);
  Q_EMIT setDetailViewModelChanged();
}

}  // namespace ostrel
