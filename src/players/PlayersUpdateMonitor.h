#pragma once

#include <qcoro/qcorotask.h>
#include <QDateTime>
#include <QObject>
#include <QTimeZone>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/CancellableTask.h"
#include "players/PlayerRecord.h"

namespace ostrel {

class Clock;
class PlayerDatabase;
class Settings;

// Finds out, at most once per server day (UTC) and only from 18:10 on, whether a player-list
// version exists that the user has not been shown yet, and then shows the toast of its newest
// cards for 4 s. The root view owns one, calls `check(false)` at sign-in, on returning to the
// foreground and from its players-update loop, and shows the toast while `showToast` is true.
//
// Main thread only. Every failure is silent.
class PlayersUpdateMonitor : public QObject {
  Q_OBJECT
  Q_PROPERTY(bool showToast READ showToast WRITE setShowToast NOTIFY showToastChanged)

public:
  PlayersUpdateMonitor(PlayerDatabase& database, Settings& settings, Clock& clock,
                       QObject* parent = nullptr);
  explicit PlayersUpdateMonitor(QObject* parent = nullptr);  // the app's database, settings, clock

  static constexpr int scheduledHour = 18;
  static constexpr int scheduledMinute = 10;
  static constexpr int toastPlayerLimit = 3;
  static constexpr std::chrono::seconds toastDuration{4};

  const std::vector<PlayerRecord>& toastPlayers() const { return toastPlayers_; }
  bool showToast() const { return showToast_; }
  void setShowToast(bool show);
  bool isChecking() const { return isChecking_; }
  const QTimeZone& serverTimeZone() const { return serverTimeZone_; }

  // One check; returns when it has finished.
  QCoro::Task<void> check(bool force = false);

  bool isScheduledCheckDue(const QDateTime& moment) const;
  void markScheduledCheckDone(const QDateTime& moment);
  static QString dayKey(const QDateTime& moment, const QTimeZone& zone);
  std::optional<std::int64_t> storedLastToastVersion() const;
  // The `limit` records with the largest date (absent counts as 0), newest first; equal dates
  // keep their order.
  static std::vector<PlayerRecord> newestPlayers(const PlayerList& players, int limit);
  void presentToast(const PlayerList& players);

Q_SIGNALS:
  void toastPlayersChanged();
  void showToastChanged();

private:
  void storeLastToastVersion(std::int64_t version);

  PlayerDatabase& database_;
  Settings& settings_;
  Clock& clock_;
  std::vector<PlayerRecord> toastPlayers_;
  bool showToast_ = false;
  CancellableTask toastTask_;
  bool isChecking_ = false;
  const QTimeZone serverTimeZone_;
};

}  // namespace ostrel
