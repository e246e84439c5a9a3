/*
 * Opens accounts with known holdings in a Ledger, sends transfers through it and compares the
 * complete holdings afterwards. A transfer is an operation id and a list of moves that apply
 * together or not at all; an empty account key in a move stands for the world outside the ledger.
 * Accounts opened with a holder act as holds, whose contents go back to that holder on release.
 * The last test has several threads transfer at once and checks that the totals stay the same.
 */
#include "testing/standalone/Ledger.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <thread>
#include <vector>

namespace ostrel {
namespace {

using testing::Ledger;
using Asset = Ledger::Asset;
using Holdings = Ledger::Holdings;
using Code = grpc::StatusCode;

const QString kAnaAccount = "email:ana@example.com";
const QString kBobAccount = "email:bob@example.com";

// The second member is the item id, which has to stay empty for coins: a coins move with an id is
// refused as INVALID_ARGUMENT. Passing {} for from or to makes the move come from the world or go
// to it.
Ledger::Move coins(qint64 count, const QString& from, const QString& to) {
  return {Asset::coins, {}, count, from, to};
}

Ledger::Move card(const std::string& id, qint64 count, const QString& from, const QString& to) {
  return {Asset::card, id, count, from, to};
}

Ledger::Move pack(const std::string& id, qint64 count, const QString& from, const QString& to) {
  return {Asset::pack, id, count, from, to};
}

// The two lists are the card and pack ids the ledger knows. Moving another id, such as 999 or
// gold_pack, gives NOT_FOUND even when it comes from the world.
Ledger makeLedger() {
  return Ledger({"100001", "100002"}, {"starter_pack"});
}

// Ana: 100 coins, two copies of 100001, one pack; Bob: 10 coins and one 100002.
const Holdings kAnaStart{100, 5, {{"100001", 2}}, {{"starter_pack", 1}}};
// The members are coins, XP, cards and packs, in that order.
const Holdings kBobStart{10, 0, {{"100002", 1}}, {}};

TEST(LedgerTest, TransfersApplyEveryMoveOrNone) {
  struct Case {
    const char* what;
    std::vector<Ledger::Move> moves;
    Code code;
    Holdings ana;  // afterwards
    Holdings bob;
  };
  // The refused rows expect both starting holdings back, whichever move was at fault. In "a good
  // move before a short one" Bob could pay the 5 coins, but he has no pack, so the coins stay too.
  // In "two moves that together overdraw" 2 and then 1 copies are asked of the 2 Ana owns: each
  // move fits alone, the sum of 3 does not. Adding kMaxHolding to Ana's 100 coins would pass the
  // upper bound.
  const Case cases[] = {
      {"coins within the balance",
       {coins(100, kAnaAccount, kBobAccount)},
       Code::OK,
       {0, 5, {{"100001", 2}}, {{"starter_pack", 1}}},
       {110, 0, {{"100002", 1}}, {}}},
      {"a card and a pack for coins",
       {card("100001", 1, kAnaAccount, kBobAccount),
        pack("starter_pack", 1, kAnaAccount, kBobAccount), coins(10, kBobAccount, kAnaAccount)},
       Code::OK,
       {110, 5, {{"100001", 1}}, {}},
       {0, 0, {{"100001", 1}, {"100002", 1}}, {{"starter_pack", 1}}}},
      {"the last copy leaves no empty entry",
       {card("100002", 1, kBobAccount, kAnaAccount)},
       Code::OK,
       {100, 5, {{"100001", 2}, {"100002", 1}}, {{"starter_pack", 1}}},
       {10, 0, {}, {}}},
      {"from the world and to the world",
       {coins(50, {}, kBobAccount),
        card("100001", 2, kAnaAccount, {}),
        {Asset::xp, {}, 5, kAnaAccount, {}}},
       Code::OK,
       {100, 0, {}, {{"starter_pack", 1}}},
       {60, 0, {{"100002", 1}}, {}}},
      {"more coins than held",
       {coins(101, kAnaAccount, kBobAccount)},
       Code::FAILED_PRECONDITION,
       kAnaStart,
       kBobStart},
      {"a card not owned",
       {card("100002", 1, kAnaAccount, kBobAccount)},
       Code::FAILED_PRECONDITION,
       kAnaStart,
       kBobStart},
      {"more copies than owned",
       {card("100001", 3, kAnaAccount, kBobAccount)},
       Code::FAILED_PRECONDITION,
       kAnaStart,
       kBobStart},
      {"two moves that together overdraw",
       {card("100001", 2, kAnaAccount, kBobAccount), card("100001", 1, kAnaAccount, {})},
       Code::FAILED_PRECONDITION,
       kAnaStart,
       kBobStart},
      {"a good move before a short one",
       {coins(5, kBobAccount, kAnaAccount), pack("starter_pack", 1, kBobAccount, kAnaAccount)},
       Code::FAILED_PRECONDITION,
       kAnaStart,
       kBobStart},
      {"more XP than earned",
       {{Asset::xp, {}, 6, kAnaAccount, {}}},
       Code::FAILED_PRECONDITION,
       kAnaStart,
       kBobStart},
      {"beyond what a holding can reach",
       {coins(Ledger::kMaxHolding, {}, kAnaAccount)},
       Code::FAILED_PRECONDITION,
       kAnaStart,
       kBobStart},
      {"an unknown card after a good move",
       {coins(1, kAnaAccount, kBobAccount), card("999", 1, {}, kAnaAccount)},
       Code::NOT_FOUND,
       kAnaStart,
       kBobStart},
      {"an unknown pack",
       {pack("gold_pack", 1, {}, kAnaAccount)},
       Code::NOT_FOUND,
       kAnaStart,
       kBobStart},
      {"an unknown account",
       {coins(1, kAnaAccount, "email:nobody@example.com")},
       Code::NOT_FOUND,
       kAnaStart,
       kBobStart},
      {"a count of zero",
       {coins(0, kAnaAccount, kBobAccount)},
       Code::INVALID_ARGUMENT,
       kAnaStart,
       kBobStart},
      {"a negative count",
       {card("100002", -1, kAnaAccount, kBobAccount)},
       Code::INVALID_ARGUMENT,
       kAnaStart,
       kBobStart},
      {"one account on both sides",
       {coins(1, kAnaAccount, kAnaAccount)},
       Code::INVALID_ARGUMENT,
       kAnaStart,
       kBobStart},
      {"a card without its id",
       {card("", 1, {}, kAnaAccount)},
       Code::INVALID_ARGUMENT,
       kAnaStart,
       kBobStart},
      {"coins with an id",
       {{Asset::coins, "100001", 1, kAnaAccount, kBobAccount}},
       Code::INVALID_ARGUMENT,
       kAnaStart,
       kBobStart},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new ledger for each row, so no row depends on what an earlier one moved.
    Ledger ledger = makeLedger();
    ASSERT_TRUE(ledger.open(kAnaAccount, kAnaStart));
    ASSERT_TRUE(ledger.open(kBobAccount, kBobStart));
    const Ledger::Transfer transfer{{}, c.moves};
    // check must foresee the very code that transfer gives for the same moves, and it has to run
    // first, while the holdings are still untouched.
    EXPECT_EQ(ledger.check(transfer).code, c.code);
    EXPECT_EQ(ledger.holdings(kAnaAccount), kAnaStart) << "a check applies nothing";
    const Ledger::Outcome outcome = ledger.transfer(transfer);
    EXPECT_EQ(outcome.code, c.code) << outcome.message;
    EXPECT_EQ(outcome.message.empty(), c.code == Code::OK) << "a refusal says why";
    // holdings gives an optional, which equals plain Holdings only when it has a value, so a
    // vanished account fails here too.
    EXPECT_EQ(ledger.holdings(kAnaAccount), c.ana);
    EXPECT_EQ(ledger.holdings(kBobAccount), c.bob);
  }
}

TEST(LedgerTest, ARefusalNamesWhatIsMissing) {
  Ledger ledger = makeLedger();
  ledger.open(kAnaAccount, kAnaStart);
  ledger.open(kBobAccount, kBobStart);
  EXPECT_EQ(ledger.transfer({{}, {coins(11, kBobAccount, kAnaAccount)}}).message,
            "Not enough coins.");
  EXPECT_EQ(ledger.transfer({{}, {card("100002", 1, kAnaAccount, kBobAccount)}}).message,
            "Not enough copies of card 100002.");
  // Ana has no card 7 either, but the unknown id is reported before the missing copies.
  EXPECT_EQ(ledger.transfer({{}, {card("7", 1, kAnaAccount, kBobAccount)}}).message,
            "There is no card 7.");
}

TEST(LedgerTest, ARepeatedOperationIdChangesNothing) {
  Ledger ledger = makeLedger();
  ledger.open(kAnaAccount, kAnaStart);
  ledger.open(kBobAccount, kBobStart);
  // Priced so that it can happen exactly twice: Ana has two copies of 100001 and Bob has 10 coins
  // at 5 a sale.
  const Ledger::Transfer sale{
      "sale:1", {card("100001", 1, kAnaAccount, kBobAccount), coins(5, kBobAccount, kAnaAccount)}};
  const Ledger::Outcome first = ledger.transfer(sale);
  ASSERT_TRUE(first.ok());
  EXPECT_FALSE(first.repeated);
  // Taken after the first sale, with Ana at 105 coins and one copy of 100001; the repeats below
  // have to leave it at that.
  const Holdings ana = *ledger.holdings(kAnaAccount);
  for (int i = 0; i < 2; ++i) {
    const Ledger::Outcome again = ledger.transfer(sale);
    EXPECT_TRUE(again.ok());
    EXPECT_TRUE(again.repeated);
    EXPECT_EQ(ledger.holdings(kAnaAccount), ana);
  }
  // Another id moves again; a refused one is not taken, so it may be tried once more.
  EXPECT_TRUE(ledger.transfer({"sale:2", sale.moves}).ok());
  // The second sale took her last copy, and the entry must be gone, not kept with a count of 0.
  EXPECT_EQ(ledger.holdings(kAnaAccount)->cards, (std::map<std::string, qint64>{}));
  const Ledger::Transfer refused{"sale:3", {card("100001", 1, kAnaAccount, kBobAccount)}};
  EXPECT_EQ(ledger.transfer(refused).code, Code::FAILED_PRECONDITION);
  // Gives Ana a copy from the world, so the same transfer with the same id can now succeed. That
  // repeated is false afterwards shows the earlier refusal was not recorded as done.
  ASSERT_TRUE(ledger.transfer({{}, {card("100001", 1, {}, kAnaAccount)}}).ok());
  const Ledger::Outcome retried = ledger.transfer(refused);
  EXPECT_TRUE(retried.ok());
  EXPECT_FALSE(retried.repeated);
}

TEST(LedgerTest, HoldsGoBackToTheirHolders) {
  Ledger ledger = makeLedger();
  ledger.open(kAnaAccount, kAnaStart);
  ledger.open(kBobAccount, kBobStart);
  EXPECT_FALSE(ledger.open("listing:x", {}, "email:nobody@example.com")) << "no such holder";
  EXPECT_FALSE(ledger.open(kAnaAccount, {})) << "the key is taken";
  // The third argument is the holder, which must be an open account. The hold itself starts empty
  // and is filled by an ordinary transfer.
  ASSERT_TRUE(ledger.open("listing:1", {}, kAnaAccount));
  ASSERT_TRUE(ledger.open("listing:2", {}, kBobAccount));
  ASSERT_TRUE(ledger.transfer({{}, {card("100001", 1, kAnaAccount, "listing:1")}}).ok());
  ASSERT_TRUE(ledger.transfer({{}, {card("100002", 1, kBobAccount, "listing:2")}}).ok());
  EXPECT_EQ(ledger.holdings(kAnaAccount)->cards.at("100001"), 1);
  ledger.close(kBobAccount);  // the seller is gone: the card goes to the world

  // Closes both holds. The card in listing:1 returns to Ana, who is back at her start; the holder
  // of listing:2 is closed, so that card leaves the ledger.
  ledger.releaseHolds();
  EXPECT_EQ(ledger.holdings(kAnaAccount), kAnaStart);
  // nullopt means the account no longer exists, which differs from an open account with empty
  // holdings.
  EXPECT_EQ(ledger.holdings("listing:1"), std::nullopt);
  EXPECT_EQ(ledger.holdings("listing:2"), std::nullopt);
  EXPECT_EQ(ledger.saved().accounts.size(), 1u);
}

// Totals of everything the ledger holds.
Holdings totalOf(const Ledger& ledger) {
  Holdings total;
  for (const auto& [key, account] : ledger.saved().accounts) {
    const Holdings& h = account.holdings;
    // Checked for each account, because in the sum a negative balance could hide behind another
    // account's surplus.
    EXPECT_GE(h.coins, 0);
    total.coins += h.coins;
    for (const auto& [id, count] : h.cards) {
      EXPECT_GT(count, 0);
      total.cards[id] += count;
    }
    for (const auto& [id, count] : h.packs) {
      EXPECT_GT(count, 0);
      total.packs[id] += count;
    }
  }
  return total;
}

TEST(LedgerTest, ManyThreadsTransferringAtOnceLoseAndMakeNothing) {
  Ledger ledger = makeLedger();
  std::vector<QString> accounts;
  for (int i = 0; i < 6; ++i) {
    accounts.push_back(QString("email:player%1@example.com").arg(i));
    // Six equal accounts, so the totals are 3000 coins, 18 copies of 100001, 6 of 100002 and 12
    // packs. The threads never name the world in a move, so these sums must survive any
    // interleaving.
    ledger.open(accounts.back(), {500, 0, {{"100001", 3}, {"100002", 1}}, {{"starter_pack", 2}}});
  }
  const Holdings before = totalOf(ledger);

  constexpr int kThreads = 8;
  constexpr int kTransfers = 2000;
  // One counter per thread: each thread writes its own element, so no lock is needed, and the sum
  // is taken after the joins.
  std::vector<int> applied(kThreads, 0);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    // t is captured by value because the loop goes on changing it; the rest is captured by
    // reference and outlives the threads, which are joined below.
    threads.emplace_back([&, t] {
      std::mt19937 random(t);  // fixed seeds: the moves are the same on every run
      auto pick = [&](int bound) { return static_cast<int>(random() % unsigned(bound)); };
      for (int i = 0; i < kTransfers; ++i) {
        const int first = pick(6);
        const QString& a = accounts[first];
        // The offset is 1 to 5, so b is never a, which the ledger would refuse. With first 4 and a
        // pick of 3, b is account (4 + 1 + 3) % 6 = 2.
        const QString& b = accounts[(first + 1 + pick(5)) % 6];
        // A swap of a card or a pack for coins, often more than is held.
        Ledger::Transfer transfer{"op:" + std::to_string(t) + ":" + std::to_string(i / 2), {}};
        // The id uses i / 2, so two rounds in a row share it: rounds 4 and 5 of thread 3 both send
        // op:3:2. That brings repeated ids into the mix along with the races.
        transfer.moves.push_back(coins(1 + pick(300), a, b));
        if (pick(2)) {
          transfer.moves.push_back(card(pick(2) ? "100001" : "100002", 1 + pick(2), b, a));
        } else {
          transfer.moves.push_back(pack("starter_pack", 1 + pick(3), b, a));
        }
        if (ledger.transfer(transfer).ok()) ++applied[t];
      }
    });
  }
  for (std::thread& thread : threads) thread.join();

  EXPECT_EQ(totalOf(ledger), before);
  int total = 0;
  for (int count : applied) total += count;
  // Without this the test would also pass if each transfer had been refused, since the totals
  // would not change then either.
  EXPECT_GT(total, 0) << "some transfers went through";
}

}  // namespace
}  // namespace ostrel
