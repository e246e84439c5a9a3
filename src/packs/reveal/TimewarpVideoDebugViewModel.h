#pragma once

#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorotask.h>
#include <QColor>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <optional>
#include <vector>

#include "cards/PlayerFaceItem.h"
#include "packs/reveal/NinetyPlusVideoRules.h"
#include "packs/reveal/TimewarpVideoTuningRules.h"
#include "players/PlayerRecord.h"

namespace ostrel {

class AppBundle;
class ReviewPlaceholderAssets;
class Settings;
class VideoPlayer;

// The developer screen that places the walkout video's three overlay blocks over a playing clip.
// The nine values are settings of their own (they never touch a walkout video's tuning), read
// at each use and clamped; the sample card comes from the player list once per screen. Main
// thread.
class TimewarpVideoDebugViewModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("The app makes the tuning screen's model")
  Q_PROPERTY(QObject* holder READ holder CONSTANT)
  Q_PROPERTY(double faceOffsetX READ faceOffsetX NOTIFY tuningChanged)
  Q_PROPERTY(double faceOffsetY READ faceOffsetY NOTIFY tuningChanged)
  Q_PROPERTY(double faceScale READ faceScale NOTIFY tuningChanged)
  Q_PROPERTY(double ratingOffsetX READ ratingOffsetX NOTIFY tuningChanged)
  Q_PROPERTY(double ratingOffsetY READ ratingOffsetY NOTIFY tuningChanged)
  Q_PROPERTY(double ratingScale READ ratingScale NOTIFY tuningChanged)
  Q_PROPERTY(double statsOffsetX READ statsOffsetX NOTIFY tuningChanged)
  Q_PROPERTY(double statsOffsetY READ statsOffsetY NOTIFY tuningChanged)
  Q_PROPERTY(double statsScale READ statsScale NOTIFY tuningChanged)
  // "Face", "Rating" or "Stats".
  Q_PROPERTY(QString selected READ selected WRITE setSelected NOTIFY selectedChanged)
  Q_PROPERTY(QStringList elements READ elements CONSTANT)
  Q_PROPERTY(double selectedOffsetX READ selectedOffsetX NOTIFY selectedTuningChanged)
  Q_PROPERTY(double selectedOffsetY READ selectedOffsetY NOTIFY selectedTuningChanged)
  Q_PROPERTY(double selectedScale READ selectedScale NOTIFY selectedTuningChanged)
  Q_PROPERTY(bool showControls READ showControls WRITE setShowControls NOTIFY showControlsChanged)
  Q_PROPERTY(bool isPlaying READ isPlaying NOTIFY isPlayingChanged)
  Q_PROPERTY(QString playTitle READ playTitle NOTIFY isPlayingChanged)
  Q_PROPERTY(bool hasSampleCard READ hasSampleCard NOTIFY sampleCardChanged)
  Q_PROPERTY(QString ratingText READ ratingText NOTIFY sampleCardChanged)
  Q_PROPERTY(QString positionText READ positionText NOTIFY sampleCardChanged)
  Q_PROPERTY(QString nameText READ nameText NOTIFY sampleCardChanged)
  Q_PROPERTY(QVariantList stats READ stats NOTIFY sampleCardChanged)
  Q_PROPERTY(QVariantList badges READ badges NOTIFY badgesChanged)
  Q_PROPERTY(QColor foreground READ foreground NOTIFY sampleCardChanged)
  Q_PROPERTY(QColor shadow READ shadow NOTIFY sampleCardChanged)
  Q_PROPERTY(bool hasFaceImage READ hasFaceImage NOTIFY faceImageChanged)
  Q_PROPERTY(QImage faceImage READ faceImage NOTIFY faceImageChanged)
  Q_PROPERTY(QString facePlaceholderText READ facePlaceholderText CONSTANT)

public:
  enum class Element { Face, Rating, Stats };

  struct Environment {
    Settings* settings = nullptr;
    // The player list (`loadPlayers` without a forced refresh).
    std::function<QCoro::Task<std::vector<PlayerRecord>>()> loadPlayers;
    std::function<QCoro::Task<QByteArray>(QString name)> loadPlayerFace;
    const AppBundle* bundle = nullptr;
    const ReviewPlaceholderAssets* placeholders = nullptr;

    // The standard settings, the app's player database and card image loader, bundle and
    // placeholders.
    static Environment standard();
  };

  // `player` holds the clip; the screen never replaces it and must not outlive it.
  TimewarpVideoDebugViewModel(VideoPlayer& player, Environment environment,
                              QObject* parent = nullptr);
  ~TimewarpVideoDebugViewModel() override;

