#pragma once

#include <QtQml/qqmlregistration.h>
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QObject>
#include <QPointF>
#include <QUrl>
#include <QVariantList>
#include <functional>
#include <memory>
#include <optional>

#include "cards/PlayerFaceItem.h"
#include "packs/reveal/NinetyPlusVideoRules.h"
#include "platform/CancellableTask.h"

namespace ostrel {

class AppBundle;
class Clock;
class ReviewPlaceholderAssets;
class Settings;
class VideoPlayer;

// The walkout video of one card: the clip plays once without sound; at its end the picture stays
// on the last frame and the face, rating and stats blocks fade in over it with "Continue", whose
// every tap runs the completion. A clip that fails, or is not playing 5 s after the screen
// appeared, ends the same way, so the screen never traps the player. Owns the player for its
// whole life. Main thread.
class NinetyPlusVideoViewModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Its presenter makes the walkout video's model")
  Q_PROPERTY(QObject* holder READ holder CONSTANT)
  Q_PROPERTY(bool didFinish READ didFinish NOTIFY didFinishChanged)
  Q_PROPERTY(bool showOverlays READ showOverlays NOTIFY showOverlaysChanged)
  Q_PROPERTY(bool hasFaceImage READ hasFaceImage NOTIFY faceImageChanged)
  Q_PROPERTY(QImage faceImage READ faceImage NOTIFY faceImageChanged)
  Q_PROPERTY(QString ratingText READ ratingText CONSTANT)
  Q_PROPERTY(QString positionText READ positionText CONSTANT)
  Q_PROPERTY(QString nameText READ nameText CONSTANT)
  // [{label, value}] in the order PAC, SHO, PAS, DRI, DEF, PHY.
  Q_PROPERTY(QVariantList stats READ stats CONSTANT)
  // [{present, hasImage}] for nation, league and club; the pictures come from `badgeImage`.
  Q_PROPERTY(QVariantList badges READ badges NOTIFY badgesChanged)
  Q_PROPERTY(QColor foreground READ foreground CONSTANT)
  Q_PROPERTY(QColor shadow READ shadow CONSTANT)
  Q_PROPERTY(QPointF faceOffset READ faceOffset CONSTANT)
  Q_PROPERTY(double faceScale READ faceScale CONSTANT)
  Q_PROPERTY(QPointF ratingOffset READ ratingOffset CONSTANT)
  Q_PROPERTY(double ratingScale READ ratingScale CONSTANT)
  Q_PROPERTY(QPointF statsOffset READ statsOffset CONSTANT)
  Q_PROPERTY(double statsScale READ statsScale CONSTANT)
  Q_PROPERTY(QString continueTitle READ continueTitle CONSTANT)

public:
  struct Environment {
    std::function<std::unique_ptr<VideoPlayer>(const QUrl&)> makePlayer;
    Clock* clock = nullptr;
    const AppBundle* bundle = nullptr;
    const ReviewPlaceholderAssets* placeholders = nullptr;
    Settings* settings = nullptr;

    // A `PlayerHolder`, the shared clock, the app's bundle, placeholders and settings.
    static Environment standard();
  };

  NinetyPlusVideoViewModel(PlayerFaceItem item, std::optional<QByteArray> faceImageData,
                           const QUrl& videoUrl, NinetyPlusVideoTuning tuning,
                           std::function<void()> onComplete, Environment environment,
                           QObject* parent = nullptr);
  ~NinetyPlusVideoViewModel() override;

  QObject* holder() const;
  VideoPlayer& player() const { return *player_; }
  bool didFinish() const { return didFinish_; }
  bool showOverlays() const { return showOverlays_; }
  bool hasFaceImage() const { return faceImage_.has_value(); }
  QImage faceImage() const { return faceImage_.value_or(QImage()); }
  QString ratingText() const;
  QString positionText() const;
  QString nameText() const;
  QVariantList stats() const;
  QVariantList badges() const;
  const std::vector<NinetyPlusBadge>& badgeSlots() const { return badges_; }
  QColor foreground() const { return palette_.foreground; }
  QColor shadow() const { return palette_.shadow; }
  QPointF faceOffset() const { return tuning_.faceOffset; }
  double faceScale() const { return tuning_.faceScale; }
  QPointF ratingOffset() const { return tuning_.ratingOffset; }
  double ratingScale() const { return tuning_.ratingScale; }
  QPointF statsOffset() const { return tuning_.statsOffset; }
  double statsScale() const { return tuning_.statsScale; }
  QString continueTitle() const;
  const PlayerFaceItem& item() const { return item_; }
  const NinetyPlusVideoTuning& tuning() const { return tuning_; }

  // The screen came on: decodes the face and badges once, plays the clip and watches its start.
  // The picture of badge `index` of `badges` (a null image without one).
  Q_INVOKABLE QImage badgeImage(int index) const;
  Q_INVOKABLE void appeared();
  // The screen went: pauses the clip.
  Q_INVOKABLE void disappeared();
  Q_INVOKABLE void continueTapped();

Q_SIGNALS:
  void didFinishChanged();
  void showOverlaysChanged();
  void faceImageChanged();
  void badgesChanged();

private:
  void finish();
  static QCoro::Task<> prepareOverlays(QPointer<NinetyPlusVideoViewModel> self);

  PlayerFaceItem item_;
  std::optional<QByteArray> faceImageData_;
  NinetyPlusVideoTuning tuning_;
  std::function<void()> onComplete_;
  Environment environment_;
  NinetyPlusTextPalette palette_;
  std::unique_ptr<VideoPlayer> player_;
  std::optional<QImage> faceImage_;
  std::vector<NinetyPlusBadge> badges_;
  bool didFinish_ = false;
  bool showOverlays_ = false;
  bool overlaysRequested_ = false;
  CancellableTask startWatch_;
};

}  // namespace ostrel
