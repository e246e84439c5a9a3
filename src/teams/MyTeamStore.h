#pragma once

#include <qcoro/qcorotask.h>

#include <QObject>
#include <QString>
#include <QUuid>
#include <memory>
#include <optional>
#include <vector>

#include "platform/Crypto.h"
#include "teams/MyTeam.h"

namespace ostrel {

class Clock;
class RandomSource;
class SerialQueue;
class Settings;

// The saved squads of the signed-in user, the one owner and writer of their sealed file
// "my_teams_" + user part of "current_username" + ".dat" in Documents. Main thread; the file work
// runs on the serial queue "MyTeamStore.Persistence", one item at a time in call order.
//
// The list is loaded at construction and again when "current_username" changes (on the next
// turn of the event loop, so that a sign-out's `reset` right after it removes the setting still
// deletes the file of the user the store held). An unreadable file loads as an empty list and is
// renamed aside before anything replaces or removes it. No error reaches anybody.
class MyTeamStore : public QObject {
  Q_OBJECT

public:
  struct Environment {
    Settings* settings = nullptr;    // none: the app's
    Clock* clock = nullptr;          // none: the shared clock
    RandomSource* random = nullptr;  // none: the system's (nonces, team ids)
    QString directory;               // empty: Documents
    // The key settings; empty: the app configuration's, else the defaults.
    QString keyInput;
    QString keySalt;
  };

  MyTeamStore();
  explicit MyTeamStore(Environment environment, QObject* parent = nullptr);
  ~MyTeamStore() override;

  // The app's store, made on first use and never released.
  static MyTeamStore& shared();

  const std::vector<MyTeam>& teams() const { return teams_; }
  const MyTeam* team(const QUuid& id) const;

  // A new squad of the formation's slots ("4-3-3"'s when the name is unknown); not stored.
  MyTeam makeTeam(const QString& name, const QString& formation) const;
  // Replaces the entry of the same id in place, or appends; then persists.
  void upsert(const MyTeam& team);
  // Removes every entry of that id, the others keeping their order; then persists.
  void removeTeam(const QUuid& id);
  // Queues a write of the current list.
  void persist();
  // Empties the list and queues the removal of the held user's file.
  void reset();

  // The file of the user the store holds.
  QString fileURL() const { return filePath_; }
  // Blocks until every queued file operation has run (tests).
  void waitForPendingWork();
  // Completes once every file operation queued before has run (the app's exit waits for it).
  QCoro::Task<void> pendingWorkFinished();

  // The HKDF-SHA-256 key of the squads file (32 bytes, empty info).
  static SymmetricKey deriveSealingKey(const QString& keyInput, const QString& keySalt);
  // The list sealed in a file, or nothing when it cannot be opened or decoded. Pure; any thread.
  static std::optional<std::vector<MyTeam>> decodeSealedFile(const QByteArray& data,
                                                             const SymmetricKey& key);

Q_SIGNALS:
  void teamsChanged();

private:
  void setTeams(std::vector<MyTeam> teams);
  void loadForCurrentUser();
  void queueMoveAsideIfNeeded();
  QString pathForCurrentUser() const;

  Environment env_;
  SymmetricKey key_;
  std::unique_ptr<SerialQueue> queue_;
  std::vector<MyTeam> teams_;
  QString filePath_;
  bool fileUnreadable_ = false;
};

}  // namespace ostrel
