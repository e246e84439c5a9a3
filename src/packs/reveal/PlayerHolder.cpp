#include "packs/reveal/PlayerHolder.h"

#include <QMediaPlayer>

namespace ostrel {

PlayerHolder::PlayerHolder(const QUrl& videoUrl, QObject* parent)
    : VideoPlayer(parent), player_(std::make_unique<QMediaPlayer>()) {
  // No QAudioOutput is ever set, so the player has no sound to play.
  connect(player_.get(), &QMediaPlayer::mediaStatusChanged, this, &PlayerHolder::onMediaStatus);
  connect(player_.get(), &QMediaPlayer::errorOccurred, this, [this](QMediaPlayer::Error error) {
    if (error == QMediaPlayer::NoError || failed_) return;
    failed_ = true;
    setPlaying(false);
    Q_EMIT playbackFailed();
  });
  connect(player_.get(), &QMediaPlayer::playbackStateChanged, this,
          [this](QMediaPlayer::PlaybackState state) {
            setPlaying(state == QMediaPlayer::PlayingState);
          });
  player_->setSource(videoUrl);
}

PlayerHolder::~PlayerHolder() {
  // The output item may go before or after this object; detach it first.
  player_->setVideoOutput(nullptr);
}

void PlayerHolder::play() {
  if (failed_) return;
  player_->play();
}

void PlayerHolder::pause() {
  player_->pause();
}

void PlayerHolder::seekToEnd() {
  if (!hasMedia()) return;
  player_->setPosition(player_->duration());
}

bool PlayerHolder::isPlaying() const {
  return playing_;
}

bool PlayerHolder::hasMedia() const {
  return !player_->source().isEmpty() && !failed_;
}

void PlayerHolder::attachVideoOutput(QObject* videoOutput) {
  player_->setVideoOutput(videoOutput);
}

void PlayerHolder::onMediaStatus() {
  switch (player_->mediaStatus()) {
    case QMediaPlayer::EndOfMedia:
      setPlaying(false);
      Q_EMIT playbackEnded();
      break;
    case QMediaPlayer::InvalidMedia:
      if (failed_) return;
      failed_ = true;
      setPlaying(false);
      Q_EMIT playbackFailed();
      break;
    default:
      break;
  }
}

void PlayerHolder::setPlaying(bool playing) {
  if (playing_ == playing) return;
  playing_ = playing;
  Q_EMIT isPlayingChanged();
}

}  // namespace ostrel
