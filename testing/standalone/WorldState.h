#pragma once

#include <QtGlobal>
#include <mutex>
#include <optional>

#include "testing/standalone/GameWorld.h"
#include "testing/standalone/WorldCalls.h"

namespace ostrel::testing::world {

// What the state of each world served on a GameWorld starts with: the clock, the random source
// and the game world it was made with, and the lock that guards the rest of that state.
struct WorldState {
  WorldState(Clock& clock, RandomSource& random, GameWorld& game)
      : clock(clock), random(random), game(game) {}

  Clock& clock;
  RandomSource& random;
  GameWorld& game;

  std::mutex mutex;  // guards everything the world's state adds

  qint64 nowMs() const { return world::nowMs(clock); }

  // The user of a signed-in request's game session; refuses one without a session or with one
  // the game world does not know.
  template <class Request>
  GameWorld::User sessionUser(const Request& request) const {
    if (!request.has_session()) refuseMissingSession();
    std::optional<GameWorld::User> user = game.userForSession(request.session().session_token());
    if (!user) refuseInvalidSession();
    return *user;
  }
};

}  // namespace ostrel::testing::world
