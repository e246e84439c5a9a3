#pragma once

#include <QUrl>
#include <memory>

#include "packs/reveal/VideoPlayer.h"

class QMediaPlayer;

namespace ostrel {

// The walkout video's player: a QtMultimedia player of one clip, created paused on its URL, with
// no audio output (so never any sound), that pauses on the last frame at the end instead of
// clearing the picture. Owned by the screen's view model for the screen's life. Main thread.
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
  void attachVideoOutput(QObject* videoOutput) override;

  QMediaPlayer& mediaPlayer() { return *player_; }

private:
  void onMediaStatus();
  void setPlaying(bool playing);

  std::unique_ptr<QMediaPlayer> player_;
  bool playing_ = false;
  bool failed_ = false;
};

}  // namespace ostrel
