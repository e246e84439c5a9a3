#pragma once

#include <QColor>
#include <QImage>
#include <QString>
#include <vector>

namespace ostrel::clips {

// The walkout clips of the app bundle: one per kind of promotional card, drawn frame by frame
// with our own abstract look and encoded by ffmpeg. Every clip ends on `endSeconds` of its own
// flat `endColour`, which the playback tests look for after the end.
struct WalkoutClip {
  QString rawValue;  // the file is 90videos/<rawValue>.mp4
  QColor base;
  QColor accent;
  QColor endColour;
};

inline constexpr int kWidth = 540;
inline constexpr int kHeight = 960;
inline constexpr int kFramesPerSecond = 30;
inline constexpr int kFrameCount = 90;     // 3 s
inline constexpr int kEndFrameCount = 15;  // the last 0.5 s

const std::vector<WalkoutClip>& walkoutClips();

// Frame `index` (0 ..< kFrameCount) of `clip`, RGBA8888, kWidth x kHeight. Pure: the same
// arguments always give the same pixels.
QImage drawWalkoutFrame(const WalkoutClip& clip, int index);

}  // namespace ostrel::clips
