#pragma once

#include <grpcpp/support/status.h>

#include <QString>
#include <QtGlobal>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace ostrel::testing {

// What every account of the local worlds holds: coins, XP, owned cards (card id of the served
// player list -> count) and owned packs (pack id -> count). The game, games, marketplace and
// trading worlds share one ledger, and every change of a holding goes through `transfer`, which
// checks the holdings at that moment and applies all of its moves or none.
//
// An account may be a hold: it keeps things on behalf of its holder (a listing's card for its
// seller) until they move on; `releaseHolds` gives back what holds still keep.
//
// Thread-safe: one mutex guards everything, and no call reaches outside the ledger while holding
// it, so the worlds may call it under their own locks.
class Ledger {
public:
  enum class Asset { coins, xp, card, pack };

  struct Holdings {
    qint64 coins = 0;
    qint64 xp = 0;
    std::map<std::string, qint64> cards;  // card id -> count, no zero counts
    std::map<std::string, qint64> packs;  // pack id -> count, no zero counts

    bool operator==(const Holdings&) const = default;
  };

  // `count` (1 or more) of an asset from one account to another. An empty `from` is the world,
  // which gives anything; an empty `to` is the world, which takes anything.
  struct Move {
    Asset asset = Asset::coins;
    std::string id;  // the card or pack id; empty for coins and XP
    qint64 count = 0;
    QString from;
    QString to;
  };

  struct Transfer {
    // Applied at most once when not empty: a repeated id changes nothing.
    std::string operationId;
    std::vector<Move> moves;
  };

  struct Outcome {
    grpc::StatusCode code = grpc::StatusCode::OK;
    std::string message;    // plain words, for the player
    bool repeated = false;  // the operation id had been applied before

    bool ok() const { return code == grpc::StatusCode::OK; }
  };

  struct Account {
    Holdings holdings;
    QString holder;  // empty: an account of its own; else the account this hold keeps things for

    bool operator==(const Account&) const = default;
  };

  // The saved form: every account and the operation ids applied.
  struct Saved {
    std::map<QString, Account> accounts;
    std::set<std::string> operations;

    bool operator==(const Saved&) const = default;
  };

  // The most that one holding may reach (the replies carry 32-bit numbers).
  static constexpr qint64 kMaxHolding = 2147483647;

  // `cards` and `packs` are the ids that exist; moves of any other are refused.
  Ledger(std::set<std::string> cards, std::set<std::string> packs);
  Ledger(const Ledger&) = delete;
  Ledger& operator=(const Ledger&) = delete;

  // Applies every move of `transfer`, or none: refused with NOT_FOUND when an account, card or
  // pack is unknown, INVALID_ARGUMENT when a move is malformed, FAILED_PRECONDITION when an
  // account would hold less than nothing (or more than kMaxHolding).
  Outcome transfer(const Transfer& transfer);
  // What `transfer` would answer now, without applying anything.
  Outcome check(const Transfer& transfer) const;

  // Opens an account with `start`, given by the world; false (and nothing changes) when the
  // key is taken, or `holder` is not empty and not an account.
  bool open(const QString& account, const Holdings& start, const QString& holder = {});
  // Closes an account; what it held goes back to the world.
  void close(const QString& account);
  std::optional<Holdings> holdings(const QString& account) const;

  // Moves what every hold keeps to its holder (or to the world when the holder is gone) and
  // closes the holds.
  void releaseHolds();

  bool knowsCard(const std::string& cardId) const;

  Saved saved() const;
  // Replaces every account and the applied operation ids.
  void restore(Saved saved);

private:
  Outcome checkLocked(const Transfer& transfer) const;

  const std::set<std::string> cards_;
  const std::set<std::string> packs_;

  mutable std::mutex mutex_;  // guards everything below
  std::map<QString, Account> accounts_;
  std::set<std::string> operations_;
};

}  // namespace ostrel::testing
