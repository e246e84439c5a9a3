#include "testing/standalone/Ledger.h"

#include <algorithm>
#include <tuple>
#include <utility>

namespace ostrel::testing {
namespace {

using Asset = Ledger::Asset;
using Outcome = Ledger::Outcome;

Outcome refused(grpc::StatusCode code, std::string message) {
  return {code, std::move(message), false};
}

bool namesAnItem(Asset asset) {
  return asset == Asset::card || asset == Asset::pack;
}

qint64& holdingOf(Ledger::Holdings& holdings, Asset asset, const std::string& id) {
  switch (asset) {
    case Asset::coins:
      return holdings.coins;
    case Asset::xp:
      return holdings.xp;
    case Asset::card:
      return holdings.cards[id];
    case Asset::pack:
      break;
  }
  return holdings.packs[id];
}

qint64 amountOf(const Ledger::Holdings& holdings, Asset asset, const std::string& id) {
  const auto countIn = [&](const std::map<std::string, qint64>& items) {
    const auto found = items.find(id);
    return found == items.end() ? qint64{0} : found->second;
  };
  switch (asset) {
    case Asset::coins:
      return holdings.coins;
    case Asset::xp:
      return holdings.xp;
    case Asset::card:
      return countIn(holdings.cards);
    case Asset::pack:
      break;
  }
  return countIn(holdings.packs);
}

std::string shortfall(Asset asset, const std::string& id) {
  switch (asset) {
    case Asset::coins:
      return "Not enough coins.";
    case Asset::xp:
      return "Not enough XP.";
    case Asset::card:
      return "Not enough copies of card " + id + ".";
    case Asset::pack:
      break;
  }
  return "Not enough packs " + id + ".";
}

// The net change of one holding that a transfer makes.
using HoldingKey = std::tuple<QString, Asset, std::string>;

}  // namespace

Ledger::Ledger(std::set<std::string> cards, std::set<std::string> packs)
    : cards_(std::move(cards)), packs_(std::move(packs)) {}

Outcome Ledger::transfer(const Transfer& transfer) {
  std::lock_guard lock(mutex_);
  Outcome outcome = checkLocked(transfer);
  if (!outcome.ok() || outcome.repeated) return outcome;
  for (const Move& move : transfer.moves) {
    for (const auto& [side, sign] : {std::pair{move.from, -1}, std::pair{move.to, 1}}) {
      if (side.isEmpty()) continue;
      Holdings& holdings = accounts_.at(side).holdings;
      qint64& amount = holdingOf(holdings, move.asset, move.id);
      amount += sign * move.count;
      // `amount` lives in the entry that is erased.
      if (amount == 0) {
        if (move.asset == Asset::card) holdings.cards.erase(move.id);
        if (move.asset == Asset::pack) holdings.packs.erase(move.id);
      }
    }
  }
  if (!transfer.operationId.empty()) operations_.insert(transfer.operationId);
  return outcome;
}

Outcome Ledger::check(const Transfer& transfer) const {
  std::lock_guard lock(mutex_);
  return checkLocked(transfer);
}

Outcome Ledger::checkLocked(const Transfer& transfer) const {
  if (!transfer.operationId.empty() && operations_.count(transfer.operationId)) {
    return {grpc::StatusCode::OK, {}, true};
  }
  // Every move is checked for itself first, so that an unknown name is refused as such.
  for (const Move& move : transfer.moves) {
    if (move.count < 1 || move.count > kMaxHolding) {
      return refused(grpc::StatusCode::INVALID_ARGUMENT, "A move needs a count of at least 1.");
    }
    if (move.from == move.to) {
      return refused(grpc::StatusCode::INVALID_ARGUMENT, "A move needs two different sides.");
    }
    if (namesAnItem(move.asset) == move.id.empty()) {
      return refused(grpc::StatusCode::INVALID_ARGUMENT,
                     "Only cards and packs are moved by their id.");
    }
    if (move.asset == Asset::card && !cards_.count(move.id)) {
      return refused(grpc::StatusCode::NOT_FOUND, "There is no card " + move.id + ".");
    }
    if (move.asset == Asset::pack && !packs_.count(move.id)) {
      return refused(grpc::StatusCode::NOT_FOUND, "There is no pack " + move.id + ".");
    }
    for (const QString& side : {move.from, move.to}) {
      if (!side.isEmpty() && !accounts_.count(side)) {
        return refused(grpc::StatusCode::NOT_FOUND, "There is no such account.");
      }
    }
  }
  std::map<HoldingKey, qint64> changes;
  for (const Move& move : transfer.moves) {
    if (!move.from.isEmpty()) changes[{move.from, move.asset, move.id}] -= move.count;
    if (!move.to.isEmpty()) changes[{move.to, move.asset, move.id}] += move.count;
  }
  for (const auto& [key, change] : changes) {
    const auto& [account, asset, id] = key;
    const qint64 after = amountOf(accounts_.at(account).holdings, asset, id) + change;
    if (after < 0) return refused(grpc::StatusCode::FAILED_PRECONDITION, shortfall(asset, id));
    if (after > kMaxHolding) {
      return refused(grpc::StatusCode::FAILED_PRECONDITION,
                     "That is more than an account can hold.");
    }
  }
  return {};
}

bool Ledger::open(const QString& account, const Holdings& start, const QString& holder) {
  std::lock_guard lock(mutex_);
  if (account.isEmpty() || accounts_.count(account)) return false;
  if (!holder.isEmpty() && !accounts_.count(holder)) return false;
  accounts_[account] = {start, holder};
  return true;
}

void Ledger::close(const QString& account) {
  std::lock_guard lock(mutex_);
  accounts_.erase(account);
}

std::optional<Ledger::Holdings> Ledger::holdings(const QString& account) const {
  std::lock_guard lock(mutex_);
  const auto found = accounts_.find(account);
  if (found == accounts_.end()) return std::nullopt;
  return found->second.holdings;
}

void Ledger::releaseHolds() {
  std::lock_guard lock(mutex_);
  for (auto hold = accounts_.begin(); hold != accounts_.end();) {
    if (hold->second.holder.isEmpty()) {
      ++hold;
      continue;
    }
    const auto holder = accounts_.find(hold->second.holder);
    if (holder != accounts_.end() && holder->second.holder.isEmpty()) {
      Holdings& to = holder->second.holdings;
      const Holdings& kept = hold->second.holdings;
      // Clamped: a restored file may hold more than an account can.
      const auto add = [](qint64& into, qint64 amount) {
        into = std::min(into + amount, kMaxHolding);
      };
      add(to.coins, kept.coins);
      add(to.xp, kept.xp);
      for (const auto& [id, count] : kept.cards) add(to.cards[id], count);
      for (const auto& [id, count] : kept.packs) add(to.packs[id], count);
    }
    hold = accounts_.erase(hold);
  }
}

bool Ledger::knowsCard(const std::string& cardId) const {
  return cards_.count(cardId) > 0;
}

Ledger::Saved Ledger::saved() const {
  std::lock_guard lock(mutex_);
  return {accounts_, operations_};
}

void Ledger::restore(Saved saved) {
  std::lock_guard lock(mutex_);
  accounts_ = std::move(saved.accounts);
  operations_ = std::move(saved.operations);
}

}  // namespace ostrel::testing
