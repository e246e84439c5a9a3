#pragma once

#include <qcoro/qcorotask.h>

#include <QtQml/qqmlregistration.h>

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <stop_token>
#include <vector>

#include "cards/PlayerFaceItem.h"
#include "packs/reveal/PackOpeningCinematicRules.h"
#include "platform/CancellableTask.h"

namespace ostrel {

class BundleImageCache;
class Clock;
class ImageBytesDecoder;
class RandomSource;
class ReviewPlaceholderAssets;
class Settings;

// The full-screen reveal of one pulled card: the timed sequence of about 2.9 s on the clock
// (badge intro, card, rating, badges, face, confetti, continue prompt), or the finished card at
// once while effects are reduced; the card's background, face and colours from its colour key;
// the confetti loop; and the taps that hand back to the presenter. Its presenter makes one per
// reveal and drops it when `onComplete` runs. Main thread only.
//
// The sequence, the background load and the confetti loop are cancelled when the view goes
// (`disappear` or destruction) and write nothing afterwards; a background that arrives for an
// earlier key (the review placeholder mode switched meanwhile) is dropped.
class PackOpeningCinematicViewModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("A presenter makes the reveal's model")
  Q_PROPERTY(bool showCardBackground READ showCardBackground NOTIFY sequenceChanged)
  Q_PROPERTY(bool showRating READ showRating NOTIFY sequenceChanged)
  Q_PROPERTY(bool showBadges READ showBadges NOTIFY sequenceChanged)
  Q_PROPERTY(bool showFace READ showFace NOTIFY sequenceChanged)
  Q_PROPERTY(bool showContinue READ showContinue NOTIFY sequenceChanged)
  Q_PROPERTY(bool showFrame READ showFrame NOTIFY sequenceChanged)
  Q_PROPERTY(bool showGlow READ showGlow NOTIFY sequenceChanged)
  Q_PROPERTY(bool showFlash READ showFlash NOTIFY sequenceChanged)
  Q_PROPERTY(bool showConfetti READ showConfetti NOTIFY sequenceChanged)
  Q_PROPERTY(bool showClubIntro READ showClubIntro NOTIFY sequenceChanged)
  Q_PROPERTY(bool showNationIntro READ showNationIntro NOTIFY sequenceChanged)
  Q_PROPERTY(bool showHeaderLabel READ showHeaderLabel NOTIFY sequenceChanged)
  Q_PROPERTY(double cardScale READ cardScale NOTIFY sequenceChanged)
  Q_PROPERTY(QColor glowColor READ glowColor NOTIFY sequenceChanged)
  // Whether the views animate (false: the finished card, no effect layers). QML sets the
  // system's reduce-motion switch; the reduced-effects test is read at each change.
  Q_PROPERTY(bool reduceMotion READ reduceMotion WRITE setReduceMotion NOTIFY effectsChanged)
  Q_PROPERTY(bool effectsAllowed READ effectsAllowed NOTIFY effectsChanged)
  // The card's texts and what the rating allows.
  Q_PROPERTY(QString ratingText READ ratingText CONSTANT)
  Q_PROPERTY(QString positionText READ positionText CONSTANT)
  Q_PROPERTY(QString name READ name CONSTANT)
  Q_PROPERTY(QString colorKey READ colorKey CONSTANT)
  Q_PROPERTY(QString colorCaption READ colorCaption CONSTANT)
  Q_PROPERTY(bool ratedForConfetti READ ratedForConfetti CONSTANT)
  Q_PROPERTY(QVariant clubId READ clubIdVariant CONSTANT)
  Q_PROPERTY(QVariant nationId READ nationIdVariant CONSTANT)
  Q_PROPERTY(QVariant leagueId READ leagueIdVariant CONSTANT)
  // {filename, subdirectory} of the club, league and nation badges the card has ids for.
  Q_PROPERTY(QVariantList badgeFiles READ badgeFiles CONSTANT)
  Q_PROPERTY(bool debugColorSample READ debugColorSample CONSTANT)
  // continueTitle, tapAnywhere, clubCaption, nationCaption.
  Q_PROPERTY(QVariantMap texts READ texts CONSTANT)
  Q_PROPERTY(QColor textForeground READ textForeground NOTIFY paletteChanged)
  Q_PROPERTY(QColor textShadow READ textShadow NOTIFY paletteChanged)
  // The card's background picture, or the system symbol `cardBackgroundSymbol` (image null).
  Q_PROPERTY(QImage cardBackground READ cardBackground NOTIFY cardBackgroundChanged)
  Q_PROPERTY(QString cardBackgroundSymbol READ cardBackgroundSymbol NOTIFY cardBackgroundChanged)
  // The face as drawn: shown only with `showFace`, a decoded picture and faces not hidden.
  Q_PROPERTY(QImage faceImage READ faceImage NOTIFY faceChanged)
  Q_PROPERTY(bool faceVisible READ faceVisible NOTIFY faceChanged)
  Q_PROPERTY(bool faceFramed READ faceFramed CONSTANT)
  Q_PROPERTY(double faceFrameWidth READ faceFrameWidth CONSTANT)
  Q_PROPERTY(double faceFrameHeight READ faceFrameHeight CONSTANT)
  Q_PROPERTY(double faceFrameCenterY READ faceFrameCenterY CONSTANT)
  // The confetti: {x, rotation, delay, duration, color} per piece, and whether they fall.
  Q_PROPERTY(QVariantList confettiPieces READ confettiPiecesVariant NOTIFY confettiChanged)
  Q_PROPERTY(bool confettiAnimate READ confettiAnimate NOTIFY confettiChanged)

public:
  using RarityImageLoad = std::function<QCoro::Task<QByteArray>(QString rarityName)>;

