/*
 * Fetches the art for one colour key and decodes it into a picture, in two coroutine steps. A new
 * key or the completed component goes through restart, which advances generation_, clears the old
 * art and starts load. The bytes then pass to setRemoteData, which publishes them and starts
 * decode, whose work goes through runInBackground. After its wait, each coroutine checks both the
 * QPointer and the generation before it touches the model, since the model may be gone or showing
 * another key.
 */
#include "packs/opener/ColorPickCardOverlayModel.h"

#include "cards/CardImageLoader.h"
#include "cards/ImageDownsampling.h"
#include "packs/opener/PackOpenerViewRules.h"
#include "platform/BlockingWork.h"

namespace ostrel {

ColorPickCardOverlaySources& ColorPickCardOverlaySources::shared() {
  static ColorPickCardOverlaySources sources{
      .loadRarityImage =
          [](QString key) { return CardImageLoader::shared().loadRarityImage(std::move(key)); },
  };
  return sources;
}

ColorPickCardOverlayModel::ColorPickCardOverlayModel(QObject* parent)
    : ColorPickCardOverlayModel(ColorPickCardOverlaySources::shared(), parent) {}

ColorPickCardOverlayModel::ColorPickCardOverlayModel(ColorPickCardOverlaySources sources,
                                                     QObject* parent)
    : QObject(parent), sources_(std::move(sources)) {}

ColorPickCardOverlayModel::~ColorPickCardOverlayModel() = default;

void ColorPickCardOverlayModel::classBegin() {
  // Holds loading back while QML assigns the initial properties, so a key set then is loaded once,
  // by componentComplete. A model made directly in C++ gets no such call, keeps completed_ true
  // and loads from setColorKey at once.
  completed_ = false;
}

void ColorPickCardOverlayModel::componentComplete() {
  completed_ = true;
  restart();
}

void ColorPickCardOverlayModel::setColorKey(const QString& key) {
  if (colorKey_ == key) return;
  colorKey_ = key;
  Q_EMIT colorKeyChanged();
  if (completed_) restart();
}

QColor ColorPickCardOverlayModel::ribbonTint() const {
  return colorPickRibbonTint(colorKey_);
}

QColor ColorPickCardOverlayModel::ribbonHighlight() const {
  return colorPickRibbonHighlight(colorKey_);
}

void ColorPickCardOverlayModel::restart() {
  // Advancing first makes a load or decode still under way stale, even when the key is now empty
  // and nothing new starts.
  const quint64 generation = ++generation_;
  setRemoteData(std::nullopt);
  if (colorKey_.isEmpty() || !sources_.loadRarityImage) return;
  load(this, generation, colorKey_);
}

QCoro::Task<> ColorPickCardOverlayModel::load(QPointer<ColorPickCardOverlayModel> self,
                                              quint64 generation, QString key) {
  std::optional<QByteArray> bytes;
  try {
    auto loading = self->sources_.loadRarityImage(std::move(key));
    bytes = co_await std::move(loading);
  } catch (...) {
    // The placeholder stays; nothing is shown or logged.
  }
  if (!self || self->generation_ != generation) co_return;
  self->setRemoteData(std::move(bytes));
}

void ColorPickCardOverlayModel::setRemoteData(std::optional<QByteArray> data) {
  const bool hadData = remoteData_.has_value();
  const bool hadImage = image_.has_value();
  remoteData_ = std::move(data);
  // The old picture goes before the signals are sent, so a handler does not find it beside the new
  // bytes.
  image_.reset();
  if (hadData || remoteData_) Q_EMIT remoteDataChanged();
  if (hadImage) Q_EMIT imageChanged();
  if (remoteData_) decode(this, generation_, *remoteData_);
}

QCoro::Task<> ColorPickCardOverlayModel::decode(QPointer<ColorPickCardOverlayModel> self,
                                                quint64 generation, QByteArray bytes) {
  auto work = [bytes = std::move(bytes)] { return makeDownsampledImage(bytes); };
  std::optional<QImage> image = co_await runInBackground(std::move(work));
  if (!self || self->generation_ != generation || !image) co_return;
  self->image_ = std::move(image);
  Q_EMIT self->imageChanged();
}

}  // namespace ostrel
