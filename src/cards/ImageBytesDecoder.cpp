/*
 * Turns encoded picture bytes into images, with one shared state behind every copy of a decoder. A
 * request looks in the memo first, then among the decodes in flight, and only then starts a decode
 * of its own. The one that starts it fills the memo and wakes those that joined. The maps have no
 * lock: they rely on requests staying on one thread and on no suspension between a lookup and the
 * change that follows it.
 */
#include "cards/ImageBytesDecoder.h"

#include <QCache>
#include <QHash>

#include "cards/ImageDownsampling.h"
#include "platform/BlockingWork.h"
#include "platform/OneShotEvent.h"

namespace ostrel {

namespace {

QCoro::Task<QImage> decodeInBackground(QByteArray bytes) {
  auto work = [bytes = std::move(bytes)] { return makeDownsampledImage(bytes).value_or(QImage()); };
  co_return co_await runInBackground(std::move(work));
}

}  // namespace

struct ImageBytesDecoder::State {
  struct Pending {
    OneShotEvent done;
    QImage image;
  };

  Run run;
  QCache<QByteArray, QImage> memo;
  QHash<QByteArray, std::shared_ptr<Pending>> inFlight;
};

ImageBytesDecoder::ImageBytesDecoder(Run run, qsizetype memoBytes)
    : state_(std::make_shared<State>()) {
  state_->run = run ? std::move(run) : Run(decodeInBackground);
  state_->memo.setMaxCost(memoBytes);
}

ImageBytesDecoder& ImageBytesDecoder::shared() {
  static ImageBytesDecoder decoder;
  return decoder;
}

std::optional<QImage> ImageBytesDecoder::memoized(const QByteArray& bytes) const {
  const QImage* image = state_->memo.object(bytes);
  if (!image) return std::nullopt;
  return *image;
}

qsizetype ImageBytesDecoder::memoCost() const {
  return state_->memo.totalCost();
}

QCoro::Task<QImage> ImageBytesDecoder::decode(QByteArray bytes) const {
  return decodeWith(state_, std::move(bytes));
}

// Static, with the state passed by value, so the coroutine's frame keeps the state alive even when
// the decoder it was called on is gone.
QCoro::Task<QImage> ImageBytesDecoder::decodeWith(std::shared_ptr<State> state, QByteArray bytes) {
  if (const QImage* image = state->memo.object(bytes)) {
    // Copied out because the memo owns the object and may delete it on a later insert.
    const QImage hit = *image;
    co_return hit;
  }
  if (const auto found = state->inFlight.constFind(bytes); found != state->inFlight.constEnd()) {
    const std::shared_ptr<State::Pending> pending = *found;
    co_await pending->done;
    const QImage joined = pending->image;
    co_return joined;
  }
  const auto pending = std::make_shared<State::Pending>();
  // Entered before the first suspension, so a request for the same bytes that arrives during the
  // decode finds it and joins.
  state->inFlight.insert(bytes, pending);
  QImage image;
  try {
    auto decoding = state->run(bytes);
    image = co_await std::move(decoding);
  } catch (...) {
    image = QImage();  // a decoder that fails counts as bytes that do not decode
  }
  state->inFlight.remove(bytes);
  // A picture larger than the whole memo is handed over without being kept.
  const qsizetype cost = image.sizeInBytes() + bytes.size();
  // The memo takes ownership of the new image. A 900 by 900 picture at 4 bytes a pixel costs
  // 3,240,000 plus its encoded bytes, so the default limit of 67,108,864 holds at most twenty of
  // them.
  state->memo.insert(bytes, new QImage(image), std::max<qsizetype>(cost, 1));
  pending->image = image;
  // Comes last, so that a joined request wakes to a filled image and the memo is already up to
  // date.
  pending->done.set();
  co_return image;
}

}  // namespace ostrel
