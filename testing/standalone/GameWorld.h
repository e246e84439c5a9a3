#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "players/PlayerLookup.h"
#include "testing/standalone/GameAccount.h"
#include "testing/standalone/GameOffers.h"
#include "testing/standalone/Ledger.h"

namespace ostrel {
class Clock;
class RandomSource;
}  // namespace ostrel

namespace ostrel::testing {

class ScriptedGrpcServer;

// A small, consistent game world behind game.GameService, so that the app can be run and tried
// against local servers. Everything lives in memory; `saved` and `restore` carry it over a
// restart.
//
// - Accounts. A Login with an e-mail address not seen before registers it with that password
//   (the address must look like one and the password have at least 8 characters); later logins
//   need the same password, and a wrong one gets a reply without a session token. "google:" and
//   "apple:" passwords sign into a provider account of their own, already verified: one per
//   provider and address, or without an address per the identity token's `sub` claim when it is
//   a JWT (its signature is not checked), else per the whole token. A deleted account's
//   addresses cannot register again.
// - Sessions: random tokens handed out by Login, accepted by CheckSession until the account is
//   deleted; only their SHA-256 digests are kept. A signed-in call without a known token fails with
//   UNAUTHENTICATED "Missing session" or "Invalid session".
// - E-mail verification: a 6-digit code per request, valid for 10 minutes, 5 attempts, a new one
//   at the earliest 30 seconds after the last. The code is written to the console (in place of a
//   mail): "[TestGameServer] Verification code for <address>: <code>".
// - Holdings, in the ledger that the world owns (`ledger`): a new account starts with 1000
//   coins, a starter set of cards of the served player list (its first five cards, the first
//   and the third twice; fewer when the list is shorter), one card more of each position a
//   squad of any formation still lacks, and one saved pack (kStarterPackId).
//   GetUserStats reports its coins and XP (the level fields are left at 0 so that the app's
//   level curve decides them), GetOwnedCards every card it owns, GetCollectionCards the owned
//   cards of one collection group (the card colour, folded as the app folds it), and
//   GetCollectionProgress the number of cards of the served list it owns out of all of them, and
//   GetOwnedPacks its saved packs (one entry per kind of pack, named by the pack id, with the
//   pack's snapshot from the catalogue).
// - Daily login: a cycle of seven coin rewards over UTC days; a missed day starts it again.
//   Tripling by a rewarded ad is offered, and a claim with `triple_with_ad` gets three times the
//   day's coins. The last day also gives a pack.
// - Packs for coins: PurchasePack checks and takes the coins and gives the drawn cards of every
//   pack, or with `save_for_later` keeps the packs unopened (the balance must be twice their
//   price); OpenOwnedPack opens one saved pack. A saved pack's owned id is its pack id.
// - The app configuration (every flag off) and the player list document.
// - The offers of GameOffers: the pack catalogue (GetPacks) and its pictures (GetPackImage),
//   open to everybody like the app configuration; the lightning round status, swaps and SBC
//   sets for a signed-in account. The catalogue's pack ids are the packs the ledger knows.
// - Swaps: GetSwaps reports the account's completions of each. ApplySwap judges each card by the
//   sum of the copies its requirements take against its extras (owned - 1) and refuses in-band
//   with a text (unknown, ended, at its completion limit, no requirements, too few extras);
//   otherwise one transfer takes the copies, pays coins and XP, opens reward packs into the club
//   and adds player rewards, and the completion is counted.
// - Lightning rounds: OpenLightningPack sells one pack of the running round (its id as the status
//   gave it) from the round's one stock, which every account draws from: opened at once at its
//   price (cards drawn like the catalogue pack's), or saved for twice that. A round that is not
//   running, a pack it does not offer, an empty stock or too few coins are refused in the reply
//   (`ok` false with a plain `error`), and nothing moves.
// - Pre-rolled packs: GetPreloadedPacks (no session) draws five packs of a pack on sale, each
//   with the world-clock time, a nonce and an HMAC-SHA256 signature under a key made at start;
//   OpenPack accepts only a token carrying one of them, once, takes the price and gives its
//   cards. GrantAdReward gives kAdRewardCoins. RequestPlayerPick takes a pick pack's price and
//   offers its drawn cards; ConfirmPlayerPick gives one offered card, once.
// Other methods stay unimplemented.
//
// The games, marketplace and trading worlds share its accounts: a game session names the user
// (`userForSession`), trades and sales are transfers of the ledger made through `applyTrade`,
// and the trading display name set there is what Login and CheckSession report.
//
// Thread-safe: the gRPC runtime calls it from its own threads. Its lock is taken before the
// ledger's, and the other worlds call it under their own locks.
class GameWorld {
public:
  // `clock` and `random` must outlive every server that the world is served on. An empty
  // `playersDocument` serves the built-in one.
  GameWorld(Clock& clock, RandomSource& random, QByteArray playersDocument = {},
            GameOffers::Options offers = {});
  ~GameWorld();
  GameWorld(const GameWorld&) = delete;
  GameWorld& operator=(const GameWorld&) = delete;

