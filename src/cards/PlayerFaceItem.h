#pragma once

#include <QString>
#include <cstdint>
#include <optional>

#include "players/PlayerRecord.h"

namespace ostrel {

// The display model of one card: what a card renderer needs to draw its face. Made from a
// `PlayerRecord` once, so that renderers can rely on a colour key, an upper-case position and
// trimmed image names. A value; `id` is its identity in lists. "No value" is distinct from an
// empty text or zero.
struct PlayerFaceItem {
  QString id;
  // The name the card art and the face are looked up under.
  QString cardId;
  std::optional<QString> cardImage;
  std::optional<QString> baseId;
  QString name;
  // The colour key (rarity or promotion) exactly as received, or "unknown".
  QString color;
  QString position;
  std::optional<std::int64_t> rating;
  std::optional<std::int64_t> pac;
  std::optional<std::int64_t> sho;
  std::optional<std::int64_t> pas;
  std::optional<std::int64_t> dri;
  std::optional<std::int64_t> def;
  std::optional<std::int64_t> phy;
  std::optional<std::int64_t> clubId;
  std::optional<std::int64_t> leagueId;
  std::optional<std::int64_t> nationId;
  bool isSbc = false;
  bool sbcOnly = false;

  // Pure; any thread.
  static PlayerFaceItem initFromRecord(const PlayerRecord& record);
};

}  // namespace ostrel