  // Null pointers and empty functions take the shared instances.
  struct Environment {
    Settings* settings = nullptr;
    Clock* clock = nullptr;
    RandomSource* random = nullptr;
    BundleImageCache* bundleImages = nullptr;
    const ReviewPlaceholderAssets* placeholders = nullptr;
    const ImageBytesDecoder* faceDecoder = nullptr;
    RarityImageLoad loadRarityImage;
    std::function<bool()> shouldReduceEffects;
  };

  struct Inputs {
    PlayerFaceItem item;
    std::optional<QByteArray> faceImageData;
    std::optional<std::int64_t> ratingOverride;
  };

  struct Callbacks {
    std::function<void()> onComplete;
  };

  // Steps of the sequence, from its start.
  static constexpr std::chrono::milliseconds kNationIntroAt{950};
  static constexpr std::chrono::milliseconds kCardAt{1900};
  static constexpr std::chrono::milliseconds kDetailsAt{2150};
  static constexpr std::chrono::milliseconds kConfettiAt{2450};
  static constexpr std::chrono::milliseconds kContinueAt{2700};
  static constexpr std::chrono::milliseconds kFlashOffAt{2900};
  static constexpr std::chrono::milliseconds kConfettiPullBack{220};
  static constexpr std::chrono::milliseconds kConfettiFall{1800};

  PackOpeningCinematicViewModel(Inputs inputs, Environment environment, Callbacks callbacks,
                                QObject* parent = nullptr);
  ~PackOpeningCinematicViewModel() override;

  // The view came on screen: glow colour, face, then the sequence or the reduced mode, and the
  // background load. Each appearance starts the sequence again; a second call while shown does
  // nothing.
  Q_INVOKABLE void appear();
  Q_INVOKABLE void disappear();
  // A tap anywhere: completes once the prompt shows; before, nothing happens.
  Q_INVOKABLE void tapScreen();
  // The "CONTINUE" button.
  Q_INVOKABLE void pressContinue();
  // The confetti came on screen in an area `width` wide / left it.
  Q_INVOKABLE void startConfetti(double width);
  Q_INVOKABLE void stopConfetti();

