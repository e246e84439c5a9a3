#pragma once

#include <QColor>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

#include "messages/game.pb.h"

namespace ostrel {

// The four segments of the SBC list, in picker order.
enum class SBCSegment { active, inProgress, completed, packs };

inline constexpr SBCSegment kSbcSegments[] = {SBCSegment::active, SBCSegment::inProgress,
                                              SBCSegment::completed, SBCSegment::packs};

// "Active", "In Progress", "Completed", "Packs".
QString sbcSegmentRawValue(SBCSegment segment);
// The segment of exactly that raw value; any other text gives none.
std::optional<SBCSegment> sbcSegmentFromRawValue(const QString& rawValue);
// The text shown when the segment has no sets.
QString sbcSegmentEmptyText(SBCSegment segment);

// One reward pack of a set: its normalised id and how many the set pays in all (at least 1).
struct SBCRewardPackEntry {
  QString packId;
  std::int64_t count = 1;

  bool operator==(const SBCRewardPackEntry&) const = default;
};

// Whether the set belongs in the segment: by the squads' completed flags alone (a set without
// squads is active); Packs takes every set that pays a reward pack.
bool sbcSetIsInSegment(const game::SbcSetDefinition& set, SBCSegment segment);
// The sets of `sets` in the segment, in their order.
std::vector<const game::SbcSetDefinition*> sbcSetsForSegment(
    SBCSegment segment, const std::vector<game::SbcSetDefinition>& sets);

// The set reward's packs, then each squad's, summed by normalised id (blank ids left out, counts
// below 1 counting 1), sorted by id.
std::vector<SBCRewardPackEntry> sbcSetRewardPacks(const game::SbcSetDefinition& set);

// The odds line from the highest rating, chemistry and card rating its squads ask for.
QString sbcSetOddsSummary(const game::SbcSetDefinition& set);

// A set's accent from its theme colour text (six hex digits, one "#" allowed), else sRGB
// (0.6, 0.2, 0.3).
QColor colorFromHex(const QString& text);

// The card that stands for a set: its tile card, else the set reward's first player, else the
// first player reward of the first squad that has a non-blank one; none when all are blank.
std::optional<QString> sbcSetFeaturedCardId(const game::SbcSetDefinition& set);

// Keeps the first squad of each id: a squad id that the server repeats is one squad, listed and
// counted once.
void dropRepeatedSquadIds(game::SbcSetDefinition& set);

// What a set tile shows of a set's progress: completed squads over at least one squad.
struct SBCSetProgress {
  int completed = 0;
  int total = 1;
  bool complete = false;
  double fraction = 0;
};
SBCSetProgress sbcSetProgress(const game::SbcSetDefinition& set);

// Whether the "EXPIRED" badge shows at `nowMs` (milliseconds since 1970): an incomplete set whose
// positive expiry lies in the past.
bool sbcSetShowsExpired(const game::SbcSetDefinition& set, std::int64_t nowMs);

}  // namespace ostrel
