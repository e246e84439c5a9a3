/*
 * Plays real video files through the walkout screen in an actual window and checks what reaches
 * the video sink and the pixels. WalkoutWindow owns the services, the view model and the view, and
 * keeps a plain pointer to the player that the model owns. A test constructs it with a clip, calls
 * load() to attach to the sink and show the window, and then waits for the model's didFinish
 * before it looks at items or frames. Another test reads the bundled files as bytes, without a
 * player.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QVideoFrame>
#include <QVideoSink>
#include <memory>

#include "WalkoutClips.h"
#include "cards/ReviewPlaceholderAssets.h"
#include "packs/opener/NinetyPlusVideo.h"
#include "packs/reveal/NinetyPlusVideoViewModel.h"
#include "packs/reveal/PlayerHolder.h"
#include "platform/AppBundle.h"
#include "platform/Clock.h"
#include "platform/Settings.h"
#include "support/WindowWaits.h"

namespace ostrel {
namespace {

using namespace std::chrono_literals;

// The one test in media time: the clip plays for real; every wait is on a signal, and the guard
// only stops a hang.
constexpr std::chrono::milliseconds kPlaybackGuard = 2min;

// The two literals are joined at compile time, so the macro has to expand to a string literal.
QString clipsFolder() {
  return QStringLiteral(OSTREL_BUNDLE_RESOURCES_DIR "/90videos");
}

TEST(WalkoutClipsTest, EveryWalkoutVideoHasItsClipAnMp4WithItsIndexInFront) {
  const AppBundle bundle(QStringLiteral(OSTREL_BUNDLE_RESOURCES_DIR));
  // Equal counts catch a clip with no matching video; the loop below catches a video with no file.
  ASSERT_EQ(clips::walkoutClips().size(), allNinetyPlusVideos().size());
  for (const NinetyPlusVideo video : allNinetyPlusVideos()) {
    const QString name = ninetyPlusVideoRawValue(video);
    const std::optional<QString> path = ninetyPlusVideoFilePath(video, bundle);
    ASSERT_TRUE(path) << qPrintable(name);
    QFile file(*path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << qPrintable(name);
    const QByteArray bytes = file.readAll();
    // An MP4 box starts with a four-byte size followed by a four-byte type, so the type of the
    // first box sits in bytes 4 to 7.
    EXPECT_EQ(bytes.mid(4, 4), "ftyp") << qPrintable(name);
    // The index box has to come before the media data so that a player can start without reading
    // to the end of the file. indexOf gives -1 when a name is absent: the assertion stops on a
    // missing index, and a missing mdat fails the comparison, since no positive offset is below
    // -1.
    const qsizetype moov = bytes.indexOf("moov");
    const qsizetype mdat = bytes.indexOf("mdat");
    ASSERT_GT(moov, 0) << qPrintable(name);
    EXPECT_LT(moov, mdat) << qPrintable(name) << ": the index comes first";
  }
}

// One walkout screen in a phone-sized window on a real player.
class WalkoutWindow {
public:
  explicit WalkoutWindow(const QUrl& clip)
      : bundle(QStringLiteral(OSTREL_BUNDLE_RESOURCES_DIR)),
        settings(dir.filePath("settings.ini")),
        placeholders(bundle, settings) {
    PlayerFaceItem item;
    item.name = "Ada Kovacs";
    item.color = "timewarp";
    item.position = "ST";
    item.rating = 93;
    item.pac = 90;
    NinetyPlusVideoViewModel::Environment environment{
        .makePlayer = [this](const QUrl& url) -> std::unique_ptr<VideoPlayer> {
          auto made = std::make_unique<PlayerHolder>(url);
          // The model takes ownership of the player, so its address is noted here before it is
          // handed over. The line that makes the spy uses holder right after the model is built,
          // which relies on the model calling this factory in its constructor.
          holder = made.get();
          return made;
        },
        // Never advanced: only the clip itself can end the screen here.
        .clock = &clock,
        .bundle = &bundle,
        .placeholders = &placeholders,
        .settings = &settings};
    model = std::make_unique<NinetyPlusVideoViewModel>(
        item, std::nullopt, clip, NinetyPlusVideoTuning::phone(), [] {}, environment);
    // The spy is attached before the view exists, so an end signalled early, as with a missing
    // file, can still be counted.
    ended = std::make_unique<QSignalSpy>(holder, &VideoPlayer::playbackEnded);
    view.engine()->addImportPath(QStringLiteral("qrc:/qt/qml"));
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    // Initial properties must be set before setSource(), because they are applied while the root
    // object is being created.
    view.setInitialProperties({{"model", QVariant::fromValue<QObject*>(model.get())}});
    view.resize(390, 844);
  }

  // Loads the screen, hooks the sink and shows the window. It returns false when the QML does not
  // load or the output or its sink is not found, and item() must not be used then, since there may
  // be no root object.
  bool load() {
    view.setSource(QUrl(QStringLiteral("qrc:/qt/qml/Ostrel/Packs/reveal/NinetyPlusVideoView.qml")));
    if (view.status() != QQuickView::Ready) return false;
    auto* output = view.rootObject()->findChild<QObject*>(QStringLiteral("videoOutput"));
    if (!output) return false;
    auto* sink = output->property("videoSink").value<QVideoSink*>();
    if (!sink) return false;
    this->sink = sink;
    // The flag drops when the player reports its end, so a frame delivered later, for instance by
    // a rewind, is not recorded. The sink is the context object, so both connections go away with
    // it.
    QObject::connect(holder, &VideoPlayer::playbackEnded, sink, [this] { playing = false; });
    QObject::connect(sink, &QVideoSink::videoFrameChanged, sink, [this](const QVideoFrame& frame) {
      // Invalid frames carry no picture and are skipped. Just the size and start time are kept,
      // not the frame, so no video buffers are held.
      if (frame.isValid() && playing) frames.push_back({frame.size(), frame.startTime()});
    });
    view.show();
    return true;
  }

  QQuickItem* item(const char* name) const {
    return view.rootObject()->findChild<QQuickItem*>(QLatin1String(name));
  }

  struct Frame {
    QSize size;
    qint64 startTime;
  };

  // Members are destroyed from the bottom up: the view goes first, while the model and player it
  // shows still exist, then the spy, then the model with its player, and last the services they
  // point to.
  QTemporaryDir dir;
  VirtualClock clock;
  AppBundle bundle;
  Settings settings;
  ReviewPlaceholderAssets placeholders;
  PlayerHolder* holder = nullptr;
  std::unique_ptr<NinetyPlusVideoViewModel> model;
  std::unique_ptr<QSignalSpy> ended;
  // The frames shown until the clip ended.
  std::vector<Frame> frames;
  bool playing = true;
  QVideoSink* sink = nullptr;
  QQuickView view;
};

// Qt's shader converts the clip's BT.709 pixels a little differently from ffmpeg (about 20
// levels of green here), so the end colour is compared loosely.
bool near(QColor a, QColor b, int tolerance = 24) {
  // Each channel is compared by itself and alpha is ignored. With the default of 24, a green of
  // 100 matches 124 but not 125.
  return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
         std::abs(a.blue() - b.blue()) <= tolerance;
}

// Follows the clip from start to end, then keeps drawing to see that the last picture holds and
// that the end is signalled once.
TEST(NinetyPlusVideoPlaybackTest, TheTimewarpClipPlaysToItsEndOnceAndStaysOnItsLastColour) {
  WalkoutWindow window(QUrl::fromLocalFile(clipsFolder() + QStringLiteral("/timewarp90+.mp4")));
  ASSERT_TRUE(window.load());
  ASSERT_TRUE(testing::waitForTrueProperty(window.model.get(), "didFinish", kPlaybackGuard));
  QQuickItem* face = window.item("faceBlock");
  QQuickItem* continueButton = window.item("continueButton");
  ASSERT_TRUE(face && continueButton);
  // didFinish can be true while the face is still fading in, so the test waits for full opacity
  // before it checks the rest.
  ASSERT_TRUE(testing::waitUntil([&] { return face->opacity() == 1; }, kPlaybackGuard));
  EXPECT_TRUE(continueButton->isVisible());
  EXPECT_TRUE(window.item("statsBlock")->isVisible());
  EXPECT_EQ(window.ended->count(), 1);

  // Two frames are the least that can show time moving, and the assertion also guards the front()
  // and back() calls below.
  ASSERT_GE(window.frames.size(), 2u);
  for (const auto& frame : window.frames) EXPECT_EQ(frame.size, QSize(540, 960));
  for (std::size_t i = 1; i < window.frames.size(); ++i) {
    // Neighbouring frames may share a start time, but none may go back; the check after the loop
    // then requires real progress over the whole clip.
    EXPECT_GE(window.frames[i].startTime, window.frames[i - 1].startTime);
  }
  EXPECT_GT(window.frames.back().startTime, window.frames.front().startTime);

  // The picture stays on the clip's last frame for the frames drawn after the end (the backend
  // may rewind an ended clip meanwhile): its end colour shows where no overlay lies.
  QSignalSpy swapped(&window.view, &QQuickWindow::frameSwapped);
  ASSERT_TRUE(testing::waitUntil(
      [&] {
        // A still scene may not redraw by itself, so each poll asks for a new frame until ten have
        // been swapped.
        window.view.update();
        return swapped.count() >= 10;
      },
      kPlaybackGuard));
  // Start time, in microseconds, of the first frame in the closing run of one colour. The LL
  // constant makes the product 64-bit, and multiplying first keeps the precision: at 30 frames a
  // second, frame 60 would give 2,000,000.
  const qint64 endColourFrom =
      (clips::kFrameCount - clips::kEndFrameCount) * 1'000'000LL / clips::kFramesPerSecond;
  EXPECT_GE(window.sink->videoFrame().startTime(), endColourFrom);
  EXPECT_FALSE(window.holder->isPlaying());
  const QImage grab = window.view.grabWindow();
  const QColor end = clips::walkoutClips().front().endColour;
  ASSERT_EQ(clips::walkoutClips().front().rawValue, "timewarp90+");
  for (const QPoint point : {QPoint(30, 110), QPoint(360, 110), QPoint(360, 740)}) {
    // The grab is in device pixels while the points are in window units, so they are scaled: at a
    // ratio of 2, (30, 110) reads pixel (60, 220).
    const QColor seen = grab.pixelColor(point * grab.devicePixelRatio());
    EXPECT_TRUE(near(seen, end)) << point.x() << "," << point.y() << ": "
                                 << qPrintable(seen.name());
  }
  const QPointF buttonCentre = continueButton->mapToScene(
      QPointF(continueButton->width() / 2, continueButton->height() / 2));
  // The button's centre must not have the clip's end colour, which shows that the overlay is
  // really drawn above the video.
  EXPECT_FALSE(near(grab.pixelColor((buttonCentre * grab.devicePixelRatio()).toPoint()), end));
  EXPECT_EQ(window.ended->count(), 1);
}

TEST(NinetyPlusVideoPlaybackTest, ATruncatedOrMissingClipEndsInContinue) {
  QTemporaryDir dir;
  QFile whole(clipsFolder() + QStringLiteral("/timewarp90+.mp4"));
  ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
  const QByteArray bytes = whole.readAll();
  QFile truncated(dir.filePath("truncated.mp4"));
  ASSERT_TRUE(truncated.open(QIODevice::WriteOnly));
  // Keeps the first two fifths of the file, so 1,000 bytes would become 400. The close() that
  // follows flushes the data to disk before a player opens it.
  truncated.write(bytes.left(bytes.size() * 2 / 5));
  truncated.close();

  // The second path is never written, so the player is given a file that does not exist.
  for (const QString& path : {dir.filePath("truncated.mp4"), dir.filePath("missing.mp4")}) {
    WalkoutWindow window(QUrl::fromLocalFile(path));
    ASSERT_TRUE(window.load());
    ASSERT_TRUE(testing::waitForTrueProperty(window.model.get(), "didFinish", kPlaybackGuard))
        << qPrintable(path);
    EXPECT_TRUE(window.item("continueButton")->isVisible()) << qPrintable(path);
  }
}

}  // namespace
}  // namespace ostrel
