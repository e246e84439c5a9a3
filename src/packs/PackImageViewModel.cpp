/*
 * Drives one pack tile through two asynchronous steps: restart() clears the old artwork and starts
 * load(), whose bytes pass through setImageData() into decode(), which fills in the picture. Both
 * coroutines carry a QPointer and the generation they belong to, and drop their result once the
 * view model is gone or restart() has run again. The title and accent setters only signal a
 * change, since the placeholder's texts and colour are computed on read. The Variant accessors
 * translate between QML's null or undefined and std::optional.
 */
#include "packs/PackImageViewModel.h"

#include "cards/ImageDownsampling.h"
#include "cards/PackImageLoader.h"
#include "packs/PackImagePlaceholder.h"
#include "platform/BlockingWork.h"

namespace ostrel {
namespace {

std::optional<QString> optionalText(const QVariant& value) {
  if (!value.isValid() || value.isNull()) return std::nullopt;
  return value.toString();
}

QVariant variantOf(const std::optional<QString>& text) {
  return text ? QVariant(*text) : QVariant();
}

}  // namespace

PackImageViewSources& PackImageViewSources::shared() {
  static PackImageViewSources sources{
      .loadImage = [](QString path) { return PackImageLoader::shared().image(std::move(path)); },
  };
  return sources;
}

PackImageViewModel::PackImageViewModel(QObject* parent)
    : PackImageViewModel(PackImageViewSources::shared(), parent) {}

PackImageViewModel::PackImageViewModel(PackImageViewSources sources, QObject* parent)
    : QObject(parent), sources_(std::move(sources)) {}

PackImageViewModel::~PackImageViewModel() = default;

void PackImageViewModel::classBegin() {
  // QML calls this before it assigns properties, so setting imagePath then does not load yet. An
  // object made in C++ skips both parser calls and keeps completed_ at true, so its setter loads
  // at once.
  completed_ = false;
}

void PackImageViewModel::componentComplete() {
  completed_ = true;
  restart();
}

void PackImageViewModel::setImagePath(std::optional<QString> path) {
  // None and "" count as the same identity because neither loads anything: going from none to ""
  // signals imagePathChanged but does not restart.
  const bool sameIdentity = imagePath_.value_or(QString()) == path.value_or(QString());
  const bool samePath = imagePath_ == path;
  imagePath_ = std::move(path);
  if (!samePath) {
    Q_EMIT imagePathChanged();
    // Without a title the accent follows the path.
    if (!fallbackTitle_) Q_EMIT placeholderChanged();
  }
  if (!sameIdentity && completed_) restart();
}

void PackImageViewModel::setFallbackTitle(std::optional<QString> title) {
  if (fallbackTitle_ == title) return;
  fallbackTitle_ = std::move(title);
  Q_EMIT placeholderChanged();
}

void PackImageViewModel::setFallbackAccent(std::optional<QColor> accent) {
  if (fallbackAccent_ == accent) return;
  fallbackAccent_ = accent;
  Q_EMIT placeholderChanged();
}

void PackImageViewModel::restart() {
  // Raised before the empty-path exit, so clearing the path also invalidates a load still under
  // way.
  const quint64 generation = ++generation_;
  setImageData(std::nullopt);
  setLoading(false);
  if (!imagePath_ || imagePath_->isEmpty()) return;
  if (!sources_.loadImage) return;
  setLoading(true);
  load(this, generation, *imagePath_);
}

QCoro::Task<> PackImageViewModel::load(QPointer<PackImageViewModel> self, quint64 generation,
                                       QString path) {
  std::optional<QByteArray> bytes;
  try {
    auto loading = self->sources_.loadImage(std::move(path));
    bytes = co_await std::move(loading);
  } catch (...) {
    // The view stays on its placeholder; nothing is reported.
  }
  // Must come before setLoading(false): a late result of an older path would otherwise end the
  // loading state of the newer one.
  if (!self || self->generation_ != generation) co_return;
  if (bytes) self->setImageData(std::move(bytes));
  self->setLoading(false);
}

void PackImageViewModel::setLoading(bool loading) {
  if (isLoading_ == loading) return;
  isLoading_ = loading;
  Q_EMIT isLoadingChanged();
}

void PackImageViewModel::setImageData(std::optional<QByteArray> data) {
  // Taken before the members are overwritten, so replacing or clearing artwork also signals the
  // loss of the old picture, while clearing an empty tile signals nothing.
  const bool had = imageData_.has_value() || image_.has_value();
  imageData_ = std::move(data);
  image_.reset();
  if (had || imageData_) Q_EMIT imageDataChanged();
  if (had) Q_EMIT imageChanged();
  if (imageData_) decode(this, generation_, *imageData_);
}

QCoro::Task<> PackImageViewModel::decode(QPointer<PackImageViewModel> self, quint64 generation,
                                         QByteArray bytes) {
  // The closure owns the bytes, so the background work never touches the view model, which may be
  // destroyed meanwhile.
  auto work = [bytes = std::move(bytes)] { return makeDownsampledImage(bytes); };
  std::optional<QImage> image = co_await runInBackground(std::move(work));
  // Bytes that give no picture leave image_ empty while imageData_ stays set.
  if (!self || self->generation_ != generation || !image) co_return;
  self->image_ = std::move(image);
  Q_EMIT self->imageChanged();
}

QString PackImageViewModel::initials() const {
  return packPlaceholderInitials(fallbackTitle_);
}

QString PackImageViewModel::titleLine() const {
  return showsTitleLine() ? fallbackTitle_->toUpper() : QString();
}

bool PackImageViewModel::showsTitleLine() const {
  return fallbackTitle_ && !fallbackTitle_->isEmpty();
}

QColor PackImageViewModel::accent() const {
  if (fallbackAccent_) return *fallbackAccent_;
  return packPlaceholderAccent(packPlaceholderAccentIndex(fallbackTitle_, imagePath_));
}

QVariant PackImageViewModel::imagePathVariant() const {
  return variantOf(imagePath_);
}

void PackImageViewModel::setImagePathVariant(const QVariant& value) {
  setImagePath(optionalText(value));
}

QVariant PackImageViewModel::fallbackTitleVariant() const {
  return variantOf(fallbackTitle_);
}

void PackImageViewModel::setFallbackTitleVariant(const QVariant& value) {
  setFallbackTitle(optionalText(value));
}

QVariant PackImageViewModel::fallbackAccentVariant() const {
  return fallbackAccent_ ? QVariant(*fallbackAccent_) : QVariant();
}

void PackImageViewModel::setFallbackAccentVariant(const QVariant& value) {
  if (!value.isValid() || value.isNull()) {
    setFallbackAccent(std::nullopt);
    return;
  }
  // Text such as "#ff8800" converts to a colour; a value that yields no valid colour counts as
  // none, so accent() derives one.
  const QColor color = value.value<QColor>();
  setFallbackAccent(color.isValid() ? std::optional<QColor>(color) : std::nullopt);
}

}  // namespace ostrel
