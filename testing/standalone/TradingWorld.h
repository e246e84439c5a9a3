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

// Trading between the accounts of a GameWorld, behind trading.TradingService. Profiles, invites
// and rooms live in memory; a display name is also kept by the game world.
//
// - Login: the request only claims a user id, so the caller must also send its game session as
//   the metadata entry "authorization" = "Bearer " + game session token, and that session must
//   belong to the claimed user (compared as the game world compares addresses). Otherwise the
//   reply says `ok` false with a reason. A user without a trading display name gets
//   `username_required` until a login names one. A login hands out a trading session token of
//   its own; other calls carry that token, and fail with UNAUTHENTICATED "Missing session" or
//   "Invalid session" without a known one (also once the game account is deleted).
// - Profiles (display name, status message) and wishlists per user id; the display name is
//   also what the game world's Login and CheckSession report.
// - Invites between two users, the invited one named by user id or by display name (ignoring
//   case): "pending" until the invited user answers "accepted" (which opens
//   a trade room for the two) or "declined", or the inviting user answers "canceled". An answered
//   invite keeps its answer as its status, whatever becomes of its room.
// - Trade rooms: each participant's offer of cards, packs and coins, which must be within the
//   participant's holdings when it is made but holds nothing; changing an offer takes back both
//   confirmations. Both confirm: "confirmed" (the second confirmation fails with
//   FAILED_PRECONDITION and the ledger's reason while the trade could not be carried out); both
//   complete: both offers change hands as one transfer of the game world's ledger, all or
//   nothing, and the room is "completed"; when a participant no longer holds an offered thing,
//   the call fails with FAILED_PRECONDITION and the room is open again. When one participant leaves
//   an unfinished room, the other's calls fail with "The other user left the room."; a
//   completed room keeps listing both.
// - Random trades: the first caller waits in the queue; the next one is paired with it in a new
//   room, and the waiting one learns of it on its next call.
// The head-to-head methods are unimplemented (the app plays those on the games server).
//
// Thread-safe: the gRPC runtime calls it from its own threads.
class TradingWorld {
public:
  // `clock`, `random` and `game` must outlive every server that the world is served on.
  TradingWorld(Clock& clock, RandomSource& random, GameWorld& game);
  ~TradingWorld();
  TradingWorld(const TradingWorld&) = delete;
  TradingWorld& operator=(const TradingWorld&) = delete;

  // Answers the world's methods on `server`.
  void serveOn(ScriptedGrpcServer& server) const;

  // From now on a login or profile change of this user may not change the display name:
  // "Display name locked.". Display names are unique ignoring case: "Display name already used.".
  void lockDisplayName(const QString& userId);

  // A stand-in trader (for trying the app alone): it accepts every invite sent to it, pairs
  // with whoever waits for a random trade, and invites every other trader once, at their first
  // login.
  void addDemoTrader();
  static constexpr const char* kDemoTraderId = "demo.trader@ostrel.test";
  static constexpr const char* kDemoTraderName = "DemoTrader";

  struct State;

private:
  std::shared_ptr<State> state_;
};

}  // namespace ostrel::testing
