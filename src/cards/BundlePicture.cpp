/*
 * Feeds a QML element with a bundle picture. Each changed property leads to `refresh`, which
 * either settles the element at once, for an empty name or a picture held in memory, or marks it
 * loading and starts `load`. `load` searches and adjusts in the background, then ends in `settle`,
 * which sets picture and status together. A generation number, raised by `refresh`, ties a result
 * to the request that asked for it.
 */
#include "cards/BundlePicture.h"

#include "cards/BundleIcons.h"
#include "cards/BundleImageCache.h"
#include "cards/ColorAdjustments.h"
#include "platform/BlockingWork.h"

namespace ostrel {
namespace {

std::optional<QString> folderOf(const QVariant& value) {
  if (!value.isValid() || value.isNull()) return std::nullopt;
  const QString folder = value.toString();
  if (folder.isEmpty()) return std::nullopt;
  return folder;
}

// An absent field takes the default here, but a present one that is no number becomes 0.
// {contrast: 1.2} gives saturation 1.0, contrast 1.2, brightness 0.0.
ColorAdjustments adjustmentsOf(const QVariantMap& fields) {
  ColorAdjustments adjustments;
  adjustments.saturation = fields.value(QStringLiteral("saturation"), 1.0).toDouble();
  adjustments.contrast = fields.value(QStringLiteral("contrast"), 1.0).toDouble();
  adjustments.brightness = fields.value(QStringLiteral("brightness"), 0.0).toDouble();
  return adjustments;
}

}  // namespace

std::optional<QImage> firstBundleImage(BundleImageCache& cache,
                                       const std::vector<BundleImageLookup>& lookups) {
  for (const BundleImageLookup& lookup : lookups) {
    if (auto image = cache.image(lookup.name, lookup.extension, lookup.folder)) return image;
  }
  return std::nullopt;
}

BundlePicture::BundlePicture(QObject* parent) : QObject(parent) {}

void BundlePicture::setName(const QString& name) {
  if (name_ == name) return;
  name_ = name;
  Q_EMIT nameChanged();
  refresh();
}

void BundlePicture::setExtension(const QString& extension) {
  if (extension_ == extension) return;
  extension_ = extension;
  Q_EMIT extensionChanged();
  refresh();
}

void BundlePicture::setFolder(const QVariant& folder) {
  if (folder_ == folder) return;
  folder_ = folder;
  Q_EMIT folderChanged();
  refresh();
}

void BundlePicture::setFallbacks(const QVariantList& fallbacks) {
  if (fallbacks_ == fallbacks) return;
  fallbacks_ = fallbacks;
  Q_EMIT fallbacksChanged();
  refresh();
}

void BundlePicture::setColorAdjustments(const QVariantMap& adjustments) {
  if (colorAdjustments_ == adjustments) return;
  colorAdjustments_ = adjustments;
  Q_EMIT colorAdjustmentsChanged();
  refresh();
}

QVariant BundlePicture::image() const {
  return image_ ? QVariant(*image_) : QVariant();
}

// QML sets the initial properties before this call, and `refresh` ignores them until `completed_`
// is true, so they cost one lookup rather than one each.
void BundlePicture::componentComplete() {
  completed_ = true;
  refresh();
}

std::vector<BundleImageLookup> BundlePicture::lookups() const {
  std::vector<BundleImageLookup> places;
  // Without a name of its own the element has no places at all, even if a fallback names one.
  if (name_.isEmpty()) return places;
  places.push_back({name_, extension_, folderOf(folder_)});
  for (const QVariant& fallback : fallbacks_) {
    const QVariantMap fields = fallback.toMap();
    // Each fallback starts from the element's own lookup, not from the fallback before it. With
    // "c_10", "png" and "clubs", a fallback {folder: ""} means "c_10" without a folder, while one
    // lacking the folder key stays in "clubs".
    BundleImageLookup place = places.front();
    if (const auto name = fields.constFind(QStringLiteral("name")); name != fields.constEnd()) {
      place.name = name->toString();
    }
    if (const auto extension = fields.constFind(QStringLiteral("extension"));
        extension != fields.constEnd()) {
      place.extension = extension->toString();
    }
    if (const auto folder = fields.constFind(QStringLiteral("folder"));
        folder != fields.constEnd()) {
      place.folder = folderOf(*folder);
    }
    if (!place.name.isEmpty()) places.push_back(std::move(place));
  }
  return places;
}

void BundlePicture::refresh() {
  if (!completed_) return;
  // Raised before the early returns, so that an emptied name or a memory hit also outdates a load
  // still running.
  const quint64 generation = ++generation_;
  std::vector<BundleImageLookup> places = lookups();
  if (places.empty()) {
    settle(std::nullopt);
    return;
  }
  const BundleImageLookup& first = places.front();
  // Memory is asked for the first place alone: a held fallback does not tell whether an earlier
  // place has a file. Adjusted pictures skip this because the cache holds them unadjusted.
  if (colorAdjustments_.isEmpty()) {
    if (auto held = BundleIcons::images().cachedImage(first.name, first.extension, first.folder)) {
      settle(std::move(held));
      return;
    }
  }
  const bool hadImage = image_.has_value();
  const bool wasLoading = loading();
  image_.reset();
  status_ = Status::Loading;
  if (hadImage) Q_EMIT imageChanged();
  if (!wasLoading) Q_EMIT statusChanged();
  load(this, generation, std::move(places), colorAdjustments_);
}

void BundlePicture::settle(std::optional<QImage> image) {
  const bool hadImage = image_.has_value();
  const Status before = status_;
  image_ = std::move(image);
  status_ = image_ ? Status::Ready : Status::Missing;
  // A new picture in place of another one is a change too.
  if (hadImage || image_) Q_EMIT imageChanged();
  if (before != status_) Q_EMIT statusChanged();
}

// Static, with its arguments by value, since the element may be destroyed while the coroutine
// waits; `self` then reads null.
QCoro::Task<> BundlePicture::load(QPointer<BundlePicture> self, quint64 generation,
                                  std::vector<BundleImageLookup> lookups, QVariantMap adjustments) {
  BundleImageCache* cache = &BundleIcons::images();
  auto work = [cache, lookups = std::move(lookups), adjustments = std::move(adjustments)] {
    std::optional<QImage> found = firstBundleImage(*cache, lookups);
    if (found && !adjustments.isEmpty()) found = adjustedColors(*found, adjustmentsOf(adjustments));
    return found;
  };
  std::optional<QImage> image;
  try {
    image = co_await runInBackground(std::move(work));
  } catch (...) {
    // Shown as missing.
  }
  // If the name changes during a decode, `generation_` goes from 4 to 5 and the result carrying 4
  // is dropped here.
  if (!self || self->generation_ != generation) co_return;
  self->settle(std::move(image));
}

}  // namespace ostrel
