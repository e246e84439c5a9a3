/*
 * Answers the calls of the games service from memory: daily and overall boards, head-to-head
 * challenges, quick matches and player records. serveOn binds each method name to a rule function,
 * and the two serve wrappers hold the state's mutex while a rule runs, so neither the rules nor
 * the methods of State lock for themselves. Accepted challenges and quick matches both end in
 * State::play, which appends the match and adds it to both players' records, from which the stats
 * and head-to-head board calls answer. No timer runs: challenges and queued squads lapse when a
 * later call sweeps them. Rules report errors through refuse and rely on it not returning.
 */
#include "testing/standalone/GamesWorld.h"

#include <QDate>
#include <QString>
#include <algorithm>
#include <iterator>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "messages/games.pb.h"
#include "platform/Clock.h"
#include "platform/Console.h"
#include "platform/Random.h"
#include "teams/MyTeam.h"
#include "teams/SquadMetrics.h"
#include "testing/ScriptedGrpcServer.h"
#include "testing/standalone/GameWorld.h"
#include "testing/standalone/WorldCalls.h"
#include "testing/standalone/WorldState.h"

namespace ostrel::testing {
namespace {

using world::refuse;
using ReceivedCall = ScriptedGrpcServer::ReceivedCall;

const QString kTypeName = QStringLiteral("TestGamesServer");
const std::string kService = "/games.GamesService/";

constexpr int kBoardLimit = 100;
constexpr int kMaxBoardLimit = 200;
constexpr int kMatchListLimit = 20;
constexpr int kMaxMatchListLimit = 50;
// Passed to effectiveLimit for both of its limit arguments in h2hBoard, where the other lists pass
// two different figures.
constexpr int kMaxH2HBoardLimit = 100;

const std::string kPending = "pending";

// A challenge nobody answered expires after this long; any challenge goes after a day.
constexpr qint64 kInviteExpirySeconds = 10 * 60;
constexpr qint64 kInviteKeptSeconds = 24 * 60 * 60;
// A queued squad whose player stopped polling leaves the queue after this long.
constexpr qint64 kQueueIdleMs = 30'000;

// The two times serve different ends. lastPollMs moves with each poll and decides when the squad
// is dropped as idle; sinceMs keeps the moment of joining and decides when the quick-match
// opponent steps in.
struct QueuedSquad {
  QString userId;
  games::H2HTeam team;
  qint64 lastPollMs = 0;
  qint64 sinceMs = 0;
};

// One board row before ranking.
struct Score {
  QString userId;
  qint64 value;
};

// Highest value first. Values of 5 for user a, 9 for b and 5 for c come out as b, a, c.
std::vector<Score> ranked(const std::map<QString, qint64>& values) {
  std::vector<Score> scores;
  for (const auto& [userId, value] : values) scores.push_back({userId, value});
  // Ties keep the order of the user ids (the map's), so that a board reads the same each time.
  std::stable_sort(scores.begin(), scores.end(),
                   [](const Score& a, const Score& b) { return a.value > b.value; });
  return scores;
}

// Tells merely that something was picked. Whether the squad is full and owned is for
// requireOwnedSquad, so that a missing squad and an unplayable one get different status codes.
bool isSquad(const games::H2HTeam& team) {
  return team.slots_size() > 0;
}

}  // namespace

// One instance is shared by all the served methods through a shared_ptr. Its methods expect the
// caller to hold the mutex already.
struct GamesWorld::State : world::WorldState {
  using WorldState::WorldState;

  // Keyed by the day's text as today() and boardDay() give it. A new day starts with an empty
  // board because its key is new; past days stay readable.
  std::map<QString, std::map<QString, qint64>> packOpens;  // day -> user -> openings
  std::map<QString, std::map<QString, qint64>> keepyUppy;  // day -> user -> best score
  // The made-up managers of seedDemoBoards: user -> figure
  std::map<QString, qint64> demoCollectionBps;
  std::map<QString, qint64> demoTradingProfits;
  std::map<QString, QString> displayNames;  // user -> last display name sent

  std::vector<games::H2HInvite> invites;       // oldest first
  std::vector<games::H2HMatchResult> matches;  // oldest first
  std::vector<QueuedSquad> quickQueue;
  // Written when a later caller meets a waiting one, and erased when the waiting one polls again.
  // It holds the match id and not a pointer, since the matches vector may move its elements as it
  // grows.
  std::map<QString, std::string> pairedMatches;  // user -> quick match not yet handed over
  // Also the source of the head-to-head board: whoever has an entry here has a row there,
  // including the quick-match opponent once it has played.
  std::map<QString, games::H2HUserStats> stats;
  bool quickMatchOpponent = false;

  // Challenges are timed in whole seconds, rounded down, while the queue and the matches use
  // milliseconds. Don't mix the two when comparing times.
  qint64 nowSeconds() const { return nowMs() / 1000; }

  // Open challenges past their time expire; old ones are forgotten.
  void sweepInvites() {
    // Runs at the start of each challenge call, so a status read after it is up to date for that
    // moment.
    const qint64 now = nowSeconds();
    for (games::H2HInvite& invite : invites) {
      // Only an open challenge can expire, so an accepted or declined one keeps its answer. At an
      // age of 599 seconds it is still open, at 600 it has expired.
      if (invite.status() == kPending && now - invite.created_at() >= kInviteExpirySeconds) {
        invite.set_status("expired");
      }
    }
    // Age counts from creation whatever the status is. Erasing shifts the remaining challenges, so
    // no reference or iterator into the vector may be held across a sweep.
    std::erase_if(invites, [now](const games::H2HInvite& invite) {
      return now - invite.created_at() >= kInviteKeptSeconds;
    });
  }

  // Squads whose players stopped polling leave the queue.
  void sweepQueue() {
    const qint64 now = nowMs();
    // The limit itself is still allowed: a squad last polled 30,000 ms ago stays, one at 30,001 ms
    // goes.
    std::erase_if(quickQueue, [now](const QueuedSquad& queued) {
      return now - queued.lastPollMs > kQueueIdleMs;
    });
  }