  bool showCardBackground() const { return flags_.cardBackground; }
  bool showRating() const { return flags_.rating; }
  bool showBadges() const { return flags_.badges; }
  bool showFace() const { return flags_.face; }
  bool showContinue() const { return flags_.continuePrompt; }
  bool showFrame() const { return flags_.frame; }
  bool showGlow() const { return flags_.glow; }
  bool showFlash() const { return flags_.flash; }
  bool showConfetti() const { return flags_.confetti; }
  bool showClubIntro() const { return flags_.clubIntro; }
  bool showNationIntro() const { return flags_.nationIntro; }
  bool showHeaderLabel() const { return flags_.headerLabel; }
  double cardScale() const { return flags_.cardScale; }
  QColor glowColor() const { return glowColor_; }
  bool reduceMotion() const { return reduceMotion_; }
  void setReduceMotion(bool reduce);
  bool effectsAllowed() const { return effectsAllowed_; }

  std::optional<std::int64_t> effectiveRating() const;
  QString ratingText() const;
  QString positionText() const;
  QString name() const { return inputs_.item.name; }
  QString colorKey() const { return inputs_.item.color; }
  QString colorCaption() const;
  bool ratedForConfetti() const;
  QVariantList badgeFiles() const;
  bool debugColorSample() const { return false; }
  QVariantMap texts() const;
  QColor textForeground() const;
  QColor textShadow() const;
  QImage cardBackground() const { return background_.image; }
  QString cardBackgroundSymbol() const;
  const ChosenCardBackground& cardBackgroundChoice() const { return background_; }
  QImage faceImage() const { return resolvedFace_; }
  bool faceVisible() const;
  bool faceFramed() const;
  double faceFrameWidth() const { return frame_.width; }
  double faceFrameHeight() const { return frame_.height; }
  double faceFrameCenterY() const { return frame_.centerY; }
  const std::vector<ConfettiPiece>& confettiPieces() const { return confetti_; }
  bool confettiAnimate() const { return confettiAnimate_; }
  bool isConfettiLooping() const { return confettiLoop_.has_value(); }
  bool isLoadingBackground() const { return backgroundLoad_ && !backgroundLoad_->isFinished(); }

Q_SIGNALS:
  void sequenceChanged();
  void effectsChanged();
  void paletteChanged();
  void cardBackgroundChanged();
  void faceChanged();
  void confettiChanged();

private:
  struct Flags {
    bool cardBackground = false;
    bool rating = false;
    bool badges = false;
    bool face = false;
    bool continuePrompt = false;
    bool frame = false;
    bool glow = false;
    bool flash = false;
    bool confetti = false;
    bool clubIntro = false;
    bool nationIntro = false;
    bool headerLabel = false;
    double cardScale = 0.9;
  };

  TaskBody runRevealSequence(std::stop_token stop);
  QCoro::Task<bool> waitStep(std::stop_token stop, std::chrono::milliseconds duration);
  TaskBody confettiLoop(std::stop_token stop);
  static QCoro::Task<void> decodeFace(QPointer<PackOpeningCinematicViewModel> self,
                                      quint64 generation, QByteArray bytes);
  static QCoro::Task<void> loadRemoteCardBackground(QPointer<PackOpeningCinematicViewModel> self,
                                                    RarityImageLoad load, QString key,
                                                    QString assetKey);
  void applyReducedMode();
  void setFlags(const Flags& flags);
  void startBackgroundLoad();
  void updateCardBackground();
  void resolveFaceImage();
  void updateEffectsAllowed();
  void onSettingChanged(const QString& key);
  bool reviewPlaceholderMode() const;
  bool hidePlayerFaces() const;
  QString backgroundKey() const;
  void complete();

  QVariant clubIdVariant() const;
  QVariant nationIdVariant() const;
  QVariant leagueIdVariant() const;
  QVariantList confettiPiecesVariant() const;

  Inputs inputs_;
  Environment env_;
  Callbacks callbacks_;
  Flags flags_;
  QColor glowColor_;
  bool reduceMotion_ = false;
  bool effectsAllowed_ = true;
  bool shown_ = false;
  FaceFrameFractions frame_;
  QImage remoteBackground_;
  ChosenCardBackground background_;
  QImage resolvedFace_;
  quint64 faceGeneration_ = 0;
  QString backgroundKey_;
  std::vector<ConfettiPiece> confetti_;
  bool confettiAnimate_ = false;
  std::optional<CancellableTask> sequence_;
  std::optional<CancellableTask> backgroundLoad_;
  std::optional<CancellableTask> confettiLoop_;
};

}  // namespace ostrel
