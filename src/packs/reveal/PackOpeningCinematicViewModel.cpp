/*
 * Drives one card reveal by publishing snapshots of visibility flags to QML as a timed coroutine
 * moves from intros to card, details and continue prompt. `appear` picks either that sequence or
 * the finished card, then starts the remote background load; `disappear` resets the tasks. Face
 * and background pictures arrive asynchronously, so each result is checked against a generation
 * number or a key before it is stored. Settings changes come in through one slot, which re-emits
 * signals and reloads what depends on them. Both tap handlers do nothing until the prompt flag is
 * set.
 */
#include "packs/reveal/PackOpeningCinematicViewModel.h"

#include <QVariantMap>

#include "cards/BundleImageCache.h"
#include "cards/CardFaceRules.h"
#include "cards/CardImageLoader.h"
#include "cards/CardsKeys.h"
#include "cards/ImageBytesDecoder.h"
#include "cards/ReviewPlaceholderAssets.h"
#include "packs/reveal/RevealTexts.h"
#include "platform/AppError.h"
#include "platform/BlockingWork.h"
#include "platform/Clock.h"
#include "platform/Random.h"
#include "platform/ReducedEffects.h"
#include "platform/Settings.h"
#include "ui/NumberRangeTexts.h"

namespace ostrel {

using namespace std::chrono_literals;

namespace {

// An absent id becomes an invalid QVariant, which QML sees as undefined, so it can't be mistaken
// for an id of 0. The cast is needed where `std::int64_t` is `long`, since QVariant has no exact
// constructor for that type.
QVariant optionalId(const std::optional<std::int64_t>& id) {
  return id ? QVariant(static_cast<qint64>(*id)) : QVariant();
}

}  // namespace

PackOpeningCinematicViewModel::PackOpeningCinematicViewModel(Inputs inputs, Environment environment,
                                                             Callbacks callbacks, QObject* parent)
    : QObject(parent),
      inputs_(std::move(inputs)),
      env_(std::move(environment)),
      callbacks_(std::move(callbacks)),
      glowColor_(QColor::fromRgbF(100 / 255.0F, 210 / 255.0F, 1.0F)) {
  // The rest of the class dereferences these pointers and calls these functions without checks, so
  // the defaults must be in place before the effects test and `updateCardBackground` below use
  // them.
  if (!env_.settings) env_.settings = &Settings::standard();
  if (!env_.clock) env_.clock = &Clock::shared();
  if (!env_.random) env_.random = &systemRandom();
  if (!env_.bundleImages) env_.bundleImages = &BundleImageCache::shared();
  if (!env_.placeholders) env_.placeholders = &ReviewPlaceholderAssets::shared();
  if (!env_.faceDecoder) env_.faceDecoder = &ImageBytesDecoder::shared();
  if (!env_.loadRarityImage) {
    env_.loadRarityImage = [](QString name) {
      return CardImageLoader::shared().loadRarityImage(std::move(name));
    };
  }
  if (!env_.shouldReduceEffects) env_.shouldReduceEffects = [] { return shouldReduceEffects(); };
  frame_ = revealFaceFrameFractions(inputs_.item.color);
  // Set directly, without `effectsChanged`: nothing can be connected to the object yet. `appear`
  // runs the test again, so a change between construction and showing is still picked up.
  effectsAllowed_ = !reduceMotion_ && !env_.shouldReduceEffects();
  // No remote art exists yet, so this picks a bundle picture or the symbol and the card has a
  // background before any load.
  updateCardBackground();
  connect(env_.settings, &Settings::valueChanged, this,
          &PackOpeningCinematicViewModel::onSettingChanged);
}

// The task members are declared last and so are destroyed first, while the flags, images and
// environment that their coroutines use still exist.
PackOpeningCinematicViewModel::~PackOpeningCinematicViewModel() = default;

// Lifecycle ------------------------------------------------------------------------------------

void PackOpeningCinematicViewModel::appear() {
  // One appearance lasts until the view disappears.
  if (shown_) return;
  shown_ = true;
  glowColor_ = revealGlowColor(inputs_.item.color);
  Q_EMIT sequenceChanged();
  // Decoding starts here although the face is not shown until the details step at 2150 ms, which
  // gives the picture time to be ready.
  resolveFaceImage();
  updateEffectsAllowed();
  if (effectsAllowed_) {
    sequence_.emplace(
        [this](std::stop_token stop) -> TaskBody { co_await runRevealSequence(stop); });
  } else {
    sequence_.reset();
    applyReducedMode();
  }
  startBackgroundLoad();
}

// Flags, confetti pieces and loaded art are kept; only the running work ends. `shown_` is also
// what makes a late background result drop itself, because the object may live on after its view
// has gone.
void PackOpeningCinematicViewModel::disappear() {
  shown_ = false;
  sequence_.reset();
  backgroundLoad_.reset();
  stopConfetti();
}

void PackOpeningCinematicViewModel::setFlags(const Flags& flags) {
  flags_ = flags;
  Q_EMIT sequenceChanged();
}

// Starts from default flags rather than the current ones, so frame, glow, flash, intros and
// confetti are all off, whatever an earlier sequence left set. The scale must be given, as its
// default is 0.9.
void PackOpeningCinematicViewModel::applyReducedMode() {
  Flags flags;
  flags.headerLabel = flags.cardBackground = flags.rating = flags.badges = flags.face = true;
  flags.continuePrompt = true;
  flags.cardScale = 1.0;
  setFlags(flags);
  // `faceVisible` depends on the face flag but is notified by `faceChanged`, so the
  // `sequenceChanged` from `setFlags` would not make QML read it again.
  Q_EMIT faceChanged();
}

// Returns true when the sequence may go on. The stop token decides, not the exception: a sleep
// that fails without a stop request still lets the next step run, so the continue prompt is
// reached.
QCoro::Task<bool> PackOpeningCinematicViewModel::waitStep(std::stop_token stop,
                                                          std::chrono::milliseconds duration) {
  try {
    co_await env_.clock->sleep(duration, stop);
  } catch (const AppError&) {
  }
  // Only a gone view cancels; its sequence then ends without a write.
  co_return !stop.stop_requested();
}

// Each step edits a local copy and publishes it whole, so QML gets one signal per step and never
// sees half a step. After every wait the result must be tested before the next write.
TaskBody PackOpeningCinematicViewModel::runRevealSequence(std::stop_token stop) {
  Flags flags = flags_;
  flags.headerLabel = flags.frame = flags.flash = flags.glow = true;
  flags.clubIntro = true;
  setFlags(flags);
  bool going = co_await waitStep(stop, kNationIntroAt);
  if (!going) co_return;

  flags.clubIntro = false;
  flags.nationIntro = true;
  setFlags(flags);
  // The constants count from the start of the sequence, so each wait is a difference: 950, 950,
  // 250, 300, 250 and 200 ms, which add up to 2900. Moving one constant shifts only its own step;
  // the constants must stay in ascending order to keep the waits positive.
  going = co_await waitStep(stop, kCardAt - kNationIntroAt);
  if (!going) co_return;

  flags.nationIntro = false;
  flags.cardBackground = true;
  flags.cardScale = 1.0;
  setFlags(flags);
  going = co_await waitStep(stop, kDetailsAt - kCardAt);
  if (!going) co_return;

  flags.rating = flags.badges = flags.face = true;
  setFlags(flags);
  Q_EMIT faceChanged();
  going = co_await waitStep(stop, kConfettiAt - kDetailsAt);
  if (!going) co_return;

  if (ratedForConfetti()) {
    flags.confetti = true;
    setFlags(flags);
  }
  // Waited with or without confetti, so the prompt appears at 2700 ms for every rating.
  going = co_await waitStep(stop, kContinueAt - kConfettiAt);
  if (!going) co_return;

  flags.continuePrompt = true;
  setFlags(flags);
  going = co_await waitStep(stop, kFlashOffAt - kContinueAt);
  if (!going) co_return;

  flags.flash = false;
  setFlags(flags);
}

// Taps -----------------------------------------------------------------------------------------

void PackOpeningCinematicViewModel::complete() {
  // The presenter drops this model when the callback runs, so no member may be touched after the
  // call, here or in the tap handlers.
  if (callbacks_.onComplete) callbacks_.onComplete();
}

void PackOpeningCinematicViewModel::tapScreen() {
  if (flags_.continuePrompt) complete();
}

void PackOpeningCinematicViewModel::pressContinue() {
  if (flags_.continuePrompt) complete();
}

// Effects --------------------------------------------------------------------------------------

void PackOpeningCinematicViewModel::setReduceMotion(bool reduce) {
  if (reduce == reduceMotion_) return;
  reduceMotion_ = reduce;
  updateEffectsAllowed();
}

void PackOpeningCinematicViewModel::updateEffectsAllowed() {
  const bool allowed = !reduceMotion_ && !env_.shouldReduceEffects();
  if (allowed == effectsAllowed_) return;
  effectsAllowed_ = allowed;
  Q_EMIT effectsChanged();
}

// Pieces are made once and kept over stop and start, so `width` counts only on the first call. The
// loop is checked separately, which lets a return to the screen restart it with the same pieces.
void PackOpeningCinematicViewModel::startConfetti(double width) {
  if (confetti_.empty()) {
    for (int i = 0; i < kConfettiPieceCount; ++i) {
      confetti_.push_back(makeConfettiPiece(i, width, *env_.random));
    }
    Q_EMIT confettiChanged();
  }
  if (!confettiLoop_) {
    confettiLoop_.emplace(
        [this](std::stop_token stop) -> TaskBody { co_await confettiLoop(stop); });
  }
}

void PackOpeningCinematicViewModel::stopConfetti() {
  confettiLoop_.reset();
}

// One cycle is 220 ms with the animate flag off, when pieces go back to the top, then 1800 ms with
// it on, when they fall: 2020 ms in all. A cancelled sleep throws, which ends the loop without
// another signal.
TaskBody PackOpeningCinematicViewModel::confettiLoop(std::stop_token stop) {
  while (!stop.stop_requested()) {
    // False on the very first pass, so nothing is emitted; true after a fall, or when an earlier
    // loop was stopped in the middle of one.
    if (confettiAnimate_) {
      confettiAnimate_ = false;
      Q_EMIT confettiChanged();
    }
    try {
      co_await env_.clock->sleep(kConfettiPullBack, stop);
    } catch (const AppError&) {
      co_return;
    }
    confettiAnimate_ = true;
    Q_EMIT confettiChanged();
    try {
      co_await env_.clock->sleep(kConfettiFall, stop);
    } catch (const AppError&) {
      co_return;
    }
  }
}

QVariantList PackOpeningCinematicViewModel::confettiPiecesVariant() const {
  QVariantList list;
  for (const ConfettiPiece& piece : confetti_) {
    list.append(QVariantMap{
        {QStringLiteral("x"), piece.x},
        {QStringLiteral("rotation"), piece.rotation},
        {QStringLiteral("delay"), piece.delay},
        {QStringLiteral("duration"), piece.duration},
        {QStringLiteral("color"), piece.color},
    });
  }
  return list;
}

// The card ---------------------------------------------------------------------------------------

std::optional<std::int64_t> PackOpeningCinematicViewModel::effectiveRating() const {
  // The override wins whenever it is present, even if out of range: override 95 with item rating
  // 88 gives 95. The item's rating is used only when there is no override.
  return inputs_.ratingOverride ? inputs_.ratingOverride : inputs_.item.rating;
}

QString PackOpeningCinematicViewModel::ratingText() const {
  // A missing rating reads 0; one outside 0-99 is none.
  const std::optional<std::int64_t> rating = effectiveRating();
  return rating ? cardRatingText(rating) : QStringLiteral("0");
}

QString PackOpeningCinematicViewModel::positionText() const {
  return inputs_.item.position.isEmpty() ? QString(RevealText::missingPosition)
                                         : inputs_.item.position;
}

QVariantMap PackOpeningCinematicViewModel::texts() const {
  return {
      {QStringLiteral("continueTitle"), QString(RevealText::continueTitle)},
      {QStringLiteral("tapAnywhere"), QString(RevealText::tapAnywhere)},
      {QStringLiteral("clubCaption"), QString(RevealText::clubCaption)},
      {QStringLiteral("nationCaption"), QString(RevealText::nationCaption)},
  };
}

// Works on a copy, as `replace` changes the string in place: "gold_rare" becomes "GOLD RARE" while
// the item's key stays as the lookup tables expect it.
QString PackOpeningCinematicViewModel::colorCaption() const {
  QString caption = inputs_.item.color;
  return caption.replace(QLatin1Char('_'), QLatin1Char(' ')).toUpper();
}

bool PackOpeningCinematicViewModel::ratedForConfetti() const {
  const std::optional<std::int64_t> rating = effectiveRating();
  // The range test comes first so that a rating above the valid range doesn't count as a high one.
  // 90 qualifies, 89 does not.
  return rating && ratingInRange(*rating) && *rating >= 90;
}

// File names are the prefix and the id, so a club id of 7 gives "c_7". A missing id adds no entry,
// which means the list can be shorter than three and a position in it doesn't tell the kind of
// badge.
QVariantList PackOpeningCinematicViewModel::badgeFiles() const {
  struct Badge {
    std::optional<std::int64_t> id;
    const char* prefix;
    const QString& folder;
  };
  const Badge badges[] = {
      {inputs_.item.clubId, "c_", kClubBadgesFolder},
      {inputs_.item.leagueId, "l_", kLeagueBadgesFolder},
      {inputs_.item.nationId, "n_", kNationBadgesFolder},
  };
  QVariantList files;
  for (const Badge& badge : badges) {
    if (!badge.id) continue;
    files.append(QVariantMap{
        {QStringLiteral("filename"), QLatin1String(badge.prefix) + QString::number(*badge.id)},
        {QStringLiteral("subdirectory"), badge.folder},
    });
  }
  return files;
}

QVariant PackOpeningCinematicViewModel::clubIdVariant() const {
  return optionalId(inputs_.item.clubId);
}

QVariant PackOpeningCinematicViewModel::nationIdVariant() const {
  return optionalId(inputs_.item.nationId);
}

QVariant PackOpeningCinematicViewModel::leagueIdVariant() const {
  return optionalId(inputs_.item.leagueId);
}

// Read from the settings at each call and not cached, so the palette, face and background key
// follow a switch at once. An unset value counts as off.
bool PackOpeningCinematicViewModel::reviewPlaceholderMode() const {
  return env_.settings->boolValue(kReviewPlaceholderModeKey).value_or(false);
}

bool PackOpeningCinematicViewModel::hidePlayerFaces() const {
  return env_.settings->boolValue(kHidePlayerFacesKey).value_or(false);
}

QColor PackOpeningCinematicViewModel::textForeground() const {
  return revealTextPalette(inputs_.item.color, reviewPlaceholderMode()).foreground;
}

QColor PackOpeningCinematicViewModel::textShadow() const {
  return revealTextPalette(inputs_.item.color, reviewPlaceholderMode()).shadow;
}

void PackOpeningCinematicViewModel::onSettingChanged(const QString& key) {
  if (key == kReviewPlaceholderModeKey) {
    Q_EMIT paletteChanged();
    updateCardBackground();
    // While hidden, the face and remote art are left alone; the next `appear` resolves both under
    // the mode then in force.
    if (shown_) {
      resolveFaceImage();
      startBackgroundLoad();
    }
  } else if (key == kHidePlayerFacesKey) {
    // Only visibility changes, so the decoded face is kept and can come back without a new decode.
    Q_EMIT faceChanged();
  } else if (key == ReducedEffectsKey::forceReduceEffects) {
    updateEffectsAllowed();
  }
}

// Face -------------------------------------------------------------------------------------------

void PackOpeningCinematicViewModel::resolveFaceImage() {
  std::optional<QByteArray> bytes;
  // In placeholder mode the placeholder's bytes come first, and the caller's bytes are used only
  // if there is no placeholder for this card.
  if (reviewPlaceholderMode()) {
    bytes =
        env_.placeholders->imageData(ReviewPlaceholderAssets::faceImageName(inputs_.item.cardId));
  }
  if (!bytes) bytes = inputs_.faceImageData;
  // Raised even when nothing needs decoding, so a decode still running for earlier bytes finds
  // another number and drops its picture.
  const quint64 generation = ++faceGeneration_;
  // No bytes at all count as a memoized null picture, which clears the face and skips the decode
  // below.
  const std::optional<QImage> memoized =
      bytes ? env_.faceDecoder->memoized(*bytes) : std::optional<QImage>(QImage());
  // A face of other bytes never stays while these decode.
  resolvedFace_ = memoized.value_or(QImage());
  Q_EMIT faceChanged();
  if (!memoized) decodeFace(this, generation, std::move(*bytes));
}

// Static, with a guarded pointer, because the model may be destroyed during the decode. `self` is
// used unchecked only before the first suspension; afterwards it must be tested before any member
// is read.
QCoro::Task<void> PackOpeningCinematicViewModel::decodeFace(
    QPointer<PackOpeningCinematicViewModel> self, quint64 generation, QByteArray bytes) {
  auto decoding = self->env_.faceDecoder->decode(std::move(bytes));
  QImage face = co_await std::move(decoding);
  if (!self || self->faceGeneration_ != generation) co_return;
  self->resolvedFace_ = std::move(face);
  Q_EMIT self->faceChanged();
}

bool PackOpeningCinematicViewModel::faceVisible() const {
  // Placeholder mode overrides the hide-faces setting. A face still being decoded is a null
  // picture and so stays hidden until `decodeFace` stores it.
  return flags_.face && (reviewPlaceholderMode() || !hidePlayerFaces()) && !resolvedFace_.isNull();
}

// Missing bytes give an empty size, not 0, so the rule can tell no face from an empty one. The
// inputs are not changed after construction, which lets the property be constant.
bool PackOpeningCinematicViewModel::faceFramed() const {
  const std::optional<qsizetype> size =
      inputs_.faceImageData ? std::optional<qsizetype>(inputs_.faceImageData->size())
                            : std::nullopt;
  return revealUsesFramedFace(inputs_.item.color, size);
}

// Card background --------------------------------------------------------------------------------

QString PackOpeningCinematicViewModel::cardBackgroundSymbol() const {
  return background_.source.kind == CardBackgroundSource::Symbol ? background_.source.name
                                                                 : QString();
}

// Runs the whole choice again whenever the remote art or the placeholder mode changes. Copies of
// one QImage share a cache key, so an unchanged choice emits nothing.
void PackOpeningCinematicViewModel::updateCardBackground() {
  BundleImageCache* bundle = env_.bundleImages;
  auto bundleImage = [bundle](const QString& name) {
    return bundle->image(name, QStringLiteral("png"));
  };
  ChosenCardBackground chosen =
      chooseRevealCardBackground(inputs_.item.color, remoteBackground_, bundleImage);
  const bool same = chosen.source == background_.source &&
                    chosen.image.cacheKey() == background_.image.cacheKey();
  background_ = std::move(chosen);
  if (!same) Q_EMIT cardBackgroundChanged();
}

// The mode is part of the key, so "gold|false" and "gold|true" are different loads and art fetched
// for one is not shown for the other.
QString PackOpeningCinematicViewModel::backgroundKey() const {
  return inputs_.item.color + QLatin1Char('|') +
         (reviewPlaceholderMode() ? QStringLiteral("true") : QStringLiteral("false"));
}

void PackOpeningCinematicViewModel::startBackgroundLoad() {
  const QString key = backgroundKey();
  // A finished load still occupies the optional, so the same key is not fetched twice in one
  // appearance. `disappear` empties it, and the next appearance loads again.
  if (backgroundLoad_ && key == backgroundKey_) return;
  if (key != backgroundKey_ && !remoteBackground_.isNull()) {
    // Art of the earlier key (real art before the placeholder mode) never stays.
    remoteBackground_ = QImage();
    updateCardBackground();
  }
  backgroundKey_ = key;
  // The coroutine gets a guarded pointer and its own copies of the loader and keys, so it needs no
  // member of this object while it waits.
  QPointer<PackOpeningCinematicViewModel> self(this);
  RarityImageLoad load = env_.loadRarityImage;
  QString assetKey = revealAssetKey(inputs_.item.color);
  backgroundLoad_.emplace([self, load, key, assetKey](std::stop_token) -> TaskBody {
    co_await loadRemoteCardBackground(self, load, key, assetKey);
  });
}

QCoro::Task<void> PackOpeningCinematicViewModel::loadRemoteCardBackground(
    QPointer<PackOpeningCinematicViewModel> self, RarityImageLoad load, QString key,
    QString assetKey) {
  QByteArray bytes;
  try {
    bytes = co_await load(assetKey);
  } catch (const AppError&) {
    // A failed load, like empty or undecodable bytes further down, is not reported: the card keeps
    // the background already chosen.
    co_return;
  }
  if (bytes.isEmpty()) co_return;
  // Captures the bytes by value, so the decode owns its data and doesn't touch the model.
  auto decode = [bytes] { return QImage::fromData(bytes); };
  QImage image = co_await runInBackground(std::move(decode));
  // The view went, or the key moved on while this one loaded: nothing is written.
  if (!self || !self->shown_ || self->backgroundKey_ != key) co_return;
  if (image.isNull()) co_return;
  self->remoteBackground_ = std::move(image);
  self->updateCardBackground();
}

}  // namespace ostrel