  // Refuses a squad unless its slots 0-10 each hold, once, a card that the player owns.
  void requireOwnedSquad(const GameWorld::User& user, const games::H2HTeam& team) const {
    const std::map<std::string, qint64> owned = game.cardsOwnedBy(user.accountKey);
    std::set<int> indices;
    // Eleven slots with different indices, all from 0 to 10, must fill each index exactly once, so
    // no separate search for gaps is needed.
    bool complete = team.slots_size() == 11;
    for (const auto& slot : team.slots()) {
      // insert reports false for an index already seen: indices 0, 0, 1 to 9 make eleven slots,
      // yet the second 0 fails the squad. The range is tested first, so an index outside it is not
      // recorded.
      if (slot.index() < 0 || slot.index() > 10 || !indices.insert(slot.index()).second ||
          !owned.count(slot.card_id())) {
        complete = false;
      }
    }
    if (!complete) {
      refuse(grpc::StatusCode::FAILED_PRECONDITION,
             "Your squad needs 11 players, all of them cards you own.");
    }
  }

  // The squad's chemistry as the app counts it, from the served cards.
  int chemistryOf(const games::H2HTeam& team) const {
    // The message's slots are turned into the form squadChemistry takes, with the served cards as
    // its lookup. The same function rates the quick-match opponent's squad, whose slots have no
    // position set.
    std::vector<MyTeamSlot> slots;
    for (const auto& slot : team.slots()) {
      slots.push_back({slot.index(), QString::fromStdString(slot.card_id()),
                       QString::fromStdString(slot.position())});
    }
    return squadChemistry(slots, game.servedLookup());
  }
  QString today() const { return world::dayText(nowMs()); }

  // The latest name sent replaces an earlier one, but a blank name erases nothing. The trading
  // name fills in just where no name has been noted yet.
  void noteDisplayName(const GameWorld::User& user, const std::string& sent) {
    const QString name = QString::fromStdString(sent).trimmed();
    if (!name.isEmpty()) {
      displayNames[user.userId] = name;
    } else if (!user.tradingDisplayName.isEmpty() && !displayNames.count(user.userId)) {
      displayNames[user.userId] = user.tradingDisplayName;
    }
  }

  // A known trading name wins over a name sent with a call: the app sends its e-mail address as
  // the display name until the player has chosen a trading name.
  QString displayName(const QString& userId, const QString& tradingDisplayName = {}) const {
    // Trimming serves only to recognise a blank name; the trading name itself is returned as it
    // was given. Without a trading name the noted name is used, and failing that the user id, so a
    // board row has some text even for a user who sent no name.
    if (!tradingDisplayName.trimmed().isEmpty()) return tradingDisplayName;
    const auto found = displayNames.find(userId);
    return found != displayNames.end() ? found->second : userId;
  }

  // The board's day: today when none is asked for.
  QString boardDay(const std::string& requested) const {
    // The result is used as a map key by the daily boards, so a day must have a single spelling.
    if (requested.empty()) return today();
    const QString day = QString::fromStdString(requested);
    // The length is tested as well as the date, because ISO parsing can accept text that goes on
    // after the first ten characters, such as a date with a time behind it. Such text would be a
    // different key for the same day.
    if (!QDate::fromString(day, Qt::ISODate).isValid() || day.size() != 10) {
      refuse(grpc::StatusCode::INVALID_ARGUMENT, "The day must be written YYYY-MM-DD.");
    }
    return day;
  }

  // Null for an unknown id. The pointer leads into the matches vector and holds only until the
  // next match is added, so callers copy from it at once.
  games::H2HMatchResult* findMatch(const std::string& matchId) {
    const auto found = std::find_if(matches.begin(), matches.end(),
                                    [&](const auto& match) { return match.match_id() == matchId; });
    return found == matches.end() ? nullptr : &*found;
  }

  // The event is stamped with the score the match has at this moment. A goal must therefore be
  // added to the match before its event, or the event would show the score from before it.
  void addEvent(games::H2HMatchResult& match, int minute, const char* kind, bool home,
                const QString& commentary) {
    games::H2HMatchEvent* event = match.add_events();
    // The event was just added, so the size is its number counted from one: e1, e2 and so on.
    // These ids are unique within a match, not between matches.
    event->set_id("e" + std::to_string(match.events_size()));
    event->set_minute(minute);
    event->set_kind(kind);
    event->set_is_home_team(home);
    event->set_commentary(commentary.toStdString());
    event->set_home_score(match.final_home_score());
    event->set_away_score(match.final_away_score());
  }

  // Records one side's view of a match, so play calls it twice with the goals swapped. After a 2-1
  // match the home user gets a win with 2 for and 1 against, the away user a loss with 1 for and 2
  // against. A user's first match creates a record that starts from zeros.
  void count(const QString& userId, int scored, int against) {
    games::H2HUserStats& record = stats[userId];
    record.set_user_id(userId.toStdString());
    record.set_matches_played(record.matches_played() + 1);
    record.set_goals_scored(record.goals_scored() + scored);
    record.set_goals_against(record.goals_against() + against);
    if (scored > against) record.set_wins(record.wins() + 1);
    if (scored < against) record.set_losses(record.losses() + 1);
    if (scored == against) record.set_draws(record.draws() + 1);
    if (against == 0) record.set_clean_sheets(record.clean_sheets() + 1);
  }

  // The players a squad names, from the served list (a card the list lacks goes by its id).
  std::vector<GameWorld::ServedPlayer> squadPlayers(const games::H2HTeam& team) const {
    std::vector<GameWorld::ServedPlayer> players;
    for (const auto& slot : team.slots()) {
      // A card that isn't served gets the rating 0 and still counts as a player in the squad's
      // average.
      std::optional<GameWorld::ServedPlayer> player = game.servedPlayer(slot.card_id());
      players.push_back(player ? *player
                               : GameWorld::ServedPlayer{
                                     slot.card_id(), QString::fromStdString(slot.card_id()), 0});
    }
    return players;
  }

