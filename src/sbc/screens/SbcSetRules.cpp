/*
 * Works out from a set's definition what the SBC list shows of it: its segments, reward packs,
 * odds line, accent colour, featured card, progress and expiry. The number of completed squads
 * decides both the progress and three of the segments, while the summed reward packs decide the
 * fourth. Only dropRepeatedSquadIds changes a set. The other functions take every listed squad as
 * it stands, so it has to run before them if a repeated squad is to count once.
 */
#include "sbc/screens/SbcSetRules.h"

#include <algorithm>
#include <map>
#include <string_view>
#include <unordered_set>

#include "platform/FirstDistinct.h"
#include "platform/NumberRanges.h"
#include "players/TextHelpers.h"
#include "sbc/rules/SbcConstraints.h"
#include "sbc/screens/SbcRewardPacks.h"
#include "ui/HexColor.h"

namespace ostrel {

namespace {

QString trimmedId(const std::string& bytes) {
  return trimmedText(QString::fromStdString(bytes));
}

int completedSquads(const game::SbcSetDefinition& set) {
  return static_cast<int>(
      std::count_if(set.squads().begin(), set.squads().end(),
                    [](const game::SbcSquadDefinition& squad) { return squad.user_completed(); }));
}

// Adds to what the map already holds, so the set reward and every squad reward can go through the
// same map.
void addPacks(const game::SwapRewards& rewards, std::map<QString, std::int64_t>& counts) {
  for (const game::SwapPackReward& pack : rewards.packs()) {
    const QString id = trimmedId(pack.pack_id());
    if (id.isEmpty()) continue;
    // Keying by the normalised id merges spellings of one pack: "Gold" with count 0 and "gold "
    // with count 2 end as one entry of 3, as the 0 counts as 1. A new id starts at 0.
    std::int64_t& count = counts[normalizeSbcRewardPackId(id)];
    count = addCounts(count, std::max<std::int64_t>(pack.count(), 1));
  }
}

// Looks at the first player alone: when that id is blank the result is none, even if a later
// player has one.
std::optional<QString> firstPlayerOf(const game::SwapRewards& rewards) {
  if (rewards.players().empty()) return std::nullopt;
  QString id = trimmedId(rewards.players(0).card_id());
  if (id.isEmpty()) return std::nullopt;
  return id;
}

}  // namespace

QString sbcSegmentRawValue(SBCSegment segment) {
  switch (segment) {
    case SBCSegment::active:
      return QStringLiteral("Active");
    case SBCSegment::inProgress:
      return QStringLiteral("In Progress");
    case SBCSegment::completed:
      return QStringLiteral("Completed");
    case SBCSegment::packs:
      return QStringLiteral("Packs");
  }
  return {};
}

std::optional<SBCSegment> sbcSegmentFromRawValue(const QString& rawValue) {
  // Searching through sbcSegmentRawValue keeps the two directions in step, but a new segment is
  // found only once it is also in kSbcSegments.
  for (SBCSegment segment : kSbcSegments) {
    if (sbcSegmentRawValue(segment) == rawValue) return segment;
  }
  return std::nullopt;
}

QString sbcSegmentEmptyText(SBCSegment segment) {
  switch (segment) {
    case SBCSegment::active:
      return QStringLiteral("No active SBCs available.");
    case SBCSegment::inProgress:
      return QStringLiteral("No in-progress SBCs yet.");
    case SBCSegment::completed:
      return QStringLiteral("No completed SBCs yet.");
    case SBCSegment::packs:
      return QStringLiteral("No SBC reward packs available yet.");
  }
  return {};
}

bool sbcSetIsInSegment(const game::SbcSetDefinition& set, SBCSegment segment) {
  const int total = set.squads_size();
  const int completed = completedSquads(set);
  // With three squads, 0 completed is active, 1 or 2 in progress and 3 completed, so these
  // segments exclude one another. Packs cuts across them: a set can be in it and in one of the
  // others.
  switch (segment) {
    case SBCSegment::active:
      return completed == 0;
    case SBCSegment::inProgress:
      return completed > 0 && completed < total;
    case SBCSegment::completed:
      return total > 0 && completed == total;
    case SBCSegment::packs:
      return !sbcSetRewardPacks(set).empty();
  }
  return false;
}

// The result points into `sets`, so that vector must outlive it and must not be resized meanwhile.
std::vector<const game::SbcSetDefinition*> sbcSetsForSegment(
    SBCSegment segment, const std::vector<game::SbcSetDefinition>& sets) {
  std::vector<const game::SbcSetDefinition*> shown;
  for (const game::SbcSetDefinition& set : sets) {
    if (sbcSetIsInSegment(set, segment)) shown.push_back(&set);
  }
  return shown;
}

std::vector<SBCRewardPackEntry> sbcSetRewardPacks(const game::SbcSetDefinition& set) {
  std::map<QString, std::int64_t> counts;
  if (set.has_set_reward()) addPacks(set.set_reward(), counts);
  for (const game::SbcSquadDefinition& squad : set.squads()) {
    if (squad.has_rewards()) addPacks(squad.rewards(), counts);
  }
  // std::map orders by QString's operator<, a plain UTF-16 comparison.
  std::vector<SBCRewardPackEntry> entries;
  entries.reserve(counts.size());
  for (const auto& [id, count] : counts) entries.push_back({id, count});
  return entries;
}

QString sbcSetOddsSummary(const game::SbcSetDefinition& set) {
  if (set.squads().empty()) return QStringLiteral("Standard odds: starter SBC rewards");
  std::int64_t average = 0;
  std::int64_t chemistry = 0;
  std::int64_t card = 0;
  for (const game::SbcSquadDefinition& squad : set.squads()) {
    // Each highest value is tracked on its own, so the three may come from different squads. A
    // missing rule counts as 0.
    const SbcConstraints constraints = SbcConstraints::decode(squad.constraints_json());
    // A rating rule out of range is none, never the set's highest.
    average = std::max(average, ratingInRange(constraints.minAvgRating.value_or(0)).value_or(0));
    chemistry = std::max(chemistry, constraints.minTotalChemistry.value_or(0));
    card = std::max(card, ratingInRange(constraints.minCardRating.value_or(0)).value_or(0));
  }
  // The tiers are tested from the strictest down, and one figure over its bound is enough:
  // chemistry 18 without any rating rule misses this tier but passes 17 in the next.
  if (average > 89 || chemistry > 25 || card > 88)
    return QStringLiteral("Elite odds: strongest 90+ chance");
  if (average > 86 || chemistry > 17 || card > 85)
    return QStringLiteral("High odds: boosted high-rated pulls");
  // The card rating includes its bound and the average does not: a card rating of 83 gives medium,
  // an average of 83 alone standard. Chemistry plays no part in this tier.
  if (average > 83 || card >= 83) return QStringLiteral("Medium odds: balanced upgrade curve");
  return QStringLiteral("Standard odds: starter SBC rewards");
}

QColor colorFromHex(const QString& text) {
  return colorFromSixHexDigits(text).value_or(QColor::fromRgbF(0.6f, 0.2f, 0.3f, 1.0f));
}

std::optional<QString> sbcSetFeaturedCardId(const game::SbcSetDefinition& set) {
  const QString tile = trimmedId(set.tile_card_id());
  if (!tile.isEmpty()) return tile;
  if (set.has_set_reward()) {
    // A set reward without a usable first player does not end the search; the squads are tried
    // next.
    if (std::optional<QString> id = firstPlayerOf(set.set_reward())) return id;
  }
  for (const game::SbcSquadDefinition& squad : set.squads()) {
    if (!squad.has_rewards()) continue;
    if (std::optional<QString> id = firstPlayerOf(squad.rewards())) return id;
  }
  return std::nullopt;
}

void dropRepeatedSquadIds(game::SbcSetDefinition& set) {
  // The return type is spelled out as a reference because `seen` keeps views of these strings.
  // Returned by value, each id would be a temporary and its view would dangle.
  const auto id = [](const game::SbcSquadDefinition& squad) -> const std::string& {
    return squad.id();
  };
  std::unordered_set<std::string_view> seen;
  // insert reports false for an id already seen, and the search stops at the first repeat. A set
  // without repeats is left untouched and nothing is copied.
  const bool repeats =
      std::any_of(set.squads().begin(), set.squads().end(),
                  [&](const auto& squad) { return !seen.insert(id(squad)).second; });
  if (!repeats) return;
  std::vector<game::SbcSquadDefinition> kept = firstDistinct<game::SbcSquadDefinition>(
      set.squads(), static_cast<std::size_t>(set.squads_size()), id);
  // The kept squads are in a vector of their own by now, so clearing the set does not lose them.
  // Ids a, b, a leave a, b in that order.
  set.clear_squads();
  for (game::SbcSquadDefinition& squad : kept) *set.add_squads() = std::move(squad);
}

SBCSetProgress sbcSetProgress(const game::SbcSetDefinition& set) {
  SBCSetProgress progress;
  progress.completed = completedSquads(set);
  // At least 1, so that the division below is defined: a set without squads shows 0 of 1, a
  // fraction of 0, and is not complete.
  progress.total = std::max(set.squads_size(), 1);
  progress.complete = progress.completed == progress.total && set.squads_size() > 0;
  progress.fraction = static_cast<double>(progress.completed) / progress.total;
  return progress;
}

bool sbcSetShowsExpired(const game::SbcSetDefinition& set, std::int64_t nowMs) {
  if (sbcSetProgress(set).complete) return false;
  // An expiry of 0 or below means none. The comparison is strict, so at the very millisecond of
  // expiry the badge does not show yet.
  return set.expires_at() >= 1 && nowMs > set.expires_at();
}

}  // namespace ostrel
