/*
 * Turns one SBC set message into the texts, counts and tile rows of its detail screen and owns the
 * squad builder opened from it. The derived values are not stored but worked out from the set, the
 * clock and the local completions at each read, and setChanged tells the screen to read them
 * again. openSquad() makes a builder whose callbacks lead back here: closing goes to
 * closeBuilder(), a completion to squadCompleted(), which marks the squad and then asks the owner
 * for its refreshes.
 */
#include "sbc/screens/SBCSetDetailViewModel.h"

#include <QPointer>

#include "net/WireText.h"
#include "platform/Clock.h"
#include "platform/ReleasedModel.h"
#include "sbc/screens/SbcRewardPacks.h"
#include "sbc/screens/SbcRewardViewRules.h"
#include "sbc/screens/SbcScreenTexts.h"
#include "sbc/screens/SbcSetRules.h"
#include "sbc/screens/SbcSquadRewardRow.h"

namespace ostrel {

namespace {

using wire::text;

// Takes the callbacks as an argument instead of reading a member, so a copy of them can still be
// run after the screen is destroyed. Unset ones are skipped.
void refreshAfterCompletion(const SBCSetDetailViewModel::Callbacks& owners) {
  if (owners.onRefreshSets) owners.onRefreshSets();
  if (owners.onStatsNeedsRefresh) owners.onStatsNeedsRefresh();
  if (owners.onCollectionNeedsRefresh) owners.onCollectionNeedsRefresh();
}

}  // namespace

SBCSetDetailViewModel::SBCSetDetailViewModel(game::SbcSetDefinition set, Environment environment,
                                             Callbacks callbacks, QObject* parent)
    : QObject(parent),
      set_(std::move(set)),
      env_(std::move(environment)),
      callbacks_(std::move(callbacks)) {
  // Done before the first rows are made, and again in setSet(), because the tiles are keyed by
  // squad id and openSquad() stops at the first match.
  dropRepeatedSquadIds(set_);
  squadRowModel_.setRows(squadRows());
  connect(this, &SBCSetDetailViewModel::setChanged, this,
          [this] { squadRowModel_.setRows(squadRows()); });
}

SBCSetDetailViewModel::~SBCSetDetailViewModel() = default;

Clock& SBCSetDetailViewModel::clock() const {
  return env_.clock ? *env_.clock : Clock::shared();
}

void SBCSetDetailViewModel::setSet(game::SbcSetDefinition set) {
  set_ = std::move(set);
  // A builder that is already open keeps the set and squad it was made with; only this screen's
  // values follow the new set.
  dropRepeatedSquadIds(set_);
  Q_EMIT setChanged();
}

QString SBCSetDetailViewModel::setId() const {
  return text(set_.id());
}

QString SBCSetDetailViewModel::name() const {
  return text(set_.name());
}

QString SBCSetDetailViewModel::subtitle() const {
  return cleanSbcSubtitle(text(set_.subtitle()));
}

QString SBCSetDetailViewModel::heroSubtitle() const {
  const QString cleaned = subtitle();
  return cleaned.isEmpty() ? QString(SbcScreenText::tileSubtitleFallback) : cleaned;
}

QColor SBCSetDetailViewModel::accent() const {
  return colorFromHex(text(set_.theme_color()));
}

QString SBCSetDetailViewModel::tagText() const {
  return QString(isSetComplete() ? SbcScreenText::completedTag : SbcScreenText::playerSbcTag);
}

bool SBCSetDetailViewModel::isSquadCompleted(const game::SbcSquadDefinition& squad) const {
  // Either source is enough. The local ids cover the time until a reloaded set carries
  // user_completed itself.
  return squad.user_completed() || locallyCompletedSquadIds_.contains(text(squad.id()));
}

bool SBCSetDetailViewModel::isSetComplete() const {
  // Without the first test a set with no squads would count as complete, as 0 equals 0.
  return !set_.squads().empty() && completedCount() == set_.squads_size();
}

bool SBCSetDetailViewModel::isExpired() const {
  // The time is in milliseconds, and a value below 1 means no expiry. The last millisecond still
  // counts as open: with expires_at 1000, a clock at 1000 gives false and at 1001 true.
  return set_.expires_at() >= 1 && clock().now().toMSecsSinceEpoch() > set_.expires_at();
}

int SBCSetDetailViewModel::completedCount() const {
  int count = 0;
  for (const game::SbcSquadDefinition& squad : set_.squads()) count += isSquadCompleted(squad);
  return count;
}

int SBCSetDetailViewModel::squadTotal() const {
  // At least 1, so progress() does not divide by zero; a set without squads shows 0 of 1.
  return std::max(set_.squads_size(), 1);
}

double SBCSetDetailViewModel::progress() const {
  return static_cast<double>(completedCount()) / static_cast<double>(squadTotal());
}

QString SBCSetDetailViewModel::countText() const {
  return QString::number(completedCount()) + QStringLiteral(" / ") + QString::number(squadTotal());
}

QString SBCSetDetailViewModel::progressText() const {
  return QString::number(completedCount()) + QStringLiteral(" of ") +
         QString::number(squadTotal()) + QString(SbcScreenText::squadsCompleteSuffix);
}

QString SBCSetDetailViewModel::headingCountText() const {
  return QString::number(completedCount()) + QLatin1Char('/') + QString::number(squadTotal());
}

QString SBCSetDetailViewModel::bannerUrl() const {
  return text(set_.banner_image_url());
}

std::optional<QString> SBCSetDetailViewModel::rewardCardId() const {
  return sbcSetFeaturedCardId(set_);
}

QVariantMap SBCSetDetailViewModel::setRewardVariant() const {
  return sbcRewardsVariant(set_.set_reward());
}

QVariantList SBCSetDetailViewModel::squadRows() const {
  // Read once before the loop, so that all rows agree even if the set expires while they are made.
  const bool expired = isExpired();
  QVariantList rows;
  for (const game::SbcSquadDefinition& squad : set_.squads()) {
    // The limit cuts only the tiles; completedCount() and squadTotal() still cover every squad.
    if (rows.size() >= kShownListLimit) break;
    const bool completed = isSquadCompleted(squad);
    rows.append(
        QVariantMap{{QStringLiteral("id"), text(squad.id())},
                    {QStringLiteral("name"), text(squad.name())},
                    {QStringLiteral("subtitle"), cleanSbcSubtitle(text(squad.subtitle()))},
                    {QStringLiteral("completed"), completed},
                    {QStringLiteral("disabled"), completed || expired},
                    {QStringLiteral("rewards"), sbcRewardsVariant(squad.rewards())},
                    {QStringLiteral("rewardChips"), sbcSquadRewardChipsVariant(squad.rewards())}});
  }
  return rows;
}

QVariantMap SBCSetDetailViewModel::texts() {
  return {{QStringLiteral("challenges"), QString(SbcScreenText::challengesHeading)}};
}

void SBCSetDetailViewModel::dismiss() {
  if (callbacks_.onDismiss) callbacks_.onDismiss();
}

void SBCSetDetailViewModel::openSquad(const QString& squadId) {
  // One builder at a time: a second tap while one is open does nothing.
  if (builder_ || isExpired()) return;
  for (const game::SbcSquadDefinition& squad : set_.squads()) {
    if (text(squad.id()) != squadId) continue;
    if (isSquadCompleted(squad)) return;
    const QPointer<SBCSetDetailViewModel> self(this);
    SBCSquadBuilderViewModel::Callbacks callbacks;
    callbacks.onClose = [self] {
      if (self) self->closeBuilder();
    };
    callbacks.dismiss = callbacks.onClose;
    // A submission can outlive this screen; its refreshes still run.
    callbacks.onCompletion = [self, squadId, owners = callbacks_] {
      // squadCompleted() runs the refreshes itself, so either branch runs them exactly once.
      if (self) {
        self->squadCompleted(squadId);
      } else {
        refreshAfterCompletion(owners);
      }
    };
    // Nothing is counted done, but what the submission may have changed is read again.
    callbacks.onNoAnswer = [owners = callbacks_] { refreshAfterCompletion(owners); };
    builder_ =
        std::make_unique<SBCSquadBuilderViewModel>(set_, squad, env_.builder, std::move(callbacks));
    Q_EMIT builderChanged();
    return;
  }
}

void SBCSetDetailViewModel::closeBuilder() {
  // One closing can arrive twice, for instance from the builder's own dismissal and from the end
  // of its cover; the second finds no builder and sends no signal.
  if (!builder_) return;
  // This local lasts until the end of the function, so it goes only after the listeners have heard
  // of the change.
  const ReleasedModel leaving(builder_);
  Q_EMIT builderChanged();
}

void SBCSetDetailViewModel::squadCompleted(const QString& squadId) {
  // Inserted before the signal, because the slot on setChanged rebuilds the rows from these ids.
  // The owner's refreshes come last and find this screen already up to date.
  locallyCompletedSquadIds_.insert(squadId);
  Q_EMIT setChanged();
  refreshAfterCompletion(callbacks_);
}

}  // namespace ostrel
