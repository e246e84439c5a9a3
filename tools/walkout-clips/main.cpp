// Writes the walkout clips of the app bundle into a folder:
//   walkout-clips --ffmpeg PATH --output DIR [--stamp FILE]
// Each clip's frames are piped as raw RGBA into ffmpeg, which encodes H.264 (yuv420p) in an MP4
// without audio, with the index at the front so that playback can start before the whole file
// is read.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSaveFile>
#include <cstdio>
#include <string_view>

#include "WalkoutClips.h"

namespace {

bool writeClip(const QString& ffmpeg, const ostrel::clips::WalkoutClip& clip,
               const QString& folder) {
  using namespace ostrel::clips;
  const QString target = folder + QLatin1Char('/') + clip.rawValue + QStringLiteral(".mp4");
  // Encoded beside the target and renamed, so an interrupted build leaves no half clip.
  const QString partial = target + QStringLiteral(".part");
  QProcess encoder;
  encoder.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  const QString size = QStringLiteral("%1x%2").arg(kWidth).arg(kHeight);
  // Converted and tagged as BT.709 in the limited range, so that players do not guess the
  // colour matrix and the end colour comes back as drawn.
  const QStringList arguments = {"-hide_banner",
                                 "-loglevel",
                                 "error",
                                 "-nostdin",
                                 "-y",
                                 "-f",
                                 "rawvideo",
                                 "-pix_fmt",
                                 "rgba",
                                 "-s",
                                 size,
                                 "-r",
                                 QString::number(kFramesPerSecond),
                                 "-i",
                                 "pipe:0",
                                 "-an",
                                 "-vf",
                                 "scale=out_color_matrix=bt709:out_range=tv",
                                 "-c:v",
                                 "libx264",
                                 "-preset",
                                 "veryfast",
                                 "-threads",
                                 "1",
                                 "-pix_fmt",
                                 "yuv420p",
                                 "-colorspace",
                                 "bt709",
                                 "-color_primaries",
                                 "bt709",
                                 "-color_trc",
                                 "bt709",
                                 "-color_range",
                                 "tv",
                                 "-movflags",
                                 "+faststart",
                                 "-f",
                                 "mp4",
                                 partial};
  encoder.start(ffmpeg, arguments);
  if (!encoder.waitForStarted()) {
    std::fprintf(stderr, "walkout-clips: cannot start %s\n", qPrintable(ffmpeg));
    return false;
  }
  for (int i = 0; i < kFrameCount; ++i) {
    const QImage frame = drawWalkoutFrame(clip, i);
    const auto bytes = reinterpret_cast<const char*>(frame.constBits());
    if (encoder.write(bytes, frame.sizeInBytes()) != frame.sizeInBytes()) break;
    while (encoder.bytesToWrite() > 0 && encoder.waitForBytesWritten(-1)) {
    }
  }
  encoder.closeWriteChannel();
  encoder.waitForFinished(-1);
  if (encoder.exitStatus() != QProcess::NormalExit || encoder.exitCode() != 0) {
    std::fprintf(stderr, "walkout-clips: ffmpeg failed on %s\n", qPrintable(clip.rawValue));
    QFile::remove(partial);
    return false;
  }
  QFile::remove(target);
  if (!QFile::rename(partial, target)) {
    std::fprintf(stderr, "walkout-clips: cannot write %s\n", qPrintable(target));
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char* argv[]) {
  QString ffmpeg = QStringLiteral("ffmpeg");
  QString output;
  QString stamp;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument == "--ffmpeg" && i + 1 < argc) {
      ffmpeg = QString::fromLocal8Bit(argv[++i]);
    } else if (argument == "--output" && i + 1 < argc) {
      output = QString::fromLocal8Bit(argv[++i]);
    } else if (argument == "--stamp" && i + 1 < argc) {
      stamp = QString::fromLocal8Bit(argv[++i]);
    } else {
      std::fprintf(stderr, "usage: walkout-clips --ffmpeg PATH --output DIR [--stamp FILE]\n");
      return 2;
    }
  }
  if (output.isEmpty()) {
    std::fprintf(stderr, "walkout-clips: --output is required\n");
    return 2;
  }
  if (!QDir().mkpath(output)) {
    std::fprintf(stderr, "walkout-clips: cannot make %s\n", qPrintable(output));
    return 1;
  }
  for (const ostrel::clips::WalkoutClip& clip : ostrel::clips::walkoutClips()) {
    if (!writeClip(ffmpeg, clip, output)) return 1;
  }
  if (!stamp.isEmpty()) {
    QSaveFile file(stamp);
    if (!file.open(QIODevice::WriteOnly) || !file.commit()) {
      std::fprintf(stderr, "walkout-clips: cannot write %s\n", qPrintable(stamp));
      return 1;
    }
  }
  return 0;
}
