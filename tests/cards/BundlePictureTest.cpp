/*
 * Drives the QML picture element against a temporary bundle folder and checks what it shows while
 * a picture loads, once it has arrived and when there is none. A test writes single-colour
 * pictures, builds an element from inline QML, waits until it stops loading and reads one pixel to
 * tell which file won. The elements reach the fixture's cache through the global pointer in
 * BundleIcons, so that pointer has to be set before an element exists. Decodes run on the global
 * thread pool and their results come back as posted events, so a test that looks for late effects
 * drains the pool first and the event queue second.
 */
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QThreadPool>

#include "CardTestSupport.h"
#include "cards/BundleIcons.h"
#include "cards/BundleImageCache.h"
#include "cards/BundlePicture.h"
#include "support/AwaitTask.h"
#include "support/InlineQml.h"

namespace ostrel {
namespace {

class BundlePictureTest : public ::testing::Test {
protected:
  // The members are built before this body runs, so the global pointer refers to a finished cache.
  BundlePictureTest() { BundleIcons::cache() = &cache_; }
  ~BundlePictureTest() override {
    // The order matters: workers finish, their posted results are delivered, and only then is the
    // pointer cleared. The members die after this body, so a decode still running here has a live
    // cache to write to.
    QThreadPool::globalInstance()->waitForDone();
    testing::processPostedEvents();
    BundleIcons::cache() = nullptr;
  }

  // QImage::save creates no folders, hence the mkpath, and it picks the format from the file's
  // extension. A failed ASSERT leaves only this helper, not the calling test.
  void put(const QString& relativePath, QColor colour, QSize size = {2, 2}) {
    const QString path = root_ + QLatin1Char('/') + relativePath;
    QDir().mkpath(QFileInfo(path).absolutePath());
    QImage image(size, QImage::Format_ARGB32);
    image.fill(colour);
    ASSERT_TRUE(image.save(path));
  }

  // The body needs no imports of its own. The caller owns the object and, as a local of the test,
  // it goes before the engine does.
  std::unique_ptr<QObject> make(const QByteArray& body) {
    return testing::createInlineQml(engine_, "import QtQuick\nimport Ostrel.Cards\n" + body,
                                    QUrl(QStringLiteral("inline:/picture.qml")));
  }

  // Null when creation failed or the root is another type, so callers assert the result before
  // using it.
  static BundlePicture* pictureOf(const std::unique_ptr<QObject>& object) {
    return qobject_cast<BundlePicture*>(object.get());
  }

  // One pixel is enough because put fills a picture with a single colour. An element without a
  // picture gives an invalid QColor, which equals none of the expected colours.
  static QColor colourOf(const BundlePicture& picture) {
    const QImage image = picture.image().value<QImage>();
    return image.isNull() ? QColor() : image.pixelColor(0, 0);
  }

  static bool settles(BundlePicture& picture) {
    return testing::waitUntil([&] { return !picture.loading(); });
  }

