/*
 * Checks the view model behind the Timewarp video tuning screen: which sample card it picks, how
 * it limits offsets and scales, how drags and pinches change them, and how it follows the player.
 * The fixture's make connects the model to a settings file in a temporary folder, a scripted
 * player and two loaders that record their calls. A test prepares the players, a failure or stored
 * settings, then drives the model and reads it back through getters and through the Qt property
 * names, so both ways in are covered.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThreadPool>
#include <cmath>
#include <limits>

#include "ScriptedVideoPlayer.h"
#include "cards/ReviewPlaceholderAssets.h"
#include "packs/reveal/TimewarpVideoDebugViewModel.h"
#include "packs/reveal/TimewarpVideoTuningKeys.h"
#include "platform/AppBundle.h"
#include "platform/AppError.h"
#include "platform/Settings.h"
#include "support/AwaitTask.h"

namespace ostrel {
namespace {

using testing::ScriptedVideoPlayer;

// A null colour leaves the record's colour unset, which differs from an empty one.
PlayerRecord record(const char* id, std::optional<std::int64_t> rating, const char* color) {
  PlayerRecord r;
  r.id = id;
  r.rating = rating;
  if (color) r.color = color;
  return r;
}

// The rating is a gate and the colour a preference: in the first case "tw89" is passed over
// although it comes before "tw", and "tw" wins over the earlier gold card rated 95. "TIME_WARP"
// counts like "timewarp".
TEST(TimewarpSampleCardTest, FirstTimewarpCardRatedNinetyElseFirstRatedNinety) {
  struct Case {
    const char* name;
    std::vector<PlayerRecord> records;
    std::optional<std::string> chosen;
  };
  const Case cases[] = {
      {"the later TIME_WARP card beats an earlier gold one",
       {record("gold", 95, "gold"), record("tw89", 89, "timewarp"), record("tw", 91, "TIME_WARP")},
       "tw"},
      {"no timewarp card: the first rated 90 or more",
       {record("a", 80, "gold"), record("b", 95, "gold"), record("c", 92, "silver")},
       "b"},
      {"a timewarp card rated 89 is never chosen", {record("tw89", 89, "time-warp")}, std::nullopt},
      {"no rating is no card", {record("x", std::nullopt, "timewarp")}, std::nullopt},
      {"an empty list", {}, std::nullopt},
  };
  for (const Case& c : cases) {
    const std::optional<PlayerRecord> chosen = timewarpSampleCard(c.records);
    // Comparing optional ids lets one line cover both a wrong card and a card where none is
    // expected.
    EXPECT_EQ(chosen ? std::optional(chosen->id) : std::nullopt, c.chosen) << c.name;
  }
}

TEST(TimewarpSampleCardTest, StatColumnsAndClamping) {
  EXPECT_EQ(timewarpStatColumnWidth(250), 44);
  EXPECT_EQ(timewarpStatColumnWidth(350), 50);
  EXPECT_EQ(timewarpStatColumnWidth(500), 64);
  EXPECT_EQ(timewarpStatColumnWidth(-20), 44);
  // NaN compares false with everything, so a plain minimum and maximum may let it through; it has
  // to end at the narrow width like a negative one.
  EXPECT_EQ(timewarpStatColumnWidth(std::numeric_limits<double>::quiet_NaN()), 44);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // NaN gives the neutral value, 0 for an offset and 1 for a scale, while infinity is treated as a
  // large number and stops at the upper limit.
  EXPECT_EQ(clampTimewarpOffset(nan), 0);
  EXPECT_EQ(clampTimewarpOffset(1e9), 500);
  EXPECT_EQ(clampTimewarpOffset(-1e9), -500);
  EXPECT_EQ(clampTimewarpScale(nan), 1);
  EXPECT_EQ(clampTimewarpScale(0), 0.25);
  EXPECT_EQ(clampTimewarpScale(std::numeric_limits<double>::infinity()), 4);
  EXPECT_EQ(TimewarpVideoDebugViewModel::formatValue(-12.5), "-12.50");
  EXPECT_EQ(TimewarpVideoDebugViewModel::formatValue(1), "1.00");
}

// The model gets pointers and references to the members here, so it must be destroyed before the
// fixture; each test holds it in a local.
class TimewarpVideoDebugViewModelTest : public ::testing::Test {
protected:
  TimewarpVideoDebugViewModelTest()
      : bundle(dir.path()),
        settings(dir.filePath("settings.ini")),
        placeholders(bundle, settings) {}
  // Lets work still on the global thread pool finish before the members it might use are
  // destroyed.
  ~TimewarpVideoDebugViewModelTest() override { QThreadPool::globalInstance()->waitForDone(); }

  // The loaders read the fixture's members when they are called, so players and listFails may
  // still be set between make and loadSampleCard.
  std::unique_ptr<TimewarpVideoDebugViewModel> make() {
    TimewarpVideoDebugViewModel::Environment environment{
        .settings = &settings,
        .loadPlayers = [this]() -> QCoro::Task<std::vector<PlayerRecord>> {
          // Counted before the failure is thrown, so a failed attempt counts as well.
          ++listLoads;
          if (listFails) throw AppError("PlayerList", 1, "offline");
          co_return players;
        },
        .loadPlayerFace = [this](QString name) -> QCoro::Task<QByteArray> {
          faceNames.append(name);
          co_return QByteArray("not a picture");
        },
        .bundle = &bundle,
        .placeholders = &placeholders};
    return std::make_unique<TimewarpVideoDebugViewModel>(player, environment);
  }

  // Declared first because bundle and settings are built from its path, and so removed last, after
  // they are done with it.
  QTemporaryDir dir;
  AppBundle bundle;
  Settings settings;
  ReviewPlaceholderAssets placeholders;
  ScriptedVideoPlayer player;
  std::vector<PlayerRecord> players;
  bool listFails = false;
  int listLoads = 0;
  QStringList faceNames;
};

TEST_F(TimewarpVideoDebugViewModelTest, TheSampleCardIsLookedUpOncePerScreen) {
  PlayerRecord card = record("tw", 93, "timewarp");
  card.cardImage = "  tw_face ";
  card.position = "  ";
  card.name = "Ada";
  card.nationId = 14;
  players = {card};
  auto model = make();
  QSignalSpy sample(model.get(), &TimewarpVideoDebugViewModel::sampleCardChanged);
  // Before any card is loaded the rating shows its default of 90, which is why the card is rated
  // 93.
  EXPECT_EQ(model->property("ratingText").toString(), "90");
  EXPECT_EQ(model->property("nameText").toString(), "");

  testing::valueOf(model->loadSampleCard());
  EXPECT_EQ(sample.count(), 1);
  EXPECT_EQ(model->property("ratingText").toString(), "93");
  EXPECT_EQ(model->property("positionText").toString(), "??");
  EXPECT_EQ(model->property("nameText").toString(), "Ada");
  EXPECT_EQ(faceNames, QStringList{"tw_face"});
  EXPECT_FALSE(model->hasFaceImage()) << "bytes that are no picture leave the placeholder";
  const QVariantList badges = model->property("badges").toList();
  ASSERT_EQ(badges.size(), 3);
  // Only the nation is set on the card, so the first of the three badges is present and the last
  // is not.
  EXPECT_TRUE(badges[0].toMap().value("present").toBool());
  EXPECT_FALSE(badges[2].toMap().value("present").toBool());

  // The second call must be answered from the first, leaving the list loaded once.
  testing::valueOf(model->loadSampleCard());
  EXPECT_EQ(listLoads, 1);
}

// The loader's error has to stay inside the model, which then shows the same defaults as before a
// load. Without a card there is no picture to ask for, hence no face names.
TEST_F(TimewarpVideoDebugViewModelTest, AListThatCannotLoadGivesNoSampleCard) {
  listFails = true;
  auto model = make();
  testing::valueOf(model->loadSampleCard());
  EXPECT_FALSE(model->hasSampleCard());
  EXPECT_EQ(model->ratingText(), "90");
  EXPECT_EQ(model->positionText(), "??");
  EXPECT_EQ(model->stats().at(0).toMap().value("value").toString(), "0");
  EXPECT_EQ(model->property("facePlaceholderText").toString(), "FACE");
  EXPECT_TRUE(faceNames.isEmpty());
}

TEST_F(TimewarpVideoDebugViewModelTest, DragsMoveFromTenPointsOnAndSelectTheBlock) {
  auto model = make();
  QSignalSpy tuning(model.get(), &TimewarpVideoDebugViewModel::tuningChanged);
  // The distance is the square root of 36 + 49, about 9.2, so the drag is still under ten points:
  // nothing is selected and no change is signalled.
  model->dragChanged("Rating", 6, -7);
  EXPECT_EQ(model->selected(), "Face");
  EXPECT_EQ(tuning.count(), 0);
  model->dragEnded("Rating");

  model->setRatingTuning(10, 10, 1.5);
  model->dragChanged("Rating", 12, -16);
  // A drag reports its total from where it began, not the step since the last call. From (10, 10)
  // the end is 10 + 30 = 40 and 10 - 40 = -30; adding up both calls would give 52 and -46.
  model->dragChanged("Rating", 30, -40);
  model->dragEnded("Rating");
  EXPECT_EQ(model->property("selected").toString(), "Rating");
  EXPECT_EQ(model->property("ratingOffsetX").toDouble(), 40);
  EXPECT_EQ(model->property("ratingOffsetY").toDouble(), -30);
  EXPECT_EQ(model->ratingScale(), 1.5);
  // The moved offset is also in the settings once the drag has ended.
  EXPECT_EQ(settings.doubleValue(kTimewarpRatingOffsetXKey), 40);
  EXPECT_EQ(model->selectedOffsetX(), 40);
}

TEST_F(TimewarpVideoDebugViewModelTest, PinchesScaleWithinTheLimits) {
  auto model = make();
  model->setStatsTuning(0, 0, 3);
  model->pinchChanged("Stats", 1.005);
  EXPECT_EQ(model->statsScale(), 3) << "changes under 0.01 are ignored";
  EXPECT_EQ(model->selected(), "Face");
  // The factor applies to the scale at the start of the pinch: 3 times 2 is 6, held at the limit
  // of 4.
  model->pinchChanged("Stats", 2);
  EXPECT_EQ(model->statsScale(), 4);
  EXPECT_EQ(model->selected(), "Stats");
  model->pinchEnded("Stats");

  model->setFaceTuning(5, 6, 0.3);
  // 0.3 times 0.5 is 0.15, held at the lower limit of 0.25. A pinch leaves the offsets alone.
  model->pinchChanged("Face", 0.5);
  model->pinchEnded("Face");
  EXPECT_EQ(model->faceScale(), 0.25);
  EXPECT_EQ(model->faceOffsetX(), 5);
  EXPECT_EQ(model->faceOffsetY(), 6);
}

TEST_F(TimewarpVideoDebugViewModelTest, ResetsAndStoredValuesThatAreOutOfRange) {
  // Written straight to the settings, past the model's setters, so the limits must also hold when
  // stored values are read.
  settings.setValue(kTimewarpFaceOffsetXKey, std::numeric_limits<double>::quiet_NaN());
  settings.setValue(kTimewarpFaceScaleKey, 99.0);
  settings.setValue(kTimewarpRatingOffsetYKey, -9000.0);
  auto model = make();
  EXPECT_EQ(model->faceOffsetX(), 0);
  EXPECT_EQ(model->faceScale(), 4);
  EXPECT_EQ(model->ratingOffsetY(), -500);
  EXPECT_EQ(model->statsScale(), 1) << "unset";

  model->setRatingTuning(12, 13, 2);
  model->setStatsTuning(-12.5, 7, 3);
  model->setSelected("Stats");
  model->resetSelectedTuning();
  EXPECT_EQ(model->statsOffsetX(), 0);
  EXPECT_EQ(model->statsOffsetY(), 0);
  EXPECT_EQ(model->statsScale(), 1);
  // Only the selected block is reset; the rating keeps what it was given.
  EXPECT_EQ(model->ratingOffsetX(), 12);

  model->resetAllTuning();
  for (const char* name : {"faceOffsetX", "faceOffsetY", "ratingOffsetX", "ratingOffsetY",
                           "statsOffsetX", "statsOffsetY"}) {
    EXPECT_EQ(model->property(name).toDouble(), 0) << name;
  }
  for (const char* name : {"faceScale", "ratingScale", "statsScale"}) {
    EXPECT_EQ(model->property(name).toDouble(), 1) << name;
  }
  // Stats is still selected after both resets, so the values land there, each limited on its own:
  // 500, 0 for NaN, and 0.25.
  model->setSelectedTuning(1e6, std::numeric_limits<double>::quiet_NaN(), -3);
  EXPECT_EQ(model->statsOffsetX(), 500);
  EXPECT_EQ(model->statsOffsetY(), 0);
  EXPECT_EQ(model->statsScale(), 0.25);
}

TEST_F(TimewarpVideoDebugViewModelTest, TheEndPausesOnTheLastFrameAndTheLabelFollowsThePlayer) {
  auto model = make();
  QSignalSpy playing(model.get(), &TimewarpVideoDebugViewModel::isPlayingChanged);
  model->startPlayback();
  EXPECT_EQ(player.playCalls, 1);
  EXPECT_EQ(model->property("playTitle").toString(), "Pause");
  player.end();
  EXPECT_FALSE(model->isPlaying());
  EXPECT_EQ(model->playTitle(), "Play");
  EXPECT_EQ(player.seekToEndCalls, 1);
  // One change for the start and one for the end.
  EXPECT_EQ(playing.count(), 2);

  model->togglePlayback();
  EXPECT_EQ(model->playTitle(), "Pause");
  EXPECT_EQ(player.playCalls, 2);
  model->togglePlayback();
  EXPECT_EQ(model->playTitle(), "Play");

  // Without a clip the end pauses but seeks nowhere.
  player.media = false;
  // The count of seeks stays at the one from the first end.
  player.end();
  EXPECT_EQ(player.seekToEndCalls, 1);

  model->stopPlayback();
  // The two ends, the toggle and the stop can each pause. The lower bound leaves open whether
  // pausing a player that is already paused calls it again.
  EXPECT_GE(player.pauseCalls, 3);
  model->toggleShowControls();
  EXPECT_FALSE(model->showControls());
}

}  // namespace
}  // namespace ostrel
