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

#include "cards/CardFaceRules.h"
#include "cards/PlayerFaceItem.h"

namespace ostrel {

class Settings;

// Where a face card gets what it does not hold itself. The shared sources are the card image
// loader, the bundle image cache, the review placeholders and the standard settings; tests and
// the gallery put their own in place.
struct PlayerFaceCardSources {
  std::function<QCoro::Task<QByteArray>(QString, QStringList)> loadPlayerFace;
  std::function<QCoro::Task<QByteArray>(QString)> loadRarityImage;
  std::function<std::optional<QImage>(const BadgeInfo&)> badgeImage;
  // The review placeholder face of a card id, when the bundle has one.
  std::function<std::optional<QByteArray>(const QString&)> placeholderFace;
  Settings* settings = nullptr;

  static PlayerFaceCardSources& shared();
};

// The state behind one player face card on screen: the item's texts, palette and badges, and
// the face and rarity background, fetched when the card lacks them and decoded off the main
// thread. Loads run when the card appears and again when what they depend on changes; a decode
// result is applied only by the newest decode of its layer. Main thread.
class PlayerFaceCardModel : public QObject, public QQmlParserStatus {
  Q_OBJECT
  Q_INTERFACES(QQmlParserStatus)
  QML_ELEMENT
  // The item's fields by name, as `playerFaceItemToVariant` gives them.
  Q_PROPERTY(QVariantMap item READ itemVariant WRITE setItemVariant NOTIFY itemChanged)
  // Encoded face bytes the caller holds; null or undefined when it holds none.
  Q_PROPERTY(QVariant faceImageData READ faceImageDataVariant WRITE setFaceImageDataVariant NOTIFY
                 faceImageDataChanged)
  Q_PROPERTY(QString shortName READ shortName NOTIFY itemChanged)
  Q_PROPERTY(QString ratingText READ ratingText NOTIFY itemChanged)
  Q_PROPERTY(QString positionText READ positionText NOTIFY itemChanged)
  // {label, value} per stat, in drawing order.
  Q_PROPERTY(QVariantList stats READ stats NOTIFY itemChanged)
  // {id, image} per badge found in the bundle.
  Q_PROPERTY(QVariantList badges READ badges NOTIFY badgesChanged)
  Q_PROPERTY(QColor textColor READ textColor NOTIFY paletteChanged)
  Q_PROPERTY(QColor textShadowColor READ textShadowColor NOTIFY paletteChanged)
  Q_PROPERTY(bool faceCutout READ faceCutout NOTIFY faceChanged)
  Q_PROPERTY(bool hasFaceImage READ hasFaceImage NOTIFY faceChanged)
  Q_PROPERTY(QImage faceImage READ faceImage NOTIFY faceChanged)
  Q_PROPERTY(bool hasBackgroundImage READ hasBackgroundImage NOTIFY backgroundChanged)
  Q_PROPERTY(QImage backgroundImage READ backgroundImage NOTIFY backgroundChanged)
  // Whether the card is on screen: loads and decodes run only then.
  Q_PROPERTY(bool visible READ isVisible WRITE setVisible NOTIFY visibleChanged)
  // Only the texts and badges are wanted (an overlay over other art): an appearance reads the
  // badges and loads or decodes no face and no background. Set it when the card is made.
  Q_PROPERTY(bool detailsOnly READ detailsOnly WRITE setDetailsOnly NOTIFY detailsOnlyChanged)

public:
  explicit PlayerFaceCardModel(QObject* parent = nullptr);
  PlayerFaceCardModel(PlayerFaceCardSources sources, QObject* parent = nullptr);
  ~PlayerFaceCardModel() override;

  void classBegin() override;
  void componentComplete() override;

  const PlayerFaceItem& item() const { return item_; }
  void setItem(const PlayerFaceItem& item);
  void setFaceImageData(std::optional<QByteArray> data);

