/*
 * Supplies two separate pictures for a card: one decoded from the bytes in the card map, one
 * fetched by key. Changes of card, `active` or `fetches` lead to restartLoad, which stops the load
 * before it and starts loadArtwork. That walks the candidate keys through cache and loader and
 * hands the first bytes it gets to startDecode, whose result returns through finishDecode into the
 * cache and the resolved picture. Stop tokens retire outdated fetches and decodes, a generation
 * number does so for the card's own bytes, and QPointers cover a model destroyed during a wait.
 */
#include "packs/results/PackOpenCardLiteArtworkModel.h"

#include <QPointer>

#include "cards/CardImageLoader.h"
#include "cards/ImageBytesDecoder.h"
#include "cards/ImageDownsampling.h"
#include "packs/results/PackOpenCardArtworkCache.h"
#include "platform/BlockingWork.h"

namespace ostrel {

namespace {

int decodesRunning = 0;

QString text(const QVariantMap& map, const char* key) {
  return map.value(QLatin1String(key)).toString();
}

// A decode held by its own stop source: a newer decode or the view going stops it, and then it
// hands nothing back.
QCoro::Task<void> decodeArtwork(QPointer<PackOpenCardLiteArtworkModel> model, std::stop_token stop,
                                QByteArray bytes, QString key,
                                PackOpenCardLiteArtworkModel::Decoder decoder,
                                std::function<void(std::optional<QImage>, const QString&)> finish) {
  ++decodesRunning;
  // The work holds its own copies of the bytes and the decoder and never touches the model, since
  // it runs on another thread.
  auto work = [bytes, decoder] { return decoder ? decoder(bytes) : makeDownsampledImage(bytes); };
  std::optional<QImage> image;
  try {
    // An exception from the decoder becomes an empty result, so the count below still goes down
    // and `finish` still hears of the failure.
    image = co_await runInBackground(std::move(work));
  } catch (const std::exception&) {
    image.reset();
  }
  --decodesRunning;
  if (stop.stop_requested() || !model) co_return;
  finish(std::move(image), key);
}

}  // namespace

PackOpenCardLiteArtworkModel::PackOpenCardLiteArtworkModel(QObject* parent) : QObject(parent) {}

PackOpenCardLiteArtworkModel::~PackOpenCardLiteArtworkModel() {
  loadStop_.request_stop();
  decodeStop_.request_stop();
}

int PackOpenCardLiteArtworkModel::decodesInFlight() {
  return decodesRunning;
}

PackOpenCardArtworkCache& PackOpenCardLiteArtworkModel::cache() const {
  return cache_ ? *cache_ : PackOpenCardArtworkCache::shared();
}

void PackOpenCardLiteArtworkModel::setCard(const QVariantMap& card) {
  if (card_ == card) return;
  card_ = card;
  // The card's own bytes are decoded off the main thread; the spinner shows meanwhile.
  const quint64 generation = ++ownImageGeneration_;
  const QByteArray bytes = card_.value(QStringLiteral("imageData")).toByteArray();
  // Here a null QImage means there is nothing to decode, while nullopt means the bytes still have
  // to be decoded. In the second case the line below clears the last card's picture before the
  // decode starts.
  const std::optional<QImage> memoized = bytes.isEmpty()
                                             ? std::optional<QImage>(QImage())
                                             : ImageBytesDecoder::shared().memoized(bytes);
  setOwnImage(memoized.value_or(QImage()));
  if (!memoized) decodeOwnImage(this, generation, bytes);
  Q_EMIT cardChanged();
  // Only a changed key restarts the fetch; new imageData under the same cardId just replaces the
  // card's own picture.
  if (taskKey() != loadedKey_) restartLoad();
}

QCoro::Task<void> PackOpenCardLiteArtworkModel::decodeOwnImage(
    QPointer<PackOpenCardLiteArtworkModel> self, quint64 generation, QByteArray bytes) {
  auto decoding = ImageBytesDecoder::shared().decode(std::move(bytes));
  const QImage image = co_await std::move(decoding);
  // A card that changed while its old bytes decoded keeps its own.
  if (!self || self->ownImageGeneration_ != generation) co_return;
  self->setOwnImage(image);
}

void PackOpenCardLiteArtworkModel::setOwnImage(const QImage& image) {
  if (!ownImage_ && image.isNull()) return;
  // A null image is stored as nullopt, so hasOwnImage is true only when there is something to
  // draw.
  ownImage_ = image.isNull() ? std::nullopt : std::optional<QImage>(image);
  Q_EMIT ownImageChanged();
}

void PackOpenCardLiteArtworkModel::setActive(bool active) {
  if (active_ == active) return;
  active_ = active;
  if (!active_) {
    loadStop_.request_stop();
    decodeStop_.request_stop();
    loadedKey_.clear();
    // loadArtwork returns at once while a picture is resolved, so clearing it here is what lets a
    // later switch to active load again. The card's own picture stays.
    setResolved(std::nullopt);
  } else {
    restartLoad();
  }
  Q_EMIT activeChanged();
}

void PackOpenCardLiteArtworkModel::setFetches(bool fetches) {
  if (fetches_ == fetches) return;
  fetches_ = fetches;
  restartLoad();
  Q_EMIT activeChanged();
}

QString PackOpenCardLiteArtworkModel::taskKey() const {
  const bool hasItem = card_.value(QStringLiteral("hasItem")).toBool();
  // The prefix keeps the key from ever being empty, so a cleared loadedKey_ never equals it.
  return QStringLiteral("art:") + (hasItem ? text(card_, "cardId") : text(card_, "id"));
}

// With cardId "12", baseId "12" and itemId "40" the keys are "12" and "40".
QStringList PackOpenCardLiteArtworkModel::candidateKeys() const {
  if (!card_.value(QStringLiteral("hasItem")).toBool()) return {};
  const QString primary = text(card_, "cardId").trimmed();
  if (primary.isEmpty()) return {};
  QStringList keys{primary};
  // Compared with the primary key only, so baseId and id may both be tried when equal.
  if (card_.value(QStringLiteral("hasBaseId")).toBool()) {
    const QString base = text(card_, "baseId").trimmed();
    if (!base.isEmpty() && base != primary) keys.append(base);
  }
  const QString id = text(card_, "itemId").trimmed();
  if (!id.isEmpty() && id != primary) keys.append(id);
  return keys;
}

void PackOpenCardLiteArtworkModel::componentComplete() {
  // Until this is set, restartLoad stops short, so property writes during QML creation start no
  // load. A model made in C++ has it true from the start.
  completed_ = true;
  restartLoad();
}

void PackOpenCardLiteArtworkModel::restartLoad() {
  loadStop_.request_stop();
  // A stop request cannot be taken back, so each load needs a fresh source; the old load keeps its
  // stopped token.
  loadStop_ = std::stop_source();
  if (!completed_ || !active_ || !fetches_) return;
  loadedKey_ = taskKey();
  TaskBody load = loadArtwork(loadStop_.get_token());  // runs on by itself
}

TaskBody PackOpenCardLiteArtworkModel::loadArtwork(std::stop_token stop) {
  if (resolved_) co_return;
  const QStringList candidates = candidateKeys();
  if (candidates.isEmpty()) co_return;
  if (auto hit = cache().image(candidates.front())) {
    setResolved(std::move(hit));
    co_return;
  }
  CardImageLoader* loader = loader_ ? loader_ : &CardImageLoader::shared();
  QPointer<PackOpenCardLiteArtworkModel> self(this);
  for (const QString& candidate : candidates) {
    if (stop.stop_requested() || !self) co_return;
    // Looked up again for each candidate, as other models may have filled the cache during the
    // waits of earlier rounds.
    if (auto hit = cache().image(candidate)) {
      setResolved(std::move(hit));
      co_return;
    }
    QByteArray bytes;
    bool found = false;
    try {
      bytes = co_await loader->loadSmallCardImage(candidate);
      found = true;
    } catch (const std::exception&) {
    }
    // The full image is tried outside the handler because co_await is not allowed inside a catch
    // block.
    if (!found) {
      try {
        bytes = co_await loader->loadCardImage(candidate);
        found = true;
      } catch (const std::exception&) {
      }
    }
    if (!found) continue;
    // The model may have gone during the wait, so `self` is tested before any member is used.
    if (!self || stop.stop_requested()) co_return;
    startDecode(bytes, candidate);
    // The first key that yields bytes ends the search, even if those bytes then fail to decode.
    co_return;
  }
}

void PackOpenCardLiteArtworkModel::startDecode(QByteArray bytes, QString key) {
  decodeStop_.request_stop();
  // Each decode has its own source, so starting one silences the one before and only the newest
  // can deliver.
  decodeStop_ = std::stop_source();
  QPointer<PackOpenCardLiteArtworkModel> self(this);
  auto finish = [self](std::optional<QImage> image, const QString& key) {
    if (self) self->finishDecode(std::move(image), key);
  };
  QCoro::Task<void> decode = decodeArtwork(self, decodeStop_.get_token(), std::move(bytes),
                                           std::move(key), decoder_, std::move(finish));
}

void PackOpenCardLiteArtworkModel::finishDecode(std::optional<QImage> image, const QString& key) {
  if (image && !image->isNull()) {
    // Stored under the candidate that supplied the bytes, which may be the baseId or item id.
    // Failed decodes are not cached.
    cache().insert(key, *image);
    setResolved(std::move(image));
  } else {
    setResolved(std::nullopt);
  }
}

void PackOpenCardLiteArtworkModel::setResolved(std::optional<QImage> image) {
  if (!resolved_ && !image) return;
  resolved_ = std::move(image);
  Q_EMIT resolvedImageChanged();
}

}  // namespace ostrel