  // Plays one match: every kind of event at random minutes with players of the two squads, goals
  // drawn at random, then the running score of each event in minute order.
  const games::H2HMatchResult& play(const QString& homeUser, const games::H2HTeam& homeTeam,
                                    const QString& awayUser, const games::H2HTeam& awayTeam) {
    // Built apart and moved into the list at the end. Until then its final score fields serve as
    // the running score, starting at 0-0.
    games::H2HMatchResult match;
    match.set_match_id(world::newUuid(random));
    const QString homeName = homeTeam.team_name().empty()
                                 ? displayName(homeUser)
                                 : QString::fromStdString(homeTeam.team_name());
    const QString awayName = awayTeam.team_name().empty()
                                 ? displayName(awayUser)
                                 : QString::fromStdString(awayTeam.team_name());
    match.set_home_team_name(homeName.toStdString());
    match.set_away_team_name(awayName.toStdString());
    match.set_home_user_id(homeUser.toStdString());
    match.set_away_user_id(awayUser.toStdString());
    // In milliseconds, while the created_at of a challenge is in seconds.
    match.set_created_at(nowMs());
    // Index 0 is home and 1 is away, here and in teams; the lambdas and loops below rely on that
    // order.
    const std::vector<GameWorld::ServedPlayer> squads[2] = {squadPlayers(homeTeam),
                                                            squadPlayers(awayTeam)};
    const QString teams[2] = {homeName, awayName};
    for (int side = 0; side < 2; ++side) {
      qint64 total = 0;
      for (const auto& player : squads[side]) total += player.rating;
      // The average is cut to a whole number: 885 points over eleven players give 80. An empty
      // squad gets 0 instead of a division by zero, and the cast keeps the division signed.
      const int rating =
          squads[side].empty() ? 0 : static_cast<int>(total / qint64(squads[side].size()));
      const int chemistry = chemistryOf(side == 0 ? homeTeam : awayTeam);
      side == 0 ? match.set_home_rating(rating) : match.set_away_rating(rating);
      side == 0 ? match.set_home_chemistry(chemistry) : match.set_away_chemistry(chemistry);
    }

    // An event before its score is known. The commentary is written after sorting, because the
    // score depends on the order of the goals.
    struct Planned {
      int minute;
      std::string kind;
      bool home;
      QString player;
      QString assist;
    };
    std::vector<Planned> plan;
    // Gives a player's name from one side at random. An empty squad yields the team name, which
    // keeps the draw from being asked for a number below zero players.
    auto pick = [&](bool home) {
      const auto& squad = squads[home ? 0 : 1];
      if (squad.empty()) return teams[home ? 0 : 1];
      return squad[static_cast<std::size_t>(world::randomBelow(random, int(squad.size())))].name;
    };
    // Any minute of play but the half-time whistle's.
    auto minute = [&] {
      // The draw covers 1 to 88, and from 45 on it moves up by one: 44 stays 44, 45 becomes 46 and
      // 88 becomes 89. Minutes 45 and 90 thus stay free for the two whistles, and 0 for the
      // kick-off.
      const int drawn = 1 + world::randomBelow(random, 88);
      return drawn >= 45 ? drawn + 1 : drawn;
    };
    auto side = [&] { return world::randomBelow(random, 2) == 0; };
    for (const char* kind : {"possession", "chance", "save", "miss", "foul", "yellowCard", "injury",
                             "substitution", "freeKick", "corner", "offside"}) {
      // The side is drawn first because the event and its player must agree on it. Braces evaluate
      // from left to right, so the minute is drawn before the player; changing the order of draws
      // changes the match that a given random sequence produces.
      const bool home = side();
      plan.push_back({minute(), kind, home, pick(home), {}});
    }
    // Sending off falls in minutes 80 to 89, ahead of the final whistle.
    const bool sentOffHome = side();
    plan.push_back(
        {80 + world::randomBelow(random, 10), "redCard", sentOffHome, pick(sentOffHome), {}});
    // One penalty scored and one missed, one for each side.
    const bool scoresPenalty = side();
    // Runs once for each side. If the home side is the one that scores, its penalty becomes a
    // penaltyGoal and the away side's a penaltyMiss; otherwise the other way round.
    for (const bool home : {scoresPenalty, !scoresPenalty}) {
      // The award and its outcome share one minute and one taker. They are pushed one after the
      // other, and the stable sort below keeps them together in that order.
      const int at = minute();
      const QString taker = pick(home);
      plan.push_back({at, "penalty", home, taker, {}});
      plan.push_back({at, home == scoresPenalty ? "penaltyGoal" : "penaltyMiss", home, taker, {}});
    }
    // Goals from open play, from 0 to kMaxGoals - 1 for each side. The scored penalty comes on
    // top: draws of 2 and 1 end 3-1 or 2-2.
    int homeGoals = world::randomBelow(random, kMaxGoals);
    const int awayGoals = world::randomBelow(random, kMaxGoals);
    // Every match has an open-play goal, so that every kind of event comes up.
    if (homeGoals + awayGoals == 0) homeGoals = 1;
    for (int goal = 0; goal < homeGoals + awayGoals; ++goal) {
      // The first homeGoals rounds belong to the home side and the rest to the away side: with 2
      // and 1, goals 0 and 1 are home goals and goal 2 is an away goal.
      const bool home = goal < homeGoals;
      const QString scorer = pick(home);
      QString assist = pick(home);
      // Both names are drawn from the same squad, so they can coincide. The goal then counts as
      // unassisted, which also covers an empty squad, where both are the team name.
      if (assist == scorer) assist.clear();
      plan.push_back({minute(), "goal", home, scorer, assist});
    }
    // The whistles name no player, and their home flag is merely a filler. They may be pushed
    // last, since sorting by minute puts them in place and no drawn event shares their minutes.
    plan.push_back({0, "kickoff", true, {}, {}});
    plan.push_back({45, "halftime", true, {}, {}});
    plan.push_back({90, "finalWhistle", true, {}, {}});
    std::stable_sort(plan.begin(), plan.end(),
                     [](const Planned& a, const Planned& b) { return a.minute < b.minute; });

    // Counts goals by player name over both sides, penalties included, to choose the man of the
    // match.
    std::map<QString, int> goalsBy;
    for (const Planned& planned : plan) {
      // The score goes up before the commentary and the event are made, so both show the goal they
      // report. After the last event the same fields hold the final result.
      if (planned.kind == "goal" || planned.kind == "penaltyGoal") {
        if (planned.home) {
          match.set_final_home_score(match.final_home_score() + 1);
        } else {
          match.set_final_away_score(match.final_away_score() + 1);
        }
        ++goalsBy[planned.player];
      }
      // The texts are built afresh for each event because they contain its player, team and score.
      const QString team = teams[planned.home ? 0 : 1];
      const QString score =
          QStringLiteral("%1-%2").arg(match.final_home_score()).arg(match.final_away_score());
      const std::map<std::string, QString> lines = {
          {"kickoff", homeName + QStringLiteral(" get us under way against ") + awayName + "."},
          {"possession",
           planned.player + QStringLiteral(" keeps the ball moving for ") + team + "."},
          {"chance", planned.player + QStringLiteral(" works a chance for ") + team + "!"},
          {"save", planned.player + QStringLiteral(" makes a fine save for ") + team + "."},
          {"goal",
           QStringLiteral("GOAL! ") + planned.player + QStringLiteral(" scores for ") + team +
               (planned.assist.isEmpty() ? QStringLiteral(".")
                                         : QStringLiteral(", set up by ") + planned.assist + ".")},
          {"miss", planned.player + QStringLiteral(" drags it wide.")},
          {"foul", planned.player + QStringLiteral(" is penalised for a foul.")},
          {"yellowCard", planned.player + QStringLiteral(" goes into the book.")},
          {"redCard", planned.player + QStringLiteral(" is sent off!")},
          {"injury", planned.player + QStringLiteral(" needs treatment.")},
          // The squad holds only its starting eleven: the one named leaves the pitch.
          {"substitution", team + QStringLiteral(" make a change: ") + planned.player +
                               QStringLiteral(" goes off.")},
          {"penalty", QStringLiteral("Penalty to ") + team + "! " + planned.player +
                          QStringLiteral(" steps up.")},
          {"penaltyGoal", planned.player + QStringLiteral(" converts the penalty.")},
          {"penaltyMiss", planned.player + QStringLiteral(" misses from the spot!")},
          {"freeKick", QStringLiteral("Free kick to ") + team + ", " + planned.player +
                           QStringLiteral(" stands over it.")},
          {"corner", planned.player + QStringLiteral(" swings in a corner.")},
          {"offside", planned.player + QStringLiteral(" is caught offside.")},
          {"halftime", QStringLiteral("Half time: ") + score + "."},
          {"finalWhistle",
           QStringLiteral("Full time: ") + homeName + " " + score + " " + awayName + "."},
      };
      // The lookup with at throws for a kind that has no text, so a new kind in the plan also
      // needs an entry in lines.
      addEvent(match, planned.minute, planned.kind.c_str(), planned.home, lines.at(planned.kind));
      // addEvent returns nothing, so the event it appended is fetched back as the last one to add
      // the names.
      games::H2HMatchEvent* added = match.mutable_events(match.events_size() - 1);
      added->set_player_name(planned.player.toStdString());
      added->set_assist_player_name(planned.assist.toStdString());
    }
    QString best;
    int bestGoals = 0;
    for (const auto& [player, goals] : goalsBy) {
      // A strict comparison lets the first name in the map's order win a tie: with two goals each,
      // A is chosen over B. There is a scorer to choose, since each match has at least one goal.
      if (goals > bestGoals) {
        best = player;
        bestGoals = goals;
      }
    }
    match.set_man_of_the_match(best.toStdString());

    count(homeUser, match.final_home_score(), match.final_away_score());
    count(awayUser, match.final_away_score(), match.final_home_score());
    consoleLine(
        kTypeName,
        QStringLiteral("Match ") + homeUser +
            QStringLiteral(" %1-%2 ").arg(match.final_home_score()).arg(match.final_away_score()) +
            awayUser);
    // The returned reference points into the vector and is valid until the next match is played.
    // Callers copy the match into their reply before that can happen.
    matches.push_back(std::move(match));
    return matches.back();
  }
};

namespace {

using State = GamesWorld::State;
using User = GameWorld::User;

// The display name is noted even when the event is missing or refused. A missing event, an unknown
// type and a negative keepy-uppy score all return a reply with ok left false, not an error status.
games::SubmitEventResponse submitEvent(State& state, const User& user,
                                       const games::SubmitEventRequest& request) {
  state.noteDisplayName(user, request.display_name());
  games::SubmitEventResponse reply;
  if (!request.has_event()) return reply;
  const std::string& type = request.event().type();
  const int amount = request.event().amount();
  const QString day = state.today();
  if (type == "pack_open") {
    // A user's first opening of the day starts from zero and replies 1. One event counts as one
    // opening; its amount isn't used.
    reply.set_points(++state.packOpens[day][user.userId]);
  } else if (type == "keepy_uppy") {
    // Tested before the map is touched, so that a negative score leaves no row on the board.
    if (amount < 0) return reply;
    qint64& best = state.keepyUppy[day][user.userId];
    // Only the day's best counts: after a 30, a score of 12 still replies 30.
    best = std::max<qint64>(best, amount);
    reply.set_points(best);
  } else if (type == "pack_buy" || type == "pack_save" || type == "swap_complete") {
    // These events add nothing; the reply carries the day's pack openings as they stand.
    reply.set_points(state.packOpens[day][user.userId]);
  } else {
    return reply;
  }
  reply.set_ok(true);
  return reply;
}

// The percentage in the reply comes from the game world's own count of the user's collection.
// Nothing but the display name is taken from the request, and a user with no completion gets ok
// with the percentage unset.
games::SubmitOverallCollectionPercentResponse submitCollection(
    State& state, const User& user, const games::SubmitOverallCollectionPercentRequest& request) {
  state.noteDisplayName(user, request.display_name());
  games::SubmitOverallCollectionPercentResponse reply;
  reply.set_ok(true);
  for (const GameWorld::CollectionCompletion& completion : state.game.collectionCompletions()) {
    if (completion.userId == user.userId) {
      reply.set_percent_bps(static_cast<int>(completion.basisPoints));
    }
  }
  return reply;
}

template <class Reply, class Fill>
Reply board(const QString& day, const std::map<QString, qint64>& values, int requestedLimit,
            Fill fill) {
  // Shared by the points and keepy-uppy boards: the ranking and the limit are applied here, while
  // fill writes one row in the reply's own entry type. The reply type needs a day and an entries
  // list.
  Reply reply;
  reply.set_day(day.toStdString());
  const int limit = world::effectiveLimit(requestedLimit, kBoardLimit, kMaxBoardLimit);
  for (const Score& score : ranked(values)) {
    // Tested before a row is added, so the board stops at exactly the limit. The rows cut off are
    // the lowest, because ranking comes first.
    if (reply.entries_size() >= limit) break;
    fill(*reply.add_entries(), score);
  }
  return reply;
}

games::GetLeaderboardResponse pointsBoard(State& state, const QString& day,
                                          const std::map<QString, qint64>& values, int limit) {
  return board<games::GetLeaderboardResponse>(
      day, values, limit, [&](games::LeaderboardEntry& entry, const Score& score) {
        const std::string name = state.displayName(score.userId).toStdString();
        entry.set_username(name);
        entry.set_points(score.value);
        entry.set_display_name(name);
      });
}

games::GetLeaderboardResponse packBoard(State& state, const games::GetLeaderboardRequest& request) {
  // The day is checked before it is used as a key, so a malformed one adds nothing to the map. A
  // valid day without openings gives an empty board.
  const QString day = state.boardDay(request.day());
  return pointsBoard(state, day, state.packOpens[day], request.limit());
}

games::GetKeepyUppyLeaderboardResponse keepyUppyBoard(
    State& state, const games::GetKeepyUppyLeaderboardRequest& request) {
  const QString day = state.boardDay(request.day());
  return board<games::GetKeepyUppyLeaderboardResponse>(
      day, state.keepyUppy[day], request.limit(),
      [&](games::KeepyUppyEntry& entry, const Score& score) {
        const std::string name = state.displayName(score.userId).toStdString();
        entry.set_username(name);
        // The narrowing loses nothing, since stored scores come from an int amount or from the
        // small figures of seedDemoBoards.
        entry.set_score(static_cast<int>(score.value));
        entry.set_display_name(name);
      });
}

games::GetLeaderboardResponse collectionBoard(State& state,
                                              const games::GetLeaderboardRequest& request) {
  // A copy, so that the real players' figures are laid over the made-up ones for this reply alone
  // and the stored ones stay as they were seeded.
  std::map<QString, qint64> completions = state.demoCollectionBps;
  std::map<QString, QString> tradingNames;
  for (const GameWorld::CollectionCompletion& completion : state.game.collectionCompletions()) {
    // Replaces the figure for that user, where tradingBoard adds to it. The values are basis
    // points: 9400 stands for 94 percent.
    completions[completion.userId] = completion.basisPoints;
    tradingNames[completion.userId] = completion.tradingDisplayName;
  }
  return board<games::GetLeaderboardResponse>(
      {}, completions, request.limit(), [&](games::LeaderboardEntry& entry, const Score& score) {
        // A made-up manager has no trading name, so the lookup yields an empty one and displayName
        // falls back to the noted name.
        const std::string name =
            state.displayName(score.userId, tradingNames[score.userId]).toStdString();
        entry.set_username(name);
        entry.set_points(score.value);
        entry.set_display_name(name);
      });
}

games::GetLeaderboardResponse tradingBoard(State& state,
                                           const games::GetLeaderboardRequest& request) {
  std::map<QString, qint64> profits = state.demoTradingProfits;
  std::map<QString, QString> tradingNames;
  for (const GameWorld::TradingProfit& profit : state.game.tradingProfits()) {
    // Added rather than assigned, so several entries for one user, or an entry on top of a seeded
    // figure, make up one total.
    profits[profit.userId] += profit.profit;
    tradingNames[profit.userId] = profit.tradingDisplayName;
  }
  return board<games::GetLeaderboardResponse>(
      {}, profits, request.limit(), [&](games::LeaderboardEntry& entry, const Score& score) {
        const std::string name =
            state.displayName(score.userId, tradingNames[score.userId]).toStdString();
        entry.set_username(name);
        entry.set_points(score.value);
        entry.set_display_name(name);
      });
}

games::SendH2HInviteResponse sendInvite(State& state, const User& user,
                                        const games::SendH2HInviteRequest& request) {
  state.sweepInvites();
  const std::optional<User> found =
      state.game.findUser(QString::fromStdString(request.to_user_id()));
  // The next line reads the found user, which is sound only because refuse doesn't return.
  if (!found) refuse(grpc::StatusCode::NOT_FOUND, "No player has that name.");
  // From here on the id of the user that was found counts, not the text the caller sent, both for
  // the comparison with the caller and in the stored challenge.
  const QString to = found->userId;
  if (to == user.userId)
    refuse(grpc::StatusCode::INVALID_ARGUMENT, "You cannot challenge yourself.");
  if (!isSquad(request.team())) refuse(grpc::StatusCode::INVALID_ARGUMENT, "Pick a squad first.");
  state.requireOwnedSquad(user, request.team());
  games::H2HInvite invite;
  invite.set_invite_id(world::newUuid(state.random));
  invite.set_from_user_id(user.userId.toStdString());
  invite.set_from_display_name(
      state.displayName(user.userId, user.tradingDisplayName).toStdString());
  invite.set_to_user_id(to.toStdString());
  invite.set_created_at(state.nowSeconds());
  invite.set_status(kPending);
  *invite.mutable_from_team() = request.team();
  // The challenge keeps its own copy of the challenger's squad. That squad takes the field on
  // acceptance, whatever the challenger picks in the meantime.
  state.invites.push_back(invite);
  games::SendH2HInviteResponse reply;
  *reply.mutable_invite() = invite;
  return reply;
}

games::ListH2HInvitesResponse listInvites(State& state, const User& user,
                                          const games::ListH2HInvitesRequest&) {
  state.sweepInvites();
  games::ListH2HInvitesResponse reply;
  const std::string me = user.userId.toStdString();
  // Walks backwards through a list that is kept oldest first, so both reply lists begin with the
  // newest. Nobody can challenge themselves, so a challenge lands in at most one of the two.
  for (auto invite = state.invites.rbegin(); invite != state.invites.rend(); ++invite) {
    if (invite->to_user_id() == me) *reply.add_incoming() = *invite;
    if (invite->from_user_id() == me) *reply.add_outgoing() = *invite;
  }
  return reply;
}

games::RespondH2HInviteResponse respondInvite(State& state, const User& user,
                                              const games::RespondH2HInviteRequest& request) {
  // After the sweep, a challenge left open for ten minutes is refused below as already answered,
  // and one a day old isn't found.
  state.sweepInvites();
  const std::string me = user.userId.toStdString();
  // A challenge between two other players gets the same answer as an unknown id, so its existence
  // isn't given away.
  const auto found = std::find_if(state.invites.begin(), state.invites.end(), [&](const auto& i) {
    return i.invite_id() == request.invite_id() && (i.to_user_id() == me || i.from_user_id() == me);
  });
  if (found == state.invites.end()) refuse(grpc::StatusCode::NOT_FOUND, "No such challenge.");
  // The reference stays valid through play, which adds to the matches and not to the challenges.
  games::H2HInvite& invite = *found;
  if (invite.status() != kPending) {
    refuse(grpc::StatusCode::FAILED_PRECONDITION, "This challenge was already answered.");
  }
  games::RespondH2HInviteResponse reply;
  // The same refusal flag means two things: from the sender it cancels the challenge, from the
  // receiver it declines it.
  if (invite.from_user_id() == me) {
    if (request.accept()) {
      refuse(grpc::StatusCode::INVALID_ARGUMENT, "You cannot accept your own challenge.");
    }
    invite.set_status("canceled");
  } else if (!request.accept()) {
    invite.set_status("declined");
  } else {
    // The squad checks come before any change of status, so a refused squad leaves the challenge
    // open and the receiver can try again with another.
    if (!isSquad(request.team())) {
      refuse(grpc::StatusCode::INVALID_ARGUMENT, "Pick a squad to accept the challenge.");
    }
    state.requireOwnedSquad(user, request.team());
    // The challenger plays at home and the one who accepts plays away.
    const games::H2HMatchResult& match =
        state.play(QString::fromStdString(invite.from_user_id()), invite.from_team(), user.userId,
                   request.team());
    invite.set_status("accepted");
    invite.set_match_id(match.match_id());
    *reply.mutable_match() = match;
  }
  *reply.mutable_invite() = invite;
  return reply;
}

bool playedIn(const games::H2HMatchResult& match, const std::string& userId) {
  return match.home_user_id() == userId || match.away_user_id() == userId;
}

games::GetH2HMatchResponse getMatch(State& state, const User& user,
                                    const games::GetH2HMatchRequest& request) {
  const games::H2HMatchResult* match = state.findMatch(request.match_id());
  // A match of other players is reported like an unknown id.
  if (!match || !playedIn(*match, user.userId.toStdString())) {
    refuse(grpc::StatusCode::NOT_FOUND, "No such match.");
  }
  games::GetH2HMatchResponse reply;
  *reply.mutable_match() = *match;
  return reply;
}

games::ListH2HMatchesResponse listMatches(State& state, const User& user,
                                          const games::ListH2HMatchesRequest& request) {
  games::ListH2HMatchesResponse reply;
  const int limit = world::effectiveLimit(request.limit(), kMatchListLimit, kMaxMatchListLimit);
  const std::string me = user.userId.toStdString();
  for (auto match = state.matches.rbegin(); match != state.matches.rend(); ++match) {
    // Counts the matches already in the reply, not those walked past, so other players' matches
    // don't use up the limit.
    if (reply.matches_size() >= limit) break;
    if (playedIn(*match, me)) *reply.add_matches() = *match;
  }
  return reply;
}

// The quick-match opponent's eleven: the served cards in list order, again from the first when
// the list is shorter.
games::H2HTeam houseSquad(const GameWorld& game) {
  // Built from the served cards without an ownership check, so a card may appear more than once,
  // which happens when the served list is short.
  games::H2HTeam team;
  team.set_team_name(GamesWorld::kQuickMatchOpponentName.toStdString() + " XI");
  team.set_formation("4-3-3");
  const std::vector<GameWorld::ServedPlayer> players = game.servedPlayers();
  // With four served cards the slots 0 to 10 hold cards 0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2. With none
  // the squad stays empty, which play copes with by using a rating of 0 and the team name for
  // players.
  for (int index = 0; index < 11 && !players.empty(); ++index) {
    auto* slot = team.add_slots();
    slot->set_index(index);
    slot->set_card_id(players[static_cast<std::size_t>(index) % players.size()].id);
  }
  return team;
}

// The lobby repeats the request as its poll: a user already waiting stays in the queue, and one
// who was paired meanwhile gets the match. Another waiting user comes first; the quick-match
// opponent plays whoever has waited kQuickMatchOpponentWaitMs alone.
games::QuickH2HResponse quickMatch(State& state, const User& user,
                                   const games::QuickH2HRequest& request) {
  games::QuickH2HResponse reply;
  // Looked up before the squad is checked, so a player who was paired gets the match even if the
  // squad sent with this poll could no longer play.
  const auto paired = state.pairedMatches.find(user.userId);
  if (paired != state.pairedMatches.end()) {
    reply.set_match_id(paired->second);
    if (const games::H2HMatchResult* match = state.findMatch(paired->second)) {
      *reply.mutable_match() = *match;
    }
    // Handed over once: the next request from this user starts a new search. The reply is filled
    // first, because erasing ends the life of the stored id.
    state.pairedMatches.erase(paired);
    return reply;
  }
  if (!isSquad(request.team())) refuse(grpc::StatusCode::INVALID_ARGUMENT, "Pick a squad first.");
  state.requireOwnedSquad(user, request.team());
  // Must come before the search, or the caller could be paired with someone who has left. A caller
  // who was idle too long is dropped here as well and joins again with a fresh waiting time.
  state.sweepQueue();
  auto& queue = state.quickQueue;
  const qint64 now = state.nowMs();
  // New entries are appended, so the first other user found is the one who joined earliest.
  const auto opponent = std::find_if(queue.begin(), queue.end(),
                                     [&](const QueuedSquad& q) { return q.userId != user.userId; });
  if (opponent != queue.end()) {
    // A copy, because the erase below invalidates the iterator while the squad is still needed for
    // the match. The caller may be queued too, and both must leave or one of them could be paired
    // again.
    const QueuedSquad home = *opponent;
    std::erase_if(queue, [&](const QueuedSquad& q) {
      return q.userId == home.userId || q.userId == user.userId;
    });
    const games::H2HMatchResult& match =
        state.play(home.userId, home.team, user.userId, request.team());
    // The caller gets the match in this reply, while the one who waited picks it up through this
    // entry on the next poll.
    state.pairedMatches[home.userId] = match.match_id();
    reply.set_match_id(match.match_id());
    *reply.mutable_match() = match;
    return reply;
  }
  const auto waiting = std::find_if(queue.begin(), queue.end(),
                                    [&](const QueuedSquad& q) { return q.userId == user.userId; });
  if (waiting == queue.end()) {
    // Joining counts as the first poll, so both times start at the same moment.
    queue.push_back({user.userId, request.team(), now, now});
    reply.set_queued(true);
    return reply;
  }
  // A poll may bring a changed squad, which replaces the queued one. sinceMs is left alone,
  // otherwise polling would start the wait for the opponent over and over.
  waiting->team = request.team();
  waiting->lastPollMs = now;
  // Tested only when the user polls, so the match comes with the first poll at or after the wait,
  // and not by itself.
  if (state.quickMatchOpponent && now - waiting->sinceMs >= GamesWorld::kQuickMatchOpponentWaitMs) {
    // The iterator is gone after this, so the match uses the request's squad. Leaving the queue
    // also keeps the user from being paired a second time.
    queue.erase(waiting);
    const games::H2HMatchResult& match = state.play(
        user.userId, request.team(), GamesWorld::kQuickMatchOpponentId, houseSquad(state.game));
    reply.set_match_id(match.match_id());
    *reply.mutable_match() = match;
    return reply;
  }
  reply.set_queued(true);
  return reply;
}

games::CancelQuickH2HResponse cancelQuickMatch(State& state, const User& user,
                                               const games::CancelQuickH2HRequest&) {
  games::CancelQuickH2HResponse reply;
  // ok tells whether a queued squad was removed. It is false for a user who was paired already;
  // that match stays waiting for the user's next quick-match request.
  reply.set_ok(std::erase_if(state.quickQueue,
                             [&](const QueuedSquad& q) { return q.userId == user.userId; }) > 0);
  return reply;
}

games::GetH2HStatsResponse getStats(State& state, const User& user,
                                    const games::GetH2HStatsRequest& request) {
  // Without a user id the caller's own record is returned.
  const QString userId =
      request.user_id().empty() ? user.userId : QString::fromStdString(request.user_id());
  games::GetH2HStatsResponse reply;
  // Uses find and not the index operator, which would create a record and so put a player without
  // matches on the head-to-head board. An unknown user gets zeros under the id asked for.
  const auto found = state.stats.find(userId);
  if (found != state.stats.end()) {
    *reply.mutable_stats() = found->second;
  } else {
    reply.mutable_stats()->set_user_id(userId.toStdString());
  }
  return reply;
}

games::H2HLeaderboardEntry h2hRow(const State& state, const games::H2HUserStats& stats) {
  games::H2HLeaderboardEntry entry;
  const QString userId = QString::fromStdString(stats.user_id());
  entry.set_user_id(stats.user_id());
  entry.set_display_name(state.displayName(userId).toStdString());
  // Three points for a win, one for a draw: 4 wins and 2 draws make 14.
  entry.set_points(3 * stats.wins() + stats.draws());
  entry.set_wins(stats.wins());
  entry.set_draws(stats.draws());
  entry.set_losses(stats.losses());
  entry.set_goal_difference(stats.goals_scored() - stats.goals_against());
  entry.set_goals_scored(stats.goals_scored());
  entry.set_goals_against(stats.goals_against());
  entry.set_matches_played(stats.matches_played());
  return entry;
}

games::ListH2HLeaderboardResponse h2hBoard(State& state, const User& user,
                                           const games::ListH2HLeaderboardRequest& request) {
  std::vector<games::H2HLeaderboardEntry> rows;
  for (const auto& [userId, stats] : state.stats) rows.push_back(h2hRow(state, stats));
  // Points decide, then goal difference, then goals scored. Players equal in all three keep the
  // order of their user ids, because the rows come from a map and the sort is stable.
  std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) {
    if (a.points() != b.points()) return a.points() > b.points();
    if (a.goal_difference() != b.goal_difference())
      return a.goal_difference() > b.goal_difference();
    return a.goals_scored() > b.goals_scored();
  });
  games::ListH2HLeaderboardResponse reply;
  const int limit = world::effectiveLimit(request.limit(), kMaxH2HBoardLimit, kMaxH2HBoardLimit);
  // Filled in beforehand for a caller who has no record: the row then has a name but neither rank
  // nor figures. The loop replaces it when the caller's own row turns up.
  reply.mutable_me()->set_user_id(user.userId.toStdString());
  reply.mutable_me()->set_display_name(
      state.displayName(user.userId, user.tradingDisplayName).toStdString());
  // Goes through all rows even after the reply is full, so that a caller ranked 150th still learns
  // that rank. Equal players get consecutive ranks, not a shared one.
  for (std::size_t index = 0; index < rows.size(); ++index) {
    rows[index].set_rank(static_cast<int>(index) + 1);
    if (rows[index].user_id() == user.userId.toStdString()) *reply.mutable_me() = rows[index];
    if (reply.entries_size() < limit) *reply.add_entries() = rows[index];
  }
  // The count of all ranked players, which can be larger than the number of rows sent.
  reply.set_total_players(static_cast<int>(rows.size()));
  return reply;
}

