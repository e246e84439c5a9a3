#pragma once

#include <QtQml/qqmlregistration.h>

#include <QByteArray>
#include <QImage>
#include <QObject>
#include <QString>
#include <QVariant>
#include <memory>
#include <optional>

#include "platform/CancellableTask.h"

namespace ostrel {

class CardImageLoader;

// The picture of one SBC card thumbnail: the small card image (or the full one with `full`) of
// `cardId`, loaded while `active`. A new card id loads that card, keeping the old picture until
// the new one (or nothing) arrives; the small thumbnail does not load again for a card it holds.
// The bytes are decoded off the main thread before they are shown. A failed load leaves no
// picture. Main thread only.
class SBCCardThumbModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QString cardId READ cardId WRITE setCardId NOTIFY cardIdChanged)
  Q_PROPERTY(bool full READ full WRITE setFull NOTIFY cardIdChanged)
  Q_PROPERTY(bool active READ active WRITE setActive NOTIFY activeChanged)
  // The loaded bytes (null while none), as the card renderer takes a face.
  Q_PROPERTY(QVariant data READ dataVariant NOTIFY imageChanged)
  Q_PROPERTY(bool hasImage READ hasImage NOTIFY imageChanged)
  Q_PROPERTY(QImage image READ image NOTIFY imageChanged)
  // Small pictures (up to 20480 bytes) are drawn whole with a margin; larger ones fill.
  Q_PROPERTY(bool fills READ fills NOTIFY imageChanged)

public:
  static constexpr qsizetype kFittedLimit = 20480;

  explicit SBCCardThumbModel(QObject* parent = nullptr);
  ~SBCCardThumbModel() override;

  // For tests; null: the shared loader.
  static void setLoaderForTests(CardImageLoader* loader);

  const QString& cardId() const { return cardId_; }
  void setCardId(const QString& cardId);
  bool full() const { return full_; }
  void setFull(bool full);
  bool active() const { return active_; }
  void setActive(bool active);
  const std::optional<QByteArray>& data() const { return data_; }
  bool hasImage() const { return !image_.isNull(); }
  QImage image() const { return image_; }
  bool fills() const { return data_ && data_->size() > kFittedLimit; }

Q_SIGNALS:
  void cardIdChanged();
  void activeChanged();
  void imageChanged();

private:
  void restart();
  QVariant dataVariant() const { return data_ ? QVariant(*data_) : QVariant(); }
  void setData(std::optional<QByteArray> data, QImage image);

  QString cardId_;
  QString loadedCardId_;
  bool full_ = false;
  bool active_ = true;
  std::optional<QByteArray> data_;
  QImage image_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  CancellableTask task_;
};

}  // namespace ostrel
