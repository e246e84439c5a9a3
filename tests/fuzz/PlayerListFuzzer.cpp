// The full player list document and the lookup built from it. Both decoding entry points (a view,
// and a buffer with read padding parsed in place) must agree, and every key of the lookup must
// find its record.

#include <cstddef>
#include <cstdint>
#include <optional>

#include "FuzzInput.h"
#include "platform/AppError.h"
#include "players/PlayerLookup.h"
#include "players/PlayersFullPayload.h"

namespace {

std::optional<ostrel::PlayersFullPayload> decoded(const QByteArray& document, bool padded) {
  try {
    if (!padded) return ostrel::decodePlayersFullPayload(QByteArrayView(document));
    QByteArray buffer = document;
    ostrel::reservePlayerListPadding(buffer);
    return ostrel::decodePlayersFullPayload(buffer);
  } catch (const ostrel::AppError&) {
    return std::nullopt;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using ostrel::fuzz::require;
  const QByteArray document = ostrel::fuzz::bytesOf(data, size);
  const std::optional<ostrel::PlayersFullPayload> viewed = decoded(document, false);
  const std::optional<ostrel::PlayersFullPayload> inPlace = decoded(document, true);
  require(viewed.has_value() == inPlace.has_value());
  if (!viewed) return 0;
  require(viewed->players == inPlace->players && viewed->configVersion == inPlace->configVersion);

  const ostrel::PlayerLookup lookup = ostrel::buildPlayerLookup(viewed->players);
  for (const auto& [key, index] : lookup.entries()) {
    require(index < lookup.players().size());
    require(lookup.find(key) == &lookup.players()[index]);
  }
  for (const ostrel::PlayerRecord& record : lookup.players()) (void)lookup.resolve(record.id);
  return 0;
}
