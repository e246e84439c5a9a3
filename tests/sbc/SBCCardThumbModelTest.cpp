/*
 * Checks how a card thumbnail loads, swaps and drops its picture, and how large slots and cards
 * are drawn on the pitch. The fixture installs its own loader as a static override shared by all
 * thumbnails and removes it in teardown, so thumbnails have to live in between. Tests wait for a
 * load by the number of `imageChanged` signals, then read the bytes and flags. The layout test is
 * plain arithmetic and needs no fixture.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "cards/CardTestSupport.h"
#include "cards/ImageBytesDecoder.h"
#include "sbc/screens/SBCCardThumbModel.h"
#include "sbc/screens/SbcPitchLayout.h"
#include "support/WindowWaits.h"

namespace ostrel::testing {
namespace {

// Thumbnails over the local image CDN through a card image loader of their own.
class SBCCardThumbModelTest : public CardLoaderFixture {
protected:
  // The base set-up goes first, because the loader handed over here belongs to that fixture.
  void SetUp() override {
    CardLoaderFixture::SetUp();
    SBCCardThumbModel::setLoaderForTests(loader_.get());
  }
  // Clears the static pointer, so that no later test reaches the loader of a finished one.
  void TearDown() override { SBCCardThumbModel::setLoaderForTests(nullptr); }

  // Waits for the next picture (or its absence) to land.
  static bool settle(SBCCardThumbModel& model, QSignalSpy& changed, qsizetype count) {
    (void)model;
    // `count` is the running total since the spy was attached, not a number of further signals;
    // successive loads therefore wait for 1, 2 and 3.
    return waitUntil([&] { return changed.count() >= count; });
  }
};

TEST_F(SBCCardThumbModelTest, ANewCardIdLoadsThatCard) {
  const QByteArray a = cdn_.addSmallCardImage(QStringLiteral("101"));
  const QByteArray b = cdn_.addSmallCardImage(QStringLiteral("202"));
  SBCCardThumbModel thumb;
  QSignalSpy changed(&thumb, &SBCCardThumbModel::imageChanged);
  thumb.setCardId(QStringLiteral("101"));
  ASSERT_TRUE(settle(thumb, changed, 1));
  EXPECT_EQ(thumb.data(), a);
  EXPECT_TRUE(thumb.hasImage());
  EXPECT_TRUE(ImageBytesDecoder::shared().memoized(a)) << "decoded off the main thread, once";

  // Another card in the same place: that card's picture, the old one shown meanwhile.
  thumb.setCardId(QStringLiteral("202"));
  EXPECT_EQ(thumb.data(), a);
  ASSERT_TRUE(settle(thumb, changed, 2));
  EXPECT_EQ(thumb.data(), b);

  // Shown again for the card it holds: it does not load again.
  thumb.setActive(false);
  thumb.setActive(true);
  // An absent signal cannot be waited for, so a fixed number of rounds gives an unwanted reload
  // time to show itself.
  for (int round = 0; round < 200; ++round) QCoreApplication::processEvents();
  EXPECT_EQ(changed.count(), 2);
  EXPECT_EQ(thumb.data(), b);
}

TEST_F(SBCCardThumbModelTest, TheFullThumbnailLoadsEachTimeAndFailuresShowNothing) {
  cdn_.addCardImage(QStringLiteral("303"));
  SBCCardThumbModel thumb;
  // Set before the card id, so the first load is already for the full picture.
  thumb.setFull(true);
  QSignalSpy changed(&thumb, &SBCCardThumbModel::imageChanged);
  thumb.setCardId(QStringLiteral("303"));
  ASSERT_TRUE(settle(thumb, changed, 1));
  ASSERT_TRUE(thumb.hasImage());
  // Shown again: it asks the loader again (which may answer from its own cache).
  thumb.setActive(false);
  thumb.setActive(true);
  // Unlike the small thumbnail, showing the full one again emits a second signal for the same
  // card.
  ASSERT_TRUE(settle(thumb, changed, 2));
  EXPECT_TRUE(thumb.hasImage());

  thumb.setCardId(QStringLiteral("missing"));
  // A failed load signals as well, which lets the test wait for it, and it clears the earlier
  // picture instead of leaving it up.
  ASSERT_TRUE(settle(thumb, changed, 3));
  EXPECT_FALSE(thumb.data().has_value());
  EXPECT_FALSE(thumb.hasImage());
}

TEST_F(SBCCardThumbModelTest, SmallPicturesAreFittedAndLargeOnesFill) {
  struct Case {
    const char* id;
    QByteArray body;
    bool hasImage;
    bool fills;
  };
  // Zero bytes after the picture leave it decodable while bringing the body to an exact size. The
  // limit is inclusive: `kFittedLimit` bytes are fitted, one byte more fills.
  const QByteArray picture = TestImageCdn::makePicture(QStringLiteral("x"));
  QByteArray exact = picture;
  exact.append(QByteArray(SBCCardThumbModel::kFittedLimit - picture.size(), '\0'));
  QByteArray over = exact + QByteArray(1, '\0');
  const Case cases[] = {
      {"401", exact, true, false},
      {"402", over, true, true},
      {"403", QByteArray("not a picture"), false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    // Each case has its own id, so a picture cached for one cannot answer for another.
    cdn_.setResponse(QStringLiteral("/players/%1_small.png").arg(c.id), {200, c.body});
    SBCCardThumbModel thumb;
    QSignalSpy changed(&thumb, &SBCCardThumbModel::imageChanged);
    thumb.setCardId(QString::fromLatin1(c.id));
    ASSERT_TRUE(settle(thumb, changed, 1));
    EXPECT_EQ(thumb.hasImage(), c.hasImage);
    EXPECT_EQ(thumb.fills(), c.fills);
  }
}

TEST(SbcPitchLayoutTest, SlotsTakeTheirShareOfThePitchWithinBounds) {
  struct Case {
    double width;
    bool tablet;
    bool regular;
    double slotWidth;
    double slotHeight;
  };
  // Without `tablet` the slot takes 0.205 of the width within bounds: 390 gives 79.95, 300 would
  // give 61.5 and is raised to 76, 1000 would give 205 and is cut to 148. The height is 1.52 times
  // the width, or 1.42 times with `tablet`.
  const Case cases[] = {
      {390, false, false, 79.95, 79.95 * 1.52}, {1000, false, true, 148, 148 * 1.52},
      {300, false, false, 76, 76 * 1.52},       {400, true, false, 88, 124.96},
      {600, true, true, 116, 164.72},
  };
  for (const Case& c : cases) {
    const QSizeF size = sbcPitchSlotSize(c.width, c.tablet, c.regular);
    EXPECT_NEAR(size.width(), c.slotWidth, 1e-9) << c.width;
    EXPECT_NEAR(size.height(), c.slotHeight, 1e-9) << c.width;
  }
  // The card keeps a width to height ratio of 0.72 inside its slot. Here 79.95 / 0.72 is about
  // 111, which fits under 121.5, so the width decides; in the square slot below it would need 139,
  // so the height decides and the width shrinks to 72.
  const QSizeF card = sbcPitchCardSize({79.95, 121.524});
  EXPECT_NEAR(card.width(), 79.95, 1e-9);
  EXPECT_NEAR(card.height(), 79.95 / 0.72, 1e-9);
  const QSizeF narrow = sbcPitchCardSize({100, 100});
  EXPECT_NEAR(narrow.width(), 72, 1e-9);
  EXPECT_NEAR(narrow.height(), 100, 1e-9);
}

}  // namespace
}  // namespace ostrel::testing
