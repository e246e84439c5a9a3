#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "players/PlayerRecord.h"

namespace ostrel {

// Card keys (normalised card ids, see CardKeys.h) mapped to the records of one player list: every
// form of a card id resolves with one hash probe. The first record in list order that produces a
// key owns it. Immutable; copies are cheap and share the list and the index.
class PlayerLookup {
public:
  PlayerLookup();

  // The record stored under an already normalised key, or null.
  const PlayerRecord* find(std::string_view key) const;
  // The record for a card id in any of its forms (normalised here), or null.
  const PlayerRecord* resolve(std::string_view cardId) const;
  bool contains(std::string_view key) const { return find(key) != nullptr; }

  // Number of keys.
  std::size_t size() const;
  bool empty() const { return size() == 0; }
  // Every key with the index of its record in `players()`, in no particular order.
  std::vector<std::pair<std::string, std::size_t>> entries() const;

  // The list the lookup was built from.
  const PlayerList& players() const { return players_; }

  struct Index;

private:
  friend PlayerLookup buildPlayerLookup(PlayerList players);

  // A moved-from lookup has no index and reads as empty.
  const Index& index() const;

  PlayerList players_;
  std::shared_ptr<const Index> index_;
};

// The lookup of `players`. Pure; any thread.
PlayerLookup buildPlayerLookup(PlayerList players);

}  // namespace ostrel
