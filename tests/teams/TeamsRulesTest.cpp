/*
 * Pins the rules behind the squad builder through plain function calls, without a window or a
 * store: formations, chemistry and stars, which cards fit a slot, pitch geometry, and the search
 * and order of owned cards. Many tests walk a table of cases. lookupOf turns short card
 * descriptions into the lookup that the rules read, and slotsOf lays card ids onto the slots of a
 * formation, so a case names only the ids and places it is about.
 */
#include <gtest/gtest.h>

#include <QString>
#include <vector>

#include "net/GRPCLoginService.h"
#include "players/PlayerLookup.h"
#include "players/TextHelpers.h"
#include "teams/Formations.h"
#include "teams/MyTeam.h"
#include "teams/OwnedCardRows.h"
#include "teams/SlotPositionCompatibility.h"
#include "teams/SquadMetrics.h"
#include "teams/SquadPitchLayout.h"
#include "teams/TeamsKeys.h"

namespace ostrel::testing {
namespace {

// Filled by position in the tables, so the field order matters: {"n1", 1, std::nullopt, 7, 70} is
// club 1, no league, nation 7, rating 70. Fields left out give an unrated gold CM without club,
// league or nation.
struct Card {
  std::string id;
  std::optional<std::int64_t> club, league, nation, rating;
  std::string position = "CM";
  std::string color = "gold";
};

// The id doubles as the name, which gives the search cases a name to match.
PlayerLookup lookupOf(const std::vector<Card>& cards) {
  std::vector<PlayerRecord> list;
  for (const Card& card : cards) {
    PlayerRecord record;
    record.id = card.id;
    record.name = card.id;
    record.clubId = card.club;
    record.leagueId = card.league;
    record.nationId = card.nation;
    record.rating = card.rating;
    record.position = card.position;
    record.color = card.color;
    list.push_back(record);
  }
  return buildPlayerLookup(PlayerList(std::move(list)));
}

// Slot i gets id i and the position of template i, and nullopt leaves it empty. Slots beyond the
// template become CM, so lists longer or shorter than eleven work too.
std::vector<MyTeamSlot> slotsOf(const std::vector<std::optional<std::string>>& cards,
                                const QString& formation = QStringLiteral("4-3-3")) {
  std::vector<MyTeamSlot> slots;
  const FormationTemplates& templates = formationTemplatesOrFallback(formation);
  for (std::size_t i = 0; i < cards.size(); ++i) {
    MyTeamSlot slot{static_cast<std::int64_t>(i), std::nullopt,
                    i < templates.size() ? templates[i].position : QStringLiteral("CM")};
    if (cards[i]) slot.cardId = QString::fromStdString(*cards[i]);
    slots.push_back(slot);
  }
  return slots;
}

TEST(FormationsTest, TheFiveFormationsHoldTheirTemplatesInPickerOrder) {
  EXPECT_EQ(formationNames(), (QStringList{"4-3-3", "4-4-2", "4-2-3-1", "3-5-2", "4-1-2-1-2"}));
  // x5 and y5 are the point at index 5, which differs in all five formations, so two swapped
  // tables would be noticed.
  struct Case {
    const char* name;
    const char* positions;
    double x5, y5;
  };
  const Case cases[] = {
      {"4-3-3", "GK LB CB CB RB CM CM CM LW ST RW", 0.22, 0.50},
      {"4-4-2", "GK LB CB CB RB LM CM CM RM ST ST", 0.12, 0.48},
      {"4-2-3-1", "GK LB CB CB RB CDM CDM LAM CAM RAM ST", 0.35, 0.56},
      {"3-5-2", "GK CB CB CB LM CM CDM CM RM ST ST", 0.30, 0.50},
      {"4-1-2-1-2", "GK LB CB CB RB CDM LM RM CAM ST ST", 0.50, 0.58},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const FormationTemplates* templates = formationTemplates(QString::fromLatin1(c.name));
    ASSERT_NE(templates, nullptr);
    QStringList positions;
    for (const FormationSlotTemplate& slot : *templates) positions.append(slot.position);
    EXPECT_EQ(positions.join(' '), QString::fromLatin1(c.positions));
    EXPECT_DOUBLE_EQ((*templates)[5].x, c.x5);
    EXPECT_DOUBLE_EQ((*templates)[5].y, c.y5);
    EXPECT_DOUBLE_EQ((*templates)[0].y, 0.92);
  }
  // The trailing space is not trimmed, so the name counts as unknown and gives null.
  EXPECT_EQ(formationTemplates(QStringLiteral("4-3-3 ")), nullptr);
  // Compares addresses: the fallback is the 4-3-3 table itself, not a copy.
  EXPECT_EQ(&formationTemplatesOrFallback(QStringLiteral("5-3-2")),
            formationTemplates(QStringLiteral("4-3-3")));
}

TEST(FormationsTest, ChangingFormationPacksCardsToTheFrontOrChangesNothing) {
  MyTeam team;
  team.formation = QStringLiteral("4-3-3");
  // The cards sit at 0, 2, 7 and 10. With gaps between them, packing to the front and staying in
  // place give different results.
  team.slots = slotsOf({"a", std::nullopt, "c", std::nullopt, std::nullopt, std::nullopt,
                        std::nullopt, "h", std::nullopt, std::nullopt, "k"});
  team.updatedAt = 5;
  const MyTeam before = team;
  // An unknown formation refuses the change. The comparison with a copy taken before the call
  // would reveal a half-applied one.
  EXPECT_FALSE(team.changeFormation(QStringLiteral("4-5-1"), 99));
  EXPECT_EQ(team, before);

  ASSERT_TRUE(team.changeFormation(QStringLiteral("4-4-2"), 99));
  EXPECT_EQ(team.formation, "4-4-2");
  EXPECT_EQ(team.updatedAt, 99);
  ASSERT_EQ(team.slots.size(), 11u);
  const std::vector<QString> expected = {"a", "c", "h", "k"};
  // The cards keep their order and fill slots 0 to 3. k moves from RW at index 10 to CB at index
  // 3, so positions play no part in the packing.
  EXPECT_EQ(team.placedCardIds(), expected);
  EXPECT_EQ(team.slots[1].position, "LB");
  EXPECT_EQ(team.slots[3].cardId, QString("k"));
  EXPECT_FALSE(team.slots[4].cardId);
  for (std::size_t i = 0; i < team.slots.size(); ++i) EXPECT_EQ(team.slots[i].id, std::int64_t(i));
}

TEST(SquadMetricsTest, ChemistryFollowsLinksCapsAtThreeAndScoresIconsInPosition) {
  // Club, league and nation are the same for all eleven, which takes each card to its cap of 3 and
  // the squad to 11 * 3 = 33.
  const Card same{"s", 1, 2, 3, 80};
  std::vector<Card> eleven;
  std::vector<std::optional<std::string>> all;
  for (int i = 0; i < 11; ++i) {
    Card c = same;
    c.id = "s" + std::to_string(i);
    eleven.push_back(c);
    all.push_back(c.id);
  }
  const PlayerLookup sameLookup = lookupOf(eleven);

  // n1 to n3 share only their nation, and the noclub pair has nothing that could match. The icon's
  // color is padded and in mixed case, so it counts only if the text is trimmed and compared
  // without regard to case. It plays ST, which is slot 9 in 4-3-3; in slot 0, the goalkeeper's, it
  // has to rely on links.
  const PlayerLookup mixed = lookupOf({
      {"n1", 1, std::nullopt, 7, 70},
      {"n2", 2, std::nullopt, 7, 70},
      {"n3", 3, std::nullopt, 7, 70},
      {"noclub1", std::nullopt, std::nullopt, std::nullopt, 70},
      {"noclub2", std::nullopt, std::nullopt, std::nullopt, 70},
      {"icon", std::nullopt, std::nullopt, std::nullopt, 90, "ST", "  Icon_Gold "},
  });
  struct Case {
    const char* what;
    std::vector<MyTeamSlot> slots;
    const PlayerLookup* lookup;
    int chemistry;
  };
  std::vector<std::optional<std::string>> none(11, std::nullopt);
  // Places a few ids by slot index and leaves the rest empty. A count other than eleven builds a
  // squad of the wrong size, for which links score nothing but an icon in position keeps its 3.
  auto with = [&](std::vector<std::pair<int, std::string>> placed, std::size_t count = 11) {
    std::vector<std::optional<std::string>> cards(count, std::nullopt);
    for (auto& [index, id] : placed) cards[index] = id;
    return slotsOf(cards);
  };
  // In the case of two nation links, n1 links to n2 and n2 to n3, but n1 and n3 do not link. The
  // middle card scores 2 and the outer ones 1 each, 4 in all; linking every pair would give 6.
  const std::vector<Case> cases = {
      {"empty squad", slotsOf(none), &sameLookup, 0},
      {"no slots", {}, &sameLookup, 0},
      {"eleven alike", slotsOf(all), &sameLookup, 33},
      {"one nation link", with({{8, "n1"}, {9, "n2"}}), &mixed, 2},
      {"two nation links", with({{8, "n1"}, {9, "n2"}, {10, "n3"}}), &mixed, 1 + 2 + 1},
      {"absent clubs never match", with({{0, "noclub1"}, {1, "noclub2"}}), &mixed, 0},
      {"icon out of position scores by links", with({{0, "icon"}, {1, "noclub1"}}), &mixed, 0},
      {"icon in position", with({{9, "icon"}}), &mixed, 3},
      {"missing card", with({{9, "unknown"}}), &mixed, 0},
      {"ten slots ignore links", with({{8, "n1"}, {9, "n2"}}, 10), &mixed, 0},
      {"ten slots keep icons", with({{9, "icon"}}, 10), &mixed, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(squadChemistry(c.slots, *c.lookup), c.chemistry);
  }
}

TEST(SquadMetricsTest, StarsComeFromTheTruncatedAverageOfRatedCards) {
  struct Case {
    std::vector<std::optional<std::int64_t>> ratings;
    int average;
    int stars;
  };
  // {90, 89} averages 89.5 and is cut to 89, which stays at 4 stars where rounding up would reach
  // 90 and 5. An unrated card is left out of the divisor as well: 80 with an unrated one is 80,
  // not 40. With nothing rated the average is 0, yet one star remains.
  const std::vector<Case> cases = {
      {{}, 0, 1},
      {{std::nullopt}, 0, 1},
      {{90, 89}, 89, 4},
      {{84, 85}, 84, 3},
      {{70}, 70, 2},
      {{69}, 69, 1},
      {{90}, 90, 5},
      {{80, std::nullopt}, 80, 3},
      // Out of range reads as unrated: it lifts no average and lowers none.
      {{150, 80}, 80, 3},
      {{1'000'000'000, 99}, 99, 5},
      {{-5, 90}, 90, 5},
      {{150}, 0, 1},
  };
  for (const Case& c : cases) {
    std::vector<Card> cards;
    std::vector<std::optional<std::string>> placed;
    for (std::size_t i = 0; i < c.ratings.size(); ++i) {
      cards.push_back(
          {"r" + std::to_string(i), std::nullopt, std::nullopt, std::nullopt, c.ratings[i]});
      placed.push_back(cards.back().id);
    }
    // Every case also holds an id the lookup lacks, which must not enter the average.
    placed.push_back("missing");
    const PlayerLookup lookup = lookupOf(cards);
    const auto slots = slotsOf(placed);
    EXPECT_EQ(squadAverageRating(slots, lookup), c.average);
    EXPECT_EQ(squadStarRating(slots, lookup), c.stars);
  }
}

TEST(SquadMetricsTest, SummaryTextCountsWhatIsShortOfMax) {
  // Values outside 0 to 33 are accepted: 40 still reads as the maximum, and -4 is 33 + 4 = 37
  // short of it.
  EXPECT_EQ(chemistrySummaryText(33), "Max chemistry");
  EXPECT_EQ(chemistrySummaryText(40), "Max chemistry");
  EXPECT_EQ(chemistrySummaryText(32), "1 short of max");
  EXPECT_EQ(chemistrySummaryText(0), "33 short of max");
  EXPECT_EQ(chemistrySummaryText(-4), "37 short of max");
  EXPECT_TRUE(isIconOrHeroColor(std::string(" SUPER_HERO\n")));
  EXPECT_FALSE(isIconOrHeroColor(std::nullopt));
  EXPECT_TRUE(isInCardPosition(QStringLiteral(" st"), std::string("ST\n")));
  // Two empty positions are no match here, although cardFitsSlot lets an empty position into a
  // slot with an empty one. The two checks are not interchangeable.
  EXPECT_FALSE(isInCardPosition(QStringLiteral(""), std::string("")));
}

TEST(SlotPositionCompatibilityTest, SlotsAcceptTheirTableRowOrOnlyThemselves) {
  struct Case {
    const char* slot;
    const char* card;
    bool fits;
  };
  // The relation is not symmetric, and a slot need not accept its own name: LB takes an LWB while
  // LWB refuses an LB, and LAM takes a CAM but not a LAM.
  const Case cases[] = {
      {"ST", "ST", true},   {"ST", "CF", true},    {"ST", "LF", true},   {"ST", "RF", true},
      {"ST", "CAM", false}, {"st", "cf", true},    {"LAM", "CAM", true}, {"LAM", "LAM", false},
      {"RAM", "RW", true},  {"RAM", "RAM", false}, {"LWB", "LWB", true}, {"LWB", "LB", false},
      {"LB", "LWB", true},  {"CAM", "cam", true},  {"GK", "CB", false},  {"", "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.slot) + " " + c.card);
    // Two steps: the slot is turned into its list of accepted positions, then the card is looked
    // up in it. Case does not matter, as "st" with "cf" shows.
    EXPECT_EQ(cardFitsSlot(QString::fromLatin1(c.card),
                           acceptedCardPositions(QString::fromLatin1(c.slot))),
              c.fits);
  }
}

TEST(SquadPitchLayoutTest, SizesThePitchAndPlacesSlotsAtTheirPoints) {
  struct Case {
    const char* what;
    double w, h;
    bool pad;
    double pitchW, pitchH, slotW, slotH, cardH, radius;
    bool compact;
  };
  // Each row meets another limit. The pitch is 1.36 times as high as wide: 390 * 1.36 = 530.4 fits
  // into 700, but at a height of 300 the height decides and the width becomes 300 / 1.36 =
  // 220.588. The wide phone stops at 430 and the tablet at 650.
  const Case cases[] = {
      {"phone", 390, 700, false, 390, 530.4, 63.18, 89.7156, 87.75, 12.636, true},
      {"phone short", 390, 300, false, 220.588, 300, 54, 76.68, 75, 10.8, true},
      {"phone wide", 600, 2000, false, 430, 584.8, 69.66, 98.9172, 96.75, 13.932, true},
      {"tablet", 1000, 900, true, 650, 884, 105.3, 149.526, 146.25, 21.06, false},
  };
  MyTeam team;
  team.formation = QStringLiteral("4-3-3");
  team.slots = slotsOf(std::vector<std::optional<std::string>>(11, std::nullopt));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const SquadPitchLayout layout = squadPitchLayout(c.w, c.h, c.pad, team);
    EXPECT_NEAR(layout.pitchWidth, c.pitchW, 0.01);
    EXPECT_NEAR(layout.pitchHeight, c.pitchH, 0.01);
    // A slot is 0.162 of the pitch width, 390 * 0.162 = 63.18, and 1.42 times as high. On the
    // short phone this would give about 35.7, so the minimum of 54 takes over, and the card height
    // and radius follow from it.
    EXPECT_NEAR(layout.slotWidth, c.slotW, 0.01);
    EXPECT_NEAR(layout.slotHeight, c.slotH, 0.01);
    EXPECT_NEAR(layout.cardHeight, c.cardH, 0.01);
    EXPECT_NEAR(layout.cardCornerRadius, c.radius, 0.01);
    EXPECT_EQ(layout.compact, c.compact);
    EXPECT_EQ(layout.panelCornerRadius, c.pad ? 30 : 26);
  }
  const SquadPitchLayout phone = squadPitchLayout(390, 700, false, team);
  // The inset is 0.6 of a slot width, 63.18 * 0.6 = 37.908. That is more than half a slot, so a
  // slot centred on the edge of the usable area still lies within the pitch.
  EXPECT_NEAR(phone.insetX, 37.908, 0.01);
  EXPECT_NEAR(phone.usableHeight, 437.10, 0.01);
  EXPECT_NEAR(phone.cardInset, 2.843, 0.01);
  // Template points are fractions of the usable area and have to be offset by the inset; the
  // goalkeeper's point is 0.5, 0.92.
  EXPECT_NEAR(phone.slots[0].centerX, phone.insetX + phone.usableWidth * 0.5, 1e-9);
  EXPECT_NEAR(phone.slots[0].centerY, phone.insetY + phone.usableHeight * 0.92, 1e-9);

  MyTeam odd = team;
  odd.formation = QStringLiteral("9-9-9");
  // The point is looked up by the slot's id, not by its place in the list. -2 and 11 fall outside
  // the eleven points, so these slots go to the middle of the usable area.
  odd.slots[3].id = -2;
  odd.slots[4].id = 11;
  const SquadPitchLayout oddLayout = squadPitchLayout(390, 700, false, odd);
  EXPECT_EQ(oddLayout.slots[1].centerX, phone.slots[1].centerX);  // "4-3-3"'s points
  for (int i : {3, 4}) {
    EXPECT_NEAR(oddLayout.slots[i].centerX, phone.insetX + phone.usableWidth * 0.5, 1e-9);
    EXPECT_NEAR(oddLayout.slots[i].centerY, phone.insetY + phone.usableHeight * 0.5, 1e-9);
  }
  // NaN compares false with everything, so a plain minimum or maximum can let it through; the
  // pitch still has to come out with width 0.
  const SquadPitchLayout zero = squadPitchLayout(-5, std::nan(""), false, team);
  EXPECT_EQ(zero.pitchWidth, 0);
}

TEST(OwnedCardSearchTest, SearchKeysFoldCaseAccentsWidthScriptAndPunctuation) {
  struct Case {
    const char* text;
    const char* key;
  };
  // Text and query meet in the same key: "rare gold" as typed and the stored "rare_gold" both
  // become "raregold". Text without letters or digits gives an empty key.
  const Case cases[] = {
      {"   ", ""},
      {"rare gold", "raregold"},
      {"rare_gold", "raregold"},
      {"Zoë Ålmqvist", "zoealmqvist"},
      {"ＡＢＣ１２", "abc12"},
      {"Müller-Lüdenscheidt", "mullerludenscheidt"},
      {"Дмитрий", "dmitrij"},
      {"😀⚽️", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(foldSearchKey(QString::fromUtf8(c.text)), QString::fromUtf8(c.key));
  }
  // A long text has to come through whole, which a fixed-size conversion buffer would cut short.
  const QString huge(5000, QChar(u'é'));
  EXPECT_EQ(foldSearchKey(huge), QString(5000, QChar(u'e')));
  EXPECT_EQ(keepAlphanumerics(QString()), QString());
  // The last character takes two UTF-16 units, and neither is a digit by itself, so the filter has
  // to go by code point.
  EXPECT_EQ(keepAlphanumerics(QString::fromUtf8("a-b 1\xF0\x9D\x9F\x98")),
            QString::fromUtf8("ab1\xF0\x9D\x9F\x98"));  // a mathematical digit outside the BMP
  EXPECT_EQ(QString::fromLatin1(makePosixLocale().getName()), "en_US_POSIX");
}

TEST(OwnedCardRowsTest, RowsSkipExcludedUnknownAndEmptyEntriesAndMergeRepeats) {
  const PlayerLookup lookup = lookupOf({{"a"}, {"b"}, {"c"}});
  // a appears twice and adds up to 1 + 2 = 3 at its first place. The empty id goes, and so does c
  // with its count of 0. zz stays, since this step does not consult the lookup; makeOwnedCardRows
  // is what drops it.
  const std::vector<CardCount> owned = {{"a", 1}, {"", 3},  {"b", 2}, {"zz", 1},
                                        {"a", 2}, {"c", 0}, {"b", -5}};
  // A count below 1 adds nothing, so the later -5 takes nothing from b.
  EXPECT_EQ(sanitizedOwnedCards(owned), (std::vector<CardCount>{{"a", 3}, {"b", 2}, {"zz", 1}}));
  // b is excluded by the second argument and zz is not in the lookup, so four entries give two
  // rows, in the order they came.
  const std::vector<OwnedCardRow> rows =
      makeOwnedCardRows({{"a", 1}, {"b", 1}, {"c", 1}, {"zz", 1}}, {"b"}, lookup);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].id, "a");
  EXPECT_EQ(rows[1].id, "c");
  // The total is added only when it differs from the number shown.
  EXPECT_EQ(ownedCardCountLabel(24, 30), "24 shown of 30");
  EXPECT_EQ(ownedCardCountLabel(24, 24), "24 shown");
  EXPECT_EQ(ownedCardCountLabel(0, 0), "0 shown");
  // The entries come out sorted by id with a count of 1 each.
  EXPECT_EQ(ownedIdsAsEntries({"m", "b", "x"}),
            (std::vector<CardCount>{{"b", 1}, {"m", 1}, {"x", 1}}));
  EXPECT_TRUE(ownedIdsAsEntries({}).empty());
}

TEST(OwnedCardRowsTest, FilterKeepsFittingMatchesAndSortsStablyByRating) {
  // p1 and p3 share the rating 80, so only a stable sort keeps them in this order. p4 has no
  // rating and goes last.
  std::vector<Card> cards = {
      {"p1", {}, {}, {}, 80, "CAM", "rare_gold"}, {"p2", {}, {}, {}, 85, "LAM", "gold"},
      {"p3", {}, {}, {}, 80, "CM", "bronze"},     {"p4", {}, {}, {}, std::nullopt, "LW", "gold"},
      {"p5", {}, {}, {}, 90, "ST", "rare_gold"},
  };
  const PlayerLookup lookup = lookupOf(cards);
  std::vector<CardCount> owned;
  for (const Card& card : cards) owned.push_back({QString::fromStdString(card.id), 1});
  const std::vector<OwnedCardRow> rows = makeOwnedCardRows(owned, {}, lookup);
  // Joining the ids into one string makes a wrong order fail as well as a wrong selection.
  auto ids = [](const std::vector<OwnedCardRow>& list) {
    QStringList out;
    for (const OwnedCardRow& row : list) out.append(row.id);
    return out.join(',');
  };
  struct Case {
    bool position;
    const char* search;
    bool sort;
    const char* expected;
  };
  // With the position filter on, the LAM slot keeps the CAM, CM and LW cards and drops p2, whose
  // own position is LAM. The search covers more than one field: "rare gold" hits the color, "cam"
  // the position, and "P4" the id that also serves as the name.
  const Case cases[] = {
      {true, "", true, "p1,p3,p4"},         {false, "", true, "p5,p2,p1,p3,p4"},
      {false, "", false, "p1,p2,p3,p4,p5"}, {false, "rare gold", true, "p5,p1"},
      {false, "cam", false, "p1"},          {true, "P4", true, "p4"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.search);
    // The filter takes a search key that is already folded, so a caller has to run foldSearchKey
    // on the typed text first.
    const OwnedCardFilter filter{QStringLiteral("LAM"), c.position,
                                 foldSearchKey(QString::fromLatin1(c.search)), c.sort};
    EXPECT_EQ(ids(filterOwnedCardRows(rows, filter)), QString::fromLatin1(c.expected));
  }
}

}  // namespace
}  // namespace ostrel::testing
