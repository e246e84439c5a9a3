/*
 * Loads one card picture at a time in a cancellable coroutine and publishes its bytes and decoded
 * image together. A new card, a new size or activation goes through restart(), which cancels the
 * running task and, unless the model is inactive or already holds the small picture, starts
 * another from the current inputs. Deactivating only cancels, so the picture held stays. The
 * coroutine can outlive the model, which is why it shares a life flag that the destructor clears.
 */
#include "sbc/screens/SBCCardThumbModel.h"

#include "cards/CardImageLoader.h"
#include "cards/ImageBytesDecoder.h"

namespace ostrel {

namespace {

CardImageLoader* loaderForTests = nullptr;

CardImageLoader& loader() {
  return loaderForTests ? *loaderForTests : CardImageLoader::shared();
}

}  // namespace

SBCCardThumbModel::SBCCardThumbModel(QObject* parent) : QObject(parent) {}

SBCCardThumbModel::~SBCCardThumbModel() {
  *alive_ = false;
}

void SBCCardThumbModel::setLoaderForTests(CardImageLoader* loader) {
  loaderForTests = loader;
}

void SBCCardThumbModel::setCardId(const QString& cardId) {
  if (cardId == cardId_) return;
  cardId_ = cardId;
  Q_EMIT cardIdChanged();
  restart();
}

void SBCCardThumbModel::setFull(bool full) {
  if (full == full_) return;
  full_ = full;
  Q_EMIT cardIdChanged();
  restart();
}

void SBCCardThumbModel::setActive(bool active) {
  if (active == active_) return;
  active_ = active;
  Q_EMIT activeChanged();
  if (active_) {
    restart();
  } else {
    task_.cancel();
  }
}

void SBCCardThumbModel::setData(std::optional<QByteArray> data, QImage image) {
  data_ = std::move(data);
  image_ = std::move(image);
  Q_EMIT imageChanged();
}

void SBCCardThumbModel::restart() {
  task_.cancel();
  if (!active_) return;
  // The small thumbnail keeps what it loaded for this very card.
  if (!full_ && data_ && loadedCardId_ == cardId_) return;
  const std::shared_ptr<bool> life = alive_;
  const QString id = cardId_;
  const bool wantsFull = full_;
  task_ = CancellableTask([this, life, id, wantsFull](std::stop_token stop) -> TaskBody {
    std::optional<QByteArray> bytes;
    try {
      if (wantsFull) {
        QByteArray loaded = co_await loader().loadCardImage(id);
        bytes = std::move(loaded);
      } else {
        QByteArray loaded = co_await loader().loadSmallCardImage(id);
        bytes = std::move(loaded);
      }
    } catch (...) {
      // Any failure shows the placeholder.
    }
    // Both tests are needed before touching a member: the flag tells of a destroyed model, the
    // stop token of a newer restart() whose picture this one would overwrite.
    if (!*life || stop.stop_requested()) co_return;
    QImage image;
    if (bytes) {
      auto decoding = ImageBytesDecoder::shared().decode(*bytes);
      image = co_await std::move(decoding);
      if (!*life || stop.stop_requested()) co_return;
    }
    // Set after a failed load too; data_ is then empty, so a later restart() still loads this card
    // again.
    loadedCardId_ = id;
    setData(std::move(bytes), std::move(image));
  });
}

}  // namespace ostrel
