#pragma once

#include <QtQml/qqmlregistration.h>
#include <QColor>
#include <QImage>
#include <QObject>
#include <QString>
#include <memory>
#include <optional>

#include "platform/CancellableTask.h"

namespace ostrel {

class CardImageLoader;
class PlayerDatabase;
class Settings;

// What the trading thumbnails load from: set once by the app; unset, thumbnails stay on their
// placeholder and load nothing.
struct CardThumbnailServices {
  CardImageLoader* images = nullptr;
  PlayerDatabase* players = nullptr;
  Settings* settings = nullptr;
};
void setCardThumbnailServices(CardThumbnailServices services);
CardThumbnailServices cardThumbnailServices();

// The placeholder colour of a card colour name ("gold", "rare gold", "icon", ...). Pure.
QColor cardThumbnailBaseColor(const QString& colorName);

// The state and loading of one card thumbnail (the full image, or the small one): the image,
// the loading flag, the byte count of the last data and the card's record colour for the
// placeholder; it follows "hide_player_faces" and "review_placeholder_mode". Main thread.
class CardThumbnailLoader : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QString cardId READ cardId WRITE setCardId NOTIFY cardIdChanged)
  Q_PROPERTY(bool small READ small WRITE setSmall NOTIFY cardIdChanged)
  Q_PROPERTY(QImage image READ image NOTIFY imageChanged)
  Q_PROPERTY(bool hasImage READ hasImage NOTIFY imageChanged)
  Q_PROPERTY(bool isLoading READ isLoading NOTIFY imageChanged)
  Q_PROPERTY(int imageDataSize READ imageDataSize NOTIFY imageChanged)
  Q_PROPERTY(bool facesHidden READ facesHidden NOTIFY flagsChanged)
  Q_PROPERTY(bool hasPlayerColor READ hasPlayerColor NOTIFY playerChanged)
  Q_PROPERTY(QColor playerBaseColor READ playerBaseColor NOTIFY playerChanged)
  // The record's rating as a card face writes it; "" while unknown.
  Q_PROPERTY(QString ratingText READ ratingText NOTIFY playerChanged)

public:
  explicit CardThumbnailLoader(QObject* parent = nullptr);
  ~CardThumbnailLoader() override;

  QString cardId() const { return cardId_; }
  void setCardId(const QString& cardId);
  bool small() const { return small_; }
  void setSmall(bool small);
  QImage image() const { return image_.value_or(QImage()); }
  bool hasImage() const { return image_.has_value(); }
  bool isLoading() const { return isLoading_; }
  int imageDataSize() const { return imageDataSize_; }
  // Faces hidden while placeholder art is off: the dark tile, no load.
  bool facesHidden() const;
  bool hasPlayerColor() const { return playerColor_.has_value(); }
  QColor playerBaseColor() const {
    return cardThumbnailBaseColor(playerColor_.value_or(QString()));
  }
  QString ratingText() const { return ratingText_; }

  // The view came on screen: the record lookup (once) and the image load.
  Q_INVOKABLE void appear();

Q_SIGNALS:
  void cardIdChanged();
  void imageChanged();
  void flagsChanged();
  void playerChanged();

private:
  bool flag(const char* key) const;
  void onSettingChanged(const QString& key);
  QCoro::Task<void> warmPlayerLookup();
  QCoro::Task<void> loadThumbnailImage();

  QString cardId_;
  bool small_ = false;
  std::optional<QImage> image_;
  bool isLoading_ = false;
  int imageDataSize_ = 0;
  std::optional<QString> playerColor_;
  QString ratingText_;
  bool didWarmPlayerLookup_ = false;
  bool hidePlayerFaces_ = false;
  bool reviewPlaceholderMode_ = false;
  std::optional<CancellableTask> task_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace ostrel
