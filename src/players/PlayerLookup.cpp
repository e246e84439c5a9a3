#include "players/PlayerLookup.h"

#include <absl/container/flat_hash_map.h>

#include <algorithm>

#include "players/CardKeys.h"

namespace ostrel {

struct PlayerLookup::Index {
  absl::flat_hash_map<std::string, std::uint32_t> recordByKey;
};

namespace {

const std::shared_ptr<const PlayerLookup::Index>& emptyIndex() {
  static const auto index = std::make_shared<const PlayerLookup::Index>();
  return index;
}

}  // namespace

PlayerLookup::PlayerLookup() : index_(emptyIndex()) {}

const PlayerLookup::Index& PlayerLookup::index() const {
  return index_ ? *index_ : *emptyIndex();
}

const PlayerRecord* PlayerLookup::find(std::string_view key) const {
  // Debian builds absl with its own string_view type.
  const Index& keys = index();
  auto it = keys.recordByKey.find(absl::string_view(key.data(), key.size()));
  if (it == keys.recordByKey.end() || it->second >= players_.size()) return nullptr;
  return &players_[it->second];
}

const PlayerRecord* PlayerLookup::resolve(std::string_view cardId) const {
  return find(normalizeCardKey(cardId));
}

std::size_t PlayerLookup::size() const {
  return index().recordByKey.size();
}

std::vector<std::pair<std::string, std::size_t>> PlayerLookup::entries() const {
  std::vector<std::pair<std::string, std::size_t>> all;
  const Index& keys = index();
  all.reserve(keys.recordByKey.size());
  for (const auto& [key, record] : keys.recordByKey) all.emplace_back(key, record);
  return all;
}

PlayerLookup buildPlayerLookup(PlayerList players) {
  auto index = std::make_shared<PlayerLookup::Index>();
  // Most records give two distinct keys (the id and the card-art name).
  index->recordByKey.reserve(players.size() * 2);
  std::vector<std::string> keys;
  keys.reserve(4);
  for (std::size_t i = 0; i < players.size(); ++i) {
    keys.clear();
    appendPlayerLookupKeys(players[i], keys);
    for (std::size_t k = 0; k < keys.size(); ++k) {
      // A key the record gave already changes nothing (candidates often repeat).
      if (std::find(keys.begin(), keys.begin() + static_cast<std::ptrdiff_t>(k), keys[k]) !=
          keys.begin() + static_cast<std::ptrdiff_t>(k)) {
        continue;
      }
      // try_emplace leaves an existing entry alone: the first record keeps the key.
      index->recordByKey.try_emplace(keys[k], static_cast<std::uint32_t>(i));
    }
  }
  PlayerLookup lookup;
  lookup.players_ = std::move(players);
  lookup.index_ = std::move(index);
  return lookup;
}

}  // namespace ostrel
