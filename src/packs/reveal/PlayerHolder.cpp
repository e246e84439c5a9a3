#include "packs/reveal/PlayerHolder.h"

#include <QMediaPlayer>
#include <QVideoSink>

namespace ostrel {

PlayerHolder::PlayerHolder(const QUrl& videoUrl, QObject* parent)
    : VideoPlayer(parent), player_(std::make_unique<QMediaPlayer>()) {
  // No QAudioOutput is ever set, so the player has no sound to play.
  connect(player_.get(), &QMediaPlayer::mediaStatusChanged, this, &PlayerHolder::onMediaStatus);
  connect(player_.get(), &QMediaPlayer::errorOccurred, this, [this](QMediaPlayer::Error error) {
    if (error != QMediaPlayer::NoError) fail();
  });
  connect(player_.get(), &QMediaPlayer::playbackStateChanged, this,
          [this](QMediaPlayer::PlaybackState state) {
            setPlaying(state == QMediaPlayer::PlayingState);
          });
  player_->setSource(videoUrl);
}

PlayerHolder::~PlayerHolder() {
  // The output item may go before or after this object; detach it first.
  if (sink_) disconnect(sink_, nullptr, this, nullptr);
  player_->setVideoOutput(nullptr);
}

void PlayerHolder::play() {
  // An ended clip stays on its last frame, as it would after a seek to its end.
  if (failed_ || holdingLastFrame_) return;
  endReported_ = false;
  player_->play();
}

void PlayerHolder::pause() {
  // Pausing a clip that has ended would load it again from its first frame.
  if (player_->mediaStatus() == QMediaPlayer::EndOfMedia) return;
  player_->pause();
}

void PlayerHolder::seekToEnd() {
  if (!hasMedia()) return;
  holdingLastFrame_ = true;
  if (sink_ && lastFrame_.isValid()) sink_->setVideoFrame(lastFrame_);
}

bool PlayerHolder::isPlaying() const {
  return playing_;
}

bool PlayerHolder::hasMedia() const {
  return !player_->source().isEmpty() && !failed_;
}

void PlayerHolder::attachVideoOutput(QObject* videoOutput) {
  if (sink_) disconnect(sink_, nullptr, this, nullptr);
  player_->setVideoOutput(videoOutput);
  sink_ = player_->videoSink();
  if (sink_) connect(sink_, &QVideoSink::videoFrameChanged, this, &PlayerHolder::onFrame);
}

void PlayerHolder::onFrame(const QVideoFrame& frame) {
  if (!holdingLastFrame_) {
    if (frame.isValid()) lastFrame_ = frame;
    return;
  }
  // The FFmpeg backend rewinds an ended clip and shows its first frame: put the last one back
  // before it is drawn.
  if (frame != lastFrame_ && lastFrame_.isValid()) sink_->setVideoFrame(lastFrame_);
}

void PlayerHolder::onMediaStatus() {
  switch (player_->mediaStatus()) {
    case QMediaPlayer::EndOfMedia:
      setPlaying(false);
      holdingLastFrame_ = true;
      if (!endReported_) {
        endReported_ = true;
        Q_EMIT playbackEnded();
      }
      break;
    case QMediaPlayer::InvalidMedia:
      fail();
      break;
    default:
      break;
  }
}

void PlayerHolder::fail() {
  if (failed_) return;
  failed_ = true;
  setPlaying(false);
  Q_EMIT playbackFailed();
}

void PlayerHolder::setPlaying(bool playing) {
  if (playing_ == playing) return;
  playing_ = playing;
  Q_EMIT isPlayingChanged();
}

}  // namespace ostrel
