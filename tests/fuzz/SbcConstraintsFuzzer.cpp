// The requirement document of an SBC squad, decoded and then used as the builder uses it: the
// checklist of an empty squad and a whole build over a small fixed pool. Nothing may crash, hang
// or overflow, and a decoded document must give a squad size the builder can lay out.

#include <cstddef>
#include <cstdint>

#include "FuzzInput.h"
#include "sbc/rules/SBCAutoBuilder.h"
#include "sbc/rules/SbcPitch.h"

namespace {

const ostrel::PlayerLookup& fuzzLookup() {
  static const ostrel::PlayerLookup lookup = [] {
    std::vector<ostrel::PlayerRecord> records;
    int i = 0;
    // One card per slot and one more: small enough that the exhaustive stage ends at once.
    for (const auto& slot : ostrel::kSbcPitchSlots) {
      ostrel::PlayerRecord record;
      record.id = "f" + std::to_string(i);
      record.rating = 70 + (i * 7) % 25;
      record.position = std::string(slot.position);
      record.altPositions = i % 4 ? "" : "CM/CB";
      record.color = i % 3 ? "gold" : "toty";
      record.nationId = 1 + i % 4;
      record.leagueId = 1 + i % 3;
      record.clubId = 1 + i % 6;
      records.push_back(record);
      ++i;
    }
    records.push_back(records.front());
    records.back().id = "extra";
    records.back().position = "CM";
    return ostrel::buildPlayerLookup(ostrel::PlayerList(records));
  }();
  return lookup;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace ostrel;
  const SbcConstraints requirements = SbcConstraints::decode(fuzz::viewOf(data, size));
  fuzz::require(requirements.effectiveSquadSize() >= 1);
  fuzz::require(requirements.slotCount() >= 1 && requirements.slotCount() <= kSbcMaxSquadSlots);
  const auto rows =
      SbcEvaluation::evaluate({}, requirements, requirements.effectiveSquadSize(), {});
  fuzz::require(!rows.empty() && rows.front().title == "Squad size");
  if (requirements == SbcConstraints{}) return 0;
  OwnedCounts owned;
  for (const auto& [key, index] : fuzzLookup().entries())
    owned[fuzzLookup().players()[index].id] = 2;
  const auto inputs = SBCAutoBuilder::AutoBuildInputs::of(requirements, owned, fuzzLookup());
  const auto result = SBCAutoBuilder::autoBuild(inputs);
  if (result.cardIds) fuzz::require(static_cast<int>(result.cardIds->size()) <= kSbcMaxSquadSlots);
  return 0;
}
