#pragma once

#include <QObject>

namespace ostrel {

// The little a walkout screen asks of a video player: play, pause, keep the last frame after the
// end, and say when the clip ended or cannot be played. The app's is `PlayerHolder`; view-model
// tests script their own. Sound is always off. Main thread.
class VideoPlayer : public QObject {
  Q_OBJECT
  Q_PROPERTY(bool isPlaying READ isPlaying NOTIFY isPlayingChanged)

public:
  using QObject::QObject;

  virtual void play() = 0;
  virtual void pause() = 0;
  // Shows the clip's last frame (a seek to its duration); nothing without a clip.
  virtual void seekToEnd() = 0;
  virtual bool isPlaying() const = 0;
  virtual bool hasMedia() const = 0;
  // The clip was found unplayable (also before anyone listened to `playbackFailed`).
  virtual bool hasFailed() const = 0;
  // Gives the picture to a QML `VideoOutput`; a player without a picture ignores it.
  Q_INVOKABLE virtual void attachVideoOutput(QObject* videoOutput) { (void)videoOutput; }

Q_SIGNALS:
  void isPlayingChanged();
  // The clip played to its end (each time it does).
  void playbackEnded();
  // The clip cannot be played: no decoder, a broken or missing file.
  void playbackFailed();
};

}  // namespace ostrel
