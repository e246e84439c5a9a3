#pragma once

#include <QPointer>
#include <QUrl>
#include <QVideoFrame>
#include <memory>

#include "packs/reveal/VideoPlayer.h"

class QMediaPlayer;
class QVideoSink;

namespace ostrel {

// The walkout video's player: a QtMultimedia player of one clip, created paused on its URL, with
// no audio output (so never any sound), that stays on the last frame at the end (also when
// asked to play again). Its picture goes to one QML `VideoOutput`. Owned by the screen's view model
// for the screen's life. Main thread.
class PlayerHolder final : public VideoPlayer {
  Q_OBJECT

public:
  explicit PlayerHolder(const QUrl& videoUrl, QObject* parent = nullptr);
  ~PlayerHolder() override;

  void play() override;
  void pause() override;
  void seekToEnd() override;
  bool isPlaying() const override;
  bool hasMedia() const override;
  bool hasFailed() const override { return failed_; }
  void attachVideoOutput(QObject* videoOutput) override;

  QMediaPlayer& mediaPlayer() { return *player_; }

private:
  void onMediaStatus();
  void onFrame(const QVideoFrame& frame);
  void fail();
  void setPlaying(bool playing);

  std::unique_ptr<QMediaPlayer> player_;
  QPointer<QVideoSink> sink_;
  // The frame shown last while the clip played; after the end it stays on screen.
  QVideoFrame lastFrame_;
  bool playing_ = false;
  bool failed_ = false;
  bool endReported_ = false;
  bool holdingLastFrame_ = false;
};

}  // namespace ostrel