std::string methodPath(const char* method) {
  return kService + method;
}

// A board read without a session.
template <class Request, class Response>
void serveBoard(ScriptedGrpcServer& server, const char* method, const std::shared_ptr<State>& state,
                Response (*rule)(State&, const Request&)) {
  // The handler holds its own shared_ptr to the state, so the state lives on as long as the server
  // keeps the handler, even after the GamesWorld is gone.
  world::serveUnary<Request, Response>(server, methodPath(method),
                                       [state, rule](const ReceivedCall&, const Request& request) {
                                         // Held for the whole rule, including the copying of
                                         // matches into the reply, since references into the
                                         // state's vectors must not outlive the lock.
                                         std::lock_guard lock(state->mutex);
                                         return rule(*state, request);
                                       });
}

template <class Request, class Response>
void serveSignedIn(ScriptedGrpcServer& server, const char* method,
                   const std::shared_ptr<State>& state,
                   Response (*rule)(State&, const User&, const Request&)) {
  world::serveUnary<Request, Response>(server, methodPath(method),
                                       [state, rule](const ReceivedCall&, const Request& request) {
                                         // The session is resolved before the mutex is taken, so
                                         // the lock covers just the rule.
                                         const User user = state->sessionUser(request);
                                         std::lock_guard lock(state->mutex);
                                         return rule(*state, user, request);
                                       });
}

}  // namespace

