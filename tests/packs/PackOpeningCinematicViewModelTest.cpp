/*
 * Drives the reveal's view model on a virtual clock and checks what a view would see: the timed
 * flags, the background and face pictures, the rating text, the confetti loop and the completion
 * calls. The fixture writes small one-colour pictures into a temporary bundle, so the top-left
 * pixel of a shown picture tells where it came from. Settings, clock, randomness, scripted
 * downloads and the reduced-effects answer are handed to the model through its environment, and a
 * test changes them on the fixture. advance() is the one way time moves; it also lets posted
 * events and background decoding finish, so checks made after it see a settled model.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThreadPool>
#include <chrono>
#include <memory>

#include "cards/BundleImageCache.h"
#include "cards/CardsKeys.h"
#include "cards/ImageBytesDecoder.h"
#include "cards/ReviewPlaceholderAssets.h"
#include "packs/reveal/PackOpeningCinematicViewModel.h"
#include "packs/reveal/RevealTexts.h"
#include "platform/AppBundle.h"
#include "platform/AppError.h"
#include "platform/Clock.h"
#include "platform/OneShotEvent.h"
#include "platform/Settings.h"
#include "support/AwaitTask.h"
#include "support/ScriptedRandom.h"

namespace ostrel::testing {
namespace {

using namespace std::chrono_literals;

// PNG keeps colours without loss, so the colour given here can be compared exactly after decoding.
QByteArray png(QColor colour, QSize size = QSize(8, 8)) {
  QImage image(size, QImage::Format_ARGB32);
  image.fill(colour);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
}

// One pixel is enough because the pictures are filled evenly. A missing image gives 0, which is
// fully transparent and so cannot be mistaken for one of the opaque test colours.
QRgb colourOf(const QImage& image) {
  return image.isNull() ? 0 : image.pixel(0, 0);
}

// The CDN's rarity pictures, each answering after its own delay on the virtual clock.
struct ScriptedRarityImages {
  // Set by the fixture before a model can ask for a picture; load() uses it without a check.
  VirtualClock* clock = nullptr;
  struct Answer {
    std::chrono::milliseconds delay;
    QByteArray bytes;  // empty: the download fails
  };
  QList<Answer> answers;  // one per request, in request order
  QStringList asked;

  // The request is noted before the wait begins, so a test can count requests that have not been
  // answered yet.
  QCoro::Task<QByteArray> load(QString name) {
    asked.append(name);
    // The answer is taken when the request is made, not when the delay ends. A slow first request
    // therefore keeps its own answer while a second one takes the next. With no answers left the
    // request fails without delay.
    const Answer answer = answers.isEmpty() ? Answer{0ms, QByteArray()} : answers.takeFirst();
    co_await clock->sleep(answer.delay);
    // The failure comes after the delay too, so a test can decide when it arrives.
    if (answer.bytes.isEmpty()) throw AppError(QStringLiteral("Images"), 1, QStringLiteral("none"));
    co_return answer.bytes;
  }
};

// Counts up from a start byte, so that every draw differs.
class CountingRandom final : public RandomSource {
public:
  void fill(char* out, std::size_t size) override {
    // The factor is odd, so the low byte runs through all 256 values before it repeats; the first
    // ones are 37, 74 and 111.
    for (std::size_t i = 0; i < size; ++i) out[i] = static_cast<char>(next_++ * 37);
  }

private:
  unsigned next_ = 1;
};

// Filled by position in flagsOf() and in the tables below, so a new flag or a changed order has to
// be carried through all of them.
struct Flags {
  bool headerLabel, frame, flash, glow, clubIntro, nationIntro, cardBackground, rating, badges,
      face, confetti, continuePrompt;
  double cardScale;
};

// Takes a snapshot of the public getters, in the order of the fields above.
Flags flagsOf(const PackOpeningCinematicViewModel& model) {
  return {model.showHeaderLabel(),    model.showFrame(),     model.showFlash(),
          model.showGlow(),           model.showClubIntro(), model.showNationIntro(),
          model.showCardBackground(), model.showRating(),    model.showBadges(),
          model.showFace(),           model.showConfetti(),  model.showContinue(),
          model.cardScale()};
}

// Compares field by field so that a failure names the flag; as these are EXPECTs, one run reports
// every flag that differs.
void expectFlags(const Flags& actual, const Flags& expected) {
  EXPECT_EQ(actual.headerLabel, expected.headerLabel);
  EXPECT_EQ(actual.frame, expected.frame);
  EXPECT_EQ(actual.flash, expected.flash);
  EXPECT_EQ(actual.glow, expected.glow);
  EXPECT_EQ(actual.clubIntro, expected.clubIntro);
  EXPECT_EQ(actual.nationIntro, expected.nationIntro);
  EXPECT_EQ(actual.cardBackground, expected.cardBackground);
  EXPECT_EQ(actual.rating, expected.rating);
  EXPECT_EQ(actual.badges, expected.badges);
  EXPECT_EQ(actual.face, expected.face);
  EXPECT_EQ(actual.confetti, expected.confetti);
  EXPECT_EQ(actual.continuePrompt, expected.continuePrompt);
  EXPECT_DOUBLE_EQ(actual.cardScale, expected.cardScale);
}

class PackOpeningCinematicViewModelTest : public ::testing::Test {
protected:
  // The directories come first because QFile does not create missing ones. The bundle holds a club
  // badge but no league or nation badge.
  PackOpeningCinematicViewModelTest() {
    QDir root(dir_.path());
    root.mkpath(QStringLiteral("bundle/appImages"));
    root.mkpath(QStringLiteral("bundle/clubs"));
    root.mkpath(QStringLiteral("bundle/leagues"));
    // No "toty_hero" picture: its second one stands in.
    write("bundle/toty_hero 2.png", png(Qt::darkBlue));
    write("bundle/toty_hero 3.png", png(Qt::darkCyan));
    write("bundle/gold.png", png(Qt::yellow));
    // The generic card background. Tests recognise it by its gray.
    write("bundle/special_big_no_line500x613.png", png(Qt::gray));
    // Both outlines have the same colour, so the face tests do not depend on which of the two the
    // model picks.
    write("bundle/appImages/review_player_outline_male.png", png(Qt::magenta));
    write("bundle/appImages/review_player_outline_female.png", png(Qt::magenta));
    write("bundle/clubs/c_73.png", png(Qt::green));
    rarity_.clock = &clock_;
  }

  // A helper that returns void, since a failed ASSERT leaves a function with a plain return and so
  // cannot stand in a constructor. The file is flushed and closed when it goes out of scope.
  void write(const QString& path, const QByteArray& bytes) {
    QFile file(dir_.filePath(path));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
  }

  // A complete card with club, league and nation. The default rating of 91 lies above the confetti
  // limit, so a test that wants no confetti has to say so.
  PlayerFaceItem item(QString color = QStringLiteral("gold"),
                      std::optional<std::int64_t> rating = 91) const {
    PlayerFaceItem card;
    card.id = card.cardId = QStringLiteral("p7");
    card.name = QStringLiteral("Alba Moreno");
    card.color = std::move(color);
    card.position = QStringLiteral("ST");
    card.rating = rating;
    card.clubId = 73;
    card.leagueId = 13;
    card.nationId = 14;
    return card;
  }

  // The environment holds plain pointers to the fixture's members and lambdas that capture the
  // fixture, so a model must not outlive the test. The face decoder is read when the model is made
  // and has to be set before this call.
  std::unique_ptr<PackOpeningCinematicViewModel> makeModel(
      PlayerFaceItem card, std::optional<QByteArray> face = std::nullopt,
      std::optional<std::int64_t> ratingOverride = std::nullopt) {
    PackOpeningCinematicViewModel::Inputs inputs{std::move(card), std::move(face), ratingOverride};
    PackOpeningCinematicViewModel::Environment environment;
    environment.settings = &settings_;
    environment.clock = &clock_;
    environment.random = &random_;
    environment.bundleImages = &images_;
    environment.placeholders = &placeholders_;
    environment.faceDecoder = faceDecoder_;
    // Goes through the fixture at the time of the request, so answers scripted after the model was
    // made still count.
    environment.loadRarityImage = [this](QString name) { return rarity_.load(std::move(name)); };
    // Read at each call, so flipping the member reaches a model that already exists.
    environment.shouldReduceEffects = [this] { return reduceEffects_; };
    PackOpeningCinematicViewModel::Callbacks callbacks;
    callbacks.onComplete = [this] { ++completions_; };
    return std::make_unique<PackOpeningCinematicViewModel>(std::move(inputs), environment,
                                                           std::move(callbacks));
  }

  // Also lets every background picture that arrived finish decoding off the main thread.
  void advance(std::chrono::milliseconds by) {
    // The order matters. The clock wakes the waiting coroutines, the first round of events lets
    // them run and start decoding, the pool is then waited for, and the second round delivers the
    // decoded pictures to the model.
    clock_.advance(by);
    processPostedEvents();
    QThreadPool::globalInstance()->waitForDone();
    processPostedEvents();
  }

  const ImageBytesDecoder* faceDecoder_ = nullptr;  // null: the shared one
  QTemporaryDir dir_;
  // The settings need the directory, and the placeholders and the image cache are built from the
  // settings and the bundle, so these members have to stay in this order.
  Settings settings_{dir_.filePath("settings.ini")};
  AppBundle bundle_{dir_.filePath("bundle")};
  ReviewPlaceholderAssets placeholders_{bundle_, settings_};
  BundleImageCache images_{bundle_, settings_, placeholders_};
  VirtualClock clock_;
  CountingRandom random_;
  ScriptedRarityImages rarity_;
  bool reduceEffects_ = false;
  int completions_ = 0;
};

// The sequence in short: the club intro at 0 ms, the nation intro at 950, the card at full scale
// at 1900, its details at 2150, confetti at 2450, the prompt at 2700 and the end of the flash at
// 2900.
TEST_F(PackOpeningCinematicViewModelTest, FlagsFollowTheTimelineForRatings89And90) {
  struct Step {
    std::chrono::milliseconds at;
    Flags flags;
  };
  // The ratings on either side of the confetti limit; the timelines must be equal in everything
  // else.
  for (const std::int64_t rating : {89, 90}) {
    SCOPED_TRACE(rating);
    const bool confetti = rating >= 90;
    const Step steps[] = {
        {0ms, {true, true, true, true, true, false, false, false, false, false, false, false, 0.9}},
        {950ms,
         {true, true, true, true, false, true, false, false, false, false, false, false, 0.9}},
        {1900ms,
         {true, true, true, true, false, false, true, false, false, false, false, false, 1.0}},
        {2150ms, {true, true, true, true, false, false, true, true, true, true, false, false, 1.0}},
        {2450ms,
         {true, true, true, true, false, false, true, true, true, true, confetti, false, 1.0}},
        {2700ms,
         {true, true, true, true, false, false, true, true, true, true, confetti, true, 1.0}},
        {2900ms,
         {true, true, false, true, false, false, true, true, true, true, confetti, true, 1.0}},
    };
    auto model = makeModel(item(QStringLiteral("gold"), rating));
    EXPECT_TRUE(model->effectsAllowed());
    // Before appear() everything is hidden, and the card already has its starting scale of 0.9.
    expectFlags(flagsOf(*model), {false, false, false, false, false, false, false, false, false,
                                  false, false, false, 0.9});
    QSignalSpy changes(model.get(), &PackOpeningCinematicViewModel::sequenceChanged);
    model->appear();
    std::chrono::milliseconds now = 0ms;
    for (const Step& step : steps) {
      SCOPED_TRACE(step.at.count());
      // Just before the step nothing has moved yet.
      if (step.at > now) {
        // Stops 1 ms short of the step and takes the last millisecond on its own, so a change
        // signal has to fall into exactly that millisecond. For the step at 950 this means 949 ms
        // and then 1 ms.
        advance(step.at - now - 1ms);
        const int before = changes.count();
        advance(1ms);
        // An 89 has nothing to change at the confetti step.
        EXPECT_EQ(changes.count() > before, step.at != 2450ms || confetti);
      }
      now = step.at;
      expectFlags(flagsOf(*model), step.flags);
    }
    EXPECT_EQ(model->ratedForConfetti(), confetti);
    EXPECT_EQ(model->glowColor(), revealGlowColor(QStringLiteral("gold")));
    // The sequence has ended; nothing waits any more.
    advance(10s);
    // The flags of the last step, at 2900 ms, are final: ten more seconds must not bring the flash
    // back or hide the prompt.
    expectFlags(flagsOf(*model), steps[6].flags);
  }
}

TEST_F(PackOpeningCinematicViewModelTest, ReducedModeShowsTheFinishedCardAtOnce) {
  struct Case {
    const char* name;
    bool reduceEffects;
    bool reduceMotion;
  };
  // Either switch alone is enough to turn the effects off.
  for (const Case c : {Case{"reduced effects", true, false}, Case{"reduce motion", false, true}}) {
    SCOPED_TRACE(c.name);
    reduceEffects_ = c.reduceEffects;
    auto model = makeModel(item(QStringLiteral("gold"), 95));
    QSignalSpy effects(model.get(), &PackOpeningCinematicViewModel::effectsChanged);
    model->setReduceMotion(c.reduceMotion);
    EXPECT_FALSE(model->effectsAllowed());
    model->appear();
    // The card is complete and the prompt is up, but frame, flash, glow and confetti stay off,
    // even though a 95 would otherwise earn confetti.
    expectFlags(flagsOf(*model), {true, false, false, false, false, false, true, true, true, true,
                                  false, true, 1.0});
    // Works without waiting because the prompt is already showing.
    model->tapScreen();
    EXPECT_EQ(completions_, 1);
    // No sequence runs: the flags stay as they are.
    advance(3s);
    EXPECT_FALSE(model->showConfetti());
    EXPECT_FALSE(model->showFlash());
    // The counter belongs to the fixture and is shared by both cases, so it starts again from
    // zero.
    completions_ = 0;
  }
  // Turning reduce motion on during the sequence takes the effects away; the sequence goes on.
  reduceEffects_ = false;
  auto model = makeModel(item());
  model->appear();
  advance(1s);
  QSignalSpy effects(model.get(), &PackOpeningCinematicViewModel::effectsChanged);
  model->setReduceMotion(true);
  EXPECT_EQ(effects.count(), 1);
  EXPECT_FALSE(model->effectsAllowed());
  // Makes 3 s since appear(), past the prompt's step at 2700 ms, so the sequence was not cut short
  // by losing its effects.
  advance(2s);
  EXPECT_TRUE(model->showContinue());
  // The performance setting is read afresh.
  model->setReduceMotion(false);
  EXPECT_TRUE(model->effectsAllowed());
  reduceEffects_ = true;
  settings_.setValue(QStringLiteral("force_reduce_effects"), true);
  EXPECT_FALSE(model->effectsAllowed());
}

TEST_F(PackOpeningCinematicViewModelTest, RatingOverrideTextsAndBadgesOfMissingValues) {
  struct Case {
    const char* name;
    std::optional<std::int64_t> rating;
    std::optional<std::int64_t> override_;
    QString text;
    bool confetti;
  };
  // The override replaces the card's rating for the text and for the confetti: 70 on a 95 card
  // shows "70" and brings none. Values outside 0 to 99 show "--" and bring no confetti either,
  // although 150 is above 90. A card without any rating shows "0".
  const Case cases[] = {
      {"89", 89, std::nullopt, "89", false},
      {"90", 90, std::nullopt, "90", true},
      {"override 95 on 80", 80, 95, "95", true},
      {"override 70 on 95", 95, 70, "70", false},
      {"no rating at all", std::nullopt, std::nullopt, "0", false},
      {"a rating above 99", 150, std::nullopt, "--", false},
      {"an override above 99 on 95", 95, 150, "--", false},
      {"a rating below 0", -5, std::nullopt, "--", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto model = makeModel(item(QStringLiteral("toty"), c.rating), std::nullopt, c.override_);
    EXPECT_EQ(model->ratingText(), c.text);
    EXPECT_EQ(model->ratedForConfetti(), c.confetti);
    model->appear();
    // Past the confetti step at 2450 ms, so a false value here means that it was left out and not
    // that it is still to come.
    advance(3s);
    EXPECT_EQ(model->showConfetti(), c.confetti);
  }
  // No rating, position, club, league or nation: the texts fall back and the badge list is empty,
  // with no blank entries.
  PlayerFaceItem bare;
  bare.color = QStringLiteral("gold");
  auto model = makeModel(bare);
  EXPECT_EQ(model->ratingText(), "0");
  EXPECT_EQ(model->positionText(), QString(RevealText::missingPosition));
  EXPECT_TRUE(model->badgeFiles().isEmpty());
  EXPECT_FALSE(model->property("clubId").isValid());
  // The order is club, league, nation, and the file names join a letter and the id, as in "c_73"
  // and "n_14".
  const QVariantList badges = makeModel(item())->badgeFiles();
  ASSERT_EQ(badges.size(), 3);
  EXPECT_EQ(badges[0].toMap().value("filename"), "c_73");
  EXPECT_EQ(badges[1].toMap().value("subdirectory"), "leagues");
  EXPECT_EQ(badges[2].toMap().value("filename"), "n_14");
}

TEST_F(PackOpeningCinematicViewModelTest, TapsBeforeThePromptDoNothingAndEachLaterOneCompletes) {
  auto model = makeModel(item());
  model->appear();
  // These are moments since the start, the last of them 1 ms before the prompt.
  for (const auto at : {0ms, 1000ms, 2699ms}) {
    // The clock started at zero in this test, so its reading is the time already spent, and the
    // difference is what is left until the wanted moment.
    advance(at - std::chrono::duration_cast<std::chrono::milliseconds>(clock_.monotonicNow()));
    model->tapScreen();
    model->pressContinue();
    EXPECT_EQ(completions_, 0) << at.count();
  }
  advance(1ms);
  model->tapScreen();
  EXPECT_EQ(completions_, 1);
  model->tapScreen();
  model->pressContinue();
  // One completion from the first tap plus two more: the model passes on every press and does not
  // stop after the first, so a caller that must act once has to see to that itself.
  EXPECT_EQ(completions_, 3);
}

TEST_F(PackOpeningCinematicViewModelTest, CardBackgroundsFromTheBundleTheCdnAndTheirFallbacks) {
  struct Case {
    const char* name;
    QString key;
    QByteArray cdn;
    QRgb before;  // once shown, before the CDN answers
    QRgb after;
    QString asked;
  };
  const QRgb generic = QColor(Qt::gray).rgb();
  // A picture of the card's own key in the bundle stays even when the download succeeds, while the
  // generic one is replaced. A download that fails or cannot be decoded leaves the generic picture
  // in place.
  const Case cases[] = {
      {"toty_hero without its first picture", "TOTY_HERO", png(Qt::red), QColor(Qt::darkBlue).rgb(),
       QColor(Qt::darkBlue).rgb(), "toty_hero"},
      {"a bundle picture never gives way", "gold", png(Qt::red), QColor(Qt::yellow).rgb(),
       QColor(Qt::yellow).rgb(), "gold"},
      {"the CDN picture replaces the generic one", "showdown", png(Qt::red), generic,
       QColor(Qt::red).rgb(), "showdown"},
      {"no CDN picture", "showdown", QByteArray(), generic, generic, "showdown"},
      {"CDN bytes that are no picture", "showdown", QByteArray("not a picture"), generic, generic,
       "showdown"},
      {"a hostile key asks the CDN and keeps the generic one", "../gold", QByteArray(), generic,
       generic, "../gold"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    rarity_.asked.clear();
    // One answer per case, set afresh because the request of the case before took its own.
    rarity_.answers = {{500ms, c.cdn}};
    auto model = makeModel(item(c.key));
    model->appear();
    // The bundle's picture is there as soon as appear() returns, before any time has passed.
    EXPECT_EQ(colourOf(model->cardBackground()), c.before);
    // Connected after appear(), so the first picture is not counted and the signal is expected
    // just when the download really replaces it.
    QSignalSpy changes(model.get(), &PackOpeningCinematicViewModel::cardBackgroundChanged);
    advance(600ms);
    EXPECT_EQ(colourOf(model->cardBackground()), c.after);
    EXPECT_EQ(changes.count(), c.before == c.after ? 0 : 1);
    // The download is asked for even when the bundle has the picture, once per card and under the
    // asset key: "TOTY_HERO" is asked for as "toty_hero".
    EXPECT_EQ(rarity_.asked, QStringList{c.asked});
    model->disappear();
  }
  // An empty bundle and no CDN picture leave the "photo" symbol.
  AppBundle empty(dir_.filePath("nothing"));
  BundleImageCache emptyImages(empty, settings_, placeholders_);
  PackOpeningCinematicViewModel::Environment environment;
  environment.settings = &settings_;
  environment.clock = &clock_;
  environment.bundleImages = &emptyImages;
  environment.placeholders = &placeholders_;
  environment.loadRarityImage = [this](QString name) { return rarity_.load(std::move(name)); };
  environment.shouldReduceEffects = [] { return false; };
  // The symbol is expected right after construction, without appear(), and no random source is set
  // because this model starts no confetti.
  PackOpeningCinematicViewModel bare({item("showdown"), std::nullopt, std::nullopt}, environment,
                                     {});
  EXPECT_EQ(bare.cardBackgroundSymbol(), "photo");
  EXPECT_TRUE(bare.cardBackground().isNull());
}

TEST_F(PackOpeningCinematicViewModelTest, ALateBackgroundOfAnEarlierKeyIsDropped) {
  // The real picture is slow; the placeholder mode comes on while it loads.
  rarity_.answers = {{2000ms, png(Qt::red)}, {100ms, png(Qt::magenta)}};
  auto model = makeModel(item("showdown"));
  model->appear();
  settings_.setValue(kReviewPlaceholderModeKey, true);
  processPostedEvents();
  // The mode change has sent a second request while the first is still waiting.
  EXPECT_EQ(rarity_.asked.size(), 2);
  advance(200ms);
  EXPECT_EQ(colourOf(model->cardBackground()), QColor(Qt::magenta).rgb());
  // Brings the clock to 2200 ms, past the first answer at 2000 ms; the red picture arrives and
  // must be ignored.
  advance(2s);
  EXPECT_EQ(colourOf(model->cardBackground()), QColor(Qt::magenta).rgb());

  // Real art loaded before the mode came on is dropped too, and loaded again when it goes off.
  model.reset();
  settings_.setValue(kReviewPlaceholderModeKey, false);
  rarity_.answers = {{100ms, png(Qt::red)}, {100ms, png(Qt::magenta)}};
  auto second = makeModel(item("showdown"));
  second->appear();
  advance(200ms);
  EXPECT_EQ(colourOf(second->cardBackground()), QColor(Qt::red).rgb());
  settings_.setValue(kReviewPlaceholderModeKey, true);
  processPostedEvents();
  // Between the switch and the new answer the generic picture shows: the real art disappears at
  // once and does not wait for its replacement.
  EXPECT_EQ(colourOf(second->cardBackground()), QColor(Qt::gray).rgb());
  EXPECT_EQ(second->textForeground(), revealTextPalette("showdown", true).foreground);
  advance(200ms);
  EXPECT_EQ(colourOf(second->cardBackground()), QColor(Qt::magenta).rgb());
}

TEST_F(PackOpeningCinematicViewModelTest, FacesHiddenDecodedFramedAndFromPlaceholders) {
  const QByteArray face = png(Qt::white);
  struct Case {
    const char* name;
    bool hideFaces;
    bool review;
    std::optional<QByteArray> data;
    QString key;
    bool visible;
    QRgb colour;
    bool framed;
  };
  const QRgb white = QColor(Qt::white).rgb();
  const QRgb magenta = QColor(Qt::magenta).rgb();
  // Framing follows the data the caller gave and not what is shown, so it stays true while the
  // face is hidden, replaced by the placeholder or impossible to decode. For "toty" the size
  // decides, with 20480 bytes as the last framed value. The zeros added to reach that size lie
  // after the end of the PNG, where the decoder no longer reads.
  const Case cases[] = {
      {"the caller's face", false, false, face, "toty", true, white, true},
      {"faces hidden", true, false, face, "toty", false, white, true},
      {"faces hidden in review mode: the placeholder", true, true, face, "toty", true, magenta,
       true},
      {"review mode without data: the placeholder, plain", false, true, std::nullopt, "toty", true,
       magenta, false},
      {"no data", false, false, std::nullopt, "toty", false, 0, false},
      {"bytes that are no picture", false, false, QByteArray("GIF89a garbage"), "toty", false, 0,
       true},
      {"20480 bytes: framed", false, false, face + QByteArray(20480 - face.size(), '\0'), "toty",
       true, white, true},
      {"20481 bytes: plain", false, false, face + QByteArray(20481 - face.size(), '\0'), "toty",
       true, white, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both settings are written in every case because values from the case before would otherwise
    // stay in the store.
    settings_.setValue(kHidePlayerFacesKey, c.hideFaces);
    settings_.setValue(kReviewPlaceholderModeKey, c.review);
    auto model = makeModel(item(c.key), c.data);
    QSignalSpy faces(model.get(), &PackOpeningCinematicViewModel::faceChanged);
    model->appear();
    EXPECT_FALSE(model->faceVisible());  // not before the details step
    // Reaches the details step, where the face is first allowed to show.
    advance(2150ms);
    EXPECT_GT(faces.count(), 0);
    EXPECT_EQ(model->faceVisible(), c.visible);
    // Checked for hidden faces too: the picture is still decoded and kept, and visibility alone
    // keeps it off the card.
    EXPECT_EQ(colourOf(model->faceImage()), c.colour);
    EXPECT_EQ(model->faceFramed(), c.framed);
    EXPECT_EQ(model->name(), "Alba Moreno");  // the name shows in every case
  }
  // Switching the review mode while shown resolves the face again.
  settings_.setValue(kHidePlayerFacesKey, false);
  settings_.setValue(kReviewPlaceholderModeKey, false);
  auto model = makeModel(item("toty"), face);
  model->appear();
  advance(2150ms);
  EXPECT_EQ(colourOf(model->faceImage()), white);
  settings_.setValue(kReviewPlaceholderModeKey, true);
  // No time passes; the call just runs the posted events and waits for the decoding of the new
  // face.
  advance(0ms);
  EXPECT_EQ(colourOf(model->faceImage()), magenta);
}

// Holds a decode back until the test opens the gate. The bytes are taken by value and live in the
// coroutine frame, but the event is a pointer and must outlive the decode.
QCoro::Task<QImage> decodeAfter(OneShotEvent* gate, QByteArray bytes) {
  co_await *gate;
  co_return QImage::fromData(bytes);
}

TEST_F(PackOpeningCinematicViewModelTest, AFaceDecodedAfterItsBytesChangedIsDropped) {
  // Declared before the decoder and the model, so it is destroyed after both of them.
  OneShotEvent decoded;
  const ImageBytesDecoder gated(
      [&decoded](QByteArray bytes) { return decodeAfter(&decoded, std::move(bytes)); });
  // Has to come before makeModel(), which copies the pointer into the environment.
  faceDecoder_ = &gated;
  settings_.setValue(kReviewPlaceholderModeKey, false);
  auto model = makeModel(item("toty"), png(Qt::white));
  model->appear();
  advance(2150ms);
  EXPECT_FALSE(model->faceVisible()) << "decoded off the main thread, not yet back";

  // The review mode comes on while the caller's face decodes: the placeholder face takes its place.
  std::vector<QRgb> shown;
  // Records the picture at every change and not just at the end, so that a short flash of the
  // outdated face would be noticed as well.
  QObject::connect(model.get(), &PackOpeningCinematicViewModel::faceChanged, model.get(),
                   [&] { shown.push_back(colourOf(model->faceImage())); });
  // The setting changes first and the gate opens afterwards, so the white face finishes decoding
  // when its bytes are no longer the ones wanted.
  settings_.setValue(kReviewPlaceholderModeKey, true);
  decoded.set();
  advance(0ms);
  EXPECT_TRUE(model->faceVisible());
  EXPECT_EQ(colourOf(model->faceImage()), QColor(Qt::magenta).rgb());
  for (const QRgb colour : shown) EXPECT_NE(colour, QColor(Qt::white).rgb());
  // The decoder is local to this test, so the fixture must not keep pointing at it.
  faceDecoder_ = nullptr;
}

TEST_F(PackOpeningCinematicViewModelTest, OneConfettiLoopWithPiecesKeptAcrossRestarts) {
  auto model = makeModel(item());
  QSignalSpy confetti(model.get(), &PackOpeningCinematicViewModel::confettiChanged);
  // Runs without appear(), so the confetti loop is the one thing waiting on the clock and the
  // sleeper counts below speak for it alone.
  model->startConfetti(390);
  ASSERT_EQ(model->confettiPieces().size(), 12u);
  for (const ConfettiPiece& piece : model->confettiPieces()) {
    EXPECT_GE(piece.x, 0);
    EXPECT_LE(piece.x, 390);
    EXPECT_GE(piece.duration, 1.2);
    EXPECT_LE(piece.duration, 2.2);
  }
  EXPECT_EQ(model->property("confettiPieces").toList().size(), 12);
  EXPECT_GT(confetti.count(), 0);
  EXPECT_FALSE(model->confettiAnimate());
  // The fall begins 220 ms after the start; stopping at 219 and adding 1 pins that down to the
  // millisecond.
  advance(219ms);
  EXPECT_FALSE(model->confettiAnimate());
  advance(1ms);
  EXPECT_TRUE(model->confettiAnimate());
  advance(1800ms);  // 2.02 s: pulled back for the next fall
  EXPECT_FALSE(model->confettiAnimate());
  // The next fall starts 220 ms after the pull-back, at 2240 ms, so the loop repeats every 2.02 s.
  advance(220ms);
  EXPECT_TRUE(model->confettiAnimate());
  // A second start while it runs starts no second loop.
  model->startConfetti(390);
  // A second loop would be a second sleeper and would switch the flag at times of its own.
  EXPECT_EQ(clock_.sleeperCount(), 1);
  // Off screen in the middle of a wait: the loop ends; back on: the same pieces, one new loop.
  const std::vector<ConfettiPiece> pieces = model->confettiPieces();
  model->stopConfetti();
  // The cancelled wait ends through a posted event, so the count falls to zero after this call and
  // not inside stopConfetti().
  processPostedEvents();
  EXPECT_EQ(clock_.sleeperCount(), 0);
  EXPECT_FALSE(model->isConfettiLooping());
  // The width differs but the pieces are kept, so their places still come from the first width of
  // 390.
  model->startConfetti(1024);
  EXPECT_EQ(model->confettiPieces().front().id, pieces.front().id);
  EXPECT_EQ(clock_.sleeperCount(), 1);
  // A zero-width area puts every piece at x = 0.
  auto narrow = makeModel(item());
  narrow->startConfetti(0);
  for (const ConfettiPiece& piece : narrow->confettiPieces()) EXPECT_EQ(piece.x, 0);
}

TEST_F(PackOpeningCinematicViewModelTest, AGoneViewWritesNothing) {
  rarity_.answers = {{1000ms, png(Qt::red)}};
  auto model = makeModel(item("showdown"));
  QSignalSpy changes(model.get(), &PackOpeningCinematicViewModel::sequenceChanged);
  QSignalSpy backgrounds(model.get(), &PackOpeningCinematicViewModel::cardBackgroundChanged);
  model->appear();
  model->startConfetti(390);
  // In the middle of everything: before the nation step at 950 ms and before the download's answer
  // at 1000 ms.
  advance(500ms);
  const int seen = changes.count();
  model->disappear();
  // Long enough for the rest of the sequence and for the download, so whatever had survived
  // disappear() would have shown by now.
  advance(5s);
  EXPECT_EQ(changes.count(), seen);
  EXPECT_EQ(backgrounds.count(), 0);
  EXPECT_EQ(colourOf(model->cardBackground()), QColor(Qt::gray).rgb());
  EXPECT_FALSE(model->showContinue());

  // Destroyed in the middle of everything: the sequence, the loop and the load end quietly.
  rarity_.answers = {{1000ms, png(Qt::red)}};
  auto dropped = makeModel(item("showdown"));
  dropped->appear();
  dropped->startConfetti(390);
  advance(500ms);
  dropped.reset();
  advance(5s);
  // The first model still exists here, so a count of zero also shows that its confetti loop ended
  // with disappear(); a running loop would always be waiting on the clock.
  EXPECT_EQ(clock_.sleeperCount(), 0);
}

}  // namespace
}  // namespace ostrel::testing
