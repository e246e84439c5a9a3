#pragma once

#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorotask.h>
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QVariant>
#include <functional>
#include <optional>

namespace ostrel {

// Where pack artwork comes from: the shared pack image loader; tests put their own in place.
struct PackImageViewSources {
  std::function<QCoro::Task<QByteArray>(QString path)> loadImage;

  static PackImageViewSources& shared();
};

// The state behind one `PackImageView`: the artwork of `imagePath` (loaded when the view is
// complete and again whenever the path changes; a result for an earlier path is dropped), its
// decoded picture, and the placeholder tile's initials, title line and accent. No path, an
// empty one, a failed load or bytes that are no picture leave it without an image; nothing is
// retried until the path changes. Main thread.
class PackImageViewModel : public QObject, public QQmlParserStatus {
  Q_OBJECT
  Q_INTERFACES(QQmlParserStatus)
  QML_ELEMENT
  // A string, or null/undefined for none.
  Q_PROPERTY(
      QVariant imagePath READ imagePathVariant WRITE setImagePathVariant NOTIFY imagePathChanged)
  Q_PROPERTY(QVariant fallbackTitle READ fallbackTitleVariant WRITE setFallbackTitleVariant NOTIFY
                 placeholderChanged)
  // A colour, or null/undefined to derive it from the title.
  Q_PROPERTY(QVariant fallbackAccent READ fallbackAccentVariant WRITE setFallbackAccentVariant
                 NOTIFY placeholderChanged)
  Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)
  Q_PROPERTY(bool hasImageData READ hasImageData NOTIFY imageDataChanged)
  Q_PROPERTY(bool hasImage READ hasImage NOTIFY imageChanged)
  Q_PROPERTY(QImage image READ image NOTIFY imageChanged)
  Q_PROPERTY(QString initials READ initials NOTIFY placeholderChanged)
  // The upper-cased title, or "" when there is no title line.
  Q_PROPERTY(QString titleLine READ titleLine NOTIFY placeholderChanged)
  Q_PROPERTY(bool showsTitleLine READ showsTitleLine NOTIFY placeholderChanged)
  Q_PROPERTY(QColor accent READ accent NOTIFY placeholderChanged)

public:
  explicit PackImageViewModel(QObject* parent = nullptr);
  PackImageViewModel(PackImageViewSources sources, QObject* parent = nullptr);
  ~PackImageViewModel() override;

  void classBegin() override;
  void componentComplete() override;

  const std::optional<QString>& imagePath() const { return imagePath_; }
  void setImagePath(std::optional<QString> path);
  const std::optional<QString>& fallbackTitle() const { return fallbackTitle_; }
  void setFallbackTitle(std::optional<QString> title);
  void setFallbackAccent(std::optional<QColor> accent);

  bool isLoading() const { return isLoading_; }
  const std::optional<QByteArray>& imageData() const { return imageData_; }
  bool hasImageData() const { return imageData_.has_value(); }
  bool hasImage() const { return image_.has_value(); }
  QImage image() const { return image_.value_or(QImage()); }
  QString initials() const;
  QString titleLine() const;
  bool showsTitleLine() const;
  QColor accent() const;

  QVariant imagePathVariant() const;
  void setImagePathVariant(const QVariant& value);
  QVariant fallbackTitleVariant() const;
  void setFallbackTitleVariant(const QVariant& value);
  QVariant fallbackAccentVariant() const;
  void setFallbackAccentVariant(const QVariant& value);

Q_SIGNALS:
  void imagePathChanged();
  void placeholderChanged();
  void isLoadingChanged();
  void imageDataChanged();
  void imageChanged();

private:
  void restart();
  void setLoading(bool loading);
  void setImageData(std::optional<QByteArray> data);
  static QCoro::Task<> load(QPointer<PackImageViewModel> self, quint64 generation, QString path);
  static QCoro::Task<> decode(QPointer<PackImageViewModel> self, quint64 generation,
                              QByteArray bytes);

  PackImageViewSources sources_;
  std::optional<QString> imagePath_;
  std::optional<QString> fallbackTitle_;
  std::optional<QColor> fallbackAccent_;
  bool isLoading_ = false;
  std::optional<QByteArray> imageData_;
  std::optional<QImage> image_;
  bool completed_ = true;
  // Each restart begins a new generation; results of an older one are dropped.
  quint64 generation_ = 0;
};

}  // namespace ostrel
