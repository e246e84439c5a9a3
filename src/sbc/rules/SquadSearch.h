#pragma once

// What the searches of the exhaustive stage share: how a limit, the limits on a kind of group and
// a card's link weight read, the look at the stop tokens by work done, the count requirements as
// the searches judge them, and the local search that finds a first squad where caps per nation,
// league or club make squads rare.

#include <array>
#include <cstdint>
#include <optional>
#include <stop_token>
#include <string_view>
#include <vector>

#include "sbc/rules/SBCAutoBuilder.h"
#include "sbc/rules/SBCChemistryCalculator.h"

namespace ostrel::SBCAutoBuilder {

// A limit of a requirement document is one only when 1 or more, as the requirement rows read it.
inline bool atLeastOne(const std::optional<std::int64_t>& value) {
  return value && *value >= 1;
}

// The limits on a squad's nations, leagues or clubs, and the card field that names its group.
struct GroupLimits {
  std::optional<std::int64_t> maxPer;
  std::optional<std::int64_t> minUnique;
  std::optional<std::int64_t> maxUnique;
  const std::optional<std::int64_t> Meta::*field = nullptr;
};

// Nations, leagues and clubs, in that order.
inline std::array<GroupLimits, 3> groupLimitsOf(const SbcConstraints& rules) {
  return {{
      {rules.maxPerNation, rules.minUniqueNations, rules.maxUniqueNations, &Meta::nationId},
      {rules.maxPerLeague, rules.minUniqueLeagues, rules.maxUniqueLeagues, &Meta::leagueId},
      {rules.maxPerClub, rules.minUniqueClubs, rules.maxUniqueClubs, &Meta::clubId},
  }};
}

// What a card adds to the link count of its "club", "nation" or "league": its special
// chemistry's weight, else 1.
inline std::int64_t linkWeightOf(const Meta& card, std::string_view kind) {
  const std::string_view special = card.record && card.record->specialChem
                                       ? std::string_view(*card.record->specialChem)
                                       : std::string_view();
  return SBCChemistryCalculator::specialChemWeight(special, kind);
}

// The tokens are looked at whenever this much work was done since the last look: a step of a
// loop is 1, a partial squad costs the checks it ran, a whole squad the rows it was judged by.
inline constexpr std::uint64_t kStopPollWork = 4096;

// The stage's two tokens, looked at after every so much work.
class StopPoll {
public:
  StopPoll(std::stop_token stop, std::stop_token cancel)
      : stop_(std::move(stop)), cancel_(std::move(cancel)) {}

  bool requested() const { return stop_.stop_requested() || cancel_.stop_requested(); }
  // Counts `work` done; true once a token was seen stopped.
  bool step(std::uint64_t work = 1) {
    work_ += work;
    if (!stopped_ && work_ >= nextPoll_) {
      nextPoll_ = work_ + kStopPollWork;
      stopped_ = requested();
    }
    return stopped_;
  }
  std::uint64_t work() const { return work_; }

private:
  std::stop_token stop_;
  std::stop_token cancel_;
  std::uint64_t work_ = 0;
  std::uint64_t nextPoll_ = kStopPollWork;
  bool stopped_ = false;
};

// The count requirements as the search uses them: one rule per field and value as the document
// writes them, with the tightest bounds of the entries that name it, and for each card the rules
// it matches, judged as the requirement rows judge them. Repeated entries cost one pass; only
// rules that some card matches are kept, so the checks of one step stay few.
struct CountRules {
  struct Rule {
    std::optional<std::int64_t> min;
    std::optional<std::int64_t> max;
    const SbcCountConstraint* entry = nullptr;
  };
  std::vector<Rule> rules;
  std::vector<std::vector<std::size_t>> ofCard;  // per card of the order: its rules
  bool impossible = false;                       // a minimum that no card of the pool matches
  bool stopped = false;                          // a token stopped them half made
};

// The pool's rules as one search of some of its cards uses them: the rules of each of its cards,
// shared with the pool's, and whether a minimum is left that none of its cards matches.
struct OrderRules {
  const std::vector<CountRules::Rule>* rules = nullptr;
  std::vector<const std::vector<std::size_t>*> ofCard;  // per card of the order
  bool impossible = false;
};

// A seeded, deterministic local search for a squad of `cards` (with their count rules) that
// passes every row: each slot holds a card that plays it, and a step puts another card on one
// slot, or now and then on two, judged by how far the squad is over its caps and count maxima
// and short of its minimums, chemistry and rating. The first squad that passes is made cheaper
// card by card while it still passes, and handed in; none when `work` was spent first or `poll`
// saw a stop.
std::optional<Squad> localSquadSearch(const AutoBuildInputs& inputs, const CandidatePool& pool,
                                      const std::vector<const Meta*>& cards,
                                      const OrderRules& counts, StopPoll& poll, std::uint64_t work);

}  // namespace ostrel::SBCAutoBuilder
