#pragma once

#include <QImage>
#include <QVideoFrame>
#include <QVideoFrameFormat>
#include <QVideoSink>
#include <cstring>

#include "packs/reveal/VideoPlayer.h"

namespace ostrel::testing {

// A video player that a test drives: it records what the screen asked and ends or fails when
// the test says so.
class ScriptedVideoPlayer final : public VideoPlayer {
public:
  void play() override {
    ++playCalls;
    setPlaying(startsWhenAsked);
  }
  void pause() override {
    ++pauseCalls;
    setPlaying(false);
  }
  void seekToEnd() override { ++seekToEndCalls; }
  bool isPlaying() const override { return playing; }
  bool hasMedia() const override { return media; }
  bool hasFailed() const override { return failed; }

  // Shows `picture` (when set) as the clip's frame in the QML `VideoOutput`.
  void attachVideoOutput(QObject* output) override {
    auto* sink = output ? output->property("videoSink").value<QVideoSink*>() : nullptr;
    if (picture.isNull() || !sink) return;
    const QImage rgba = picture.convertToFormat(QImage::Format_RGBA8888);
    QVideoFrame frame(QVideoFrameFormat(rgba.size(), QVideoFrameFormat::Format_RGBA8888));
    if (!frame.map(QVideoFrame::WriteOnly)) return;
    for (int y = 0; y < rgba.height(); ++y) {
      std::memcpy(frame.bits(0) + y * frame.bytesPerLine(0), rgba.constScanLine(y),
                  static_cast<std::size_t>(rgba.width()) * 4);
    }
    frame.unmap();
    sink->setVideoFrame(frame);
  }

  void end() {
    setPlaying(false);
    Q_EMIT playbackEnded();
  }
  void fail() {
    failed = true;
    setPlaying(false);
    Q_EMIT playbackFailed();
  }
  void setPlaying(bool value) {
    if (playing == value) return;
    playing = value;
    Q_EMIT isPlayingChanged();
  }

  // False: `play` is accepted but the clip never starts (no decoder, a stalled file).
  bool startsWhenAsked = true;
  QImage picture;
  bool media = true;
  bool failed = false;
  bool playing = false;
  int playCalls = 0;
  int pauseCalls = 0;
  int seekToEndCalls = 0;
};

}  // namespace ostrel::testing
