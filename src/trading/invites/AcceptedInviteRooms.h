#pragma once

#include <qcoro/qcorotask.h>

#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <functional>
#include <vector>

#include "messages/trading.pb.h"
#include "players/AccountScope.h"

namespace ostrel {

class Settings;

// The rooms of accepted invites as this launch has read them, per settings store and account.
// The server keeps a finished trade's invite "accepted" for ever, and the device may not have
// seen it end (another device, or before this sign-in): an accepted invite offers "Join" and
// counts only once its room was read and had not ended. Each room is read once per launch and
// sign-in, for the newest `kReadLimit` accepted invites of a list; one found ended (or refused by
// the server) joins the account's finished trades. Main thread.
class AcceptedInviteRooms : public QObject {
  Q_OBJECT

public:
  static constexpr int kReadLimit = 20;
  using ReadRoom = std::function<QCoro::Task<trading::TradeRoom>(QString roomId)>;

  static AcceptedInviteRooms& shared();

  // The rooms read open for `account` in `settings`' store.
  QSet<QString> openRooms(const Settings& settings, const QString& account) const;

  // Reads, one after the other, the rooms of the newest accepted invites among `invites` that
  // this launch has not read for the signed-in account and that are not among its finished
  // trades. A read that fails on the way is tried again by a later call. The invites and the
  // answers belong to `listedFor`, the sign-in that asked for the list: once it has ended nothing
  // more is read or kept.
  QCoro::Task<void> readUnknownRooms(std::vector<trading::Invite> invites, ReadRoom read,
                                     Settings& settings, AccountScope listedFor);

Q_SIGNALS:
  // A room was read open, or recorded as finished.
  void changed();

private:
  struct Known {
    QSet<QString> open;
    QSet<QString> read;  // read or being read
  };
  Known& knownFor(const Settings& settings, const QString& account);

  QHash<const Settings*, QHash<QString, Known>> known_;
  QSet<const Settings*> watched_;
};

}  // namespace ostrel
