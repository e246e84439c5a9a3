/*
 * Pins down how a light card is laid out: decoding the stored document, the store that reads it
 * from settings, and the functions that work out tile zoom, preview zoom and the count badge.
 * Decoding takes a complete document or nothing, and the store answers a document it cannot decode
 * with the default layout. The store tests keep their settings in a temporary ini file, so a value
 * written in a test stays in force for its later reads.
 */
#include <gtest/gtest.h>

#include <QLocale>
#include <QTemporaryDir>
#include <cstdint>
#include <limits>

#include "cards/LightCardLayout.h"
#include "platform/Settings.h"

namespace ostrel {
namespace {

// Holds what the decoder requires plus one key it does not know, which must do no harm. Its
// cardScale of 0.5 differs from the default 0.7, so a read shows which of the two answered.
const char* const kCompleteDocument = R"({
  "showRating": true, "showName": false, "showBadges": true, "showStats": true,
  "cardScale": 0.5, "ratingOffset": [-61.5, -32], "ratingScale": 0.6,
  "nameOffset": [1, 2], "nameScale": 0.9, "clubBadgeOffset": [3, 4],
  "leagueBadgeOffset": [5, 6], "nationBadgeOffset": [7, 8], "badgeScale": 1.1,
  "extra": "ignored"})";

TEST(LightCardLayoutTest, DecodesACompleteDocumentAndRejectsAnyOther) {
  const auto layout = LightCardLayout::decode(kCompleteDocument);
  ASSERT_TRUE(layout);
  EXPECT_EQ(layout->cardScale, 0.5);
  EXPECT_FALSE(layout->showName);
  EXPECT_EQ(layout->nationBadgeOffset, QSizeF(7, 8));
  EXPECT_EQ(layout->badgeScale, 1.1);

  // QByteArray::replace edits in place, so the altered cases each work on a copy. A replacement
  // that matches nothing would leave a valid document, and its case would then fail.
  const QByteArray complete = kCompleteDocument;
  const std::vector<std::pair<const char*, QByteArray>> rejected = {
      {"not json", "cardScale"},
      {"only cardScale", R"({"cardScale": 0.5})"},
      {"a key missing", QByteArray(complete).replace("\"badgeScale\": 1.1,", "")},
      {"size as object",
       QByteArray(complete).replace(R"("nameOffset": [1, 2])",
                                    R"("nameOffset": {"width": 1, "height": 2})")},
      {"size of three", QByteArray(complete).replace("[1, 2]", "[1, 2, 3]")},
      {"bool as number", QByteArray(complete).replace("\"showStats\": true", "\"showStats\": 1")},
      {"number as text", QByteArray(complete).replace("0.5", "\"0.5\"")},
      {"an array", "[]"},
  };
  for (const auto& [what, json] : rejected) {
    EXPECT_FALSE(LightCardLayout::decode(json)) << what;
  }
}

class LightCardLayoutStoreTest : public ::testing::Test {
protected:
  QTemporaryDir dir_;
  // Opens a file inside dir_, so it must be declared after it.
  Settings settings_{dir_.path() + QStringLiteral("/settings.ini")};
};

TEST_F(LightCardLayoutStoreTest, ReadsTheStoredDocumentElseTheDefault) {
  EXPECT_EQ(LightCardLayoutStore(settings_).layout(), LightCardLayout{});
  EXPECT_EQ(LightCardLayoutStore(settings_).cardScale(), 0.7);

  settings_.setValue(LightCardLayoutStore::storageKey, QByteArray(kCompleteDocument));
  EXPECT_EQ(LightCardLayoutStore(settings_).cardScale(), 0.5);

  // Text is not a data value, even when it holds the document.
  settings_.setValue(LightCardLayoutStore::storageKey, QString::fromUtf8(kCompleteDocument));
  EXPECT_EQ(LightCardLayoutStore(settings_).layout(), LightCardLayout{});

  settings_.setValue(LightCardLayoutStore::storageKey, QByteArray(R"({"cardScale": 0.5})"));
  // The readable 0.5 is not merged into the defaults: one missing key discards the whole document.
  EXPECT_EQ(LightCardLayoutStore(settings_).layout(), LightCardLayout{});
  // The rejected document stays where it is.
  EXPECT_EQ(settings_.dataValue(LightCardLayoutStore::storageKey),
            QByteArray(R"({"cardScale": 0.5})"));
}