  QObject* holder() const;
  double faceOffsetX() const;
  double faceOffsetY() const;
  double faceScale() const;
  double ratingOffsetX() const;
  double ratingOffsetY() const;
  double ratingScale() const;
  double statsOffsetX() const;
  double statsOffsetY() const;
  double statsScale() const;
  QString selected() const;
  void setSelected(const QString& name);
  Element selectedElement() const { return selected_; }
  QStringList elements() const;
  double selectedOffsetX() const;
  double selectedOffsetY() const;
  double selectedScale() const;
  bool showControls() const { return showControls_; }
  void setShowControls(bool show);
  bool isPlaying() const { return isPlaying_; }
  QString playTitle() const;
  bool hasSampleCard() const { return samplePlayer_.has_value(); }
  const std::optional<PlayerRecord>& samplePlayer() const { return samplePlayer_; }
  QString ratingText() const;
  QString positionText() const;
  QString nameText() const;
  QVariantList stats() const;
  QVariantList badges() const;
  QColor foreground() const { return palette().foreground; }
  QColor shadow() const { return palette().shadow; }
  bool hasFaceImage() const { return faceImage_.has_value(); }
  QImage faceImage() const { return faceImage_.value_or(QImage()); }
  QString facePlaceholderText() const;

  // The picture of badge `index` of `badges` (a null image without one).
  Q_INVOKABLE QImage badgeImage(int index) const;
  // Shown: plays the clip and, the first time, looks for the sample card.
  Q_INVOKABLE void startPlayback();
  // Hidden or closed: pauses the clip.
  Q_INVOKABLE void stopPlayback();
  Q_INVOKABLE void togglePlayback();
  Q_INVOKABLE void toggleShowControls() { setShowControls(!showControls_); }
  Q_INVOKABLE void setFaceTuning(double x, double y, double scale);
  Q_INVOKABLE void setRatingTuning(double x, double y, double scale);
  Q_INVOKABLE void setStatsTuning(double x, double y, double scale);
  Q_INVOKABLE void setSelectedTuning(double x, double y, double scale);
  Q_INVOKABLE void resetSelectedTuning() { setSelectedTuning(0, 0, 1); }
  Q_INVOKABLE void resetAllTuning();
  // A drag on a block ("Face", "Rating", "Stats") with its total translation so far: it counts
  // from 10 points of movement on, and moves the block from where it was when it began.
  Q_INVOKABLE void dragChanged(const QString& element, double translationX, double translationY);
  Q_INVOKABLE void dragEnded(const QString& element);
  // A pinch on a block with its total magnification so far (changes under 0.01 are ignored).
  Q_INVOKABLE void pinchChanged(const QString& element, double magnification);
  Q_INVOKABLE void pinchEnded(const QString& element);
  Q_INVOKABLE static double statColumnWidth(double rowWidth) {
    return timewarpStatColumnWidth(rowWidth);
  }
  // "%.2f" of a value.
  Q_INVOKABLE static QString formatValue(double value);

  // The end of the clip: pause and stay on the last frame.
  void handlePlaybackEnd();
  // Finished once the sample card (and its face) are looked up; for tests.
  QCoro::Task<void> loadSampleCard();

Q_SIGNALS:
  void tuningChanged();
  void selectedChanged();
  void selectedTuningChanged();
  void showControlsChanged();
  void isPlayingChanged();
  void sampleCardChanged();
  void badgesChanged();
  void faceImageChanged();

private:
  struct Gesture {
    std::optional<Element> element;
    double startX = 0;
    double startY = 0;
    double startScale = 1;
    double lastMagnification = 1;
  };

  static std::optional<Element> elementNamed(const QString& name);
  double stored(const QString& key, double fallback) const;
  void write(Element element, double x, double y, double scale);
  double offsetX(Element element) const;
  double offsetY(Element element) const;
  double scale(Element element) const;
  void setPlaying(bool playing);
  NinetyPlusTextPalette palette() const;
  static QCoro::Task<> runSampleTask(QPointer<TimewarpVideoDebugViewModel> self);

  VideoPlayer& player_;
  Environment environment_;
  Element selected_ = Element::Face;
  bool showControls_ = true;
  bool isPlaying_ = false;
  bool sampleTaskStarted_ = false;
  std::optional<PlayerRecord> samplePlayer_;
  std::optional<QImage> faceImage_;
  std::vector<NinetyPlusBadge> badges_;
  Gesture drag_;
  Gesture pinch_;
};

}  // namespace ostrel
