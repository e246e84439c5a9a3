#pragma once

#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorotask.h>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <optional>
#include <vector>

namespace ostrel {

class BundleImageCache;

// One place a bundle picture may be: a name, an extension and an optional folder.
struct BundleImageLookup {
  QString name;
  QString extension;
  std::optional<QString> folder;
};

// The picture of the first lookup that the bundle holds, in order (blocking: decodes).
std::optional<QImage> firstBundleImage(BundleImageCache& cache,
                                       const std::vector<BundleImageLookup>& lookups);

// A bundle picture for QML that never decodes on the main thread: `name`, `extension` and
// `folder` in (then each of `fallbacks` in turn, maps whose absent fields take the element's own;
// an empty folder is none), `image` out. A picture the memory cache holds is there at once;
// otherwise `loading` holds until the background decode ends with the picture, or with
// `missing` when the bundle lacks it (an empty name is missing at once). A result for lookups
// that changed meanwhile, or for an element that is gone, is dropped. With `colorAdjustments`
// (saturation, contrast, brightness) the picture is adjusted off the main thread too, so it always
// loads.
class BundlePicture : public QObject, public QQmlParserStatus {
  Q_OBJECT
  Q_INTERFACES(QQmlParserStatus)
  QML_ELEMENT
  Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
  Q_PROPERTY(QString extension READ extension WRITE setExtension NOTIFY extensionChanged)
  Q_PROPERTY(QVariant folder READ folder WRITE setFolder NOTIFY folderChanged)
  Q_PROPERTY(QVariantList fallbacks READ fallbacks WRITE setFallbacks NOTIFY fallbacksChanged)
  Q_PROPERTY(QVariantMap colorAdjustments READ colorAdjustments WRITE setColorAdjustments NOTIFY
                 colorAdjustmentsChanged)
  Q_PROPERTY(QVariant image READ image NOTIFY imageChanged)
  Q_PROPERTY(bool loading READ loading NOTIFY statusChanged)
  Q_PROPERTY(bool missing READ missing NOTIFY statusChanged)

public:
  explicit BundlePicture(QObject* parent = nullptr);

  const QString& name() const { return name_; }
  void setName(const QString& name);
  const QString& extension() const { return extension_; }
  void setExtension(const QString& extension);
  const QVariant& folder() const { return folder_; }
  void setFolder(const QVariant& folder);
  const QVariantList& fallbacks() const { return fallbacks_; }
  void setFallbacks(const QVariantList& fallbacks);
  const QVariantMap& colorAdjustments() const { return colorAdjustments_; }
  void setColorAdjustments(const QVariantMap& adjustments);

  QVariant image() const;
  bool loading() const { return status_ == Status::Loading; }
  bool missing() const { return status_ == Status::Missing; }

  void classBegin() override {}
  void componentComplete() override;

  // The places looked at, in order.
  std::vector<BundleImageLookup> lookups() const;

Q_SIGNALS:
  void nameChanged();
  void extensionChanged();
  void folderChanged();
  void fallbacksChanged();
  void colorAdjustmentsChanged();
  void imageChanged();
  void statusChanged();

private:
  enum class Status { Loading, Ready, Missing };

  void refresh();
  void settle(std::optional<QImage> image);
  static QCoro::Task<> load(QPointer<BundlePicture> self, quint64 generation,
                            std::vector<BundleImageLookup> lookups, QVariantMap adjustments);

  QString name_;
  QString extension_ = QStringLiteral("png");
  QVariant folder_;
  QVariantList fallbacks_;
  QVariantMap colorAdjustments_;
  std::optional<QImage> image_;
  Status status_ = Status::Loading;
  bool completed_ = false;
  quint64 generation_ = 0;
};

}  // namespace ostrel
