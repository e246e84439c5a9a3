#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QLatin1StringView>
#include <cstdint>
#include <optional>

#include "players/PlayerRecord.h"

namespace ostrel {

// The player-list document: a wrapper object {"config_version": ..., "players": [...]} or a bare
// array of player objects.
struct PlayersFullPayload {
  PlayerList players;
  std::optional<std::int64_t> configVersion;
};

inline constexpr QLatin1StringView kPlayerListErrorDomain{"PlayerList"};

// Decodes a player-list document with the forgiving field readers (texts from numbers, numbers
// from texts, flags from numbers and words, camelCase then snake_case or upper-case keys). Throws
// AppError (domain "PlayerList") when the bytes are not JSON, the wrapper is malformed or a
// record is not an object; no partial list is returned. Pure; any thread.
PlayersFullPayload decodePlayersFullPayload(QByteArrayView document);

// The same for a document whose buffer has `kPlayerListReadPadding` spare bytes of capacity after
// its end (see `reservePlayerListPadding`): it is then parsed in place instead of copied.
PlayersFullPayload decodePlayersFullPayload(const QByteArray& document);

// The parser reads up to this many bytes past the document's end.
inline constexpr qsizetype kPlayerListReadPadding = 64;
// Makes room for that padding in `document`'s buffer.
void reservePlayerListPadding(QByteArray& document);

}  // namespace ostrel
