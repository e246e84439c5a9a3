#pragma once

#include <QByteArray>
#include <QtGlobal>
#include <chrono>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "messages/game.pb.h"
#include "platform/Random.h"

namespace ostrel::testing {

// What the local game world offers besides its accounts: the pack catalogue (a pack of every
// kind the app reads: free, ending, ended, weighted, filtered to cards of the served list, a
// player pick, one with a presentation colour; artwork by server path, https and http
// addresses, and none), the pictures behind its server paths, the lightning rounds on the world
// clock, and a few swaps and SBC sets that take and give cards of the served list. The pack ids
// are those the ledger knows.
//
// Not thread-safe: the game world calls it under its lock.
class GameOffers {
public:
  struct Options {
    // Empty: one round a day at 18:15 UTC; else one every so many minutes.
    std::optional<std::chrono::minutes> lightningEvery;
  };

  // `cardIds` in the served list's order, with the rating and colour of each (missing: 0, "").
  struct Card {
    std::string id;
    qint64 rating = 0;
    std::string color;
  };

  GameOffers(std::vector<Card> cards, Options options);

  static std::set<std::string> packIds();

  // The GetPacks payload at `nowMs` (ending and ended offers are relative to it).
  QByteArray catalogueDocument(qint64 nowMs) const;
  // A PNG for a server path of the catalogue, none for any other.
  std::optional<QByteArray> packImage(const std::string& path) const;

  // A catalogue pack as a saved pack carries it (also one whose sale has ended); none for an
  // unknown id.
  std::optional<game::PackSnapshot> packSnapshot(const std::string& packId, qint64 nowMs) const;

  // The round at `nowMs` with its whole stock; the world subtracts what it sold.
  game::GetLightningRoundStatusResponse lightningStatus(qint64 nowMs) const;

  // The cards of one pack of `packId` (catalogue or lightning), drawn with `random`: each of its
  // `count` cards from those its filters admit, by its colour weights when it has them, else
  // evenly; a filter that admits no served card admits them all. An unknown pack draws nothing.
  std::vector<std::string> drawPack(const std::string& packId, RandomSource& random,
                                    qint64 nowMs) const;
  // The swaps of one account, with its completions (swap id -> count): one the starter
  // duplicates make ready, one of two extras for a pack, one missing cards, one without
  // requirements, one naming a card twice, one at its completion limit (kCompletedSwapId, which
  // a new account has completed once), one expired, one of every reward kind with a colour that
  // is not one.
  game::GetSwapsResponse swaps(qint64 nowMs,
                               const std::map<std::string, qint64>& completions = {}) const;
  // The rating of a served card; 0 for any other.
  qint64 ratingOf(const std::string& cardId) const;

  static inline const std::string kCompletedSwapId = "swap_season_opener";
  // Whether the catalogue sells `packId` for coins at `nowMs`: listed, not ended, no player pick.
  bool isOnSale(const std::string& packId, qint64 nowMs) const;
  // `completions` holds "<set id>/<squad id>" of the squads the player has completed.
  game::GetSbcSetsResponse sbcSets(qint64 nowMs,
                                   const std::map<std::string, qint64>& completions = {}) const;
  static std::string sbcSquadKey(const std::string& setId, const std::string& squadId);
  // A new account has completed the one squad of the first set and the first of the second.
  static inline const std::string kCompletedSbcSetId = "sbc_welcome_gift";
  static inline const std::string kCompletedSbcSquadId = "squad_handshake";
  static inline const std::string kHalfwaySbcSetId = "sbc_halfway_house";
  static inline const std::string kHalfwayDoneSquadId = "squad_first_half";

  static constexpr int kLightningStock = 50;
  // The pack of the daily cycle's last day.
  static inline const std::string kDailyRewardPackId = "gold_pack";
  static constexpr std::chrono::minutes kDailyRoundLength{15};

  struct Round {
    qint64 id = 0;
    qint64 startMs = 0;
    qint64 endMs = 0;
    qint64 nextStartMs = 0;  // the round after `id`
    bool running = false;
  };
  // The round running at `nowMs`, else the next one.
  Round lightningRound(qint64 nowMs) const;

private:
  // The highest-rated card, else none.
  std::optional<Card> bestCard() const;
  std::string cardAt(std::size_t index) const;

  std::vector<Card> cards_;
  Options options_;
};

}  // namespace ostrel::testing