GamesWorld::GamesWorld(Clock& clock, RandomSource& random, GameWorld& game)
    : state_(std::make_shared<State>(clock, random, game)) {}

GamesWorld::~GamesWorld() = default;

namespace {

// Made-up managers: a first and a last name from short lists, each pair once.
QString demoManagerName(int index) {
  static const char* const first[] = {"Alba", "Bruno", "Cato", "Dara", "Emil", "Fenna",
                                      "Gus",  "Hana",  "Ivo",  "Jora", "Kees", "Lina"};
  static const char* const last[] = {"Moss", "Vale", "Brook", "Stone", "Reed"};
  constexpr int kFirst = static_cast<int>(std::size(first));
  // Index 0 gives Alba Moss, and index 12 gives Alba again but with last name (1 + 12) % 5 = 3,
  // Stone. The sixty pairs are used up after index 59; index 60 is Alba Moss once more.
  return QString::fromLatin1(first[index % kFirst]) + QLatin1Char(' ') +
         QString::fromLatin1(last[(index / kFirst + index) % static_cast<int>(std::size(last))]);
}

QString demoManagerId(int index) {
  // Counts from one and pads to two digits: index 0 is demo-manager-01 and index 11 is
  // demo-manager-12. The padding makes the ids sort in index order up to 99.
  return QStringLiteral("demo-manager-%1").arg(index + 1, 2, 10, QLatin1Char('0'));
}

}  // namespace

