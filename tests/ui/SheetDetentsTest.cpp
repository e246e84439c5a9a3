/*
 * Checks the arithmetic of a bottom sheet: how high each detent stands in its container, and which
 * detent a released drag ends at. Both rules are tested as plain functions, then through the
 * object that takes detents as QML writes them, whose list of heights is fed back into the release
 * rule.
 */
#include <gtest/gtest.h>

#include <vector>

#include "ui/SheetDetents.h"

namespace ostrel {
namespace {

using Kind = SheetDetent::Kind;

TEST(SheetDetents, HeightsOfTheDetents) {
  struct Case {
    SheetDetent detent;
    double container;
    double topInset;
    double expected;
  };
  // Medium is half the container, 844 / 2 = 422; large leaves the top inset and 10 more, 844 - 47
  // - 10 = 787. Large also caps the others, so in a container of 10 even medium is 0.
  const Case cases[] = {
      {{Kind::Medium}, 844, 47, 422},       {{Kind::Large}, 844, 47, 787},
      {{Kind::Height, 240}, 844, 47, 240},  {{Kind::Height, 360}, 844, 0, 360},
      {{Kind::Height, 2000}, 844, 47, 787}, {{Kind::Medium}, 10, 0, 0},
      {{Kind::Large}, -50, 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(sheetDetentHeight(c.detent, c.container, c.topInset), c.expected)
        << static_cast<int>(c.detent.kind) << " in " << c.container;
  }
}

TEST(SheetDetents, WhereTheSheetGoesWhenReleased) {
  const std::vector<double> two = {422, 787};
  const std::vector<double> one = {240};
  struct Case {
    const char* what;
    const std::vector<double>* heights;
    int current;
    double drag;
    double velocity;
    bool dismissible;
    int expected;
  };
  // Positive drag is downwards and shortens the sheet. From 422, a drag of 250 leaves 172, under
  // half the lowest detent (211), so the sheet goes, which is -1. From 787, a drag of 150 leaves
  // 637, nearer to 787 than to 422. A velocity of 1200 overrides distance; 500 does not.
  const Case cases[] = {
      {"small drag springs back", &two, 0, 100, 0, true, 0},
      {"drag below half the lowest dismisses", &two, 0, 250, 0, true, -1},
      {"the same drag cannot dismiss a locked sheet", &two, 0, 250, 0, false, 0},
      {"drag up moves to the nearer larger detent", &two, 0, -300, 0, true, 1},
      {"short drag up stays", &two, 0, -100, 0, true, 0},
      {"drag down from large to medium", &two, 1, 300, 0, true, 0},
      {"flick down from large goes one lower", &two, 1, 20, 1200, true, 0},
      {"flick down from the lowest dismisses", &two, 0, 20, 1200, true, -1},
      {"a locked sheet ignores the flick", &two, 0, 20, 1200, false, 0},
      {"flick up goes one higher", &two, 0, -20, -1200, true, 1},
      {"flick up at the top stays", &two, 1, -20, -1200, true, 1},
      {"slow release picks the nearest", &two, 1, 150, 500, true, 1},
      {"one fixed detent springs back", &one, 0, 60, 0, true, 0},
      {"one fixed detent dismisses", &one, 0, 130, 0, true, -1},
      {"an index out of range is clamped", &two, 7, 0, 0, true, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(sheetDetentAfterDrag(*c.heights, c.current, c.drag, c.velocity, c.dismissible),
              c.expected)
        << c.what;
  }
  EXPECT_EQ(sheetDetentAfterDrag({}, 0, 0, 0, true), -1);
  EXPECT_EQ(sheetDetentAfterDrag({}, 0, 0, 0, false), 0);
}

TEST(SheetDetents, DetentsWrittenInQml) {
  SheetRules rules;
  // Heights come back ascending, without the unknown word, the negative number or a second medium.
  const QVariantList heights =
      rules.detentHeights({QStringLiteral("large"), QStringLiteral("medium"), 240,
                           QStringLiteral("bogus"), -5, QStringLiteral("MEDIUM")},
                          844, 47);
  EXPECT_EQ(heights, (QVariantList{240.0, 422.0, 787.0}));
  EXPECT_EQ(rules.detentHeights({}, 844, 47), QVariantList{787.0});
  // 422 - 300 = 122 is just above half of 240, so the sheet settles on the lowest detent instead
  // of closing.
  EXPECT_EQ(rules.detentAfterDrag(heights, 1, 300, 0, true), 0);
}

}  // namespace
}  // namespace ostrel
