/*
 * Decides when to look for a new player list and announces it with a toast that hides itself after
 * a set time. A check passes the daily schedule unless forced, then prefers a stored list that has
 * not been announced, and otherwise downloads one. Settings hold the last checked day and the last
 * announced version, so both survive a restart. The check is a coroutine that can outlive the
 * monitor, so it tests a guarded pointer after each wait before it touches a member.
 */
#include "players/PlayersUpdateMonitor.h"

#include <QPointer>
#include <algorithm>

#include "platform/Clock.h"
#include "platform/Settings.h"
#include "players/PlayerDatabase.h"
#include "players/PlayersKeys.h"

namespace ostrel {

namespace {

QTimeZone makeServerTimeZone() {
  QTimeZone utc(0);
  return utc.isValid() ? utc : QTimeZone::systemTimeZone();
}

}  // namespace

PlayersUpdateMonitor::PlayersUpdateMonitor(PlayerDatabase& database, Settings& settings,
                                           Clock& clock, QObject* parent)
    : QObject(parent),
      database_(database),
      settings_(settings),
      clock_(clock),
      serverTimeZone_(makeServerTimeZone()) {}

PlayersUpdateMonitor::PlayersUpdateMonitor(QObject* parent)
    : PlayersUpdateMonitor(PlayerDatabase::shared(), Settings::standard(), Clock::shared(),
                           parent) {}

void PlayersUpdateMonitor::setShowToast(bool show) {
  if (showToast_ == show) return;
  showToast_ = show;
  Q_EMIT showToastChanged();
}

// Zero-padded, as in 2026-03-05. An invalid moment gives a fixed key that no valid date produces.
QString PlayersUpdateMonitor::dayKey(const QDateTime& moment, const QTimeZone& zone) {
  const QDate date = moment.toTimeZone(zone).date();
  if (!date.isValid()) return QStringLiteral("0000-00-00");
  return QString::asprintf("%04d-%02d-%02d", date.year(), date.month(), date.day());
}

bool PlayersUpdateMonitor::isScheduledCheckDue(const QDateTime& moment) const {
  // Compares for equality, not order: any stored day other than the moment's own leaves the check
  // open, including a later one after the clock was set back.
  if (settings_.stringValue(PlayersKeys::lastScheduledCheckDay) ==
      dayKey(moment, serverTimeZone_)) {
    return false;
  }
  // The day is taken in the server zone: 23:30 on 4 March at UTC-5 is already 5 March in UTC.
  const QDate day = moment.toTimeZone(serverTimeZone_).date();
  const QDateTime scheduled(day, QTime(scheduledHour, scheduledMinute, 0), serverTimeZone_);
  if (!scheduled.isValid()) return false;
  return moment >= scheduled;
}

void PlayersUpdateMonitor::markScheduledCheckDone(const QDateTime& moment) {
  settings_.setValue(PlayersKeys::lastScheduledCheckDay, dayKey(moment, serverTimeZone_));
}

std::optional<std::int64_t> PlayersUpdateMonitor::storedLastToastVersion() const {
  // Tells a version never stored from a stored 0.
  if (!settings_.contains(PlayersKeys::lastToastVersion)) return std::nullopt;
  return settings_.integerValue(PlayersKeys::lastToastVersion);
}

void PlayersUpdateMonitor::storeLastToastVersion(std::int64_t version) {
  settings_.setValue(PlayersKeys::lastToastVersion, static_cast<qint64>(version));
}

std::vector<PlayerRecord> PlayersUpdateMonitor::newestPlayers(const PlayerList& players,
                                                              int limit) {
  // Has to precede the cast below, which would turn a negative limit into a huge count and return
  // the whole list.
  if (limit <= 0) return {};
  std::vector<std::size_t> order(players.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  const auto date = [&players](std::size_t i) { return players[i].date.value_or(0); };
  const auto count = std::min(order.size(), static_cast<std::size_t>(limit));
  // Sorts indexes, so whole records are not moved about. Equal dates keep their list order and a
  // missing date counts as 0. Dates 5, none, 9, 5 with limit 3 give the records at 2, 0 and 3.
  std::stable_sort(order.begin(), order.end(),
                   [&date](std::size_t a, std::size_t b) { return date(a) > date(b); });
  std::vector<PlayerRecord> newest;
  newest.reserve(count);
  for (std::size_t i = 0; i < count; ++i) newest.push_back(players[order[i]]);
  return newest;
}

void PlayersUpdateMonitor::presentToast(const PlayerList& players) {
  std::vector<PlayerRecord> newest = newestPlayers(players, toastPlayerLimit);
  if (newest.empty()) return;
  // The players are in place before the toast is shown, so whoever reacts to `showToastChanged`
  // finds the new ones.
  toastPlayers_ = std::move(newest);
  Q_EMIT toastPlayersChanged();
  toastTask_.cancel();
  setShowToast(true);
  // The hide waits on a handle the monitor owns: a newer toast or the monitor's end cancels it.
  toastTask_ = CancellableTask([self = QPointer<PlayersUpdateMonitor>(this),
                                clock = &clock_](std::stop_token stop) -> TaskBody {
    co_await clock->sleep(toastDuration, stop);
    if (self) self->setShowToast(false);
  });
}

QCoro::Task<void> PlayersUpdateMonitor::check(bool force) {
  // The flag is set before the first wait, so a call made while a check is suspended returns at
  // once.
  if (isChecking_) co_return;
  // A forced check skips the schedule and does not mark the day, so the scheduled one can still
  // run.
  if (!force) {
    const QDateTime now = clock_.now();
    if (!isScheduledCheckDue(now)) co_return;
    isChecking_ = true;
    // Marked before any work, so that a failed check is not repeated on the same server day.
    markScheduledCheckDone(now);
  }
  isChecking_ = true;
  const QPointer<PlayersUpdateMonitor> self(this);

  const std::optional<std::int64_t> lastToast = storedLastToastVersion();
  const std::optional<std::int64_t> current = database_.storedPlayersConfigVersion();

  // Compares two optionals, so a version never announced counts as different. With 12 stored and
  // 11 announced, the stored list is shown and 12 recorded; the next check finds them equal and
  // goes on to download.
  if (current && lastToast != current) {
    // A stored list the user has not been shown yet.
    std::optional<PlayerList> local;
    try {
      local = (co_await database_.loadPlayers(false)).players;
    } catch (...) {
    }
    if (!self) co_return;
    // A failed load leaves `local` empty and falls through to the download.
    if (local) {
      presentToast(*local);
      storeLastToastVersion(*current);
      isChecking_ = false;
      co_return;
    }
  }

  std::optional<PlayersFullPayload> downloaded;
  try {
    PlayersRefresh refresh = co_await database_.refreshAndDecodePlayers();
    downloaded = std::move(refresh.payload);
  } catch (...) {
  }
  if (!self) co_return;
  isChecking_ = false;
  // A failed download, a list without a version and one already announced all end quietly. Any
  // other version counts as new, even a lower one.
  if (!downloaded || !downloaded->configVersion || downloaded->configVersion == lastToast) {
    co_return;
  }
  presentToast(downloaded->players);
  storeLastToastVersion(*downloaded->configVersion);
}

}  // namespace ostrel
