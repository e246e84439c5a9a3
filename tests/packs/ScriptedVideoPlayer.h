#pragma once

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
  bool media = true;
  bool failed = false;
  bool playing = false;
  int playCalls = 0;
  int pauseCalls = 0;
  int seekToEndCalls = 0;
};

}  // namespace ostrel::testing
