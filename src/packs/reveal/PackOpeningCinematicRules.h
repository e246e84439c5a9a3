#pragma once

#include <QColor>
#include <QDateTime>
#include <QImage>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace ostrel {

class RandomSource;

// The tables of the card reveal cinematic: what the revealed card's colour key chooses (glow,
// text colours, card background, face framing), the card's size, and the places of the identity
// rain and the confetti. Pure functions; any thread.

// The colour key trimmed and lower-cased; the glow, palette and framing tables read it.
QString revealMatchKey(const QString& colorKey);
// The match key with spaces as "_", "icons" as "icon" and "sliver" as "silver": the name of a
// card background picture.
QString revealAssetKey(const QString& colorKey);
// Whether a name may name a bundle file: only [A-Za-z0-9_-], at least one.
bool isBundleSafeName(const QString& name);

QColor revealGlowColor(const QString& colorKey);

struct CinematicTextPalette {
  QColor foreground;
  QColor shadow;

  bool operator==(const CinematicTextPalette&) const = default;
};
CinematicTextPalette revealTextPalette(const QString& colorKey, bool reviewPlaceholderMode);

// Where the card's background comes from, the first that yields a picture.
struct CardBackgroundSource {
  enum Kind { Bundle, Remote, Symbol };
  Kind kind = Bundle;
  QString name;  // the bundle picture ("png", top level) or the system symbol

  bool operator==(const CardBackgroundSource&) const = default;
};
inline const QString kRevealGenericCardBackground = QStringLiteral("special_big_no_line500x613");
inline const QString kRevealBackdropImage = QStringLiteral("PackRevealBackground");
inline const QString kRevealBackgroundSymbol = QStringLiteral("photo");
// The order for a colour key; a bundle name of other characters than [A-Za-z0-9_-] is left out.
std::vector<CardBackgroundSource> revealCardBackgroundOrder(const QString& colorKey);

struct ChosenCardBackground {
  CardBackgroundSource source;
  QImage image;  // null for the symbol
};
// The first source of the order that yields: `bundleImage` for bundle names, `remote` when it
// is not null, else the symbol.
ChosenCardBackground chooseRevealCardBackground(
    const QString& colorKey, const QImage& remote,
    const std::function<std::optional<QImage>(const QString& name)>& bundleImage);

// Face framing: width, height and centre height as fractions of the card.
struct FaceFrameFractions {
  double width = 0;
  double height = 0;
  double centerY = 0;

  bool operator==(const FaceFrameFractions&) const = default;
};
FaceFrameFractions revealFaceFrameFractions(const QString& colorKey);
inline constexpr qsizetype kFramedFaceByteLimit = 20480;
// From the caller's face bytes, never from placeholder bytes.
bool revealUsesFramedFace(const QString& colorKey, const std::optional<qsizetype>& faceByteCount);

struct RevealCardSize {
  double width = 0;
  double height = 0;
};
RevealCardSize revealCardSize(double containerWidth, bool regularWidth);

// Side of the badge intro's badge in an area.
double badgeIntroSide(double width, double height);

// One chip of the identity rain.
struct CinematicBadgeRainPiece {
  int index = 0;
  QString filename;
  QString subdirectory;
  double phaseOffset = 0;

  QString identity() const;
  bool operator==(const CinematicBadgeRainPiece&) const = default;
};
std::vector<CinematicBadgeRainPiece> makeIdentityRainPieces(std::optional<std::int64_t> clubId,
                                                            std::optional<std::int64_t> nationId,
                                                            std::optional<std::int64_t> leagueId);

// Where a chip is at `seconds` since 2001-01-01 00:00:00 UTC in a `width` x `height` area.
struct RainChipPlacement {
  double x = 0;
  double y = 0;
  double side = 0;
  double angle = 0;  // degrees, clockwise
  double opacity = 0;
  double scale = 0;
};
RainChipPlacement identityRainPlacement(const CinematicBadgeRainPiece& piece, double seconds,
                                        double width, double height);

// Seconds since 2001-01-01 00:00:00 UTC, the reference of the periodic effects.
double secondsSinceReferenceDate(const QDateTime& date);

// One scrap of confetti.
struct ConfettiPiece {
  QUuid id;
  double x = 0;
  double rotation = 0;
  double delay = 0;
  double duration = 0;
  QColor color;
};
inline constexpr int kConfettiPieceCount = 12;
QColor confettiColor(int index);
// Random values uniform over closed intervals, drawn from `random`.
ConfettiPiece makeConfettiPiece(int index, double width, RandomSource& random);

}  // namespace ostrel
