/*
 * Checks the rules and the view model behind the 90+ video screen. The rule tests call free
 * functions for palette, texts, tuning and badges, the last from a temporary bundle. The view
 * model tests build the model around a scripted player and a virtual clock, drive it with
 * appeared(), the player's end() or fail() and clock steps, and read the outcome from signals and
 * properties. Image decoding runs off the main thread, so the image tests wait for a signal before
 * they read the result.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThreadPool>

#include "ScriptedVideoPlayer.h"
#include "cards/CardsKeys.h"
#include "cards/ReviewPlaceholderAssets.h"
#include "packs/reveal/NinetyPlusVideoKeys.h"
#include "packs/reveal/NinetyPlusVideoRules.h"
#include "packs/reveal/NinetyPlusVideoViewModel.h"
#include "platform/AppBundle.h"
#include "platform/Clock.h"
#include "platform/DeviceModel.h"
#include "platform/Settings.h"
#include "support/WindowWaits.h"

namespace ostrel {
namespace {

using testing::ScriptedVideoPlayer;
using namespace std::chrono_literals;

// Foreground of the dark palette rows. The palettes are compared for equality, so a changed
// component here or in light() fails each row that uses it.
QColor dark() {
  return QColor::fromRgbF(0.08f, 0.10f, 0.15f, 1.0f);
}
QColor light() {
  return QColor::fromRgbF(0.95f, 0.85f, 0.60f, 1.0f);
}

TEST(NinetyPlusVideoRulesTest, PaletteTriesTheRowsInOrder) {
  struct Case {
    const char* key;
    NinetyPlusTextPalette palette;
  };
  // Keys that hold two words pin the row order: totw_gold contains gold, yet must come out light
  // like an unknown key, and toty_icon is dark while TOTY alone is light. The first key shows that
  // padding and letter case don't stop a match: it gets the same palette as bronze.
  const Case cases[] = {
      {"  Rare_GOLD \n", {dark(), QColor::fromRgbF(1, 1, 1, 0.45f)}},
      {"toty_icon", {dark(), QColor::fromRgbF(1, 1, 1, 0.55f)}},
      {"totw_gold", {light(), QColor::fromRgbF(0, 0, 0, 0.65f)}},
      {"unknown", {light(), QColor::fromRgbF(0, 0, 0, 0.65f)}},
      {"", {light(), QColor::fromRgbF(0, 0, 0, 0.65f)}},
      {"winterwildcard", {dark(), QColor::fromRgbF(1, 1, 1, 0.55f)}},
      {"bronze", {dark(), QColor::fromRgbF(1, 1, 1, 0.45f)}},
      {"TOTY", {light(), QColor::fromRgbF(0, 0, 0, 0.65f)}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ninetyPlusPalette(QString::fromUtf8(c.key)), c.palette) << c.key;
  }
}

TEST(NinetyPlusVideoRulesTest, TextsFallBackForMissingValues) {
  EXPECT_EQ(ninetyPlusRatingText(std::nullopt), "90");
  EXPECT_EQ(ninetyPlusRatingText(94), "94");
  EXPECT_EQ(ninetyPlusPositionText("   \n"), "??");
  EXPECT_EQ(ninetyPlusPositionText(" ST "), "ST");
  EXPECT_EQ(ninetyPlusNameText("  Kovacs \n"), "Kovacs");

  // dri stays unset, so the fourth entry has to appear with the value 0 instead of being left out.
  PlayerFaceItem item;
  item.pac = 91;
  item.sho = 88;
  item.pas = 80;
  item.def = 40;
  item.phy = 77;
  const std::vector<NinetyPlusStat> stats = ninetyPlusStats(item);
  // Stops the test here on a wrong size, because the loop below indexes two arrays of six entries
  // by the position in stats.
  ASSERT_EQ(stats.size(), 6u);
  const char* labels[] = {"PAC", "SHO", "PAS", "DRI", "DEF", "PHY"};
  const std::int64_t values[] = {91, 88, 80, 0, 40, 77};
  for (std::size_t i = 0; i < stats.size(); ++i) {
    EXPECT_EQ(stats[i].label, labels[i]);
    EXPECT_EQ(stats[i].value, values[i]) << labels[i];
  }
}

TEST(NinetyPlusVideoRulesTest, TuningByDeviceIdiom) {
  const NinetyPlusVideoTuning phone = NinetyPlusVideoTuning::phone();
  EXPECT_EQ(phone.faceScale, 3.0);
  EXPECT_EQ(phone.ratingScale, 0.9);
  EXPECT_EQ(phone.statsScale, 0.8);
  // The offsets are long fractions and are compared within a few units in the last place; the
  // scales above are compared exactly.
  EXPECT_DOUBLE_EQ(phone.ratingOffset.x(), -0.2564102564102564);
  EXPECT_DOUBLE_EQ(phone.ratingOffset.y(), -0.2014218009478673);
  EXPECT_DOUBLE_EQ(phone.statsOffset.x(), 0.004615384615384616);
  EXPECT_DOUBLE_EQ(phone.statsOffset.y(), 0.19549763033175355);
  const NinetyPlusVideoTuning pad = NinetyPlusVideoTuning::pad();
  EXPECT_EQ(pad.faceScale, 6.0);
  EXPECT_EQ(pad.ratingScale, 2.0);
  EXPECT_EQ(pad.statsScale, 1.6);
  EXPECT_DOUBLE_EQ(pad.ratingOffset.y(), -0.23696682464454977);
  EXPECT_DOUBLE_EQ(pad.statsOffset.x(), 0.0);
  EXPECT_DOUBLE_EQ(pad.statsOffset.y(), 0.2962085308056872);

  EXPECT_EQ(NinetyPlusVideoTuning::forDevice({DeviceIdiom::Pad, {}}), pad);
  EXPECT_EQ(NinetyPlusVideoTuning::forDevice({DeviceIdiom::Phone, {}}), phone);
  // An unspecified idiom takes the phone tuning, so only Pad leads to the larger scales.
  EXPECT_EQ(NinetyPlusVideoTuning::forDevice({DeviceIdiom::Unspecified, {}}), phone);
}

// A bundle folder with badges of known colours and the placeholder art of every club and
// league slot in another.
class BadgeBundle {
public:
  BadgeBundle()
      : bundle(dir.path()), settings(dir.filePath("settings.ini")), placeholders(bundle, settings) {
    write("nations/n_14.png", Qt::red);
    write("leagues/l_13.png", Qt::green);
    write("clubs/c_73.png", Qt::blue);
    QDir(dir.path()).mkpath("clubs");
    // The name and folder are those of a real badge, but the content can't be decoded, so a lookup
    // that finds the file must still end without an image.
    QFile broken(dir.filePath("clubs/c_5.png"));
    broken.open(QIODevice::WriteOnly);
    broken.write("not a picture");
    // Fills review_club_01 to review_club_06 and the same six league names. One colour for all of
    // them lets a test recognise placeholder art whichever slot was picked.
    for (int i = 1; i <= 6; ++i) {
      write(QStringLiteral("appImages/review_club_0%1.png").arg(i), Qt::magenta);
      write(QStringLiteral("appImages/review_league_0%1.png").arg(i), Qt::magenta);
    }
  }

  void write(const QString& path, QColor colour) {
    // QImage::save creates no folders, so the parent folder of the file has to exist first.
    QDir(dir.path()).mkpath(QFileInfo(dir.filePath(path)).path());
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(colour);
    image.save(dir.filePath(path), "PNG");
  }

  // Members are built in this order and destroyed in reverse: bundle and settings take their paths
  // from dir, and placeholders is built from both of them. Moving dir further down would hand out
  // paths of a folder that isn't constructed yet.
  QTemporaryDir dir;
  AppBundle bundle;
  Settings settings;
  ReviewPlaceholderAssets placeholders;
};

// Samples one pixel inside the solid 8x8 badge. A missing image gives an invalid QColor, which
// equals none of the expected colours, so the comparison fails instead of dereferencing an empty
// optional.
QColor colourOf(const std::optional<QImage>& image) {
  return image ? image->pixelColor(4, 4) : QColor();
}

TEST(NinetyPlusVideoRulesTest, BadgesFromTheBundleOrThePlaceholders) {
  BadgeBundle art;
  PlayerFaceItem item;
  item.nationId = 14;
  item.leagueId = 13;
  item.clubId = 73;

  std::vector<NinetyPlusBadge> badges =
      loadNinetyPlusBadges(item, art.bundle, art.placeholders, false);
  ASSERT_EQ(badges.size(), 3u);
  // The order of the slots is fixed as nation, league, club; the checks below rely on these
  // positions.
  EXPECT_EQ(badges[0].kind, NinetyPlusBadgeKind::Nation);
  EXPECT_EQ(colourOf(badges[0].image), QColor(Qt::red));
  EXPECT_EQ(colourOf(badges[1].image), QColor(Qt::green));
  EXPECT_EQ(colourOf(badges[2].image), QColor(Qt::blue));

  // Review mode: clubs and leagues show placeholder art, nations stay real.
  badges = loadNinetyPlusBadges(item, art.bundle, art.placeholders, true);
  EXPECT_EQ(colourOf(badges[0].image), QColor(Qt::red));
  EXPECT_EQ(colourOf(badges[1].image), QColor(Qt::magenta));
  EXPECT_EQ(colourOf(badges[2].image), QColor(Qt::magenta));

  // No club id: a transparent slot; an unknown league: a slot without a picture; a file that is
  // no picture: none either.
  item.clubId.reset();
  item.leagueId = 999;
  badges = loadNinetyPlusBadges(item, art.bundle, art.placeholders, false);
  EXPECT_TRUE(badges[0].present);
  EXPECT_TRUE(badges[1].present);
  EXPECT_FALSE(badges[1].image);
  EXPECT_FALSE(badges[2].present);
  EXPECT_FALSE(loadNinetyPlusBadgeImage("c_5", "clubs", art.bundle, art.placeholders, false));
  // The asset name may already carry its suffix: c_73.png finds the same file as the id 73 did
  // above.
  EXPECT_EQ(
      colourOf(loadNinetyPlusBadgeImage("c_73.png", "clubs", art.bundle, art.placeholders, false)),
      QColor(Qt::blue));
}

// Encodes a solid picture in memory, so that the model receives face bytes it really has to
// decode. PNG is lossless, which lets the test compare the decoded pixel with the exact colour.
QByteArray pngBytes(QColor colour) {
  QImage image(16, 16, QImage::Format_RGB32);
  image.fill(colour);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
}

// Holds everything the model points to. The destructor's body runs before the members are
// destroyed, so the wait there keeps art's folder in place until pending decoding is over.
class NinetyPlusVideoViewModelTest : public ::testing::Test {
protected:
  // The overlay decoding reads this fixture's bundle off the main thread.
  ~NinetyPlusVideoViewModelTest() override { QThreadPool::globalInstance()->waitForDone(); }

  std::unique_ptr<NinetyPlusVideoViewModel> make(std::optional<QByteArray> face = std::nullopt) {
    PlayerFaceItem item;
    item.name = "  Ada Kovacs ";
    item.color = "timewarp";
    item.position = " ";
    item.nationId = 14;
    item.leagueId = 13;
    // The environment carries plain pointers to fixture members, so a model must be gone before
    // the fixture is; the tests keep it in a local variable.
    NinetyPlusVideoViewModel::Environment environment{
        .makePlayer = [this](const QUrl& url) -> std::unique_ptr<VideoPlayer> {
          requestedUrl = url;
          auto scripted = std::make_unique<ScriptedVideoPlayer>();
          // Keeps a borrowed pointer while the unique_ptr passes ownership on. Each make()
          // replaces it, and it must not be used once its owner has let the player go.
          player = scripted.get();
          return scripted;
        },
        .clock = &clock,
        .bundle = &art.bundle,
        .placeholders = &art.placeholders,
        .settings = &art.settings};
    return std::make_unique<NinetyPlusVideoViewModel>(
        item, std::move(face), QUrl::fromLocalFile("/clips/timewarp90+.mp4"),
        NinetyPlusVideoTuning::phone(), [this] { ++completions; }, environment);
  }

  VirtualClock clock;
  BadgeBundle art;
  ScriptedVideoPlayer* player = nullptr;
  QUrl requestedUrl;
  int completions = 0;
};

TEST_F(NinetyPlusVideoViewModelTest, OverlaysAndContinueOnlyAfterTheEndAndOnlyOnce) {
  auto model = make();
  EXPECT_EQ(requestedUrl, QUrl::fromLocalFile("/clips/timewarp90+.mp4"));
  EXPECT_EQ(player->playCalls, 0) << "created paused";
  QSignalSpy finished(model.get(), &NinetyPlusVideoViewModel::didFinishChanged);
  QSignalSpy overlays(model.get(), &NinetyPlusVideoViewModel::showOverlaysChanged);

  model->appeared();
  EXPECT_EQ(player->playCalls, 1);
  // Passing time alone doesn't finish a clip that is playing; the overlays wait for the player's
  // end.
  clock.advance(3s);
  EXPECT_FALSE(model->didFinish());
  EXPECT_FALSE(model->showOverlays());
  EXPECT_EQ(finished.count(), 0);

  player->end();
  // Reads through the property system by name, which also checks that the values are exposed as Qt
  // properties.
  EXPECT_TRUE(model->property("didFinish").toBool());
  EXPECT_TRUE(model->property("showOverlays").toBool());
  EXPECT_EQ(finished.count(), 1);
  EXPECT_EQ(overlays.count(), 1);
  EXPECT_GE(player->pauseCalls, 1);

  // The first end is final: a second end and a late failure may neither signal again nor pause the
  // player once more.
  const int pausesAfterEnd = player->pauseCalls;
  player->end();
  player->fail();
  EXPECT_EQ(finished.count(), 1);
  EXPECT_EQ(overlays.count(), 1);
  EXPECT_EQ(player->pauseCalls, pausesAfterEnd);

  // Every tap runs the completion; the screen itself stays as it is.
  model->continueTapped();
  model->continueTapped();
  EXPECT_EQ(completions, 2);
  EXPECT_TRUE(model->didFinish());
}

TEST_F(NinetyPlusVideoViewModelTest, AClipThatFailsOrNeverStartsStillOffersContinue) {
  {
    auto model = make();
    QSignalSpy finished(model.get(), &NinetyPlusVideoViewModel::didFinishChanged);
    model->appeared();
    player->fail();
    EXPECT_EQ(finished.count(), 1);
    EXPECT_TRUE(model->showOverlays());
  }
  {
    auto model = make();
    // Has to be set before appeared(), which is the call that asks the player to play.
    player->startsWhenAsked = false;
    QSignalSpy finished(model.get(), &NinetyPlusVideoViewModel::didFinishChanged);
    model->appeared();
    // Pins the limit to the millisecond: nothing happens 1 ms before the timeout, and the step
    // that reaches it finishes the screen.
    clock.advance(kNinetyPlusStartTimeout - 1ms);
    EXPECT_EQ(finished.count(), 0);
    clock.advance(1ms);
    EXPECT_EQ(finished.count(), 1);
    EXPECT_TRUE(model->showOverlays());
  }
  {
    // Still playing at 5 s: the clip is left to end by itself.
    auto model = make();
    model->appeared();
    clock.advance(kNinetyPlusStartTimeout + 10s);
    EXPECT_FALSE(model->didFinish());
    player->end();
    EXPECT_TRUE(model->didFinish());
  }
}

TEST_F(NinetyPlusVideoViewModelTest, LeavingPausesAndStopsTheStartWatch) {
  auto model = make();
  player->startsWhenAsked = false;
  model->appeared();
  model->disappeared();
  EXPECT_GE(player->pauseCalls, 1);
  // Twice the timeout would finish a clip that hasn't started, as in the test above, so staying
  // unfinished shows that disappeared() ended the watch.
  clock.advance(kNinetyPlusStartTimeout * 2);
  EXPECT_FALSE(model->didFinish());

  // A screen that has gone before its watch ends writes nothing.
  model->appeared();
  model.reset();
  // There is no expectation after this step: it runs the clock past the timeout with the model
  // destroyed, where a leftover callback would touch freed memory.
  clock.advance(kNinetyPlusStartTimeout * 2);
}

TEST_F(NinetyPlusVideoViewModelTest, FaceTextsAndBadgesOfTheCard) {
  auto model = make(pngBytes(Qt::yellow));
  // The spies are connected before appeared() starts the decoding, so neither signal can be
  // missed.
  QSignalSpy faces(model.get(), &NinetyPlusVideoViewModel::faceImageChanged);
  QSignalSpy badges(model.get(), &NinetyPlusVideoViewModel::badgesChanged);
  EXPECT_EQ(model->property("ratingText").toString(), "90");
  EXPECT_EQ(model->property("positionText").toString(), "??");
  EXPECT_EQ(model->property("nameText").toString(), "Ada Kovacs");
  EXPECT_EQ(model->property("continueTitle").toString(), kNinetyPlusContinueTitle);
  EXPECT_EQ(model->property("foreground").value<QColor>(), light());
  EXPECT_EQ(model->property("shadow").value<QColor>(), QColor::fromRgbF(0, 0, 0, 0.65f));
  const QVariantList stats = model->property("stats").toList();
  ASSERT_EQ(stats.size(), 6);
  EXPECT_EQ(stats[3].toMap().value("label").toString(), "DRI");
  EXPECT_EQ(stats[3].toMap().value("value").toString(), "0");

  model->appeared();
  // Both signals are awaited because faces and badges are announced separately and their order
  // isn't assumed.
  ASSERT_TRUE(testing::waitUntil([&] { return faces.count() == 1 && badges.count() == 1; }));
  EXPECT_TRUE(model->property("hasFaceImage").toBool());
  EXPECT_EQ(model->faceImage().pixelColor(0, 0), QColor(Qt::yellow));
  const QVariantList slots = model->property("badges").toList();
  ASSERT_EQ(slots.size(), 3);
  EXPECT_TRUE(slots[0].toMap().value("hasImage").toBool());
  EXPECT_TRUE(slots[1].toMap().value("hasImage").toBool());
  EXPECT_FALSE(slots[2].toMap().value("present").toBool());

  // A second appearance decodes nothing again.
  model->appeared();
  EXPECT_EQ(faces.count(), 1);
}

TEST_F(NinetyPlusVideoViewModelTest, FaceBytesThatAreNoPictureGiveThePlaceholder) {
  auto model = make(QByteArray("GIF89a but not really"));
  QSignalSpy badges(model.get(), &NinetyPlusVideoViewModel::badgesChanged);
  model->appeared();
  // No face is expected to arrive, so the badges signal serves as the point at which to look.
  ASSERT_TRUE(testing::waitUntil([&] { return badges.count() == 1; }));
  EXPECT_FALSE(model->hasFaceImage());
}

}  // namespace
}  // namespace ostrel