  bool isVisible() const { return visible_; }
  void setVisible(bool visible);
  bool detailsOnly() const { return detailsOnly_; }
  void setDetailsOnly(bool detailsOnly);

  // From C++: the card comes on screen or leaves it (from QML the view says so).
  void appear();
  void disappear();

  // The face bytes the card draws: the placeholder face in review mode, else the caller's,
  // else the ones it fetched.
  std::optional<QByteArray> effectiveFaceData() const;
  const std::optional<QByteArray>& lazyFaceImageData() const { return lazyFaceImageData_; }
  const std::optional<QByteArray>& remoteBackgroundData() const { return remoteBackgroundData_; }
  bool hidePlayerFaces() const { return hidePlayerFaces_; }
  bool reviewPlaceholderMode() const { return reviewPlaceholderMode_; }

  QVariantMap itemVariant() const;
  void setItemVariant(const QVariantMap& map);
  QVariant faceImageDataVariant() const;
  void setFaceImageDataVariant(const QVariant& value);
  QString shortName() const;
  QString ratingText() const;
  QString positionText() const;
  QVariantList stats() const;
  QVariantList badges() const { return badges_; }
  QColor textColor() const;
  QColor textShadowColor() const;
  bool faceCutout() const;
  bool hasFaceImage() const;
  QImage faceImage() const;
  bool hasBackgroundImage() const { return resolvedBackground_.has_value(); }
  QImage backgroundImage() const { return resolvedBackground_.value_or(QImage()); }

Q_SIGNALS:
  void itemChanged();
  void faceImageDataChanged();
  void badgesChanged();
  void paletteChanged();
  void faceChanged();
  void backgroundChanged();
  void visibleChanged();
  void detailsOnlyChanged();

private:
  // Reads both settings; true when either changed.
  bool readSettings();
  void onSettingChanged(const QString& key);
  void refreshLoads();
  void startFaceLoad();
  void startBackgroundLoad();
  void setLazyFaceImageData(std::optional<QByteArray> data);
  void setRemoteBackgroundData(std::optional<QByteArray> data);
  void startFaceDecode();
  void startBackgroundDecode();
  void refreshBadges();

  static QCoro::Task<> fetchFace(QPointer<PlayerFaceCardModel> self, quint64 generation,
                                 QString cardId, QStringList alternatives);
  static QCoro::Task<> fetchBackground(QPointer<PlayerFaceCardModel> self, quint64 generation,
                                       QString rarityKey);
  static QCoro::Task<> decode(QPointer<PlayerFaceCardModel> self, bool face, quint64 generation,
                              QByteArray bytes);

  PlayerFaceCardSources sources_;
  PlayerFaceItem item_;
  std::optional<QByteArray> faceImageData_;
  bool hidePlayerFaces_ = false;
  bool reviewPlaceholderMode_ = false;
  std::optional<QByteArray> remoteBackgroundData_;
  std::optional<QByteArray> lazyFaceImageData_;
  std::optional<QImage> resolvedFace_;
  std::optional<QImage> resolvedBackground_;
  QVariantList badges_;
  // Reading the placeholder file once per card id.
  mutable std::optional<std::pair<QString, std::optional<QByteArray>>> placeholderFace_;
  bool completed_ = true;
  bool visible_ = true;
  bool detailsOnly_ = false;
  bool appeared_ = false;
  std::optional<QString> faceLoadKey_;
  std::optional<QString> backgroundLoadKey_;
  quint64 faceLoadGeneration_ = 0;
  quint64 backgroundLoadGeneration_ = 0;
  quint64 faceDecodeGeneration_ = 0;
  quint64 backgroundDecodeGeneration_ = 0;
};

// The item as a map of its field names (absent fields left out), and back.
QVariantMap playerFaceItemToVariant(const PlayerFaceItem& item);
PlayerFaceItem playerFaceItemFromVariant(const QVariantMap& map);

}  // namespace ostrel
