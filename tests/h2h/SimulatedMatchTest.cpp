/*
 * Checks the path of a match result from protobuf message to SimulatedMatch, the path of a team
 * back out as an H2HTeam message, and the small style functions that turn events into colours,
 * clock text, timeline marks and scorer lines. The conversion tests pass in a deterministic random
 * source, so ids drawn during conversion can be compared between calls. Most tests are tables,
 * where a row holds an input and its expected result, and the event kind tables lean on
 * allMatchEventKinds for their order and length. The style tests work on plain values and build no
 * window.
 */
#include <gtest/gtest.h>

#include <QColor>
#include <limits>
#include <set>

#include "h2h/MatchScreenStyle.h"
#include "h2h/SimulatedMatch.h"
#include "messages/games.pb.h"
#include "platform/Random.h"
#include "teams/MyTeam.h"

namespace ostrel::testing {
namespace {

// Counts up, so that every UUID drawn differs from the one before.
class CountingRandom final : public RandomSource {
public:
  // Continues from the byte where the last call stopped, so two draws from one instance differ
  // while two new instances give the same bytes.
  void fill(char* out, std::size_t size) override {
    for (std::size_t i = 0; i < size; ++i) out[i] = static_cast<char>(next_++);
  }

private:
  // Unsigned, so after 255 it wraps to 0 and the byte stream repeats every 256 bytes. Tests can
  // rely on fresh ids only for a few draws in a row.
  unsigned char next_ = 1;
};

// Sets nothing but the kind, so the other fields of the message and of its event keep their
// protobuf defaults. The message owns the event that add_events() points to.
games::H2HMatchResult matchWithEvent(const std::string& kind) {
  games::H2HMatchResult message;
  auto* event = message.add_events();
  event->set_kind(kind);
  return message;
}

TEST(SimulatedMatchTest, EveryRawKindMapsToItsOwnCaseAndOthersBecomePossession) {
  CountingRandom random;
  for (MatchEventKind kind : allMatchEventKinds) {
    // Sends the kind out as its raw text and reads it back, so rawValue() and the parser in
    // initFromProto() have to agree on the spelling.
    const SimulatedMatch match =
        SimulatedMatch::initFromProto(matchWithEvent(rawValue(kind).toStdString()), random);
    EXPECT_EQ(match.events.at(0).kind, kind) << rawValue(kind).toStdString();
  }
  // Kind matching is exact: case and a trailing space count. Text that matches no kind still
  // yields an event, as possession, so the event list keeps its length.
  for (const char* text : {"throwIn", "", "Goal", "GOAL", "goal "}) {
    const SimulatedMatch match = SimulatedMatch::initFromProto(matchWithEvent(text), random);
    EXPECT_EQ(match.events.at(0).kind, MatchEventKind::possession) << text;
  }
}

TEST(SimulatedMatchTest, KindTableTitlesSymbolsAndClasses) {
  struct Case {
    MatchEventKind kind;
    const char* raw;
    const char* title;
    const char* symbol;
    bool major;
    bool slowMotion;
  };
  // The rows stand in the order of allMatchEventKinds, so a new kind needs its row at the same
  // position. Symbols are not unique: yellowCard and redCard share one, as do goal and
  // penaltyGoal, so a symbol cannot identify a kind. In this table each slow-motion kind is also
  // major, but save, yellowCard, injury and halftime are major without slow motion.
  const Case cases[] = {
      {MatchEventKind::kickoff, "kickoff", "Kick Off", "sportscourt", false, false},
      {MatchEventKind::possession, "possession", "Possession", "arrow.left.arrow.right", false,
       false},
      {MatchEventKind::chance, "chance", "Chance!", "flame", false, false},
      {MatchEventKind::save, "save", "Great Save!", "hand.raised.fill", true, false},
      {MatchEventKind::goal, "goal", "GOAL!", "soccerball", true, true},
      {MatchEventKind::miss, "miss", "Off Target", "xmark.circle", false, false},
      {MatchEventKind::foul, "foul", "Foul", "exclamationmark.triangle", false, false},
      {MatchEventKind::yellowCard, "yellowCard", "Yellow Card", "rectangle.portrait.fill", true,
       false},
      {MatchEventKind::redCard, "redCard", "RED CARD!", "rectangle.portrait.fill", true, true},
      {MatchEventKind::injury, "injury", "Injury", "cross.case.fill", true, false},
      {MatchEventKind::halftime, "halftime", "Half Time", "clock", true, false},
      {MatchEventKind::substitution, "substitution", "Substitution",
       "arrow.left.arrow.right.circle", false, false},
      {MatchEventKind::penalty, "penalty", "Penalty!", "circle.dashed", true, true},
      {MatchEventKind::penaltyGoal, "penaltyGoal", "PENALTY GOAL!", "soccerball", true, true},
      {MatchEventKind::penaltyMiss, "penaltyMiss", "Penalty Missed!", "xmark.circle", true, true},
      {MatchEventKind::freeKick, "freeKick", "Free Kick", "wind", false, false},
      {MatchEventKind::corner, "corner", "Corner", "flag.fill", false, false},
      {MatchEventKind::offside, "offside", "Offside", "figure.walk", false, false},
      {MatchEventKind::finalWhistle, "finalWhistle", "Full Time", "flag.checkered", true, true},
  };
  // Stops the test on a length mismatch, because the loop below indexes both lists with the same
  // i.
  ASSERT_EQ(std::size(cases), allMatchEventKinds.size());
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    EXPECT_EQ(allMatchEventKinds[i], c.kind);
    EXPECT_EQ(rawValue(c.kind), QString::fromLatin1(c.raw));
    EXPECT_EQ(title(c.kind), QString::fromLatin1(c.title));
    EXPECT_EQ(symbolName(c.kind), QString::fromLatin1(c.symbol));
    EXPECT_EQ(isMajorEventKind(c.kind), c.major) << c.raw;
    EXPECT_EQ(isSlowMotionKind(c.kind), c.slowMotion) << c.raw;
  }
}

TEST(SimulatedMatchTest, FieldsCopyAndEmptyTextsBecomeAbsent) {
  games::H2HMatchResult message;
  message.set_match_id("1b4e28ba-2fa1-11d2-883f-0016d3cca427");
  message.set_home_team_name("Harbour FC");
  // A team name is a plain string, so empty text stays empty. The man of the match and the player
  // names are optional, and for them empty text means no value.
  message.set_away_team_name("");
  message.set_home_rating(84);
  // Ratings are copied without clamping, so a negative one comes through as it is.
  message.set_away_rating(-3);
  message.set_home_chemistry(90);
  message.set_away_chemistry(71);
  message.set_final_home_score(2);
  message.set_final_away_score(1);
  message.set_man_of_the_match("");
  message.set_home_user_id("home");
  auto* first = message.add_events();
  first->set_id("server-id");
  first->set_minute(30);
  first->set_kind("goal");
  first->set_is_home_team(true);
  first->set_player_name("");
  // One space is content: only empty text becomes absent, and nothing is trimmed on the way in.
  first->set_assist_player_name(" ");
  first->set_commentary("");
  first->set_home_score(1);
  // Earlier in time than the first event, to show that conversion does not sort by minute. Its
  // assist is never set and must read as absent, just like empty text.
  auto* second = message.add_events();
  second->set_minute(10);
  second->set_kind("save");
  second->set_player_name(" ");

  CountingRandom random;
  const SimulatedMatch match = SimulatedMatch::initFromProto(message, random);
  EXPECT_EQ(match.matchId, QUuid(QStringLiteral("1b4e28ba-2fa1-11d2-883f-0016d3cca427")));
  EXPECT_EQ(match.homeTeamName, QStringLiteral("Harbour FC"));
  EXPECT_EQ(match.awayTeamName, QString());
  EXPECT_EQ(match.homeRating, 84);
  EXPECT_EQ(match.awayRating, -3);
  EXPECT_EQ(match.homeChemistry, 90);
  EXPECT_EQ(match.awayChemistry, 71);
  EXPECT_EQ(match.finalHomeScore, 2);
  EXPECT_EQ(match.finalAwayScore, 1);
  EXPECT_FALSE(match.manOfTheMatch.has_value());
  // An assertion rather than an expectation, since the lines below index both events.
  ASSERT_EQ(match.events.size(), 2U);
  // The server's order, not the minutes' order.
  EXPECT_EQ(match.events[0].minute, 30);
  EXPECT_EQ(match.events[1].minute, 10);
  EXPECT_FALSE(match.events[0].playerName.has_value());
  EXPECT_EQ(match.events[0].assistPlayerName, QStringLiteral(" "));
  EXPECT_EQ(match.events[0].commentary, QString());
  EXPECT_EQ(match.events[0].homeScore, 1);
  EXPECT_EQ(match.events[1].playerName, QStringLiteral(" "));
  EXPECT_FALSE(match.events[1].assistPlayerName.has_value());
}

TEST(SimulatedMatchTest, IdsThatAreNotUuidTextAndEventIdsAreFreshEachTime) {
  games::H2HMatchResult message = matchWithEvent("goal");
  message.set_match_id("m-42");
  message.set_man_of_the_match("Ada Hale");
  // Both conversions share this source. With one source each, the counters would both start at 1
  // and the ids would come out equal.
  CountingRandom random;
  const SimulatedMatch first = SimulatedMatch::initFromProto(message, random);
  const SimulatedMatch second = SimulatedMatch::initFromProto(message, random);
  EXPECT_FALSE(first.matchId.isNull());
  // "m-42" cannot be parsed as a UUID, so each conversion draws a new match id instead of leaving
  // a null one. Converting the same message twice therefore gives two different match ids.
  EXPECT_NE(first.matchId, second.matchId);
  EXPECT_NE(first.events[0].id, second.events[0].id);
  // The event ids differ, as just checked, so sameContents() has to leave the id out of its
  // comparison.
  EXPECT_TRUE(first.events[0].sameContents(second.events[0]));
  EXPECT_EQ(first.manOfTheMatch, QStringLiteral("Ada Hale"));
}

TEST(SimulatedMatchTest, CreatedAtIsMillisecondsSince1970AndExtremesClamp) {
  struct Case {
    std::int64_t milliseconds;
    qint64 expectedSeconds;
  };
  // The input is divided by 1000: 1700000000000 ms becomes 1700000000 s. Negative input is a time
  // before 1970, so -86400000 ms is one day earlier, not an error.
  const Case cases[] = {
      {1700000000000, 1700000000},
      {0, 0},
      {-86400000, -86400},
      // Beyond year 9999 and before year 1: the nearest date that can be shown.
      {std::numeric_limits<std::int64_t>::max(), 253402300799},
      {std::numeric_limits<std::int64_t>::min(), -62135596800},
  };
  CountingRandom random;
  for (const Case& c : cases) {
    games::H2HMatchResult message;
    message.set_created_at(c.milliseconds);
    const SimulatedMatch match = SimulatedMatch::initFromProto(message, random);
    // Validity comes first, since the seconds of an invalid date would say nothing about the
    // clamping.
    ASSERT_TRUE(match.createdAt.isValid()) << c.milliseconds;
    EXPECT_EQ(match.createdAt.toSecsSinceEpoch(), c.expectedSeconds) << c.milliseconds;
  }
}

TEST(SimulatedMatchTest, SquadMessageCarriesFilledSlotsWithTheirOwnIndex) {
  MyTeam team;
  team.name = QStringLiteral("Night Owls");
  team.formation = QStringLiteral("4-4-2");
  for (int i = 0; i < 11; ++i) {
    MyTeamSlot slot{i, QStringLiteral("card-%1").arg(i), QStringLiteral("P%1").arg(i)};
    // Two places in the team have no card. They must be left out of the message without
    // renumbering the slots after them.
    if (i == 3 || i == 7) slot.cardId.reset();
    team.slots.push_back(slot);
  }
  // This slot has a card, but its index does not fit in 32 bits. Cut down to 32 bits, 2^40 would
  // become 0 and collide with the real slot 0, so the slot has to be dropped.
  team.slots.push_back({std::int64_t{1} << 40, QStringLiteral("huge"), QStringLiteral("ST")});
  const games::H2HTeam message = toH2HTeamProto(team);
  EXPECT_EQ(message.team_name(), "Night Owls");
  EXPECT_EQ(message.formation(), "4-4-2");
  // Twelve slots go in; the two without a card and the one with the huge index stay out, which
  // leaves nine.
  ASSERT_EQ(message.slots_size(), 9);
  // A set ignores order. Nine slots and nine distinct indices together rule out duplicates.
  std::set<int> indices;
  for (const auto& slot : message.slots()) {
    indices.insert(slot.index());
    // Card and position texts were built from the index, so a slot that took over its neighbour's
    // index would fail here. After slot 2 comes index 4, not 3.
    EXPECT_EQ(slot.card_id(), "card-" + std::to_string(slot.index()));
    EXPECT_EQ(slot.position(), "P" + std::to_string(slot.index()));
  }
  EXPECT_EQ(indices, (std::set<int>{0, 1, 2, 4, 5, 6, 8, 9, 10}));
}

TEST(MatchScreenStyleTest, AccentColoursByKind) {
  const QColor greyish = eventAccentColor(MatchEventKind::kickoff);
  // The tolerance covers the rounding of alpha to a whole step: with 8 bits a step is 1/255, about
  // 0.004.
  EXPECT_NEAR(greyish.alphaF(), 0.5, 0.01);
  for (MatchEventKind kind :
       {MatchEventKind::possession, MatchEventKind::miss, MatchEventKind::foul,
        MatchEventKind::substitution, MatchEventKind::freeKick, MatchEventKind::corner,
        MatchEventKind::offside}) {
    // Equality takes in alpha as well as the colour, so these kinds share the half-transparent
    // accent of kickoff exactly.
    EXPECT_EQ(eventAccentColor(kind), greyish);
  }
  EXPECT_EQ(eventAccentColor(MatchEventKind::penaltyMiss),
            eventAccentColor(MatchEventKind::redCard));
  EXPECT_EQ(eventAccentColor(MatchEventKind::penaltyGoal), eventAccentColor(MatchEventKind::goal));
  EXPECT_NEAR(eventAccentColor(MatchEventKind::injury).alphaF(), 0.7, 0.01);
  EXPECT_NEAR(eventAccentColor(MatchEventKind::halftime).alphaF(), 0.6, 0.01);
  EXPECT_NEAR(eventAccentColor(MatchEventKind::chance).alphaF(), 0.8, 0.01);
  EXPECT_EQ(eventAccentColor(MatchEventKind::finalWhistle), QColor(Qt::white));
}

// The fraction is cut off, not rounded: 44.97 shows as 44', so a minute appears only once it has
// been reached.
TEST(MatchScreenStyleTest, ClockTextDropsTheFraction) {
  const std::pair<double, const char*> cases[] = {
      {44.97, "44'"}, {0.0, "0'"}, {93.5, "93'"}, {94.0, "94'"}, {45.0, "45'"}};
  for (const auto& [minute, text] : cases) {
    EXPECT_EQ(matchClockText(minute), QString::fromLatin1(text)) << minute;
  }
}

// The fraction is the minute divided by 93 and is not clamped. Minute 94 gives 94/93, slightly
// more than 1, so code that places marks must expect a position past the end.
TEST(MatchScreenStyleTest, TimelinePositionsSpan93Minutes) {
  EXPECT_DOUBLE_EQ(timelineFraction(0), 0.0);
  EXPECT_DOUBLE_EQ(timelineFraction(46.5), 0.5);
  EXPECT_DOUBLE_EQ(timelineFraction(93), 1.0);
  EXPECT_DOUBLE_EQ(timelineFraction(94), 94.0 / 93.0);
  EXPECT_DOUBLE_EQ(timelineFraction(90), 90.0 / 93.0);
  for (MatchEventKind kind : allMatchEventKinds) {
    // Diameters are pinned for major kinds alone: 10 with slow motion, such as goal, and 6
    // without, such as save.
    if (!isMajorEventKind(kind)) continue;
    EXPECT_EQ(timelineMarkerDiameter(kind), isSlowMotionKind(kind) ? 10.0 : 6.0);
  }
}

TEST(MatchScreenStyleTest, GoalListInStoredOrderWithSides) {
  // Sets just the fields that the scorer lines are checked on; the rest of the event stays at its
  // defaults.
  auto event = [](MatchEventKind kind, std::int64_t minute, bool home,
                  std::optional<QString> name) {
    MatchEvent e;
    e.kind = kind;
    e.minute = minute;
    e.isHomeTeam = home;
    e.playerName = std::move(name);
    return e;
  };
  const std::vector<MatchEvent> events = {
      event(MatchEventKind::goal, 70, false, QStringLiteral("Ona Bey")),
      event(MatchEventKind::penalty, 20, true, QStringLiteral("Ivo Lund")),
      event(MatchEventKind::penaltyMiss, 21, true, QStringLiteral("Ivo Lund")),
      event(MatchEventKind::penaltyGoal, 22, true, QStringLiteral("Ivo Lund")),
      event(MatchEventKind::goal, 5, true, std::nullopt),
  };
  // Only goal and penaltyGoal produce a line. The awarded penalty and the missed one do not, so
  // five events give three lines, in stored order 70, 22, 5 rather than by minute.
  const std::vector<GoalScorerLine> lines = goalScorerLines(events);
  ASSERT_EQ(lines.size(), 3U);
  // The text mirrors the side: an away line begins with the minute, a home line ends with it. A
  // goal without a player name is still listed, with "?" in place of the name.
  EXPECT_EQ(lines[0].text, QStringLiteral("70' Ona Bey"));
  EXPECT_FALSE(lines[0].isHomeTeam);
  EXPECT_EQ(lines[1].text, QStringLiteral("Ivo Lund 22'"));
  EXPECT_TRUE(lines[1].isHomeTeam);
  EXPECT_EQ(lines[2].text, QStringLiteral("? 5'"));
  EXPECT_TRUE(goalScorerLines({}).empty());
}

}  // namespace
}  // namespace ostrel::testing
