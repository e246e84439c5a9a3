/*
 * Checks how a requested weight, size and text style become a QFont. A weight first picks one of
 * two faces, and the font then carries the weight of that face instead of the requested one.
 * Several tests therefore look at both the QFont, which is the request, and QFontInfo, which is
 * what the font database matched to it. The size tests separate plain sizes, which stay fixed,
 * from sizes tied to a text style, which follow the content size category.
 */
#include <gtest/gtest.h>

#include <QFontInfo>

#include "ui/AppFont.h"
#include "ui/UiFonts.h"

namespace ostrel {
namespace {

TEST(AppFont, SemiboldAndHeavierTakeTheBoldFace) {
  struct Case {
    FontWeight weight;
    AppFontFace face;
  };
  // The border lies between Medium and Semibold. The rows on either side of it are the ones that
  // catch a shifted comparison.
  const Case cases[] = {
      {FontWeight::UltraLight, AppFontFace::CondensedMedium},
      {FontWeight::Thin, AppFontFace::CondensedMedium},
      {FontWeight::Light, AppFontFace::CondensedMedium},
      {FontWeight::Regular, AppFontFace::CondensedMedium},
      {FontWeight::Medium, AppFontFace::CondensedMedium},
      {FontWeight::Semibold, AppFontFace::Bold},
      {FontWeight::Bold, AppFontFace::Bold},
      {FontWeight::Heavy, AppFontFace::Bold},
      {FontWeight::Black, AppFontFace::Bold},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(appFontFace(c.weight), c.face) << static_cast<int>(c.weight);
  }
}

TEST(AppFont, FontsUseTheBundledFacesWithTheirOwnWeight) {
  const UiFontFamilies& families = uiFontFamilies();
  // Heavy is asked for and Bold comes out, because the weight is taken from the chosen face.
  const QFont bold = appFont(std::nullopt, 15, FontWeight::Heavy);
  EXPECT_EQ(bold.families(), QStringList{families.bold});
  EXPECT_EQ(bold.weight(), QFont::Bold);
  // A family that was not loaded would still be named by the QFont; only QFontInfo shows that
  // another one was substituted.
  EXPECT_EQ(QFontInfo(bold).family(), families.bold);
  EXPECT_EQ(QFontInfo(bold).weight(), QFont::Bold);

  const QFont condensed = appFont(std::nullopt, 15, FontWeight::Light);
  EXPECT_EQ(condensed.families(), QStringList{families.condensedMedium});
  EXPECT_EQ(condensed.weight(), QFont::Medium);
  EXPECT_EQ(QFontInfo(condensed).family(), families.condensedMedium);
  EXPECT_EQ(QFontInfo(condensed).weight(), QFont::Medium);
  // The checks above compare with the families' own values, so the actual names are pinned here.
  EXPECT_EQ(families.bold, QStringLiteral("Roboto"));
  EXPECT_EQ(families.condensedMedium, QStringLiteral("Roboto Condensed"));
}

TEST(AppFont, WeightsAppliedToTheCondensedFaceDrawWithAFaceOfThatWeight) {
  const UiFontFamilies& families = uiFontFamilies();
  struct Case {
    int weight;
    QString family;
    QString face;  // the style of the face drawn: its own weight, not an emboldened lighter one
  };
  // Up to Bold the family stays the same. ExtraBold and Black both move to the heavy family and
  // end in the same ExtraBold face.
  const Case cases[] = {
      {QFont::Medium, families.condensedMedium, QStringLiteral("Medium")},
      {QFont::Bold, families.condensedMedium, QStringLiteral("Bold")},
      {QFont::ExtraBold, families.condensedHeavy, QStringLiteral("Condensed ExtraBold")},
      {QFont::Black, families.condensedHeavy, QStringLiteral("Condensed ExtraBold")},
  };
  const QFont condensed = appFont(std::nullopt, 15, FontWeight::Regular);
  for (const Case& c : cases) {
    const QFont font = appFontWithWeight(condensed, c.weight);
    EXPECT_EQ(font.families(), QStringList{c.family}) << c.weight;
    // Changing the weight may swap the family but must not lose the size.
    EXPECT_EQ(font.pixelSize(), 15) << c.weight;
    const QFontInfo drawn(font);
    EXPECT_EQ(drawn.family(), c.family) << c.weight;
    EXPECT_EQ(drawn.styleName(), c.face) << c.weight;
  }
  // The bold face keeps its family whatever weight is applied.
  const QFont bold = appFontWithWeight(appFont(std::nullopt, 15, FontWeight::Bold), QFont::Black);
  EXPECT_EQ(bold.families(), QStringList{families.bold});
}

TEST(AppFont, SizeWithoutTextStyleIgnoresTheTextSizeSetting) {
  AppFontSingleton appFontForQml;
  // Walks the categories as integers, which relies on the enumerators between these two being
  // consecutive.
  for (int category = AppFontSingleton::ExtraSmall;
       category <= AppFontSingleton::AccessibilityExtraExtraExtraLarge; ++category) {
    appFontForQml.setContentSizeCategory(static_cast<AppFontSingleton::Category>(category));
    const QFont font = appFontForQml.font(15, AppFontSingleton::Medium);
    EXPECT_EQ(font.pixelSize(), 15) << category;
  }
}

TEST(AppFont, SizeWithTextStyleScalesLikeTheStyle) {
  struct Case {
    TextStyle style;
    double size;
    ContentSizeCategory category;
    double expected;
  };
  // The size is scaled by the ratio between the style's size in the category and its size at
  // Large, where nothing changes. Body at 34 in ExtraSmall gives 28, which is 34 * 14 / 17, and
  // Headline at 20 in ExtraLarge gives 20 * 19 / 17, about 22.35, without rounding.
  const Case cases[] = {
      {TextStyle::Body, 17, ContentSizeCategory::Large, 17},
      {TextStyle::Body, 15, ContentSizeCategory::Large, 15},
      {TextStyle::Body, 17, ContentSizeCategory::ExtraExtraExtraLarge, 23},
      {TextStyle::Body, 34, ContentSizeCategory::ExtraSmall, 28},
      {TextStyle::Caption2, 11, ContentSizeCategory::Small, 11},
      {TextStyle::LargeTitle, 34, ContentSizeCategory::AccessibilityExtraExtraExtraLarge, 60},
      {TextStyle::Headline, 20, ContentSizeCategory::ExtraLarge, 20.0 * 19 / 17},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(appFontPointSize(c.style, c.size, c.category), c.expected, 1e-9)
        << static_cast<int>(c.style) << " " << static_cast<int>(c.category);
    // The tolerance is wider than for the computed size because this value has been through a
    // QFont.
    EXPECT_NEAR(fontPixelSize(appFont(c.style, c.size, FontWeight::Bold, c.category)), c.expected,
                0.01);
  }
}

TEST(AppFont, FractionalSizesAreKept) {
  // QFont::pixelSize() returns an int and could not show the half, so the size is read with
  // fontPixelSize().
  EXPECT_NEAR(fontPixelSize(appFont(std::nullopt, 10.5, FontWeight::Regular)), 10.5, 0.01);
  EXPECT_NEAR(fontPixelSize(appFont(std::nullopt, 42.735, FontWeight::Heavy)), 42.735, 0.01);
  // QFont does not accept a pixel size of 0, so the smallest size is 1.
  EXPECT_EQ(appFont(std::nullopt, 0, FontWeight::Regular).pixelSize(), 1);
}

}  // namespace
}  // namespace ostrel