  // Declaration order is construction order: the paths need dir_, the bundle needs root_, and the
  // cache needs the three objects above it. Destruction runs backwards, so the engine goes first
  // and the folder last.
  QTemporaryDir dir_;
  QString root_ = dir_.path() + QStringLiteral("/bundle");
  Settings settings_{dir_.path() + QStringLiteral("/settings.ini")};
  AppBundle bundle_{root_};
  ReviewPlaceholderAssets placeholders_{bundle_, settings_};
  BundleImageCache cache_{bundle_, settings_, placeholders_};
  QQmlEngine engine_;
};

TEST_F(BundlePictureTest, AnswersFromMemoryAtOnceElseAfterTheBackgroundDecode) {
  put(QStringLiteral("appImages/held.png"), Qt::red);
  put(QStringLiteral("appImages/cold.png"), Qt::green);
  put(QStringLiteral("second.png"), Qt::blue);
  // Puts "held" into the memory cache up front; "cold" stays on disk only, which is the whole
  // difference between the first two cases.
  ASSERT_TRUE(
      cache_.image(QStringLiteral("held"), QStringLiteral("png"), QStringLiteral("appImages")));
  struct Case {
    const char* body;
    // Whether loading() must already be false when make returns.
    bool atOnce;
    QColor colour;  // invalid: missing
  };
  // An empty name settles at once as missing, while "absent" has to go through the background
  // before it may say so. The fallback has an empty folder, so it finds second.png at the top of
  // the bundle and gives blue. Brightness -1 turns the red picture black.
  const Case cases[] = {
      {R"(BundlePicture { name: "held"; folder: "appImages" })", true, Qt::red},
      {R"(BundlePicture { name: "cold"; folder: "appImages" })", false, Qt::green},
      {R"(BundlePicture { name: "absent"; folder: "appImages" })", false, QColor()},
      {R"(BundlePicture { name: "" })", true, QColor()},
      {R"(BundlePicture { name: "absent"; folder: "appImages"; fallbacks: [{ name: "second", folder: "" }] })",
       false, Qt::blue},
      // Adjusted off the main thread even when the memory cache holds the picture.
      {R"(BundlePicture { name: "held"; folder: "appImages"; colorAdjustments: ({ brightness: -1 }) })",
       false, Qt::black},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    auto object = make(c.body);
    BundlePicture* picture = pictureOf(object);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->loading(), !c.atOnce);
    if (!c.atOnce) {
      EXPECT_EQ(picture->image(), QVariant()) << "neither a picture nor the fallback while loading";
      EXPECT_FALSE(picture->missing());
    }
    // The spies are attached after creation, so they count only the step from loading to the final
    // state. Cases answered at once have no such step, which is why their counts are not checked.
    QSignalSpy imageChanges(picture, &BundlePicture::imageChanged);
    QSignalSpy statusChanges(picture, &BundlePicture::statusChanged);
    ASSERT_TRUE(settles(*picture));
    EXPECT_EQ(picture->missing(), !c.colour.isValid());
    if (c.colour.isValid()) {
      EXPECT_EQ(colourOf(*picture), c.colour);
    }
    if (!c.atOnce) {
      // Loading and missing change together under one signal. A missing picture leaves the image
      // as empty as it was, so imageChanged must stay silent.
      EXPECT_EQ(statusChanges.count(), 1);
      EXPECT_EQ(imageChanges.count(), c.colour.isValid() ? 1 : 0);
    }
  }
}

TEST_F(BundlePictureTest, ALateResultForAnEarlierNameIsDropped) {
  // The large size gives the decode enough work to be still under way when the name changes.
  put(QStringLiteral("appImages/slow.png"), Qt::red, {600, 600});
  put(QStringLiteral("appImages/held.png"), Qt::green);
  ASSERT_TRUE(
      cache_.image(QStringLiteral("held"), QStringLiteral("png"), QStringLiteral("appImages")));
  auto object = make(R"(BundlePicture { name: "slow"; folder: "appImages" })");
  BundlePicture* picture = pictureOf(object);
  ASSERT_TRUE(picture && picture->loading());
  // "held" is in memory, so the new picture shows inside this call while the decode of "slow" is
  // still outstanding.
  picture->setName(QStringLiteral("held"));
  EXPECT_EQ(colourOf(*picture), QColor(Qt::green));

  // Both steps are needed before the second look: the first lets the old decode end, the second
  // delivers its result to the main thread. Without them the check could pass before the late
  // result had arrived.
  QThreadPool::globalInstance()->waitForDone();
  testing::processPostedEvents();
  EXPECT_EQ(colourOf(*picture), QColor(Qt::green));
  EXPECT_FALSE(picture->loading() || picture->missing());
}

TEST_F(BundlePictureTest, AnElementGoneWhileLoadingIsLeftAlone) {
  put(QStringLiteral("appImages/slow.png"), Qt::red, {600, 600});
  auto object = make(R"(BundlePicture { name: "slow"; folder: "appImages" })");
  ASSERT_TRUE(pictureOf(object) && pictureOf(object)->loading());
  // Destroys the element between the request and its result, so the result is delivered with no
  // receiver left.
  object.reset();
  QThreadPool::globalInstance()->waitForDone();
  testing::processPostedEvents();
  EXPECT_TRUE(cache_.cachedImage(QStringLiteral("slow"), QStringLiteral("png"),
                                 QStringLiteral("appImages")))
      << "the decode still fills the cache";
}

// The second element asks while the first decode is likely still running, and has to get the same
// picture without starting its own. The decode count shows this; the colours alone would not.
TEST_F(BundlePictureTest, TwoElementsAskingAtOnceShareOneDecode) {
  put(QStringLiteral("appImages/big.png"), Qt::red, {1200, 1200});
  auto first = make(R"(BundlePicture { name: "big"; folder: "appImages" })");
  auto second = make(R"(BundlePicture { name: "big"; folder: "appImages" })");
  ASSERT_TRUE(pictureOf(first) && pictureOf(second));
  ASSERT_TRUE(settles(*pictureOf(first)) && settles(*pictureOf(second)));
  EXPECT_EQ(colourOf(*pictureOf(first)), QColor(Qt::red));
  EXPECT_EQ(colourOf(*pictureOf(second)), QColor(Qt::red));
  EXPECT_EQ(cache_.decodeCount(), 1);
}

TEST_F(BundlePictureTest, ArenaBackdropTriesTheFolderAndExtensionsThenAPngAtTheTop) {
  put(QStringLiteral("lobby.png"), Qt::red);
  put(QStringLiteral("arena/games.jpg"), Qt::blue);
  put(QStringLiteral("arena/games.png"), Qt::green);
  put(QStringLiteral("arena/plain.png"), Qt::yellow);
  struct Case {
    const char* properties;
    QColor colour;  // invalid: the drawn fallback
  };
  // With "games" and png before jpg, arena/games.png wins; with gif first, no such file exists and
  // png is next. "lobby" has no jpg in the arena folder, so the search ends at lobby.png at the
  // top. "plain" exists only inside the folder and, with no extensions given, is not found there.
  // No name at all also gives the drawn fallback.
  const Case cases[] = {
      {R"(baseImageSubdirectory: "arena"; baseImageExtensions: ["jpg"])", QColor()},
      {R"(baseImageName: "absent"; baseImageSubdirectory: "arena"; baseImageExtensions: ["jpg"])",
       QColor()},
      {R"(baseImageName: "lobby"; baseImageSubdirectory: "arena"; baseImageExtensions: ["jpg"])",
       Qt::red},
      {R"(baseImageName: "games"; baseImageSubdirectory: "arena";
          baseImageExtensions: ["png", "jpg"])",
       Qt::green},
      {R"(baseImageName: "games"; baseImageSubdirectory: "arena";
          baseImageExtensions: ["gif", "png"])",
       Qt::green},
      // Without extensions only the top-level png counts.
      {R"(baseImageName: "plain"; baseImageSubdirectory: "arena")", QColor()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.properties);
    // The first piece must be a QByteArray, since two plain character pointers cannot be added.
    auto backdrop =
        make(QByteArray("ArenaBackdrop { width: 40; height: 40; ") + c.properties + " }");
    ASSERT_TRUE(backdrop);
    // The picture is an inner child found by its object name, so renaming it in the QML breaks
    // this lookup.
    auto* picture = backdrop->findChild<BundlePicture*>(QStringLiteral("basePicture"));
    ASSERT_TRUE(picture);
    ASSERT_TRUE(settles(*picture));
    EXPECT_EQ(picture->missing(), !c.colour.isValid());
    if (c.colour.isValid()) {
      EXPECT_EQ(colourOf(*picture), c.colour);
    }
    // The backdrop's own flag has to agree with the inner picture's state in both directions.
    EXPECT_EQ(backdrop->property("hasBasePicture").toBool(), c.colour.isValid());
  }
}

}  // namespace
}  // namespace ostrel