void GamesWorld::seedDemoBoards() {
  // Called from outside the serve wrappers, so it takes the lock itself.
  std::lock_guard lock(state_->mutex);
  State& state = *state_;
  // The daily boards are filled for the current day alone and are empty of these managers once the
  // day changes. The collection, trading and head-to-head figures have no day and stay.
  const QString today = state.today();
  for (int index = 0; index < kDemoKeepyManagers; ++index) {
    const QString userId = demoManagerId(index);
    state.displayNames[userId] = demoManagerName(index);
    // Scores fall with the index, with ties now and then.
    state.keepyUppy[today][userId] = 140 - 4 * index - index % 3;
    // Managers from kDemoManagers on appear on the keepy-uppy board only.
    if (index >= kDemoManagers) continue;
    state.packOpens[today][userId] = kDemoManagers + 3 - index;
    state.demoCollectionBps[userId] = 9400 - 610 * index;
    // Index 7 still gains 170,000, while index 8 would stand at minus 70,000.
    state.demoTradingProfits[userId] = 1'850'000 - 240'000 * index;  // the last ones lost coins
    // Written directly and not through count, so no matches stand behind these records. Assigning
    // the figures instead of adding them means that seeding again doesn't double them.
    games::H2HUserStats& record = state.stats[userId];
    record.set_user_id(userId.toStdString());
    record.set_wins(kDemoManagers - index);
    // The points fall with the index despite the varying draws: from one manager to the next a win
    // less costs 3, and the draws bring back at most 1.
    record.set_draws(index % 4);
    record.set_losses(index / 2);
    record.set_goals_scored(2 * record.wins() + record.draws());
    record.set_goals_against(record.losses() + index);
    // Summed from the results above, so that the figures of a row agree with one another.
    record.set_matches_played(record.wins() + record.draws() + record.losses());
    record.set_clean_sheets(record.wins() / 2);
  }
}