TEST(LightCardTileTest, ZoomFollowsTheLayoutSizeClassAndOverride) {
  struct Case {
    double cardScale;
    std::optional<double> override;
    std::optional<HorizontalSizeClass> sizeClass;
    double zoom;
  };
  // The expected zooms are cardScale times a factor: 1.65 for a compact or unknown size class (0.7
  // * 1.65 = 1.155) and 1 for a regular one. An override takes the place of that factor, as in 0.5
  // * 2.0 = 1.0.
  const std::vector<Case> cases = {
      {0.7, std::nullopt, HorizontalSizeClass::Compact, 1.155},
      {0.7, std::nullopt, std::nullopt, 1.155},
      {0.7, std::nullopt, HorizontalSizeClass::Regular, 0.7},
      {0.7, 1.0, HorizontalSizeClass::Compact, 0.7},
      {0.5, 2.0, HorizontalSizeClass::Regular, 1.0},
  };
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(lightCardTileZoom(c.cardScale, c.override, c.sizeClass), c.zoom);
  }
  EXPECT_EQ(lightCardTileNameScale(HorizontalSizeClass::Regular), 1.5);
  EXPECT_EQ(lightCardTileNameScale(std::nullopt), 1.7);
  EXPECT_EQ(lightCardTileBadgeOffset(HorizontalSizeClass::Regular), QSizeF(0, -12.5));
  EXPECT_EQ(lightCardTileBadgeOffset(HorizontalSizeClass::Compact), QSizeF(0, -6.0));
}

TEST(LightCardTileTest, PreviewZoomGrowsWithTheSheetButKeepsTheCardInsideItsSpace) {
  struct Case {
    QSizeF space;
    double zoom;
  };
  // The fit takes 32 off each side of the space and divides by a card of 320 by 464; the smaller
  // ratio wins, up to 1.6875. For 600 by 500 that is 568 / 320 = 1.775 against 468 / 464 = 1.009,
  // so the height decides. For 20 by 20 the ratios are negative and the zoom is held at 0.
  const Case cases[] = {
      {{390, 790}, (390 - 32) / 320.0},    // a phone: 1.5 would draw the card 480 wide
      {{1024, 1310}, 1.6875},              // a tablet: the sheet's largest zoom
      {{360 / 0.82 + 200, 2000}, 1.6875},  // the zoom stops growing
      {{600, 500}, (500 - 32) / 464.0},    // a short space: the height decides
      {{20, 20}, 0.0},                     // no room: nothing, never a mirrored card
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(fullCardPreviewZoom(c.space), c.zoom, 1e-9)
        << c.space.width() << "x" << c.space.height();
  }
}

// The badge as a tile asks for it, with the count QML hands in: from two copies, a count too
// large for its place shortened whole, a number beyond any int held rather than wrapped.
TEST_F(LightCardLayoutStoreTest, CountBadgeFromTwoCopiesShortenedWhole) {
  // The default locale belongs to the whole process; it is fixed here so that the expected x2.1B
  // does not vary with the machine.
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  const LightCardLayoutStore store(settings_);
  struct Case {
    QVariant count;
    const char* badge;
  };
  // 1 << 40 cut to 32 bits would be 0 and show no badge; held at the largest int, 2147483647, it
  // reads x2.1B. NaN and text that is no number count as no copies.
  const Case cases[] = {
      {QVariant(), ""},
      {-1, ""},
      {1, ""},
      {2, "x2"},
      {999'999, "x999999"},
      {std::numeric_limits<std::int32_t>::max(), "x2.1B"},
      {QVariant(qint64(1) << 40), "x2.1B"},
      {1e300, "x2.1B"},
      {-1e300, ""},
      {std::numeric_limits<double>::quiet_NaN(), ""},
      {QStringLiteral("seven"), ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(store.countBadge(c.count), QString::fromUtf8(c.badge))
        << c.count.toString().toStdString();
  }
  // The checks in the loop are not fatal, so this reset runs even when a case fails.
  QLocale::setDefault(QLocale::c());
}

TEST(LightCardTileTest, CountBadgeFromTwoCopies) {
  EXPECT_FALSE(showsCountBadge(std::nullopt));
  for (int count : {-1, 0, 1}) EXPECT_FALSE(showsCountBadge(count)) << count;
  EXPECT_TRUE(showsCountBadge(2));
  EXPECT_EQ(countBadgeText(3), QStringLiteral("x3"));
  EXPECT_EQ(countBadgeText(2147483647), QStringLiteral("x2.1B"));
}

}  // namespace
}  // namespace ostrel
