/*
 * Checks the plain functions behind the lobby's display: invite names, status tints, invite order,
 * match results, times, tallies, marker labels and positions, and the debug squad. Most tests walk
 * a table of inputs with expected values and call the function once or more per row, streaming the
 * input into the failure text where the row needs naming. Three small builders at the top make the
 * invites and player records. The squad tests share a fixture holding one small player lookup, and
 * the debug squad tests use the built-in lookup and merge it with others. No server, clock or
 * event loop is involved, so the tests need no order among themselves.
 */
#include <gtest/gtest.h>

#include <QUuid>
#include <limits>
#include <string>
#include <vector>

#include "h2h/H2HLobbyPalette.h"
#include "h2h/H2HLobbyRules.h"
#include "messages/games.pb.h"
#include "players/CardKeys.h"
#include "teams/Formations.h"

namespace ostrel::testing {
namespace {

// Sets only the id, time and status; a test that needs a match id adds it to the returned message.
// The default status lets the sorting cases give just an id and a time.
games::H2HInvite invite(const std::string& id, std::int64_t createdAt,
                        const std::string& status = "pending") {
  games::H2HInvite value;
  value.set_invite_id(id);
  value.set_created_at(createdAt);
  value.set_status(status);
  return value;
}

// Protobuf messages have no equality operator, so the sorting test compares the ids in their
// resulting order instead.
std::vector<std::string> idsOf(const std::vector<games::H2HInvite>& invites) {
  std::vector<std::string> ids;
  for (const auto& value : invites) ids.push_back(value.invite_id());
  return ids;
}

// A name or rating of nullopt stays unset in the record, which differs from a blank name or a
// rating of 0.
PlayerRecord player(const std::string& id, std::optional<std::string> name,
                    std::optional<std::int64_t> rating = std::nullopt) {
  PlayerRecord record;
  record.id = id;
  record.name = std::move(name);
  record.rating = rating;
  return record;
}

TEST(H2HLobbyRulesTest, SenderNameSkipsBlanksAndAddresses) {
  struct Case {
    const char* displayName;
    const char* userId;
    const char* expected;
  };
  const Case cases[] = {
      {"Rival Manager", "rival", "Rival Manager"},
      {"  \n Rival \t", "rival", "Rival"},
      {"", "rival_id", "rival_id"},
      {"   ", " rival_id\n", "rival_id"},
      {"ana@example.com", "rival_id", "rival_id"},
      {"", "ANA@Example.COM", "User"},
      {" ", "", "User"},
      {"Ana ana@example.com", "x", "Ana ana@example.com"},
  };
  for (const Case& c : cases) {
    games::H2HInvite value;
    value.set_from_display_name(c.displayName);
    value.set_from_user_id(c.userId);
    EXPECT_EQ(inviteSenderName(value), QString::fromUtf8(c.expected))
        << c.displayName << " / " << c.userId;
  }
}

// The tint lookup neither trims nor folds case: "pending" is slate, while "Pending" falls to the
// gold of unknown statuses. So does "cancelled", as only the spelling with one l is red. Callers
// holding raw status text must normalise it first.
TEST(H2HLobbyRulesTest, StatusTintIsExactAndRowsNormaliseFirst) {
  struct Case {
    const char* status;
    QColor tint;
  };
  const Case cases[] = {
      {"pending", H2HLobbyPalette::slate()},  {"Pending", H2HLobbyPalette::gold()},
      {"accepted", H2HLobbyPalette::green()}, {"declined", H2HLobbyPalette::red()},
      {"expired", H2HLobbyPalette::red()},    {"canceled", H2HLobbyPalette::red()},
      {"cancelled", H2HLobbyPalette::gold()}, {"", H2HLobbyPalette::gold()},
      {"on hold", H2HLobbyPalette::gold()},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(statusTint(QString::fromUtf8(c.status)), c.tint) << c.status;
  }
  // Normalising trims and lowercases, so " Pending \n" becomes "pending" and reaches the slate
  // tint that the raw text would miss.
  EXPECT_EQ(statusTint(normalizedInviteStatus(QStringLiteral(" Pending \n"))),
            H2HLobbyPalette::slate());
}

// Rows normalise the status before choosing anything, so " Pending " still offers "answer". "open"
// needs both an accepted status and a match id: accepted without one offers nothing, and neither
// does expired with "m1". An unknown status is shown with each word capitalised, "on HOLD" as "On
// Hold".
TEST(H2HLobbyRulesTest, InviteRowsShowSubtitleTintAndActionsByStatus) {
  struct Case {
    const char* status;
    const char* matchId;
    const char* subtitle;
    QColor tint;
    const char* actions;
  };
  const Case cases[] = {
      {" Pending ", "", "Invited you", H2HLobbyPalette::slate(), "answer"},
      {"accepted", "", "Accepted", H2HLobbyPalette::green(), ""},
      {"ACCEPTED", "m1", "Accepted", H2HLobbyPalette::green(), "open"},
      {"expired", "m1", "Expired", H2HLobbyPalette::red(), ""},
      {"declined", "", "Declined", H2HLobbyPalette::red(), ""},
      {"canceled", "", "Canceled", H2HLobbyPalette::red(), ""},
      {"on HOLD", "", "On Hold", H2HLobbyPalette::gold(), ""},
      {"", "", "", H2HLobbyPalette::gold(), ""},
  };
  for (const Case& c : cases) {
    games::H2HInvite value = invite("i1", 5, c.status);
    value.set_match_id(c.matchId);
    const QVariantMap row = inviteRowValues(value, false);
    EXPECT_EQ(row.value("subtitle").toString(), QString::fromUtf8(c.subtitle)) << c.status;
    EXPECT_EQ(row.value("tint").value<QColor>(), c.tint) << c.status;
    EXPECT_EQ(row.value("actions").toString(), QString::fromUtf8(c.actions)) << c.status;
    EXPECT_EQ(row.value("inviteID").toString(), QStringLiteral("i1"));
    EXPECT_FALSE(row.value("inFlight").toBool());
  }
  // The in-flight flag comes from the second argument alone; the invite carries no such state.
  EXPECT_TRUE(inviteRowValues(invite("i2", 1), true).value("inFlight").toBool());
  // An answer names its invite: a pending one without an id offers none.
  EXPECT_EQ(inviteRowValues(invite("", 5, "pending"), false).value("actions").toString(), "");
}

// Equal times must keep their incoming order: a and b at 9 stay a, b in one case, and b, a in the
// other. The pair of extreme times guards the comparison itself, since subtracting the smallest
// int64 from the largest would overflow. Invites with equal or empty ids are all kept.
TEST(H2HLobbyRulesTest, InvitesSortNewestFirstAndStably) {
  struct Case {
    std::vector<games::H2HInvite> input;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {{}, {}},
      {{invite("a", 7)}, {"a"}},
      {{invite("x", 300), invite("y", 100), invite("z", 200)}, {"x", "z", "y"}},
      {{invite("c", 5), invite("a", 9), invite("b", 9)}, {"a", "b", "c"}},
      {{invite("b", 9), invite("a", 9)}, {"b", "a"}},
      {{invite("neg", -4), invite("pos", 1), invite("zero", 0)}, {"pos", "zero", "neg"}},
      {{invite("min", std::numeric_limits<std::int64_t>::min()),
        invite("max", std::numeric_limits<std::int64_t>::max())},
       {"max", "min"}},
      {{invite("", 2), invite("", 3), invite("dup", 1), invite("dup", 1)}, {"", "", "dup", "dup"}},
  };
  // Each case is copied because the sort works in place and the table is const.
  for (Case c : cases) {
    sortInvitesNewestFirst(c.input);
    EXPECT_EQ(idsOf(c.input), c.expected);
  }
}

// The user id is trimmed but compared with case, so " ana\n" matches "ana" and "Ana" does not. A
// blank user gives "R" even when both sides are blank too; otherwise two empty ids would count as
// a match. With the same user on both sides, 0-2 reads "W", by way of the away side.
TEST(H2HLobbyRulesTest, OutcomeFollowsTheUsersSide) {
  struct Case {
    const char* user;
    const char* home;
    const char* away;
    int homeScore;
    int awayScore;
    const char* letter;
    QColor color;
  };
  // Equality of QColor covers the alpha channel, so a white of another opacity would fail the
  // neutral rows.
  const QColor neutral = QColor::fromRgbF(1, 1, 1, 0.75F);
  const Case cases[] = {
      {"", "ana", "bo", 2, 1, "R", neutral},
      {"   ", "", "", 2, 1, "R", neutral},
      {"cy", "ana", "bo", 2, 1, "R", neutral},
      {" ana\n", "ana", "bo", 2, 1, "W", H2HLobbyPalette::green()},
      {"ana", "ana", "bo", 0, 3, "L", H2HLobbyPalette::red()},
      {"bo", "ana", "bo", 0, 3, "W", H2HLobbyPalette::green()},
      {"bo", "ana", "bo", 4, 3, "L", H2HLobbyPalette::red()},
      {"bo", "ana", "bo", 1, 1, "D", H2HLobbyPalette::goldLight()},
      {"ana", "ana", "ana", 1, 1, "D", H2HLobbyPalette::goldLight()},
      {"ana", "ana", "ana", 0, 2, "W", H2HLobbyPalette::green()},
      {"Ana", "ana", "bo", 2, 1, "R", neutral},
  };
  for (const Case& c : cases) {
    games::H2HMatchResult match;
    match.set_home_user_id(c.home);
    match.set_away_user_id(c.away);
    match.set_final_home_score(c.homeScore);
    match.set_final_away_score(c.awayScore);
    const H2HMatchOutcome outcome = matchOutcome(match, QString::fromUtf8(c.user));
    EXPECT_EQ(outcome.letter, QString::fromUtf8(c.letter)) << c.user << " " << c.home;
    EXPECT_EQ(outcome.color, c.color) << c.user << " " << c.home;
  }
}

// The unit is told from the size: up to 10000000000 the value is seconds, above it milliseconds,
// divided by 1000 with the rest dropped. So 10000000000 stays as it is while 10000000001 becomes
// 10000000. The upper limit applies after the division: 253402300799000 gives 253402300799, and
// one second more gives nothing. Zero and negative values give nothing either.
TEST(H2HLobbyRulesTest, TimeTextReadsSecondsOrMillisecondsAndRefusesOddValues) {
  struct Case {
    std::int64_t createdAt;
    std::optional<std::int64_t> seconds;
  };
  const Case cases[] = {
      {0, std::nullopt},
      {-5, std::nullopt},
      {1, 1},
      {1700000000, 1700000000},
      {1700000000000, 1700000000},
      {10000000000, 10000000000},
      {10000000001, 10000000},
      {253402300799, 253402300},
      {253402300799000, 253402300799},
      {253402300800000, std::nullopt},
      {std::numeric_limits<std::int64_t>::max(), std::nullopt},
      {std::numeric_limits<std::int64_t>::min(), std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(createdAtSeconds(c.createdAt), c.seconds) << c.createdAt;
  }
  // The same moment in seconds and in milliseconds must print the same text. The checks below look
  // at the date and the clock time only, leaving the locale's separators and day-period text open.
  const QString seconds = matchTimeText(1700000000, QStringLiteral("en_US"), "UTC");
  EXPECT_EQ(seconds, matchTimeText(1700000000000, QStringLiteral("en_US"), "UTC"));
  EXPECT_TRUE(seconds.startsWith(QStringLiteral("Nov 14, 2023"))) << seconds.toStdString();
  EXPECT_TRUE(seconds.contains(QStringLiteral("10:13"))) << seconds.toStdString();
  // The device's time zone moves the clock time, not the moment.
  EXPECT_TRUE(matchTimeText(1700000000, QStringLiteral("en_US"), "Asia/Tokyo")
                  .startsWith(QStringLiteral("Nov 15, 2023")));
  // Values that yield no seconds show a fixed text instead of a date near 1970 or an overflowed
  // one.
  for (const std::int64_t odd :
       {std::int64_t{0}, std::int64_t{-1}, std::numeric_limits<std::int64_t>::max()}) {
    EXPECT_EQ(matchTimeText(odd, QStringLiteral("en_US"), "UTC"), QStringLiteral("Unknown time"));
  }
}

// The row built first is kept while the match is changed further down, so later checks on it still
// describe the first values. Only the calls that build a new row see the changes.
TEST(H2HLobbyRulesTest, ArchiveRowsAndStatTiles) {
  games::H2HMatchResult match;
  match.set_match_id("m7");
  match.set_home_team_name("Ana XI");
  match.set_away_team_name("Bo FC");
  match.set_home_rating(85);
  match.set_away_rating(-3);
  match.set_home_chemistry(30);
  match.set_away_chemistry(12);
  match.set_final_home_score(3);
  match.set_final_away_score(1);
  match.set_home_user_id("ana");
  match.set_created_at(0);
  QVariantMap row = archiveRowValues(match, QStringLiteral("ana"), QStringLiteral("en_US"), "UTC");
  EXPECT_EQ(row.value("title").toString(), QStringLiteral("Ana XI vs Bo FC"));
  EXPECT_EQ(row.value("scoreText").toString(), QStringLiteral("3-1"));
  EXPECT_EQ(row.value("ovrText").toString(), QStringLiteral("-"))
      << "a rating below 0 is none, and a pair with a side of none reads as none";
  // Both sides are now out of range, one below and one above. The text is still a single "-", not
  // one dash per side.
  match.set_home_rating(std::numeric_limits<std::int32_t>::min());
  match.set_away_rating(std::numeric_limits<std::int32_t>::max());
  EXPECT_EQ(archiveRowValues(match, QStringLiteral("ana"), QStringLiteral("en_US"), "UTC")
                .value("ovrText")
                .toString(),
            QStringLiteral("-"));
  EXPECT_EQ(row.value("chemText").toString(), QStringLiteral("30-12"));
  EXPECT_EQ(row.value("letter").toString(), QStringLiteral("W"));
  {
    // Works on copies, so the 3-1 score stays in the match for the checks after this block.
    games::H2HMatchResult negative = match;
    negative.set_final_away_score(std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(archiveRowValues(negative, QStringLiteral("ana"), QStringLiteral("en_US"), "UTC")
                  .value("scoreText")
                  .toString(),
              QStringLiteral("-"))
        << "a goal count below 0 is none";
    EXPECT_EQ(archiveRowValues(negative, QStringLiteral("ana"), QStringLiteral("en_US"), "UTC")
                  .value("letter")
                  .toString(),
              QStringLiteral("R"))
        << "an unknown score decides no result";
    // Only the home goals and home chemistry are out of range here. An away chemistry of 33, three
    // for each of eleven slots, cannot save the pair: one bad side blanks the whole text.
    games::H2HMatchResult huge = match;
    huge.set_final_home_score(std::numeric_limits<std::int32_t>::max());
    huge.set_home_chemistry(std::numeric_limits<std::int32_t>::max());
    huge.set_away_chemistry(33);
    const QVariantMap hugeRow =
        archiveRowValues(huge, QStringLiteral("ana"), QStringLiteral("en_US"), "UTC");
    EXPECT_EQ(hugeRow.value("scoreText").toString(), QStringLiteral("-"))
        << "no match has a hundred goals a side";
    EXPECT_EQ(hugeRow.value("chemText").toString(), QStringLiteral("-")) << "three a slot at most";
    // The home side leads by a huge margin, yet a score shown as "-" must not give a "W".
    EXPECT_EQ(hugeRow.value("letter").toString(), QStringLiteral("R"));
  }
  EXPECT_EQ(row.value("timeText").toString(), QStringLiteral("Unknown time"));
  EXPECT_EQ(row.value("motm").toString(), QString());
  match.set_man_of_the_match("Rafa Montell");
  // Without a user the letter is "R" although the score is still 3-1, since there is no side to
  // judge from.
  row = archiveRowValues(match, QString(), QStringLiteral("en_US"), "UTC");
  EXPECT_EQ(row.value("motm").toString(), QStringLiteral("Rafa Montell"));
  EXPECT_EQ(row.value("letter").toString(), QStringLiteral("R"));

  // Reduces the tiles to their values in order, so one comparison covers both the count of tiles
  // and their sequence.
  const auto values = [](const QVariantList& tiles) {
    QStringList out;
    for (const QVariant& tile : tiles) out << tile.toMap().value("value").toString();
    return out;
  };
  // Missing stats count as zeros, not as unknown values, so no dash appears.
  EXPECT_EQ(values(statTileValues(nullptr)),
            (QStringList{QStringLiteral("0"), QStringLiteral("0-0-0"), QStringLiteral("0"),
                         QStringLiteral("0")}));
  games::H2HUserStats stats;
  stats.set_matches_played(10);
  stats.set_wins(5);
  stats.set_draws(2);
  stats.set_losses(3);
  stats.set_goals_scored(17);
  stats.set_goals_against(9);
  // Wins, draws and losses differ (5, 2, 3), so a swapped order in the form text would show up.
  const QVariantList tiles = statTileValues(&stats);
  EXPECT_EQ(values(tiles), (QStringList{QStringLiteral("10"), QStringLiteral("5-2-3"),
                                        QStringLiteral("17"), QStringLiteral("9")}));
  EXPECT_EQ(tiles[1].toMap().value("title").toString(), QStringLiteral("Form"));
  EXPECT_EQ(tiles[0].toMap().value("accent").value<QColor>(), H2HLobbyPalette::slate());
  // Tallies below 0 are none; the largest a reply carries is shortened whole to fit the tile.
  stats.set_matches_played(std::numeric_limits<std::int32_t>::max());
  stats.set_wins(std::numeric_limits<std::int32_t>::max());
  // Unlike the score pairs, the form text replaces only the bad part. "2.1B", "-" and "12,345"
  // joined by dashes give "2.1B---12,345", where the middle dash is the draws.
  stats.set_draws(-2);
  stats.set_losses(12345);
  stats.set_goals_against(std::numeric_limits<std::int32_t>::min());
  EXPECT_EQ(values(statTileValues(&stats)),
            (QStringList{QStringLiteral("2.1B"), QStringLiteral("2.1B---12,345"),
                         QStringLiteral("17"), QStringLiteral("-")}));
}

// The badge stops at "99" with no plus sign, while the accessible name keeps the real count, as in
// "150 invites". Zero and negative counts give an empty badge and the plain name. There is no
// singular form: one reads "1 invites".
TEST(H2HLobbyRulesTest, BadgesCapAt99) {
  struct Case {
    qsizetype count;
    const char* badge;
    const char* name;
  };
  const Case cases[] = {
      {0, "", "Invites"},    {-2, "", "Invites"},      {1, "1", "1 invites"},
      {3, "3", "3 invites"}, {99, "99", "99 invites"}, {150, "99", "150 invites"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(cappedBadgeText(c.count), QString::fromUtf8(c.badge)) << c.count;
    EXPECT_EQ(invitesButtonAccessibleName(c.count), QString::fromUtf8(c.name)) << c.count;
  }
}

// A trimmed name of up to 11 characters is shown whole. A longer one gives its last word if that
// is long enough, itself cut to 11, or else the first 11 characters of the name, even if they end
// in a space. A missing or blank name gives the card id untrimmed, and a blank card id gives "-".
TEST(H2HLobbyRulesTest, MarkerNameLabelCountsUserPerceivedCharacters) {
  struct Case {
    std::optional<std::string> name;
    std::optional<QString> cardId;
    const char* expected;
  };
  const Case cases[] = {
      {"Abcdefgh Wxyz", "c1", "Wxyz"},               // 13 characters, last word of 4
      {"Abcdefghij Xy", "c1", "Abcdefghij "},        // last word of 2: the first 11
      {"Abcdef Ghij", "c1", "Abcdef Ghij"},          // exactly 11
      {"  Abcdef Ghij \n", "c1", "Abcdef Ghij"},     // trimmed first
      {"Maximilianoooooo", "c1", "Maximiliano"},     // one word: its first 11
      {"Ab  Cdefghijklmnopq", "c1", "Cdefghijklm"},  // double space, long last word
      {"Abcdefghijkl   ", "c1", "Abcdefghijk"},
      {"   ", "  card_7 ", "  card_7 "},  // blank name: the card id as stored
      {std::nullopt, "card_7", "card_7"},
      {std::nullopt, " \n ", "-"},
      {std::nullopt, std::nullopt, "-"},
      {"Ame\xCC\x81lie-Franc\xCC\xA7oise", "c", "Ame\xCC\x81lie-Fran"},  // combining marks
      {"\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7 Zoe Abcdefgh", "c", "Abcdefgh"},
  };
  for (const Case& c : cases) {
    const PlayerRecord record = player("p", c.name);
    EXPECT_EQ(markerNameLabel(&record, c.cardId), QString::fromUtf8(c.expected))
        << c.name.value_or("<none>");
  }
  // Twelve flags of two scalars each: cut to eleven flags, never inside one.
  std::string flags;
  for (int i = 0; i < 12; ++i) flags += "\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7";
  const PlayerRecord flagged = player("p", flags);
  // Each flag takes 8 bytes, so the string has 96 and the expected part is 96 / 12 * 11 = 88.
  // Counting code points or UTF-16 units would cut far earlier.
  EXPECT_EQ(markerNameLabel(&flagged, std::nullopt),
            QString::fromStdString(flags.substr(0, flags.size() / 12 * 11)));
  EXPECT_EQ(markerNameLabel(nullptr, QStringLiteral("card_9")), QStringLiteral("card_9"));
  EXPECT_EQ(markerNameLabel(nullptr, std::nullopt), QStringLiteral("-"));
}

// The wanted centre is the fraction times the box size, kept half a marker plus a margin from the
// edges. The margin is 4 across and the inset down: a 58 by 32 marker with inset 14 stops at 29 +
// 4 = 33 and 16 + 14 = 30. In the 40 wide box the lower bound 33 exceeds the upper 7, so the upper
// must be applied last.
TEST(H2HLobbyRulesTest, MarkerCentreClampsToTheBox) {
  struct Case {
    double x, y, w, h, markerW, markerH, inset;
    QPointF expected;
  };
  const Case cases[] = {
      {0, 0, 300, 196, 58, 32, 14, {33, 30}},
      {1, 1, 300, 196, 58, 32, 14, {267, 166}},
      {0.5, 0.5, 300, 196, 58, 32, 14, {150, 98}},
      {0.5, 0.5, 40, 50, 58, 32, 14, {7, 20}},  // too small: the upper bound wins
      {0.88, 0.72, 700, 370, 78, 44, 28, {616, 266.4}},
  };
  // Compared with a tolerance of a few units in the last place, because products such as 0.72 *
  // 370 are not exact in binary.
  for (const Case& c : cases) {
    const QPointF centre = markerCentre(c.x, c.y, c.w, c.h, c.markerW, c.markerH, c.inset);
    EXPECT_DOUBLE_EQ(centre.x(), c.expected.x()) << c.x << "," << c.y << " in " << c.w;
    EXPECT_DOUBLE_EQ(centre.y(), c.expected.y()) << c.x << "," << c.y << " in " << c.w;
  }
}

// Holds a lookup with three ordinary ratings (85, 86, 86), one record without a rating and two
// with ratings out of range, 150 and -2. GoogleTest builds a new fixture for each test, so no test
// sees another's lookup.
class H2HLobbySquadTest : public ::testing::Test {
protected:
  H2HLobbySquadTest()
      : lookup_(buildPlayerLookup(
            PlayerList({player("card_a", "Ana", 85), player("card_b", "Bo", 86),
                        player("card_c", "Cy", 86), player("card_n", "No Rating"),
                        player("card_h", "High", 150), player("card_l", "Low", -2)}))) {}

  // Takes the slots as index, card id and position. The index is free to be out of range or out of
  // order, which the marker test relies on.
  static MyTeam team(const QString& formation, std::vector<MyTeamSlot> slots) {
    MyTeam value;
    value.name = QStringLiteral("Test XI");
    value.formation = formation;
    value.slots = std::move(slots);
    return value;
  }

  PlayerLookup lookup_;
};

// The mean is (85 + 86 + 86) / 3 = 85.67, cut to 85 where rounding would give 86. The unrated card
// and the empty slot are left out of the divisor; counting the unrated card would give 64.
TEST_F(H2HLobbySquadTest, SummaryTruncatesTheMeanAndCountsChemistry) {
  EXPECT_EQ(activeSquadSummary(nullptr, lookup_), std::nullopt);
  const MyTeam rated = team(QStringLiteral("4-3-3"), {{0, QStringLiteral("card_a"), "GK"},
                                                      {1, QStringLiteral("card_b"), "LB"},
                                                      {2, QStringLiteral("card_c"), "CB"},
                                                      {3, QStringLiteral("card_n"), "CB"},
                                                      {4, std::nullopt, "RB"}});
  const auto summary = activeSquadSummary(&rated, lookup_);
  ASSERT_TRUE(summary);
  EXPECT_EQ(summary->overall, 85);
  EXPECT_EQ(summary->name, QStringLiteral("Test XI"));
  // No card is found, so there is nothing to average, and the overall must be 0 rather than a
  // division by zero. The formation name passes through unchanged.
  const MyTeam unknown = team(QStringLiteral("5-4-1"), {{0, QStringLiteral("nobody"), "GK"}});
  const auto unknownSummary = activeSquadSummary(&unknown, lookup_);
  ASSERT_TRUE(unknownSummary);
  EXPECT_EQ(unknownSummary->overall, 0);
  EXPECT_EQ(unknownSummary->chemistry, 0);
  EXPECT_EQ(unknownSummary->formation, QStringLiteral("5-4-1"));
}

// Slot indices 0 to 10 are drawn, so -1 and 11 drop out and three of the five slots remain. The
// markers keep the order of the slots (5, 0, 9) and are not sorted by index.
TEST_F(H2HLobbySquadTest, MarkersFollowTheFormationAndSkipOutOfRangeSlots) {
  EXPECT_TRUE(pitchMarkers(nullptr, lookup_).empty());
  const MyTeam squad = team(QStringLiteral("4-4-2"), {{-1, QStringLiteral("card_a"), "GK"},
                                                      {5, QStringLiteral("card_a"), "LM"},
                                                      {11, QStringLiteral("card_b"), "ST"},
                                                      {0, std::nullopt, "GK"},
                                                      {9, QStringLiteral("missing"), "ST"}});
  const std::vector<H2HPitchPlayerMarker> markers = pitchMarkers(&squad, lookup_);
  ASSERT_EQ(markers.size(), 3U);
  const FormationTemplates& points = *formationTemplates(QStringLiteral("4-4-2"));
  EXPECT_EQ(markers[0].id, 5);
  EXPECT_EQ(markers[0].x, points[5].x);
  EXPECT_EQ(markers[0].y, points[5].y);
  ASSERT_TRUE(markers[0].player);
  EXPECT_EQ(markers[0].player->id, "card_a");
  // An empty slot still gets its marker, as does one whose card is not in the lookup; both just
  // lack a player.
  EXPECT_EQ(markers[1].id, 0);
  EXPECT_FALSE(markers[1].player);
  EXPECT_EQ(markers[2].id, 9);
  EXPECT_FALSE(markers[2].player);

  // Without a player the name falls back to the card id and the position comes from the slot.
  const QVariantMap values = markerValues(markers[2]);
  EXPECT_EQ(values.value("rating").toString(), QStringLiteral("-"));
  EXPECT_EQ(values.value("name").toString(), QStringLiteral("missing"));
  EXPECT_EQ(values.value("position").toString(), QStringLiteral("ST"));
  EXPECT_FALSE(values.value("hasPlayer").toBool());
  EXPECT_EQ(markerValues(markers[0]).value("rating").toString(), QStringLiteral("85"));
  // A rating outside 0-99 is none, as a missing one.
  for (const char* card : {"card_n", "card_h", "card_l"}) {
    const MyTeam rated = team(QStringLiteral("4-4-2"), {{1, QString::fromLatin1(card), "LB"}});
    const std::vector<H2HPitchPlayerMarker> shown = pitchMarkers(&rated, lookup_);
    // Stops the test here if the marker is absent, since the next line indexes the vector.
    ASSERT_EQ(shown.size(), 1U);
    EXPECT_EQ(markerValues(shown[0]).value("rating").toString(), QStringLiteral("-")) << card;
  }

  // An unknown formation is drawn on the 4-3-3 points.
  const MyTeam odd = team(QStringLiteral("5-4-1"), {{8, std::nullopt, "LW"}});
  const std::vector<H2HPitchPlayerMarker> oddMarkers = pitchMarkers(&odd, lookup_);
  ASSERT_EQ(oddMarkers.size(), 1U);
  EXPECT_EQ(oddMarkers[0].x, (*formationTemplates(QStringLiteral("4-3-3")))[8].x);
}

TEST(H2HLobbyDebugSquadTest, LookupHoldsTheElevenIdsOfTheDebugTeam) {
  const PlayerLookup lookup = makeDebugSquadLookup();
  ASSERT_FALSE(lookup.empty());
  EXPECT_EQ(lookup.players().size(), 11U);
  const MyTeam team = makeDebugTeam();
  EXPECT_EQ(team.id, QUuid::fromString(QStringLiteral("11111111-2222-3333-4444-555555555555")));
  EXPECT_EQ(team.name, QStringLiteral("My Squad"));
  EXPECT_EQ(team.formation, QStringLiteral("4-3-3"));
  EXPECT_EQ(team.createdAt, 0);
  ASSERT_EQ(team.slots.size(), 11U);
  for (const MyTeamSlot& slot : team.slots) {
    ASSERT_TRUE(slot.cardId);
    const std::string id = slot.cardId->toStdString();
    // The ids are already in normalised form, so slot ids, record ids and image names can be
    // compared as they stand.
    EXPECT_EQ(normalizeCardKey(id), id);
    const PlayerRecord* record = lookup.find(id);
    ASSERT_NE(record, nullptr) << id;
    EXPECT_EQ(record->id, id);
    EXPECT_EQ(record->cardImage, id);
    // Each record plays the position of its slot.
    EXPECT_EQ(QString::fromStdString(record->position.value_or("")), slot.position) << id;
    // The fallback of 0 makes a missing rating fail the check too.
    EXPECT_GE(record->rating.value_or(0), 95);
  }
  // Decoded anew each time, to the same lookup.
  EXPECT_EQ(makeDebugSquadLookup().players(), lookup.players());
  // Broken JSON and empty input both give an empty lookup, which the merge can then take as
  // nothing to add.
  EXPECT_TRUE(makeDebugSquadLookup(QByteArray("[{not json")).empty());
  EXPECT_TRUE(makeDebugSquadLookup(QByteArray()).empty());
}

// The order of arguments matters: the existing lookup comes first and the debug one second, and
// the second wins where both hold a key.
TEST(H2HLobbyDebugSquadTest, MergeLetsTheDebugRecordsWinSharedKeys) {
  const PlayerLookup debug = makeDebugSquadLookup();
  const PlayerLookup merged = mergeDebugSquadLookup(PlayerLookup(), debug);
  EXPECT_EQ(merged.size(), debug.size());

  const std::string shared = debugSquadCardIds().front().toStdString();
  // Overlaps the debug squad in exactly one id and adds one card of its own, so both the replaced
  // and the kept record can be seen.
  const PlayerLookup existing = buildPlayerLookup(
      PlayerList({player(shared, "Someone Else", 50), player("card_own", "Own Player", 70)}));
  const PlayerLookup both = mergeDebugSquadLookup(existing, debug);
  ASSERT_NE(both.find(shared), nullptr);
  // The name must be the debug record's, not "Someone Else". The card outside the debug squad
  // keeps its rating of 70.
  EXPECT_EQ(both.find(shared)->name, debug.find(shared)->name);
  ASSERT_NE(both.find("card_own"), nullptr);
  EXPECT_EQ(both.find("card_own")->rating, 70);

  // An empty debug lookup leaves the lookup as it was.
  const PlayerLookup unchanged =
      mergeDebugSquadLookup(existing, makeDebugSquadLookup(QByteArray("oops")));
  EXPECT_EQ(unchanged.players(), existing.players());
}

}  // namespace
}  // namespace ostrel::testing
