#pragma once

#include <qcoro/qcorotask.h>
#include <QByteArray>
#include <QImage>
#include <functional>
#include <memory>
#include <optional>

namespace ostrel {

// Picture bytes (card faces and thumbnails as the image caches hand them over) decoded on the
// thread pool, at most 900 pixels on the longer side (`makeDownsampledImage`). A decoded picture
// stays in a memo bounded by its decoded size, so the same bytes are decoded once while they stay
// there, and a second request for bytes in flight waits for that decode. Undecodable bytes give a
// null image (remembered too). Main thread only; copies share one memo, and a decode in flight
// keeps it alive.
class ImageBytesDecoder {
public:
  // Decodes off the calling thread and hands the picture back on it.
  using Run = std::function<QCoro::Task<QImage>(QByteArray)>;

  static constexpr qsizetype kDefaultMemoBytes = 64 * 1024 * 1024;

  explicit ImageBytesDecoder(Run run = {}, qsizetype memoBytes = kDefaultMemoBytes);

  static ImageBytesDecoder& shared();

  // What the memo holds for `bytes` (a null image: they do not decode); nothing when it holds
  // nothing for them.
  std::optional<QImage> memoized(const QByteArray& bytes) const;
  // The decoded picture of `bytes`, a null image when they do not decode.
  QCoro::Task<QImage> decode(QByteArray bytes) const;
  // What the memo holds now, counted as it is bounded: decoded size plus the bytes kept.
  qsizetype memoCost() const;

private:
  struct State;
  static QCoro::Task<QImage> decodeWith(std::shared_ptr<State> state, QByteArray bytes);

  std::shared_ptr<State> state_;
};

}  // namespace ostrel
