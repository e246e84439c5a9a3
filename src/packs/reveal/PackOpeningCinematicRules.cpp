/*
 * Works out the look and motion of the pack reveal from plain values: colours, card art and face
 * framing from the card's colour key, sizes from the container, and moving pieces from the time or
 * a random source. Functions that take a colour key normalise it first and test it in a fixed
 * order, so the first match wins. For the rain, makeIdentityRainPieces lists the chips and
 * identityRainPlacement derives each one's place from the time, so no positions are kept between
 * frames.
 */
#include "packs/reveal/PackOpeningCinematicRules.h"

#include <QTimeZone>
#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/Random.h"

namespace ostrel {
namespace {

bool containsAny(const QString& key, std::initializer_list<const char*> words) {
  return std::any_of(words.begin(), words.end(),
                     [&key](const char* word) { return key.contains(QLatin1String(word)); });
}

bool isAnyOf(const QString& key, std::initializer_list<const char*> words) {
  return std::any_of(words.begin(), words.end(),
                     [&key](const char* word) { return key == QLatin1String(word); });
}

QColor rgb(double red, double green, double blue, double alpha = 1) {
  return QColor::fromRgbF(static_cast<float>(red), static_cast<float>(green),
                          static_cast<float>(blue), static_cast<float>(alpha));
}

double fractionalPart(double value) {
  // Floor, unlike truncation, also wraps negative values upwards: -0.25 gives 0.75.
  return value - std::floor(value);
}

// A uniform value in [low, high], both ends included.
double uniform(RandomSource& random, double low, double high) {
  std::uint64_t bits = 0;
  random.fill(reinterpret_cast<char*>(&bits), sizeof bits);
  // Keeps the low 53 bits, as many as a double holds exactly. Dividing by the largest such value,
  // not by 2^53, is what makes the high end reachable: all ones give exactly 1.
  constexpr std::uint64_t top = (std::uint64_t{1} << 53) - 1;
  const double unit = static_cast<double>(bits & top) / static_cast<double>(top);
  return low + (high - low) * unit;
}

}  // namespace

QString revealMatchKey(const QString& colorKey) {
  return colorKey.trimmed().toLower();
}

// The two respellings apply to the whole key only: "Rare Gold" becomes "rare_gold" and "Icons"
// becomes "icon", but "toty_icons" stays as it is.
QString revealAssetKey(const QString& colorKey) {
  QString key = revealMatchKey(colorKey);
  key.replace(QLatin1Char(' '), QLatin1Char('_'));
  if (key == QLatin1String("icons")) return QStringLiteral("icon");
  if (key == QLatin1String("sliver")) return QStringLiteral("silver");
  return key;
}

// Only ASCII letters, digits, underscore and hyphen pass, so a key with a slash, dot or space is
// not used as a file name.
bool isBundleSafeName(const QString& name) {
  if (name.isEmpty()) return false;
  return std::all_of(name.begin(), name.end(), [](QChar c) {
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
           (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
           (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('_') ||
           c == QLatin1Char('-');
  });
}

// Substring tests in order of priority: "toty_icon" takes the blue of "toty", and "gold_hero" the
// gold, since both are tested before "icon" and "hero". A key that matches nothing gets the purple
// at the end.
QColor revealGlowColor(const QString& colorKey) {
  const QString key = revealMatchKey(colorKey);
  if (containsAny(key, {"toty"})) return rgb(0.15, 0.55, 1);
  if (containsAny(key, {"gold", "totw"})) return rgb(0.85, 0.7, 0.3);
  if (containsAny(key, {"silver"})) return rgb(0.75, 0.78, 0.82);
  if (containsAny(key, {"bronze"})) return rgb(0.72, 0.52, 0.35);
  if (containsAny(key, {"icon"})) return rgb(0.82, 0.78, 0.68);
  if (containsAny(key, {"hero"})) return rgb(0.2, 0.45, 0.7);
  if (containsAny(key, {"halloween"})) return rgb(0.95, 0.55, 0.15);
  if (containsAny(key, {"winter", "wildcard"})) return rgb(0.3, 0.7, 0.95);
  if (containsAny(key, {"future"})) return rgb(0.6, 0.2, 0.85);
  if (containsAny(key, {"flashback", "moments"})) return rgb(0.9, 0.45, 0.55);
  return rgb(0.55, 0.35, 0.75);
}

CinematicTextPalette revealTextPalette(const QString& colorKey, bool reviewPlaceholderMode) {
  const QColor light = rgb(0.95, 0.85, 0.6);
  const QColor dark = rgb(0.08, 0.1, 0.15);
  // Review mode has one palette for all cards, so the key is not looked at.
  if (reviewPlaceholderMode) return {rgb(0.98, 0.91, 0.72), rgb(0, 0, 0, 0.9)};
  const QString key = revealMatchKey(colorKey);
  if (containsAny(key, {"silver", "icon", "white", "winter", "ice", "platinum", "chrome"})) {
    return {dark, rgb(1, 1, 1, 0.55)};
  }
  // Tested before "gold", so "totw_gold" gets light text on a dark shadow rather than gold's dark
  // text.
  if (containsAny(key, {"totw"})) return {light, rgb(0, 0, 0, 0.65)};
  if (containsAny(key, {"bronze"})) return {dark, rgb(1, 1, 1, 0.45)};
  if (containsAny(key, {"gold"})) return {dark, rgb(1, 1, 1, 0.45)};
  return {light, rgb(0, 0, 0, 0.65)};
}

// Lists the sources from the most specific to the last resort. "Rare Gold" gives the bundle's
// "rare_gold", the remote picture, the generic background, then the symbol; a key that fails the
// name check starts at the remote picture.
std::vector<CardBackgroundSource> revealCardBackgroundOrder(const QString& colorKey) {
  const QString asset = revealAssetKey(colorKey);
  std::vector<CardBackgroundSource> order;
  if (asset == QLatin1String("toty_hero")) {
    // Two of these names hold a space, which isBundleSafeName would refuse; as fixed literals they
    // are added without that check.
    for (const char* name : {"toty_hero", "toty_hero 2", "toty_hero 3"}) {
      order.push_back({CardBackgroundSource::Bundle, QLatin1String(name)});
    }
  }
  // A toty_hero key already asked for its own name first.
  if (asset != QLatin1String("toty_hero") && isBundleSafeName(asset)) {
    order.push_back({CardBackgroundSource::Bundle, asset});
  }
  order.push_back({CardBackgroundSource::Remote, QString()});
  order.push_back({CardBackgroundSource::Bundle, kRevealGenericCardBackground});
  order.push_back({CardBackgroundSource::Symbol, kRevealBackgroundSymbol});
  return order;
}

// Walks the order and stops at the first usable picture, so bundleImage is not called for names
// after it. A null image counts as missing. The symbol comes back with a null image, and the
// caller tells it by the source's kind.
ChosenCardBackground chooseRevealCardBackground(
    const QString& colorKey, const QImage& remote,
    const std::function<std::optional<QImage>(const QString& name)>& bundleImage) {
  for (const CardBackgroundSource& source : revealCardBackgroundOrder(colorKey)) {
    switch (source.kind) {
      case CardBackgroundSource::Bundle:
        if (std::optional<QImage> image = bundleImage(source.name); image && !image->isNull()) {
          return {source, *image};
        }
        break;
      case CardBackgroundSource::Remote:
        if (!remote.isNull()) return {source, remote};
        break;
      case CardBackgroundSource::Symbol:
        return {source, QImage()};
    }
  }
  // The order ends with a symbol, which returns from inside the loop; this repeats that result for
  // the path after it.
  return {{CardBackgroundSource::Symbol, kRevealBackgroundSymbol}, QImage()};
}

// Compares whole keys, unlike the substring tests for colours: "toty_icon" gets the 0.8 frame,
// while "toty_icon_2" falls to the last line.
FaceFrameFractions revealFaceFrameFractions(const QString& colorKey) {
  const QString key = revealMatchKey(colorKey);
  if (key == QLatin1String("fantasy_ut_hero")) return {0.82, 0.66, 0.39};
  if (isAnyOf(key, {"fut_birthday_hero", "knockout_royalty_hero"})) return {0.82, 0.66, 0.4};
  if (isAnyOf(key, {"knockout_royalty_icon", "future_stars_icon", "iconswap", "toty_icon"})) {
    return {0.8, 0.64, 0.39};
  }
  return {0.62, 0.48, 0.375};
}

// The key is asked first and the size of the face data only when the key does not settle it.
// Without a face the answer is then false; a face of exactly kFramedFaceByteLimit bytes is still
// framed.
bool revealUsesFramedFace(const QString& colorKey, const std::optional<qsizetype>& faceByteCount) {
  const QString key = revealMatchKey(colorKey);
  if (isAnyOf(key, {"rare_gold", "gold", "bronze", "silver", "rare_silver", "rare_bronze",
                    "squad_foundations"}) ||
      containsAny(key, {"hero", "icon"})) {
    return true;
  }
  if (!faceByteCount) return false;
  return *faceByteCount <= kFramedFaceByteLimit;
}

RevealCardSize revealCardSize(double containerWidth, bool regularWidth) {
  const double maximum = regularWidth ? 440.0 : 360.0;
  // A container 390 wide gives 280.8 by 407.16; one 1000 wide with regularWidth would give 720, so
  // the cap makes it 440 by 638. A negative width counts as 0.
  const double width = std::min(maximum, 0.72 * std::max(0.0, containerWidth));
  return {width, 1.45 * width};
}

double badgeIntroSide(double width, double height) {
  // The tightest limit wins: 390 by 844 gives 117, 185.68 and 210, so the side is 117.
  return std::min({0.3 * width, 0.22 * height, 210.0});
}

// The same chip has the same identity at every moment, for example "clubs-c_73-0", so a view can
// follow it from frame to frame.
QString CinematicBadgeRainPiece::identity() const {
  return subdirectory + QLatin1Char('-') + filename + QLatin1Char('-') + QString::number(index);
}

std::vector<CinematicBadgeRainPiece> makeIdentityRainPieces(std::optional<std::int64_t> clubId,
                                                            std::optional<std::int64_t> nationId,
                                                            std::optional<std::int64_t> leagueId) {
  struct Kind {
    std::optional<std::int64_t> id;
    const char* prefix;
    const char* subdirectory;
    int first;
    int last;
    double phase;
  };
  // Both ends of an index range are included, giving 7 club, 7 nation and 4 league chips, 18 with
  // all ids. The ranges must not overlap, since the index alone sets a chip's lane, speed and size
  // step.
  const Kind kinds[] = {
      {clubId, "c_", "clubs", 0, 6, 0.08},
      {nationId, "n_", "nations", 11, 17, 0.42},
      {leagueId, "l_", "leagues", 23, 26, 0.68},
  };
  std::vector<CinematicBadgeRainPiece> pieces;
  for (const Kind& kind : kinds) {
    if (!kind.id) continue;
    const QString filename = QLatin1String(kind.prefix) + QString::number(*kind.id);
    for (int i = kind.first; i <= kind.last; ++i) {
      pieces.push_back({i, filename, QLatin1String(kind.subdirectory), kind.phase});
    }
  }
  return pieces;
}

RainChipPlacement identityRainPlacement(const CinematicBadgeRainPiece& piece, double seconds,
                                        double width, double height) {
  const int i = std::max(0, piece.index);
  // 41 and 100 share no factor, so nearby indexes land in different lanes: index 0 gives 0.09 and
  // index 1 gives 0.50.
  const double lane = static_cast<double>((41 * i + 9) % 100) / 100.0;
  const double period = 2.55 + 0.22 * (i % 5);
  // Progress through one fall, wrapped at 1. Index 0 with phase 0.08 starts at 0.08 + 0.09 = 0.17
  // when seconds is 0; the periods of 2.55 to 3.43 s let neighbours drift apart.
  const double p = fractionalPart(piece.phaseOffset + seconds / period + lane);
  RainChipPlacement placement;
  placement.side = 4.0 * (i % 3) + std::clamp(0.035 * width, 24.0, 44.0);
  placement.x = static_cast<double>((31 * i + 19) % 100) / 100.0 * 1.04 * width - 0.02 * width;
  // Runs from 0.16 of the height above the top to 0.14 below the bottom, so the jump back when p
  // wraps happens outside the container.
  placement.y = p * 1.3 * height - 0.16 * height;
  const double angle = 24.0 * seconds + 36.0 * lane;
  placement.angle = i % 2 == 1 ? -angle : angle;
  // Opacity reaches 0 at both ends of the cycle, which also hides that jump.
  if (p < 0.08) {
    placement.opacity = p / 0.08;
  } else if (p <= 0.86) {
    placement.opacity = 0.82;
  } else {
    placement.opacity = std::max(0.0, 1.0 - (p - 0.86) / 0.14);
  }
  // Half a sine wave: 0.86 at both ends of the fall and 1.04 halfway.
  placement.scale = 0.86 + 0.18 * std::sin(std::numbers::pi * p);
  return placement;
}

// Counts whole milliseconds, so 1,500 ms after the reference gives 1.5; earlier dates are
// negative, and an invalid date gives 0.
double secondsSinceReferenceDate(const QDateTime& date) {
  static const QDateTime reference(QDate(2001, 1, 1), QTime(0, 0), QTimeZone::utc());
  return static_cast<double>(reference.msecsTo(date)) / 1000.0;
}

QColor confettiColor(int index) {
  const QColor cyan = rgb(100 / 255.0, 210 / 255.0, 1);
  const QColor green = rgb(48 / 255.0, 209 / 255.0, 88 / 255.0);
  const QColor blue = rgb(10 / 255.0, 132 / 255.0, 1);
  // Multiples of 3 are taken out before the odd and even test: 0 and 3 are cyan, 1 and 5 green, 2
  // and 4 blue.
  if (index % 3 == 0) return cyan;
  return index % 2 != 0 ? green : blue;
}

// The draws come in a fixed order: x, rotation, delay, duration, id. With a repeatable random
// source, reordering them would change every piece.
ConfettiPiece makeConfettiPiece(int index, double width, RandomSource& random) {
  ConfettiPiece piece;
  piece.color = confettiColor(index);
  piece.x = uniform(random, 0, std::max(0.0, width));
  piece.rotation = uniform(random, 0, 360);
  piece.delay = uniform(random, 0, 0.6);
  piece.duration = uniform(random, 1.2, 2.2);
  const QByteArray id = random.bytes(16);
  // Needs exactly 16 bytes; any other length gives a null id.
  piece.id = QUuid::fromRfc4122(id);
  return piece;
}

}  // namespace ostrel
