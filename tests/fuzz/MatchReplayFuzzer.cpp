// A games.H2HMatchResult from the server: any bytes that parse build a replay model and the rows
// the match screen shows, never a crash; every event survives with a known kind.

#include <cstddef>
#include <cstdint>

#include "FuzzInput.h"
#include "h2h/MatchScreenStyle.h"
#include "h2h/SimulatedMatch.h"
#include "messages/games.pb.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace ostrel;
  games::H2HMatchResult message;
  if (!message.ParseFromArray(data, static_cast<int>(size))) return 0;
  fuzz::CountingRandom random;
  const SimulatedMatch match = SimulatedMatch::initFromProto(message, random);
  fuzz::require(match.events.size() == static_cast<std::size_t>(message.events_size()));
  fuzz::require(match.createdAt.isValid());
  fuzz::require(!match.matchId.isNull());
  for (const MatchEvent& event : match.events) {
    const QVariantMap row = matchEventRow(event, match);
    fuzz::require(matchEventKindFromRawValue(row.value(QStringLiteral("kind")).toString()) ==
                  event.kind);
  }
  const std::vector<GoalScorerLine> lines = goalScorerLines(match.events);
  fuzz::require(lines.size() <= match.events.size());
  return 0;
}
