#pragma once

#include <QString>
#include <memory>

namespace ostrel {
class Clock;
class RandomSource;
}  // namespace ostrel

namespace ostrel::testing {

class GameWorld;
class ScriptedGrpcServer;

// Leaderboards and head-to-head matches behind games.GamesService, on the accounts of a
// GameWorld: the game session token of a request names its user (the request's `username` is not
// trusted). Everything lives in memory.
//
// - Events: each "pack_open" counts one point on the day's pack board (UTC days, "YYYY-MM-DD");
//   "keepy_uppy" keeps the day's best score; "pack_buy", "pack_save" and "swap_complete" are
//   accepted without points. Other types, and negative scores, get `ok` false.
// - The collection board: every account's share of the served player list that it owns (in
//   basis points), counted from its holdings when the board is read.
// - The trading board: the coins each account won or lost in marketplace sales and trades.
// - `seedDemoBoards` adds made-up managers to all five boards (today's for the day boards), so
//   that the boards can be looked at before anybody has played.
// - Boards list at most `limit` rows (100 when none is asked for, at most 200), best first. A
//   row's `username` and `display_name` are the name the player is shown by: the last display
//   name the user sent, else the trading display name, else the user id (the boards are public,
//   so a user with a name never shows an e-mail address).
// - Head-to-head: challenges by trading display name (any letter case) or user name (accepting
//   one plays the match at once), a quick queue that pairs two waiting users (or, with the
//   quick-match opponent on, plays that opponent against one who waited alone for 10 s), stats
//   and a points leaderboard (3 a win, 1 a draw). A squad is refused unless its slots 0-10 each
//   hold a card its player owns. Challenges carry `created_at` in seconds; an open one expires
//   after 10 minutes and any goes after a day. A queued squad whose player has not polled for 30 s
//   leaves the queue. A match is a random simulation with every kind of event, named after the
//   squads' cards: up to four goals a side (one of the two sides scores a penalty, the other misses
//   one, and at least one goal from open play), a red card late on, half time at 45 and full time
//   at 90; running scores add up, ratings are the squads' mean card ratings, chemistry is the
//   squads' as the app counts it, and the man of the match is the top scorer.
// - A signed-in call without a known session fails with UNAUTHENTICATED "Missing session" or
//   "Invalid session". The duel and rank methods are unimplemented.
//
// Thread-safe: the gRPC runtime calls it from its own threads.
class GamesWorld {
public:
  // `clock`, `random` and `game` must outlive every server that the world is served on.
  GamesWorld(Clock& clock, RandomSource& random, GameWorld& game);
  ~GamesWorld();
  GamesWorld(const GamesWorld&) = delete;
  GamesWorld& operator=(const GamesWorld&) = delete;

  // Answers the world's methods on `server`.
  void serveOn(ScriptedGrpcServer& server) const;

  // Made-up managers on every board: kDemoKeepyManagers on the keepy-uppy board, fewer on the
  // others. Their ids start with "demo-" and no account has them.
  void seedDemoBoards();
  static constexpr int kDemoKeepyManagers = 30;
  static constexpr int kDemoManagers = 12;

  static constexpr int kMaxGoals = 4;

  // Whether QuickH2H plays a house squad of the served cards against a player who has waited
  // kQuickMatchOpponentWaitMs in the queue with nobody to pair with.
  void setQuickMatchOpponent(bool on);
  static constexpr qint64 kQuickMatchOpponentWaitMs = 10'000;
  static inline const QString kQuickMatchOpponentId = QStringLiteral("quick-match-rival");
  static inline const QString kQuickMatchOpponentName = QStringLiteral("Quick Match Rival");

  struct State;

private:
  std::shared_ptr<State> state_;
};

}  // namespace ostrel::testing