  // Answers the world's methods on `server`.
  void serveOn(ScriptedGrpcServer& server) const;

  // Called, with no lock of the world held, after each call that may have changed something.
  // Set before the world is served.
  void setChangeListener(std::function<void()> listener);
  // For the other worlds, after a call of theirs that may have changed something.
  void noteChange() const;

  // The coins, XP, cards and packs of every account.
  Ledger& ledger() const;

  // The account behind a game session, as the other local services know it.
  struct User {
    QString accountKey;  // tells accounts apart, also two with one address
    QString userId;      // the user name: the e-mail address (or a stand-in without one)
    QString tradingDisplayName;
  };
  std::optional<User> userForSession(const std::string& token) const;
  bool hasAccount(const QString& accountKey) const;
  // Whether an account has this user name.
  bool knowsUser(const QString& userId) const;
  // The account whose trading display name is `nameOrId` (trimmed, any letter case), else the
  // one whose user name it is.
  std::optional<User> findUser(const QString& nameOrId) const;
  // The cards an account owns: card id -> count.
  std::map<std::string, qint64> cardsOwnedBy(const QString& accountKey) const;
  std::optional<qint64> coins(const QString& accountKey) const;

  // A marketplace sale or a trade: one transfer of the ledger. The coins that leave an account
  // and those that reach one add up to its trading profit.
  Ledger::Outcome applyTrade(const Ledger::Transfer& transfer);

  struct TradingProfit {
    QString userId;
    QString tradingDisplayName;
    qint64 profit;
  };
  // The accounts that have traded, in no particular order.
  std::vector<TradingProfit> tradingProfits() const;

  void setTradingDisplayName(const QString& accountKey, const QString& name);
  // A verified account with the starting holdings that no one signs in to (a stand-in trader of
  // the local servers), under the address `email`; the same one when it exists.
  User addLocalAccount(const QString& email, const QString& tradingDisplayName);

  // A card of the served player list as the match simulation names it.
  struct ServedPlayer {
    std::string id;
    QString name;  // the card id when the list has no name
    qint64 rating = 0;
  };
  // The card a squad names (any of its lookup keys), or none when the list lacks it.
  std::optional<ServedPlayer> servedPlayer(const std::string& cardId) const;
  // Every card of the served list in its order, each once.
  std::vector<ServedPlayer> servedPlayers() const;
  // The lookup of the served list.
  PlayerLookup servedLookup() const;
  struct CollectionCompletion {
    QString userId;
    QString tradingDisplayName;
    qint64 basisPoints;  // cards of the served list owned, out of all of them; 10000 = all
  };
  // Every account's share of the served list, in no particular order.
  std::vector<CollectionCompletion> collectionCompletions() const;

  // A tiny player list: a config version and three made-up cards.
  static QByteArray builtInPlayersDocument();
  // The app configuration: every flag off.
  static QByteArray appConfigDocument();

  // Everything that outlives a restart: accounts, sessions, the addresses of deleted accounts
  // and the ledger.
  struct Saved {
    std::vector<GameAccount> accounts;
    std::map<std::string, QString> sessions;  // SHA-256 digest of a token, in hex -> account key
    std::set<QString> blockedEmails;
    Ledger::Saved ledger;

    bool operator==(const Saved&) const = default;
  };
  Saved saved() const;
  // Takes the place of everything the world holds. The holds of listings on sale are not kept:
  // their cards go back to their holders.
  void restore(Saved saved);

  static constexpr int kStartingCoins = 1000;
  static inline const std::string kStarterPackId = "starter_pack";
  static constexpr int kMinimumPasswordLength = 8;
  static constexpr qint64 kCodeLifetimeMs = 10 * 60 * 1000;
  static constexpr qint64 kResendDelayMs = 30 * 1000;
  static constexpr int kCodeAttempts = 5;
  static constexpr int kDailyRewardCoins[7] = {100, 150, 200, 250, 300, 400, 500};
  // The cycle's day that also gives a pack (GameOffers::kDailyRewardPackId).
  static constexpr int kDailyPackDay = 7;
  static constexpr qint64 kMaxPacksPerPurchase = 50;
  // GetPreloadedPacks: packs drawn per reply; GrantAdReward: coins per rewarded ad.
  static constexpr int kPreRolledPacksPerReply = 5;
  static constexpr qint64 kAdRewardCoins = 40000;

  struct State;

private:
  std::shared_ptr<State> state_;
};

}  // namespace ostrel::testing
