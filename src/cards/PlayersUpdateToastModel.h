#pragma once

#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorotask.h>
#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QVariant>
#include <functional>
#include <optional>
#include <vector>

#include "players/PlayerRecord.h"

namespace ostrel {

// The cards of the players-update toast: up to three players with their card images, loaded
// one after another through the card image loader and decoded off the main thread, or their
// initials while an image is missing. A new set of players restarts the loading; images only
// accumulate. Main thread.
class PlayersUpdateToastModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  // {id, name, cardImage} per player, as `setPlayers` takes them.
  Q_PROPERTY(QVariantList players READ playersVariant WRITE setPlayersVariant NOTIFY playersChanged)
  // {id, initials, hasImage, image} per shown card.
  Q_PROPERTY(QVariantList tiles READ tiles NOTIFY tilesChanged)
  Q_PROPERTY(QString countText READ countText NOTIFY playersChanged)
  Q_PROPERTY(QImage backdropImage READ backdropImage CONSTANT)
  Q_PROPERTY(bool hasBackdropImage READ hasBackdropImage CONSTANT)

public:
  using CardImageLoad = std::function<QCoro::Task<QByteArray>(QString)>;

  // What QML-made toasts load card images with: the shared card image loader unless the
  // gallery puts its own in place.
  static CardImageLoad& sharedCardImageLoad();
  // And their backdrop picture: the app bundle's unless the gallery puts its own in place.
  static std::function<std::optional<QImage>()>& sharedBackdrop();

  explicit PlayersUpdateToastModel(QObject* parent = nullptr);
  // The backdrop is shown with the toast's colour controls applied.
  PlayersUpdateToastModel(CardImageLoad loadCardImage, std::optional<QImage> backdrop,
                          QObject* parent = nullptr);

  void setPlayers(std::vector<PlayerRecord> players);
  const QHash<QString, QByteArray>& imageData() const { return imageData_; }
  // The task identity: the players' ids joined by "|".
  QString loadKey() const;

  QVariantList playersVariant() const;
  void setPlayersVariant(const QVariantList& players);
  QVariantList tiles() const;
  QString countText() const;
  QImage backdropImage() const { return backdrop_.value_or(QImage()); }
  bool hasBackdropImage() const { return backdrop_.has_value(); }

  // The toast's lengths for an offered width, and its frame height (size class as
  // WindowMetrics.SizeClass; undefined counts as compact).
  Q_INVOKABLE QVariantMap metrics(double availableWidth) const;
  Q_INVOKABLE double frameHeight(const QVariant& sizeClass) const;

Q_SIGNALS:
  void playersChanged();
  void tilesChanged();

private:
  static QCoro::Task<> loadImages(QPointer<PlayersUpdateToastModel> self, quint64 generation);

  CardImageLoad loadCardImage_;
  std::optional<QImage> backdrop_;
  std::vector<PlayerRecord> players_;
  QHash<QString, QByteArray> imageData_;
  QHash<QString, QImage> images_;
  QString loadKey_;
  quint64 generation_ = 0;
};

}  // namespace ostrel
