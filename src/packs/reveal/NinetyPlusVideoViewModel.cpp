/*
 * Runs one walkout screen from its appearance to the end of its clip. appeared starts the decoding
 * of the pictures, the clip and a watch on the clip's start; the player's end and failure signals
 * and that watch all lead to finish, which reveals the overlays once. Decoding runs apart from
 * playback, so the face and badges may arrive before or after finish. Flags keep a second
 * appearance from decoding again or replaying a finished clip.
 */
#include "packs/reveal/NinetyPlusVideoViewModel.h"

#include <QPointer>
#include <QVariantMap>

#include "cards/CardsKeys.h"
#include "cards/ReviewPlaceholderAssets.h"
#include "packs/reveal/NinetyPlusVideoKeys.h"
#include "packs/reveal/PlayerHolder.h"
#include "platform/AppBundle.h"
#include "platform/AppError.h"
#include "platform/BlockingWork.h"
#include "platform/Clock.h"
#include "platform/Settings.h"

namespace ostrel {

NinetyPlusVideoViewModel::Environment NinetyPlusVideoViewModel::Environment::standard() {
  return {.makePlayer = [](const QUrl& url) -> std::unique_ptr<VideoPlayer> {
            return std::make_unique<PlayerHolder>(url);
          },
          .clock = &Clock::shared(),
          .bundle = &AppBundle::main(),
          .placeholders = &ReviewPlaceholderAssets::shared(),
          .settings = &Settings::standard()};
}

// The initialisers follow the members' declaration order in the header: item_ must be set before
// palette_ reads its colour, and environment_ before player_ is made from it.
NinetyPlusVideoViewModel::NinetyPlusVideoViewModel(PlayerFaceItem item,
                                                   std::optional<QByteArray> faceImageData,
                                                   const QUrl& videoUrl,
                                                   NinetyPlusVideoTuning tuning,
                                                   std::function<void()> onComplete,
                                                   Environment environment, QObject* parent)
    : QObject(parent),
      item_(std::move(item)),
      faceImageData_(std::move(faceImageData)),
      tuning_(tuning),
      onComplete_(std::move(onComplete)),
      environment_(std::move(environment)),
      palette_(ninetyPlusPalette(item_.color)),
      player_(environment_.makePlayer(videoUrl)) {
  // The ids already tell which slots are filled, so QML has three entries to lay out before any
  // picture is decoded; prepareOverlays later replaces them in the same order.
  badges_ = {{NinetyPlusBadgeKind::Nation, item_.nationId.has_value(), std::nullopt},
             {NinetyPlusBadgeKind::League, item_.leagueId.has_value(), std::nullopt},
             {NinetyPlusBadgeKind::Club, item_.clubId.has_value(), std::nullopt}};
  connect(player_.get(), &VideoPlayer::playbackEnded, this, &NinetyPlusVideoViewModel::finish);
  connect(player_.get(), &VideoPlayer::playbackFailed, this, &NinetyPlusVideoViewModel::finish);
}

// Defined here because the header only forward-declares VideoPlayer, and the unique_ptr needs the
// complete type to delete it.
NinetyPlusVideoViewModel::~NinetyPlusVideoViewModel() = default;

QObject* NinetyPlusVideoViewModel::holder() const {
  return player_.get();
}

QString NinetyPlusVideoViewModel::ratingText() const {
  return ninetyPlusRatingText(item_.rating);
}

QString NinetyPlusVideoViewModel::positionText() const {
  return ninetyPlusPositionText(item_.position);
}

QString NinetyPlusVideoViewModel::nameText() const {
  return ninetyPlusNameText(item_.name);
}

QString NinetyPlusVideoViewModel::continueTitle() const {
  return kNinetyPlusContinueTitle;
}

QVariantList NinetyPlusVideoViewModel::stats() const {
  QVariantList list;
  for (const NinetyPlusStat& stat : ninetyPlusStats(item_)) {
    list.append(QVariantMap{{QStringLiteral("label"), stat.label},
                            {QStringLiteral("value"), QString::number(stat.value)}});
  }
  return list;
}

QImage NinetyPlusVideoViewModel::badgeImage(int index) const {
  // The index comes from QML, so it is checked before the cast to an unsigned type.
  if (index < 0 || index >= static_cast<int>(badges_.size())) return {};
  return badges_[static_cast<std::size_t>(index)].image.value_or(QImage());
}

QVariantList NinetyPlusVideoViewModel::badges() const {
  QVariantList list;
  for (const NinetyPlusBadge& badge : badges_) {
    list.append(QVariantMap{{QStringLiteral("present"), badge.present},
                            {QStringLiteral("hasImage"), badge.image.has_value()}});
  }
  return list;
}

void NinetyPlusVideoViewModel::appeared() {
  if (!overlaysRequested_) {
    overlaysRequested_ = true;
    prepareOverlays(this);
  }
  if (didFinish_) return;
  // A failure while the player was being made came before the constructor's connections, so no
  // signal would report it; ask the player directly.
  if (player_->hasFailed()) {
    finish();
    return;
  }
  player_->play();
  // The model can be destroyed during the sleep, so the task holds a guarded pointer and its own
  // copy of the clock pointer.
  QPointer<NinetyPlusVideoViewModel> self(this);
  Clock* clock = environment_.clock;
  startWatch_ = CancellableTask([self, clock](std::stop_token stop) -> TaskBody {
    co_await clock->sleep(kNinetyPlusStartTimeout, stop);
    // Playback is sampled once, when the timeout has passed: a clip that began at 4 s is left to
    // run to its own end.
    if (!self || self->didFinish_ || self->player_->isPlaying()) co_return;
    self->finish();
  });
}

void NinetyPlusVideoViewModel::disappeared() {
  // Cancelled before the pause: a paused clip is not playing, and the watch would take it for one
  // that never started.
  startWatch_.cancel();
  player_->pause();
}

void NinetyPlusVideoViewModel::continueTapped() {
  if (onComplete_) onComplete_();
}

void NinetyPlusVideoViewModel::finish() {
  if (didFinish_) return;
  startWatch_.cancel();
  player_->pause();
  // Each flag is set before its signal, so a handler reads the new value; during didFinishChanged,
  // showOverlays is still false.
  didFinish_ = true;
  Q_EMIT didFinishChanged();
  showOverlays_ = true;
  Q_EMIT showOverlaysChanged();
}

// Static, with a guarded pointer, because the coroutine can outlive the model. All the background
// work needs is copied out before the first suspension; the bundle and placeholders go as plain
// pointers, so they must outlive the work.
QCoro::Task<> NinetyPlusVideoViewModel::prepareOverlays(QPointer<NinetyPlusVideoViewModel> self) {
  const std::optional<QByteArray> faceData = self->faceImageData_;
  const PlayerFaceItem item = self->item_;
  const AppBundle* bundle = self->environment_.bundle;
  const ReviewPlaceholderAssets* placeholders = self->environment_.placeholders;
  const bool reviewMode =
      self->environment_.settings->boolValue(kReviewPlaceholderModeKey).value_or(false);
  struct Prepared {
    std::optional<QImage> face;
    std::vector<NinetyPlusBadge> badges;
  };
  auto work = [faceData, item, bundle, placeholders, reviewMode] {
    Prepared prepared;
    if (faceData) {
      QImage face = QImage::fromData(*faceData);
      // Data that does not decode gives a null image and counts as no face.
      if (!face.isNull()) prepared.face = std::move(face);
    }
    prepared.badges = loadNinetyPlusBadges(item, *bundle, *placeholders, reviewMode);
    return prepared;
  };
  Prepared prepared = co_await runInBackground(std::move(work));
  // The model may have gone while the work ran, so nothing of it is touched before this check.
  if (!self) co_return;
  if (prepared.face) {
    self->faceImage_ = std::move(prepared.face);
    Q_EMIT self->faceImageChanged();
  }
  self->badges_ = std::move(prepared.badges);
  Q_EMIT self->badgesChanged();
}

}  // namespace ostrel
