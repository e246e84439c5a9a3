/*
 * Drives the daily reward sheet from one server status: it derives the texts and day tiles, looks
 * up the current pack in the catalogue for its name, and runs the claim with or without a rewarded
 * ad. Texts are computed at each read from the status and the resolved pack, so a change to either
 * needs only signals. Both ways of claiming share one busy flag and end in `finishClaim`, which
 * shows an error or calls the completion callback. Work that waits checks that the sheet still
 * exists before it touches a member again.
 */
#include "menu/DailyLoginRewardSheetModel.h"

#include <QPointer>

#include "ads/RewardedAdManager.h"
#include "menu/DailyRewardMetrics.h"
#include "menu/MenuKeys.h"
#include "players/TextHelpers.h"
#include "ui/NumberFormats.h"
#include "ui/NumberRangeTexts.h"

namespace ostrel {

namespace {

// Makes an id or name of blanks empty, so callers need only test for emptiness.
QString trimmed(const std::string& value) {
  return QString::fromStdString(value).trimmed();
}

}  // namespace

DailyLoginRewardSheetModel::DailyLoginRewardSheetModel(game::GetDailyLoginStatusResponse status,
                                                       Claim onClaim,
                                                       std::function<void()> onCompleted,
                                                       AdsProvider* ads, QString rewardedAdUnitID,
                                                       PackCatalogueFetch getPacks, QObject* parent)
    : QObject(parent),
      status_(std::move(status)),
      onClaim_(std::move(onClaim)),
      onCompleted_(std::move(onCompleted)),
      rewardedManager_(new RewardedAdManager(ads, std::move(rewardedAdUnitID), this)),
      getPacks_(std::move(getPacks)) {
  // `isAdReady` asks the manager at each read and keeps no copy, so the manager's change has to be
  // announced here too.
  connect(rewardedManager_, &RewardedAdManager::isReadyChanged, this,
          &DailyLoginRewardSheetModel::stateChanged);
}

DailyLoginRewardSheetModel::~DailyLoginRewardSheetModel() = default;

void DailyLoginRewardSheetModel::setStatus(const game::GetDailyLoginStatusResponse& status) {
  // Taken before the status is replaced, as the id is derived from it. A new lookup starts only
  // when the id differs and the sheet is shown; a hidden sheet gets its lookup from `appear`.
  const QString packID = currentPackID();
  status_ = status;
  Q_EMIT statusChanged();
  Q_EMIT rewardChanged();
  if (isShown_ && currentPackID() != packID) startPackResolution();
}

bool DailyLoginRewardSheetModel::canClaim() const {
  return status_.enabled() && status_.claimable() && !status_.claimed_today();
}

// An unset day arrives as 0 and counts as day 1, which agrees with the tile that `dayTiles` marks
// as current.
int DailyLoginRewardSheetModel::currentDay() const {
  return status_.day() >= 1 ? status_.day() : 1;
}

// Searches by day number, not by position, so the list may have gaps or any order; the first of
// two entries for a day wins. The pointer leads into `status_` and must not be kept across
// `setStatus`.
const game::DailyLoginDayReward* DailyLoginRewardSheetModel::currentReward() const {
  const int day = currentDay();
  for (const game::DailyLoginDayReward& reward : status_.rewards()) {
    if (reward.day() == day) return &reward;
  }
  return nullptr;
}

QString DailyLoginRewardSheetModel::currentPackID() const {
  const game::DailyLoginDayReward* reward = currentReward();
  return reward ? trimmed(reward->pack_id()) : QString();
}

// The name comes from the first source that has one: the catalogue entry's name, that entry's id,
// the reward's own name, then the pack id made readable, where "gold_pack" becomes "gold pack"
// before its words are capitalized. A blank id or a quantity below 1 gives no label.
QString DailyLoginRewardSheetModel::packRewardLabel() const {
  const game::DailyLoginDayReward* reward = currentReward();
  if (!reward) return {};
  const QString packID = trimmed(reward->pack_id());
  if (packID.isEmpty() || reward->pack_qty() < 1) return {};
  QString name;
  // An entry found for an earlier pack id names another pack.
  const bool resolved = resolvedPack_ && resolvedPack_->id == packID;
  if (resolved) name = resolvedPack_->name.value_or(QString());
  if (name.isEmpty() && resolved) name = resolvedPack_->id;
  if (name.isEmpty()) name = trimmed(reward->pack_name());
  if (name.isEmpty()) {
    QString spaced = packID;
    spaced.replace(QLatin1Char('_'), QLatin1Char(' ')).replace(QLatin1Char('-'), QLatin1Char(' '));
    name = capitalizedWords(spaced);
  }
  // A single pack gets no suffix; the count shows from 2 up.
  if (reward->pack_qty() >= 2) name += QStringLiteral(" x") + countText(reward->pack_qty());
  return name;
}

QString DailyLoginRewardSheetModel::coinsText() const {
  const game::DailyLoginDayReward* reward = currentReward();
  if (!reward || reward->coins() < 1) return {};
  return shortFigureText(reward->coins());
}

// Gives seven tiles whatever the server lists; a day without an entry has 0 coins and no pack.
// With status day 3, tiles 1 and 2 are past and 3 is current; with day 0, tile 1 is current and
// none is past. Where a day has both coins and a pack, the amount text names the pack.
QVariantList DailyLoginRewardSheetModel::dayTiles() const {
  const int shownDay = status_.day();
  QVariantList tiles;
  for (int day = 1; day <= 7; ++day) {
    const game::DailyLoginDayReward* reward = nullptr;
    for (const game::DailyLoginDayReward& candidate : status_.rewards()) {
      if (candidate.day() == day) {
        reward = &candidate;
        break;
      }
    }
    const std::int64_t coins = reward ? reward->coins() : 0;
    // The same test as the reward card's: an id of blanks names no pack.
    const bool hasPack = reward && !trimmed(reward->pack_id()).isEmpty() && reward->pack_qty() > 0;
    tiles.append(QVariantMap{
        {QStringLiteral("day"), day},
        {QStringLiteral("coins"), static_cast<qint64>(coins)},
        {QStringLiteral("hasPack"), hasPack},
        {QStringLiteral("isCurrent"), shownDay <= 0 ? day == 1 : day == shownDay},
        {QStringLiteral("isPast"), shownDay > 0 && day < shownDay},
        {QStringLiteral("amountText"),
         hasPack ? QString(DailyRewardText::pack) : dailyRewardCompactCoinText(coins)},
    });
  }
  return tiles;
}

QString DailyLoginRewardSheetModel::dayText() const {
  return QString(DailyRewardText::dayPrefix) + shortFigureText(currentDay());
}

QString DailyLoginRewardSheetModel::streakText() const {
  // A streak of 0 or less shows as 1.
  const int streak = status_.streak_day() < 1 ? 1 : status_.streak_day();
  return tallyText(streak) + QString(DailyRewardText::streakSuffix);
}

// Coins take the headline before a pack. `rewardSubline` makes the same tests and must stay in
// step: for 500 coins and a pack, the coins stand here and the pack label below.
QString DailyLoginRewardSheetModel::rewardHeadline() const {
  const game::DailyLoginDayReward* reward = currentReward();
  if (reward && reward->coins() >= 1) {
    return shortFigureText(reward->coins()) + QString(DailyRewardText::coinsSuffix);
  }
  const QString pack = packRewardLabel();
  if (!pack.isEmpty()) return pack;
  return QString(claimedToday() ? DailyRewardText::claimed : DailyRewardText::noReward);
}

QString DailyLoginRewardSheetModel::rewardSubline() const {
  const game::DailyLoginDayReward* reward = currentReward();
  const bool coins = reward && reward->coins() >= 1;
  const QString pack = packRewardLabel();
  // The pack appears here only when coins hold the headline; a pack alone is already the headline,
  // so the line below speaks of today instead.
  if (coins && !pack.isEmpty()) return pack;
  if (coins || !pack.isEmpty()) return QString(DailyRewardText::today);
  return QString(claimedToday() ? DailyRewardText::comeBackTomorrow
                                : DailyRewardText::checkAgainLater);
}

QString DailyLoginRewardSheetModel::claimButtonText() const {
  // Comes first so that a reward already taken reads as claimed even if the status still says
  // claimable.
  if (claimedToday()) return QString(DailyRewardText::claimed);
  if (status_.enabled() && status_.claimable()) return QString(DailyRewardText::claim);
  return QString(DailyRewardText::unavailable);
}

QString DailyLoginRewardSheetModel::stateChipText() const {
  return QString(claimedToday() ? DailyRewardText::claimed : DailyRewardText::unavailable);
}

bool DailyLoginRewardSheetModel::isAdReady() const {
  return rewardedManager_->isReady();
}

// Signals even when the message is unchanged, and the claim methods rely on that: they set
// `isClaiming_` and `claimFailed_` beforehand, so this one signal announces those changes too.
void DailyLoginRewardSheetModel::setErrorMessage(std::optional<QString> message) {
  errorMessage_ = std::move(message);
  Q_EMIT stateChanged();
}

// May run each time the sheet is shown: the appeared flag changes only once, while the ad load and
// the pack lookup are requested again.
void DailyLoginRewardSheetModel::appear() {
  if (!appeared_) {
    appeared_ = true;
    Q_EMIT appearedChanged();
  }
  rewardedManager_->load();
  isShown_ = true;
  startPackResolution();
}

void DailyLoginRewardSheetModel::disappear() {
  isShown_ = false;
  // An empty handle cancels the running lookup. The pack already found is kept, so the label still
  // has its name when the sheet returns.
  packResolution_ = CancellableTask();
}

void DailyLoginRewardSheetModel::startPackResolution() {
  const QString packID = currentPackID();
  // Replacing the handle cancels the earlier lookup, so only the newest one writes.
  packResolution_ = CancellableTask([this, packID](std::stop_token stop) -> TaskBody {
    co_await resolvePack(packID, std::move(stop));
  });
}

// An empty id, or a catalogue without the id, clears the resolved pack. No fetch function, a
// failed fetch or an unreadable answer leaves the earlier one, which `packRewardLabel` ignores if
// its id differs.
TaskBody DailyLoginRewardSheetModel::resolvePack(QString packID, std::stop_token stop) {
  if (packID.isEmpty()) {
    setResolvedPack(std::nullopt);
    co_return;
  }
  if (!getPacks_) co_return;
  // The copy keeps the callable, and what it captured, alive until the fetch ends, even if the
  // model is destroyed while it waits.
  const PackCatalogueFetch getPacks = getPacks_;
  QByteArray payload;
  try {
    QCoro::Task<QByteArray> pending = getPacks();
    payload = co_await std::move(pending);
  } catch (const AppError&) {
    co_return;  // the label falls back to the reward's own name
  }
  // A lookup that was replaced or dropped while it waited writes nothing (the sheet may be gone).
  if (stop.stop_requested()) co_return;
  std::optional<PackDefinition> found;
  try {
    for (PackDefinition& pack : decodePacksResponse(payload).packs) {
      if (pack.id == packID) {
        found = std::move(pack);
        break;
      }
    }
  } catch (const AppError&) {
    co_return;
  }
  setResolvedPack(std::move(found));
}

void DailyLoginRewardSheetModel::setResolvedPack(std::optional<PackDefinition> pack) {
  // Looking up the same pack again, as each `appear` does, sends no signals when the entry is
  // equal.
  if (resolvedPack_ == pack) return;
  resolvedPack_ = std::move(pack);
  Q_EMIT resolvedPackChanged();
  Q_EMIT rewardChanged();
}

void DailyLoginRewardSheetModel::claim() {
  // The guards are in `runClaim`, so a second call during a claim starts a task that ends at once.
  life_.spawn([this](std::stop_token) -> TaskBody { co_await runClaim(false); });
}

QCoro::Task<void> DailyLoginRewardSheetModel::runClaim(bool tripleWithAd) {
  if (!canClaim() || isClaiming_) co_return;
  // Nothing is awaited between the check and this line, so a second call cannot slip in between
  // them.
  isClaiming_ = true;
  setErrorMessage(std::nullopt);
  co_await finishClaim(tripleWithAd);
}

void DailyLoginRewardSheetModel::claimTripleWithAd() {
  if (!canClaim() || isClaiming_) return;
  // Without a ready ad the claim does not start: the busy flag stays off, and a new load is
  // requested so that a later try can succeed.
  if (!rewardedManager_->isReady()) {
    setErrorMessage(QString(DailyRewardText::adNotReady));
    rewardedManager_->load();
    return;
  }
  // Set before the ad is shown, so no other claim starts while it plays. This is also why the ad
  // path calls `finishClaim` directly: `runClaim` would return at its busy check.
  isClaiming_ = true;
  setErrorMessage(std::nullopt);
  life_.spawn([this](std::stop_token) -> TaskBody { co_await runTripleClaim(); });
}

// The claim is sent only after the ad reports a reward. With any other outcome nothing is claimed,
// and the user can try again.
QCoro::Task<void> DailyLoginRewardSheetModel::runTripleClaim() {
  QPointer<DailyLoginRewardSheetModel> self(this);
  const RewardedAdOutcome outcome = co_await rewardedManager_->present();
  if (!self) co_return;
  if (outcome == RewardedAdOutcome::Rewarded) {
    co_await finishClaim(true);
    co_return;
  }
  // No reward: the busy state ends here, and the close button shows.
  isClaiming_ = false;
  claimFailed_ = true;
  setErrorMessage(QString(outcome == RewardedAdOutcome::ClosedEarly ? DailyRewardText::adClosedEarly
                                                                    : DailyRewardText::adFailed));
}

// Callers set `isClaiming_` first, and it is cleared here. An absent or empty message means
// success, and so does having no claim function; any other text is shown as the error.
QCoro::Task<void> DailyLoginRewardSheetModel::finishClaim(bool tripleWithAd) {
  QPointer<DailyLoginRewardSheetModel> self(this);
  const Claim claim = onClaim_;
  std::optional<QString> message;
  if (claim) {
    QCoro::Task<std::optional<QString>> pending = claim(tripleWithAd);
    message = co_await std::move(pending);
  }
  // The model may have been destroyed while the claim ran, so this check precedes each use of a
  // member.
  if (!self) co_return;
  isClaiming_ = false;
  if (message && !message->isEmpty()) {
    claimFailed_ = true;
    setErrorMessage(*message);
    co_return;
  }
  Q_EMIT stateChanged();
  // Comes last, after the signal: the callback may dispose of the sheet, and no member is touched
  // after it.
  if (onCompleted_) onCompleted_();
}

// Uses the same callback as a successful claim, so its receiver cannot tell closing from claiming
// by the call alone.
void DailyLoginRewardSheetModel::close() {
  if (!canClose()) return;
  if (onCompleted_) onCompleted_();
}

}  // namespace ostrel
