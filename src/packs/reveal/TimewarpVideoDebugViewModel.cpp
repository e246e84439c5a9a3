/*
 * Keeps the placement of the overlay blocks in Settings and gives the screen its playback state
 * and sample card. No placement is cached here: the getters read and clamp the stored value, while
 * drags, pinches and direct edits end in write(), whose tuningChanged makes bindings read again.
 * Playback requests go to the VideoPlayer, and its playbackEnded comes back through
 * handlePlaybackEnd(). The first startPlayback() also starts runSampleTask(), which fills in the
 * card, then the badges, then the face, with a signal after each step, so the screen is usable
 * while they load.
 */
#include "packs/reveal/TimewarpVideoDebugViewModel.h"

#include <QVariantMap>
#include <algorithm>
#include <cmath>

#include "cards/CardImageLoader.h"
#include "cards/CardsKeys.h"
#include "cards/ReviewPlaceholderAssets.h"
#include "packs/reveal/TimewarpVideoTuningKeys.h"
#include "packs/reveal/VideoPlayer.h"
#include "platform/AppBundle.h"
#include "platform/BlockingWork.h"
#include "platform/Settings.h"
#include "players/PlayerDatabase.h"

namespace ostrel {

namespace {

// Holds references, not copies. That works because keysOf() binds them to the namespace-scope key
// constants, which outlive any call; a temporary QString here would dangle.
struct ElementKeys {
  const QString& x;
  const QString& y;
  const QString& scale;
};

ElementKeys keysOf(TimewarpVideoDebugViewModel::Element element) {
  switch (element) {
    case TimewarpVideoDebugViewModel::Element::Face:
      return {kTimewarpFaceOffsetXKey, kTimewarpFaceOffsetYKey, kTimewarpFaceScaleKey};
    case TimewarpVideoDebugViewModel::Element::Rating:
      return {kTimewarpRatingOffsetXKey, kTimewarpRatingOffsetYKey, kTimewarpRatingScaleKey};
    // Stats leaves the switch for the return below, which also gives every path a result. An
    // Element added without its own case would share the stats settings.
    case TimewarpVideoDebugViewModel::Element::Stats:
      break;
  }
  return {kTimewarpStatsOffsetXKey, kTimewarpStatsOffsetYKey, kTimewarpStatsScaleKey};
}

// The order must match the Element enum, because names and elements are converted by position:
// "Rating" is at index 1 and Element::Rating has the value 1.
const QStringList& elementNames() {
  static const QStringList names = {QStringLiteral("Face"), QStringLiteral("Rating"),
                                    QStringLiteral("Stats")};
  return names;
}

PlayerFaceItem faceItemOf(const std::optional<PlayerRecord>& record) {
  if (!record) return {};
  return PlayerFaceItem::initFromRecord(*record);
}

}  // namespace

// The lambdas capture nothing, so a load that is still suspended holds no reference to the
// Environment it was started from.
TimewarpVideoDebugViewModel::Environment TimewarpVideoDebugViewModel::Environment::standard() {
  return {.settings = &Settings::standard(),
          .loadPlayers = []() -> QCoro::Task<std::vector<PlayerRecord>> {
            const PlayersFullPayload payload = co_await PlayerDatabase::shared().loadPlayers(false);
            co_return payload.players.records();
          },
          .loadPlayerFace = [](QString name) -> QCoro::Task<QByteArray> {
            return CardImageLoader::shared().loadPlayerFace(std::move(name), {});
          },
          .bundle = &AppBundle::main(),
          .placeholders = &ReviewPlaceholderAssets::shared()};
}

TimewarpVideoDebugViewModel::TimewarpVideoDebugViewModel(VideoPlayer& player,
                                                         Environment environment, QObject* parent)
    : QObject(parent), player_(player), environment_(std::move(environment)) {
  // Filled before any load, so indexes 0 to 2 exist from the start and the screen has three badge
  // entries while runSampleTask() is still working.
  badges_ = {
      {NinetyPlusBadgeKind::Nation}, {NinetyPlusBadgeKind::League}, {NinetyPlusBadgeKind::Club}};
  connect(&player_, &VideoPlayer::playbackEnded, this,
          &TimewarpVideoDebugViewModel::handlePlaybackEnd);
  // The selected block's values change in two ways: its settings are written, or another block is
  // selected. Both signals are forwarded to selectedTuningChanged, so neither write() nor
  // setSelected() has to emit it.
  connect(this, &TimewarpVideoDebugViewModel::tuningChanged, this,
          &TimewarpVideoDebugViewModel::selectedTuningChanged);
  connect(this, &TimewarpVideoDebugViewModel::selectedChanged, this,
          &TimewarpVideoDebugViewModel::selectedTuningChanged);
}

TimewarpVideoDebugViewModel::~TimewarpVideoDebugViewModel() = default;

QObject* TimewarpVideoDebugViewModel::holder() const {
  return &player_;
}

double TimewarpVideoDebugViewModel::stored(const QString& key, double fallback) const {
  return environment_.settings->doubleValue(key).value_or(fallback);
}

// Clamped on reading as well as in write(), since the setting may hold a value that did not pass
// through write(). A stored 900 reads as 500, and an unset key reads as 0.
double TimewarpVideoDebugViewModel::offsetX(Element element) const {
  return clampTimewarpOffset(stored(keysOf(element).x, kTimewarpDefaultOffset));
}

double TimewarpVideoDebugViewModel::offsetY(Element element) const {
  return clampTimewarpOffset(stored(keysOf(element).y, kTimewarpDefaultOffset));
}

double TimewarpVideoDebugViewModel::scale(Element element) const {
  return clampTimewarpScale(stored(keysOf(element).scale, kTimewarpDefaultScale));
}

double TimewarpVideoDebugViewModel::faceOffsetX() const {
  return offsetX(Element::Face);
}
double TimewarpVideoDebugViewModel::faceOffsetY() const {
  return offsetY(Element::Face);
}
double TimewarpVideoDebugViewModel::faceScale() const {
  return scale(Element::Face);
}
double TimewarpVideoDebugViewModel::ratingOffsetX() const {
  return offsetX(Element::Rating);
}
double TimewarpVideoDebugViewModel::ratingOffsetY() const {
  return offsetY(Element::Rating);
}
double TimewarpVideoDebugViewModel::ratingScale() const {
  return scale(Element::Rating);
}
double TimewarpVideoDebugViewModel::statsOffsetX() const {
  return offsetX(Element::Stats);
}
double TimewarpVideoDebugViewModel::statsOffsetY() const {
  return offsetY(Element::Stats);
}
double TimewarpVideoDebugViewModel::statsScale() const {
  return scale(Element::Stats);
}
double TimewarpVideoDebugViewModel::selectedOffsetX() const {
  return offsetX(selected_);
}
double TimewarpVideoDebugViewModel::selectedOffsetY() const {
  return offsetY(selected_);
}
double TimewarpVideoDebugViewModel::selectedScale() const {
  return scale(selected_);
}

std::optional<TimewarpVideoDebugViewModel::Element> TimewarpVideoDebugViewModel::elementNamed(
    const QString& name) {
  const qsizetype index = elementNames().indexOf(name);
  // indexOf() gives -1 for an unknown name (the match is case-sensitive); casting that would make
  // an Element outside the enum.
  if (index < 0) return std::nullopt;
  return static_cast<Element>(index);
}

QString TimewarpVideoDebugViewModel::selected() const {
  return elementNames().at(static_cast<int>(selected_));
}

void TimewarpVideoDebugViewModel::setSelected(const QString& name) {
  const std::optional<Element> element = elementNamed(name);
  if (!element || *element == selected_) return;
  selected_ = *element;
  Q_EMIT selectedChanged();
}

QStringList TimewarpVideoDebugViewModel::elements() const {
  return elementNames();
}

void TimewarpVideoDebugViewModel::setShowControls(bool show) {
  if (showControls_ == show) return;
  showControls_ = show;
  Q_EMIT showControlsChanged();
}

QString TimewarpVideoDebugViewModel::playTitle() const {
  return isPlaying_ ? kTimewarpPauseTitle : kTimewarpPlayTitle;
}

QString TimewarpVideoDebugViewModel::ratingText() const {
  return ninetyPlusRatingText(samplePlayer_ ? samplePlayer_->rating : std::nullopt);
}

QString TimewarpVideoDebugViewModel::positionText() const {
  return ninetyPlusPositionText(
      samplePlayer_ ? QString::fromStdString(samplePlayer_->position.value_or(std::string()))
                    : QString());
}

QString TimewarpVideoDebugViewModel::nameText() const {
  return ninetyPlusNameText(
      samplePlayer_ ? QString::fromStdString(samplePlayer_->name.value_or(std::string()))
                    : QString());
}

QVariantList TimewarpVideoDebugViewModel::stats() const {
  QVariantList list;
  // Without a sample card the stats are worked out from a default PlayerFaceItem, so the list goes
  // through the same rules before and after the load.
  for (const NinetyPlusStat& stat : ninetyPlusStats(faceItemOf(samplePlayer_))) {
    list.append(QVariantMap{{QStringLiteral("label"), stat.label},
                            {QStringLiteral("value"), QString::number(stat.value)}});
  }
  return list;
}

QImage TimewarpVideoDebugViewModel::badgeImage(int index) const {
  // The index comes from QML, so it is checked before the cast to an unsigned type, where -1 would
  // become a huge index.
  if (index < 0 || index >= static_cast<int>(badges_.size())) return {};
  return badges_[static_cast<std::size_t>(index)].image.value_or(QImage());
}

QVariantList TimewarpVideoDebugViewModel::badges() const {
  QVariantList list;
  for (const NinetyPlusBadge& badge : badges_) {
    list.append(QVariantMap{{QStringLiteral("present"), badge.present},
                            {QStringLiteral("hasImage"), badge.image.has_value()}});
  }
  return list;
}

NinetyPlusTextPalette TimewarpVideoDebugViewModel::palette() const {
  return ninetyPlusPalette(
      samplePlayer_ ? QString::fromStdString(samplePlayer_->color.value_or(std::string()))
                    : QString());
}

QString TimewarpVideoDebugViewModel::facePlaceholderText() const {
  return kTimewarpFacePlaceholderText;
}

QString TimewarpVideoDebugViewModel::formatValue(double value) {
  return QString::asprintf("%.2f", value);
}

// Emits on a real change only. playTitle shares this signal, so the button's text changes together
// with the state.
void TimewarpVideoDebugViewModel::setPlaying(bool playing) {
  if (isPlaying_ == playing) return;
  isPlaying_ = playing;
  Q_EMIT isPlayingChanged();
}

void TimewarpVideoDebugViewModel::startPlayback() {
  player_.play();
  setPlaying(true);
  // The flag is set before the task starts and is not cleared, so showing the screen again does
  // not repeat the lookup, even if it found no card. The returned task is not awaited: a QCoro
  // task starts at once and runs on after its handle is dropped.
  if (!sampleTaskStarted_) {
    sampleTaskStarted_ = true;
    runSampleTask(this);
  }
}

void TimewarpVideoDebugViewModel::stopPlayback() {
  player_.pause();
}

void TimewarpVideoDebugViewModel::togglePlayback() {
  if (isPlaying_) {
    player_.pause();
  } else {
    player_.play();
  }
  setPlaying(!isPlaying_);
}

// With PlayerHolder the pause has no effect here, as its media status is already EndOfMedia, and
// seekToEnd() puts the kept last frame on the output. The media check leaves out the seek when the
// player has no usable clip.
void TimewarpVideoDebugViewModel::handlePlaybackEnd() {
  player_.pause();
  setPlaying(false);
  if (player_.hasMedia()) player_.seekToEnd();
}

// Out-of-range input is clamped before it is stored, and NaN becomes the default. The signal comes
// after all three values, so a binding that reads them does not see a half-written block.
void TimewarpVideoDebugViewModel::write(Element element, double x, double y, double scale) {
  const ElementKeys keys = keysOf(element);
  environment_.settings->setValue(keys.x, clampTimewarpOffset(x));
  environment_.settings->setValue(keys.y, clampTimewarpOffset(y));
  environment_.settings->setValue(keys.scale, clampTimewarpScale(scale));
  Q_EMIT tuningChanged();
}

void TimewarpVideoDebugViewModel::setFaceTuning(double x, double y, double scale) {
  write(Element::Face, x, y, scale);
}

void TimewarpVideoDebugViewModel::setRatingTuning(double x, double y, double scale) {
  write(Element::Rating, x, y, scale);
}

void TimewarpVideoDebugViewModel::setStatsTuning(double x, double y, double scale) {
  write(Element::Stats, x, y, scale);
}

void TimewarpVideoDebugViewModel::setSelectedTuning(double x, double y, double scale) {
  write(selected_, x, y, scale);
}

void TimewarpVideoDebugViewModel::resetAllTuning() {
  for (Element element : {Element::Face, Element::Rating, Element::Stats}) {
    const ElementKeys keys = keysOf(element);
    environment_.settings->setValue(keys.x, kTimewarpDefaultOffset);
    environment_.settings->setValue(keys.y, kTimewarpDefaultOffset);
    environment_.settings->setValue(keys.scale, kTimewarpDefaultScale);
  }
  // One signal for all nine values, sent once the last block is written.
  Q_EMIT tuningChanged();
}

// The translation is the total since the gesture began, so it is added to the offset saved at the
// start, not to the current one. From 20, translations of 30 and then 35 give 50 and then 55;
// adding to the current offset would give 85.
void TimewarpVideoDebugViewModel::dragChanged(const QString& name, double translationX,
                                              double translationY) {
  const std::optional<Element> element = elementNamed(name);
  if (!element || std::isnan(translationX) || std::isnan(translationY)) return;
  if (drag_.element != element) {
    // Tested only until the drag has started: (6, 7) is about 9.2 and is ignored, (6, 8) is
    // exactly 10 and starts it. After that, moving back to within 10 points still moves the block.
    if (std::hypot(translationX, translationY) < 10) return;
    drag_ = {.element = element, .startX = offsetX(*element), .startY = offsetY(*element)};
  }
  setSelected(name);
  write(*element, drag_.startX + translationX, drag_.startY + translationY, scale(*element));
}

void TimewarpVideoDebugViewModel::dragEnded(const QString&) {
  // Clearing the element makes the next drag pass the threshold again and save a fresh start
  // position.
  drag_ = {};
}

void TimewarpVideoDebugViewModel::pinchChanged(const QString& name, double magnification) {
  const std::optional<Element> element = elementNamed(name);
  if (!element || std::isnan(magnification)) return;
  // A new pinch, or one on another block, saves the scale it starts from; later magnifications
  // multiply that. From scale 2, a magnification of 1.5 gives 3, and 2.5 gives 5, which write()
  // clamps to 4.
  if (pinch_.element != element) {
    pinch_ = {.element = element, .startScale = scale(*element), .lastMagnification = 1};
  }
  // Compared with the last accepted magnification, so slow changes add up: 1.004 and 1.008 are
  // skipped, then 1.012 is applied.
  if (std::abs(magnification - pinch_.lastMagnification) < 0.01) return;
  pinch_.lastMagnification = magnification;
  setSelected(name);
  write(*element, offsetX(*element), offsetY(*element), pinch_.startScale * magnification);
}

void TimewarpVideoDebugViewModel::pinchEnded(const QString&) {
  pinch_ = {};
}

QCoro::Task<void> TimewarpVideoDebugViewModel::loadSampleCard() {
  return runSampleTask(this);
}

// Static and given a QPointer because the screen can be destroyed while the task is suspended.
// Each co_await is followed by a check of self before any member is used; a new await needs the
// same check.
QCoro::Task<> TimewarpVideoDebugViewModel::runSampleTask(
    QPointer<TimewarpVideoDebugViewModel> self) {
  if (!self || self->samplePlayer_) co_return;
  std::vector<PlayerRecord> records;
  try {
    auto loading = self->environment_.loadPlayers();
    records = co_await std::move(loading);
  } catch (...) {
    // A failed load is treated as an empty player list: sampleCardChanged is still emitted, and
    // the task ends without a card.
    records.clear();
  }
  if (!self) co_return;
  self->samplePlayer_ = timewarpSampleCard(records);
  Q_EMIT self->sampleCardChanged();
  if (!self->samplePlayer_) co_return;

  const PlayerFaceItem item = PlayerFaceItem::initFromRecord(*self->samplePlayer_);
  const AppBundle* bundle = self->environment_.bundle;
  const ReviewPlaceholderAssets* placeholders = self->environment_.placeholders;
  const bool reviewMode =
      self->environment_.settings->boolValue(kReviewPlaceholderModeKey).value_or(false);
  // Captures copies and the two pointers, not self, so the background work does not touch the view
  // model. The bundle and placeholders must stay alive until it finishes. The review setting is
  // read beforehand, outside the background work.
  auto badgeWork = [item, bundle, placeholders, reviewMode] {
    return loadNinetyPlusBadges(item, *bundle, *placeholders, reviewMode);
  };
  std::vector<NinetyPlusBadge> badges = co_await runInBackground(std::move(badgeWork));
  if (!self) co_return;
  self->badges_ = std::move(badges);
  Q_EMIT self->badgesChanged();

  // This reference points into samplePlayer_, so it must not be used after the next co_await, when
  // self may be gone.
  const PlayerRecord& record = *self->samplePlayer_;
  const QString faceName = QString::fromStdString(record.cardImage.value_or(record.id)).trimmed();
  if (faceName.isEmpty()) co_return;
  QByteArray bytes;
  try {
    auto loading = self->environment_.loadPlayerFace(faceName);
    bytes = co_await std::move(loading);
  } catch (...) {
    // Without a face the card and badges stay as they are, and hasFaceImage remains false.
    co_return;
  }
  if (!self) co_return;
  auto decode = [bytes] { return QImage::fromData(bytes); };
  QImage face = co_await runInBackground(std::move(decode));
  // Bytes that are not a readable picture decode to a null image, which is dropped so that
  // hasFaceImage is true only for a real one.
  if (!self || face.isNull()) co_return;
  self->faceImage_ = std::move(face);
  Q_EMIT self->faceImageChanged();
}

}  // namespace ostrel