void GamesWorld::setQuickMatchOpponent(bool on) {
  std::lock_guard lock(state_->mutex);
  // Read at each poll, so switching it also affects players who are waiting already. Switching it
  // off leaves the name in place, and the opponent's row on the board keeps showing it.
  state_->quickMatchOpponent = on;
  if (on) state_->displayNames[kQuickMatchOpponentId] = kQuickMatchOpponentName;
}

void GamesWorld::serveOn(ScriptedGrpcServer& server) const {
  // The request and response types are deduced from the rule's signature, so a rule must be
  // written with the message types of the method it is bound to. The four calls bound with
  // serveBoard need no session.
  serveSignedIn(server, "SubmitEvent", state_, &submitEvent);
  serveSignedIn(server, "SubmitOverallCollectionPercent", state_, &submitCollection);
  serveBoard(server, "GetLeaderboard", state_, &packBoard);
  serveBoard(server, "GetKeepyUppyLeaderboard", state_, &keepyUppyBoard);
  serveBoard(server, "GetOverallPercentageLeaderboard", state_, &collectionBoard);
  serveBoard(server, "GetTradingProfitLeaderboard", state_, &tradingBoard);
  serveSignedIn(server, "SendH2HInvite", state_, &sendInvite);
  serveSignedIn(server, "ListH2HInvites", state_, &listInvites);
  serveSignedIn(server, "RespondH2HInvite", state_, &respondInvite);
  serveSignedIn(server, "GetH2HMatch", state_, &getMatch);
  serveSignedIn(server, "ListH2HMatches", state_, &listMatches);
  serveSignedIn(server, "QuickH2H", state_, &quickMatch);
  serveSignedIn(server, "CancelQuickH2H", state_, &cancelQuickMatch);
  serveSignedIn(server, "GetH2HStats", state_, &getStats);
  serveSignedIn(server, "ListH2HLeaderboard", state_, &h2hBoard);
}

}  // namespace ostrel::testing
