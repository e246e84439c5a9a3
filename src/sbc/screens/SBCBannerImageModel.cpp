/*
 * Turns a banner address and a fallback card id into one decoded picture for a QML view. Each
 * restart clears the old result and takes a new generation number, then a coroutine tries the
 * banner and after it the card, and the first bytes that arrive are decoded in the background.
 * Coroutines can outlive both the inputs they began with and the model itself, so after each wait
 * they compare their generation and check the model pointer before touching any state.
 */
#include "sbc/screens/SBCBannerImageModel.h"

#include "cards/CardImageLoader.h"
#include "cards/ImageDownsampling.h"
#include "cards/PackImageLoader.h"
#include "platform/BlockingWork.h"
#include "players/TextHelpers.h"
#include "sbc/screens/RemoteImageLoader.h"

namespace ostrel {

// The lambdas reach for the shared loaders only when called, so making the sources creates none of
// them.
SBCBannerImageSources& SBCBannerImageSources::shared() {
  static SBCBannerImageSources sources{
      [](QString url) { return RemoteImageLoader::shared().image(std::move(url)); },
      [](QString path) { return PackImageLoader::shared().image(std::move(path)); },
      [](QString cardId) { return CardImageLoader::shared().loadCardImage(std::move(cardId)); },
  };
  return sources;
}

SBCBannerImageModel::SBCBannerImageModel(QObject* parent)
    : SBCBannerImageModel(SBCBannerImageSources::shared(), parent) {}

SBCBannerImageModel::SBCBannerImageModel(SBCBannerImageSources sources, QObject* parent)
    : QObject(parent), sources_(std::move(sources)) {}

SBCBannerImageModel::~SBCBannerImageModel() = default;

// QML sets the properties between this call and componentComplete, so the setters only store until
// then and one load starts with both inputs known. A model made directly in C++ starts out
// completed and loads on each change.
void SBCBannerImageModel::classBegin() {
  completed_ = false;
}

void SBCBannerImageModel::componentComplete() {
  completed_ = true;
  restart();
}

void SBCBannerImageModel::setUrl(const QString& url) {
  if (url == url_) return;
  url_ = url;
  Q_EMIT inputChanged();
  if (completed_) restart();
}

void SBCBannerImageModel::setFallbackCardId(const QString& cardId) {
  if (cardId == fallbackCardId_) return;
  fallbackCardId_ = cardId;
  Q_EMIT inputChanged();
  if (completed_) restart();
}

void SBCBannerImageModel::restart() {
  // Raising the number is what retires loads still running: they are not stopped, but their
  // results no longer match.
  const quint64 generation = ++generation_;
  const bool had = data_.has_value() || image_.has_value() || isFallbackCard_;
  data_.reset();
  image_.reset();
  isFallbackCard_ = false;
  if (had) Q_EMIT imageChanged();
  settled_ = false;
  Q_EMIT settledChanged();
  // The coroutine runs at once up to its first real wait; with both texts empty it settles before
  // this call returns.
  load(this, generation, trimmedText(url_), trimmedText(fallbackCardId_));
}

// Turns a missing source or any exception into nullopt, so the caller can go on to the next
// choice. Empty bytes still count as loaded. The load function is taken by reference and has to
// stay alive until the task ends.
QCoro::Task<std::optional<QByteArray>> SBCBannerImageModel::tryLoad(
    const SBCBannerImageSources::Load& load, QString reference) {
  if (!load) co_return std::nullopt;
  try {
    QByteArray bytes = co_await load(std::move(reference));
    co_return bytes;
  } catch (...) {
    // A failed picture is never an error on screen.
  }
  co_return std::nullopt;
}

// Static, with a guarded pointer instead of `this`, because the model may be deleted during a
// wait.
QCoro::Task<> SBCBannerImageModel::load(QPointer<SBCBannerImageModel> self, quint64 generation,
                                        QString url, QString fallback) {
  // A copy in the coroutine's own frame, since tryLoad holds references into it even after the
  // model is gone.
  const SBCBannerImageSources sources = self->sources_;
  if (!url.isEmpty()) {
    std::optional<QByteArray> banner;
    if (!url.contains(QLatin1StringView("://"))) {
      banner = co_await tryLoad(sources.packImage, url);
    } else if (url.startsWith(QLatin1StringView("https://"), Qt::CaseInsensitive)) {
      banner = co_await tryLoad(sources.remoteImage, url);
    }
    if (!self || self->generation_ != generation) co_return;
    // Loaded bytes end the search here, before decoding, so a banner that turns out not to be a
    // picture does not bring up the fallback card.
    if (banner) {
      self->show(generation, std::move(banner), false);
      co_return;
    }
  }
  if (!fallback.isEmpty()) {
    std::optional<QByteArray> card = co_await tryLoad(sources.cardImage, fallback);
    if (!self || self->generation_ != generation) co_return;
    if (card) {
      self->show(generation, std::move(card), true);
      co_return;
    }
  }
  if (!self || self->generation_ != generation) co_return;
  // Reached when neither input gave bytes: the load has ended without a picture.
  self->settled_ = true;
  Q_EMIT self->settledChanged();
}

void SBCBannerImageModel::show(quint64 generation, std::optional<QByteArray> bytes,
                               bool isFallbackCard) {
  // The bytes and the fallback flag are set now, but imageChanged waits for the decoded picture,
  // so the view learns of them together.
  data_ = std::move(bytes);
  isFallbackCard_ = isFallbackCard;
  const QPointer<SBCBannerImageModel> self(this);
  // Captures nothing on purpose: the closure dies when show returns, while parameters are copied
  // into the coroutine's frame and last through the wait.
  auto decode = [](QPointer<SBCBannerImageModel> model, quint64 expected,
                   QByteArray data) -> QCoro::Task<> {
    auto work = [data = std::move(data)] { return makeDownsampledImage(data); };
    std::optional<QImage> image = co_await runInBackground(std::move(work));
    // An input may have changed during decoding; the late picture would then overwrite the newer
    // load's state.
    if (!model || model->generation_ != expected) co_return;
    model->image_ = std::move(image);
    model->settled_ = true;
    Q_EMIT model->imageChanged();
    Q_EMIT model->settledChanged();
  };
  decode(self, generation, *data_);
}

}  // namespace ostrel
