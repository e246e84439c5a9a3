/*
 * Checks the plain functions that turn a card's colour key, a width, a moment in time or a run of
 * random bytes into the look of the reveal: glow and text colours, background source, face frame,
 * card size, falling badges and confetti. Nothing here needs a fixture, because time, randomness
 * and the bundle are passed in as arguments, the last as a lambda. Most tests walk a table of
 * cases, and the expected numbers are written out as the formulas they come from.
 */
#include <gtest/gtest.h>

#include <QMap>
#include <cmath>

#include "packs/reveal/CinematicRules.h"
#include "packs/reveal/PackOpeningCinematicRules.h"
#include "support/ScriptedRandom.h"

namespace ostrel::testing {
namespace {

// Expected colours are built from fractions through floats, and QColor compares its stored
// channels exactly, so a small change to one fraction in the rules can show up as a mismatch.
QColor rgb(double r, double g, double b, double a = 1) {
  return QColor::fromRgbF(static_cast<float>(r), static_cast<float>(g), static_cast<float>(b),
                          static_cast<float>(a));
}

// The two text foregrounds: the light one is paired below with a dark second colour, the dark one
// with a white one.
const QColor kLight = rgb(0.95, 0.85, 0.6);
const QColor kDark = rgb(0.08, 0.1, 0.15);

// The match key is the trimmed lower-case key; the asset key also turns spaces into underscores
// and maps "icons" to "icon" and "sliver" to "silver". So " Rare Gold\n" becomes "rare gold" and
// then "rare_gold". When several words fit, the order decides the glow: "toty_icon" takes the toty
// blue and not the icon colour, while "future_stars_icon" takes the icon colour and not the purple
// of "future_stars".
TEST(PackOpeningCinematicRulesTest, MatchAndAssetKeysGlowAndTextPalettes) {
  struct Case {
    QString key;
    QString match;
    QString asset;
    QColor glow;
    CinematicTextPalette palette;
  };
  // The glow of a key that no word of the table fits. The empty key takes it too, and so does
  // "platinum", which still has a text palette of its own.
  const QColor fallbackGlow = rgb(0.55, 0.35, 0.75);
  const CinematicTextPalette lightText{kLight, rgb(0, 0, 0, 0.65)};
  const CinematicTextPalette darkOnWhite55{kDark, rgb(1, 1, 1, 0.55)};
  // Differs from the one above in the white's opacity alone. "rare gold" and "bronze" use it, but
  // "totw_gold" has light text, so containing "gold" is not enough.
  const CinematicTextPalette darkOnWhite45{kDark, rgb(1, 1, 1, 0.45)};
  const Case cases[] = {
      {" Rare Gold\n", "rare gold", "rare_gold", rgb(0.85, 0.7, 0.3), darkOnWhite45},
      {"icons", "icons", "icon", rgb(0.82, 0.78, 0.68), darkOnWhite55},
      // "sliver" names the silver background but matches no word of the tables.
      {"sliver", "sliver", "silver", fallbackGlow, lightText},
      {"toty_icon", "toty_icon", "toty_icon", rgb(0.15, 0.55, 1), darkOnWhite55},
      {"TOTY_HERO", "toty_hero", "toty_hero", rgb(0.15, 0.55, 1), lightText},
      {"fut_birthday_hero", "fut_birthday_hero", "fut_birthday_hero", rgb(0.2, 0.45, 0.7),
       lightText},
      {"future_stars_icon", "future_stars_icon", "future_stars_icon", rgb(0.82, 0.78, 0.68),
       darkOnWhite55},
      {"future_stars", "future_stars", "future_stars", rgb(0.6, 0.2, 0.85), lightText},
      {"totw_gold", "totw_gold", "totw_gold", rgb(0.85, 0.7, 0.3), lightText},
      {"bronze", "bronze", "bronze", rgb(0.72, 0.52, 0.35), darkOnWhite45},
      {"Winter Wildcard", "winter wildcard", "winter_wildcard", rgb(0.3, 0.7, 0.95), darkOnWhite55},
      {"halloween", "halloween", "halloween", rgb(0.95, 0.55, 0.15), lightText},
      {"moments", "moments", "moments", rgb(0.9, 0.45, 0.55), lightText},
      {"platinum", "platinum", "platinum", fallbackGlow, darkOnWhite55},
      {"unheard_of", "unheard_of", "unheard_of", fallbackGlow, lightText},
      {"", "", "", fallbackGlow, lightText},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key.toStdString());
    EXPECT_EQ(revealMatchKey(c.key), c.match);
    EXPECT_EQ(revealAssetKey(c.key), c.asset);
    EXPECT_EQ(revealGlowColor(c.key), c.glow);
    EXPECT_EQ(revealTextPalette(c.key, false), c.palette);
    // The review placeholder mode has one palette for every key.
    EXPECT_EQ(revealTextPalette(c.key, true),
              (CinematicTextPalette{rgb(0.98, 0.91, 0.72), rgb(0, 0, 0, 0.9)}));
  }
}

TEST(PackOpeningCinematicRulesTest, CardBackgroundTakesTheFirstSourceThatYields) {
  // One remote picture serves all the cases; a case without it passes a null QImage, which stands
  // for a picture that has not arrived.
  QImage remote(4, 4, QImage::Format_ARGB32);
  remote.fill(Qt::red);
  struct Case {
    const char* name;
    QString key;
    QStringList bundle;  // pictures the bundle holds
    bool withRemote;
    CardBackgroundSource expected;
  };
  // "toty_hero" is left out on purpose, so that the search has to go on to its numbered pictures.
  const QStringList standard = {
      "gold", kRevealGenericCardBackground, "toty_hero 2", "toty_hero 3", "silver", "icon"};
  // For the keys with path characters the bundle claims to hold "../gold" and "__gold". A lookup
  // under the raw key, or under one with its characters swapped for underscores, would therefore
  // succeed and show up as the wrong source.
  const Case cases[] = {
      {"bundle picture of the key", "gold", standard, true, {CardBackgroundSource::Bundle, "gold"}},
      {"toty_hero without its first picture",
       "TOTY_HERO",
       standard,
       true,
       {CardBackgroundSource::Bundle, "toty_hero 2"}},
      {"toty_hero with all three",
       "toty_hero",
       standard + QStringList{"toty_hero"},
       false,
       {CardBackgroundSource::Bundle, "toty_hero"}},
      {"sliver shows silver", "sliver", standard, false, {CardBackgroundSource::Bundle, "silver"}},
      {"icons show icon", " Icons ", standard, false, {CardBackgroundSource::Bundle, "icon"}},
      {"no bundle picture: the remote one",
       "showdown",
       standard,
       true,
       {CardBackgroundSource::Remote, QString()}},
      {"no remote one yet: the generic picture",
       "showdown",
       standard,
       false,
       {CardBackgroundSource::Bundle, kRevealGenericCardBackground}},
      {"nothing at all: the symbol",
       "showdown",
       {},
       false,
       {CardBackgroundSource::Symbol, "photo"}},
      // A key that could name a path finds no bundle file at all.
      {"hostile key",
       "../gold",
       standard + QStringList{"../gold", "__gold"},
       false,
       {CardBackgroundSource::Bundle, kRevealGenericCardBackground}},
      {"hostile key with a remote picture",
       "gold/../../x",
       standard,
       true,
       {CardBackgroundSource::Remote, QString()}},
      {"hostile key, empty bundle", "a%2Fb", {}, false, {CardBackgroundSource::Symbol, "photo"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QStringList asked;
    // Plays the bundle: it notes each name it is asked for, whether or not the picture exists, and
    // answers nullopt for a missing one so that the search moves on.
    auto bundle = [&](const QString& name) -> std::optional<QImage> {
      asked.append(name);
      if (!c.bundle.contains(name)) return std::nullopt;
      QImage image(2, 2, QImage::Format_ARGB32);
      image.fill(Qt::blue);
      return image;
    };
    const ChosenCardBackground chosen =
        chooseRevealCardBackground(c.key, c.withRemote ? remote : QImage(), bundle);
    EXPECT_EQ(chosen.source, c.expected);
    // The symbol is the one source that comes without an image; the others must deliver the
    // picture they name.
    EXPECT_EQ(chosen.image.isNull(), c.expected.kind == CardBackgroundSource::Symbol);
    // Looks at the questions and not just the result: a lookup that failed by luck would still be
    // caught here. The numbered toty_hero names are let through by their prefix.
    for (const QString& name : asked) {
      EXPECT_TRUE(isBundleSafeName(name) || name.startsWith(QLatin1String("toty_hero ")))
          << name.toStdString();
    }
  }
  // The complete order for the longest case. The generic picture stands after the remote one,
  // which is why it can fill in until the download arrives and then give way.
  EXPECT_EQ(revealCardBackgroundOrder("toty_hero"),
            (std::vector<CardBackgroundSource>{
                {CardBackgroundSource::Bundle, "toty_hero"},
                {CardBackgroundSource::Bundle, "toty_hero 2"},
                {CardBackgroundSource::Bundle, "toty_hero 3"},
                {CardBackgroundSource::Remote, QString()},
                {CardBackgroundSource::Bundle, kRevealGenericCardBackground},
                {CardBackgroundSource::Symbol, "photo"},
            }));
}

TEST(PackOpeningCinematicRulesTest, FaceFramingBySizeAndKey) {
  struct Case {
    QString key;
    std::optional<qsizetype> bytes;
    bool framed;
    FaceFrameFractions fractions;
  };
  // The fractions used for keys that are neither an icon nor one of the special heroes.
  const FaceFrameFractions standard{0.62, 0.48, 0.375};
  // A face is framed because of its key or because its data is small. For "toty" the limit is
  // 20480 bytes inclusive, so 20481 is plain; an unknown size does not count as small, but zero
  // bytes do. "iconswap" shows that the icon rule does not need a whole word, and "
  // Knockout_Royalty_Hero" that the key is trimmed and lower-cased first.
  const Case cases[] = {
      {"gold", 50000, true, standard},
      {"toty", 50000, false, standard},
      {"toty", 20480, true, standard},
      {"toty", 20481, false, standard},
      {"toty", std::nullopt, false, standard},
      {"toty", 0, true, standard},
      {"toty_icon", 50000, true, {0.8, 0.64, 0.39}},
      {"fantasy_ut_hero", std::nullopt, true, {0.82, 0.66, 0.39}},
      {" Knockout_Royalty_Hero", 90000, true, {0.82, 0.66, 0.4}},
      {"iconswap", 90000, true, {0.8, 0.64, 0.39}},
      {"squad_foundations", std::nullopt, true, standard},
      {"rare gold", 90000, false, standard},  // the inner space keeps it off the list
  };
  for (const Case& c : cases) {
    // The -1 belongs to the trace text alone and tells an unknown size from a size of 0.
    SCOPED_TRACE(c.key.toStdString() + " " + std::to_string(c.bytes.value_or(-1)));
    EXPECT_EQ(revealUsesFramedFace(c.key, c.bytes), c.framed);
    EXPECT_EQ(revealFaceFrameFractions(c.key), c.fractions);
  }
}

TEST(PackOpeningCinematicRulesTest, CardSizesAndBadgeIntroSide) {
  struct Case {
    double width;
    bool regular;
    double cardWidth;
  };
  // On a phone the card takes 0.72 of the width up to 360: 390 gives 280.8, while 600 would give
  // 432 and is held at 360. The regular layout reaches 440 at 1024. A width of zero or less gives
  // an empty card and no negative size.
  const Case cases[] = {
      {390, false, 280.8}, {1024, true, 440}, {600, false, 360}, {0, false, 0}, {-5, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    const RevealCardSize size = revealCardSize(c.width, c.regular);
    EXPECT_NEAR(size.width, c.cardWidth, 1e-9);
    EXPECT_NEAR(size.height, 1.45 * c.cardWidth, 1e-9);
  }
  EXPECT_NEAR(revealCardSize(390, false).height, 407.16, 1e-9);
  EXPECT_NEAR(revealCardSize(1024, true).height, 638, 1e-9);
  // QML asks with the window's width: tablets from 700 points.
  const CinematicRules rules;
  EXPECT_DOUBLE_EQ(rules.cardSize(1024, 1024).value("width").toDouble(), 440);
  // One point below the tablet limit: the phone cap of 360 still applies.
  EXPECT_DOUBLE_EQ(rules.cardSize(699, 699).value("width").toDouble(), 360);
  EXPECT_DOUBLE_EQ(rules.cardSize(390, 390).value("height").toDouble(), 1.45 * 280.8);
  // The side is 0.3 times the 390, not the 844, which makes 117; large windows stop at 210.
  EXPECT_NEAR(badgeIntroSide(390, 844), 117, 1e-9);
  EXPECT_NEAR(badgeIntroSide(5000, 5000), 210, 1e-9);
}

TEST(PackOpeningCinematicRulesTest, IdentityRainPiecesAndTheirPlacesAtATime) {
  EXPECT_TRUE(makeIdentityRainPieces(std::nullopt, std::nullopt, std::nullopt).empty());
  // The index is not the place in the list: the piece at place 7 carries index 11, and the last of
  // the 18 carries 26. Lane, period and size follow from the index, and each kind brings its own
  // phase offset.
  const std::vector<CinematicBadgeRainPiece> all = makeIdentityRainPieces(73, 14, 13);
  ASSERT_EQ(all.size(), 18u);
  EXPECT_EQ(all.front().identity(), "clubs-c_73-0");
  EXPECT_EQ(all[4].identity(), "clubs-c_73-4");
  EXPECT_EQ(all[7].identity(), "nations-n_14-11");
  EXPECT_EQ(all[7].phaseOffset, 0.42);
  EXPECT_EQ(all.back().identity(), "leagues-l_13-26");
  EXPECT_EQ(all.back().phaseOffset, 0.68);
  // The league pieces start at index 23 even without club and nation, so leaving out one kind does
  // not change how the others fall.
  const std::vector<CinematicBadgeRainPiece> leagueOnly =
      makeIdentityRainPieces(std::nullopt, std::nullopt, 5);
  ASSERT_EQ(leagueOnly.size(), 4u);
  EXPECT_EQ(leagueOnly.front().index, 23);

  // Chip 0 of the club at t = 0 on a phone: lane 0.09, period 2.55 s.
  const CinematicBadgeRainPiece& first = all.front();
  RainChipPlacement at = identityRainPlacement(first, 0, 390, 844);
  // The progress at t = 0 is the club's phase offset of 0.08 plus the lane of 0.09, so 0.17. A
  // cycle covers 1.3 heights and starts 0.16 above the top: here y is (0.221 - 0.16) x 844, about
  // 51.5, and a full cycle ends at 1.14 heights, below the bottom edge.
  const double p0 = 0.08 + 0.09;
  EXPECT_NEAR(at.x, 0.19 * 1.04 * 390 - 0.02 * 390, 1e-9);
  EXPECT_NEAR(at.y, p0 * 1.3 * 844 - 0.16 * 844, 1e-9);
  EXPECT_NEAR(at.side, 24, 1e-9);
  EXPECT_NEAR(at.angle, 36 * 0.09, 1e-9);
  EXPECT_NEAR(at.opacity, 0.82, 1e-9);
  EXPECT_NEAR(at.scale, 0.86 + 0.18 * std::sin(M_PI * p0), 1e-9);
  // Half a period later it has fallen half the cycle and turned 24 degrees a second.
  at = identityRainPlacement(first, 1.275, 390, 844);
  // The progress is now 0.67, which puts the chip at 0.711 of the height, about 600.
  EXPECT_NEAR(at.y, (p0 + 0.5) * 1.3 * 844 - 0.16 * 844, 1e-9);
  EXPECT_NEAR(at.angle, 24 * 1.275 + 36 * 0.09, 1e-9);
  // A whole period later it is back where it was.
  EXPECT_NEAR(identityRainPlacement(first, 2.55, 390, 844).y,
              identityRainPlacement(first, 0, 390, 844).y, 1e-6);
  // Odd chips turn the other way; chip sides grow by 4 with i mod 3 and stop at 44.
  const RainChipPlacement odd = identityRainPlacement(all[1], 10, 390, 844);
  EXPECT_LT(odd.angle, 0);
  EXPECT_NEAR(odd.side, 28, 1e-9);
  EXPECT_NEAR(identityRainPlacement(all[2], 10, 390, 844).side, 32, 1e-9);
  EXPECT_NEAR(identityRainPlacement(all[0], 10, 2000, 844).side, 44, 1e-9);
  // Opacity: a fade-in to 1, the 0.82 plateau, a fade-out from 1.
  CinematicBadgeRainPiece probe{0, "c_1", "clubs", 0};
  struct Fade {
    double p;
    double opacity;
  };
  // The first and last values lie half way through the two fades, so both expect 0.5; the middle
  // one lies on the plateau.
  for (const Fade f : {Fade{0.04, 0.5}, Fade{0.5, 0.82}, Fade{0.93, 0.5}}) {
    SCOPED_TRACE(f.p);
    // Index 0 has lane 0.09 and period 2.55 s: t makes the wanted progress.
    const double t = (f.p - 0.09 + (f.p < 0.09 ? 1 : 0)) * 2.55;
    EXPECT_NEAR(identityRainPlacement(probe, t, 390, 844).opacity, f.opacity, 1e-9);
  }
  // Time zero is midnight UTC at the start of 2001, so one minute past it must read 60.
  EXPECT_NEAR(secondsSinceReferenceDate(QDateTime(QDate(2001, 1, 1), QTime(0, 1), Qt::UTC)), 60,
              1e-9);
}

TEST(PackOpeningCinematicRulesTest, ConfettiPiecesFromTheInjectedRandomness) {
  const QColor cyan = confettiColor(0);
  const QColor green = confettiColor(1);
  const QColor blue = confettiColor(2);
  EXPECT_NE(cyan, green);
  EXPECT_NE(green, blue);
  // The colours repeat every six pieces, and the second half of the six swaps blue and green. The
  // loop below reads this table by index, so it needs at least kConfettiPieceCount entries.
  const QColor expected[] = {cyan, green, blue, cyan, blue, green,
                             cyan, green, blue, cyan, blue, green};
  for (int i = 0; i < kConfettiPieceCount; ++i) EXPECT_EQ(confettiColor(i), expected[i]) << i;

  // Four values and a 16-byte id per piece: all ones give the top of every range, zeros the
  // bottom.
  ScriptedRandom random;
  // 32 bytes make the four values of 8 bytes each, followed by the id, so a piece uses 48 bytes.
  // Both pieces are queued up front and are drawn in this order.
  random.append(QByteArray(32, char(0xff)) + QByteArray(16, char(1)));
  random.append(QByteArray(32, char(0)) + QByteArray(16, char(2)));
  // The highest values give x = the full width, a turn of 360 degrees, a delay of 0.6 and a
  // duration of 2.2 seconds. The colour comes from the index 4, not from the random bytes.
  const ConfettiPiece top = makeConfettiPiece(4, 390, random);
  EXPECT_DOUBLE_EQ(top.x, 390);
  EXPECT_DOUBLE_EQ(top.rotation, 360);
  EXPECT_DOUBLE_EQ(top.delay, 0.6);
  EXPECT_DOUBLE_EQ(top.duration, 2.2);
  EXPECT_EQ(top.color, blue);
  const ConfettiPiece bottom = makeConfettiPiece(5, 0, random);
  EXPECT_DOUBLE_EQ(bottom.x, 0);
  EXPECT_DOUBLE_EQ(bottom.rotation, 0);
  EXPECT_DOUBLE_EQ(bottom.delay, 0);
  EXPECT_DOUBLE_EQ(bottom.duration, 1.2);
  // The ids were fed from different bytes, so equal ids would mean that the id does not come from
  // the source.
  EXPECT_NE(top.id, bottom.id);
  // Nothing is left over, so the two pieces drew exactly the 96 bytes that were queued.
  EXPECT_EQ(random.remaining(), 0);
}

}  // namespace
}  // namespace ostrel::testing
