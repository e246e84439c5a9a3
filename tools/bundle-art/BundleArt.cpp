/*
 * Draws placeholder artwork with QPainter and lists it as file names paired with functions that
 * produce the pictures. bundlePictures builds that list without painting anything; the work
 * happens when an entry's function is called and returns a finished QImage. The drawing functions
 * start from a blank canvas and paint back to front, sharing helpers for shields, stars, digits,
 * silhouettes, card bodies and pitch lines. Badges, flags and card art take their colours from an
 * id or a text hash through mix and colourOf, so the same input gives the same picture on every
 * run. No state is kept between pictures, so they can be drawn in any order.
 */
#include "BundleArt.h"

#include "CollectionArt.h"
#include "DailyRewardArt.h"
#include "GamesArt.h"
#include "H2HArt.h"
#include "LeaderboardsArt.h"
#include "PackOpenerArt.h"
#include "RevealArt.h"
#include "StoreArt.h"
#include "SwapsArt.h"
#include "TeamsArt.h"
#include "TradingArt.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRadialGradient>
#include <array>
#include <cmath>
#include <utility>

namespace ostrel::art {

// The fill is needed because a QImage built from a size and format starts with uninitialised
// pixels, which would show wherever a picture leaves its background unpainted. Premultiplied ARGB
// is the alpha format QPainter blends into most efficiently.
QImage canvas(int width, int height) {
  QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  return image;
}

// The colour arrives by value, so its alpha can be set to zero for the outer stop without touching
// the caller's copy. Keeping the same red, green and blue there makes the glow fade out rather
// than drift to black. Beyond the radius the gradient repeats its last, transparent stop, so the
// corners of the filled square leave the picture unchanged.
void drawGlow(QPainter& painter, QPointF centre, double radius, QColor colour) {
  QRadialGradient glow(centre, radius);
  glow.setColorAt(0, colour);
  colour.setAlpha(0);
  glow.setColorAt(1, colour);
  painter.fillRect(QRectF(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius), glow);
}

namespace {

// Three shades of one colour. drawCardBody runs from light at the top left through base to dark at
// the bottom right and uses light again for the frame; the club and league placeholders fill with
// base, outline with dark and put their pattern in light.
struct Palette {
  QColor light;
  QColor base;
  QColor dark;
};

// The six placeholder families: gold, silver, obsidian, green, violet, copper.
const std::array<Palette, 6> kFamilies = {{
    {QColor(255, 236, 170), QColor(214, 172, 72), QColor(120, 86, 26)},
    {QColor(244, 246, 250), QColor(176, 184, 196), QColor(92, 100, 114)},
    {QColor(92, 96, 108), QColor(36, 38, 46), QColor(8, 9, 12)},
    {QColor(170, 240, 196), QColor(44, 160, 100), QColor(12, 72, 44)},
    {QColor(214, 190, 255), QColor(110, 76, 214), QColor(40, 26, 110)},
    {QColor(255, 196, 160), QColor(196, 96, 58), QColor(96, 36, 20)},
}};

// A small, fixed mixing function: the colours of a badge follow from its id alone.
std::uint32_t mix(std::uint32_t value) {
  // Every step can be undone: a shift combined by xor loses nothing, and multiplying by an odd
  // number modulo 2^32 has an inverse. Two different inputs therefore never give the same result.
  // Zero maps to zero. The arithmetic must stay unsigned, as it relies on wrapping.
  value ^= value >> 16;
  value *= 0x7feb352dU;
  value ^= value >> 15;
  value *= 0x846ca68bU;
  value ^= value >> 16;
  return value;
}

// Hue, saturation and value read the seed from bit 0, bit 9 and bit 17 upwards, so they vary
// largely independently. Saturation stays within 120 to 239 and value within 140 to 249, which
// avoids greys and near-blacks. A seed of 1000 gives hue 280, saturation 121 and value 140.
QColor colourOf(std::uint32_t seed) {
  return QColor::fromHsv(static_cast<int>(seed % 360), 120 + static_cast<int>((seed >> 9) % 120),
                         140 + static_cast<int>((seed >> 17) % 110));
}

// Traces the outline clockwise from the top centre: shoulder, straight side, curve to the bottom
// tip, then the mirror image back up. All points are fractions of r, so the shape stretches with
// it; the sides are straight between 12% and 50% of the height. A change to one half must be
// mirrored in the other to keep the shield symmetrical.
QPainterPath shield(const QRectF& r) {
  QPainterPath path;
  path.moveTo(r.left() + r.width() * 0.5, r.top());
  path.cubicTo(r.left() + r.width() * 0.75, r.top() + r.height() * 0.08, r.right(),
               r.top() + r.height() * 0.06, r.right(), r.top() + r.height() * 0.12);
  path.lineTo(r.right(), r.top() + r.height() * 0.5);
  path.cubicTo(r.right(), r.top() + r.height() * 0.78, r.left() + r.width() * 0.7,
               r.bottom() - r.height() * 0.08, r.left() + r.width() * 0.5, r.bottom());
  path.cubicTo(r.left() + r.width() * 0.3, r.bottom() - r.height() * 0.08, r.left(),
               r.top() + r.height() * 0.78, r.left(), r.top() + r.height() * 0.5);
  path.lineTo(r.left(), r.top() + r.height() * 0.12);
  path.cubicTo(r.left(), r.top() + r.height() * 0.06, r.left() + r.width() * 0.25,
               r.top() + r.height() * 0.08, r.left() + r.width() * 0.5, r.top());
  path.closeSubpath();
  return path;
}

// Alternates between the two radii, so the polygon has twice as many vertices as points. It starts
// at -90 degrees, which is straight up because y grows downwards, and goes clockwise. With 5
// points the step is 36 degrees: an outer tip at -90, an inner corner at -54, the next tip at -18.
// With 0 points the loop never runs, so nothing is divided by zero and the polygon is empty.
QPolygonF star(QPointF centre, double outer, double inner, int points) {
  QPolygonF polygon;
  for (int i = 0; i < points * 2; ++i) {
    const double radius = i % 2 == 0 ? outer : inner;
    const double angle = -M_PI / 2 + i * M_PI / points;
    polygon << QPointF(centre.x() + radius * std::cos(angle),
                       centre.y() + radius * std::sin(angle));
  }
  return polygon;
}

// Digits drawn as seven-segment strokes, so the art needs no font.
void drawNumber(QPainter& painter, int number, const QRectF& box, const QColor& colour) {
  // Indexed by digit. Bit s of an entry switches on segments[s] in the loop below, so the order of
  // that array and the bits here must change together.
  static const std::array<std::uint8_t, 10> kSegments = {0x3f, 0x06, 0x5b, 0x4f, 0x66,
                                                         0x6d, 0x7d, 0x07, 0x7f, 0x6f};
  // The number must not be negative: a minus sign has no digit value and so no entry in the table.
  // The callers pass positive ids or ratings that drawableRating has accepted.
  const QString digits = QString::number(number);
  const double cell = box.width() / digits.size();
  // A digit takes at most 72% of its cell, which leaves a gap to its neighbour, and at most half
  // the height, so a short number isn't stretched. For 101 in a 44 by 16 box the cell is about
  // 14.7 wide; 72% of it is 10.6, so the height limit of 8 wins. The stroke would be 1.44 and is
  // raised to the minimum of 1.5.
  const double width = std::min(cell * 0.72, box.height() * 0.5);
  const double height = box.height();
  QPen pen(colour, std::max(1.5, width * 0.18), Qt::SolidLine, Qt::RoundCap);
  painter.setPen(pen);
  for (int i = 0; i < digits.size(); ++i) {
    const std::uint8_t on = kSegments[static_cast<std::size_t>(digits[i].digitValue())];
    // Half of the unused cell width goes on each side, so a digit narrowed by the height limit
    // stays centred in its cell.
    const double x = box.left() + i * cell + (cell - width) / 2;
    const double y = box.top();
    // The corners are a and b at the top, d and c at mid-height, f and e at the bottom, left
    // before right in each pair.
    const QPointF a(x, y), b(x + width, y), c(x + width, y + height / 2), d(x, y + height / 2),
        e(x + width, y + height), f(x, y + height);
    const std::array<QLineF, 7> segments = {QLineF(a, b), QLineF(b, c), QLineF(c, e), QLineF(f, e),
                                            QLineF(d, f), QLineF(a, d), QLineF(d, c)};
    for (std::size_t s = 0; s < segments.size(); ++s) {
      if (on & (1U << s)) painter.drawLine(segments[s]);
    }
  }
}

// Paints hair, shoulders and head in that order, so the head lies over the other two. Positions
// scale with the area's width and height, while the head size and line width follow the width
// alone. The painter keeps the pen and brush set here, so a caller that goes on drawing must set
// its own.
void drawSilhouette(QPainter& painter, const QRectF& area, bool female, const QColor& line,
                    const QColor& fill) {
  const double w = area.width();
  const double h = area.height();
  const QPointF head(area.left() + w * 0.5, area.top() + h * 0.36);
  const double headRadius = w * 0.17;
  painter.setPen(QPen(line, std::max(2.0, w * 0.022)));
  painter.setBrush(fill);
  // The hair is a rounded block reaching 1.15 head radii above the head's centre and 1.85 below
  // it. It has to come first, since the shoulders and head are painted over its middle.
  if (female) {
    QPainterPath hair;
    hair.addRoundedRect(QRectF(head.x() - headRadius * 1.3, head.y() - headRadius * 1.15,
                               headRadius * 2.6, headRadius * 3.0),
                        headRadius, headRadius);
    painter.drawPath(hair);
  }
  QPainterPath shoulders;
  // The shoulders start and end on the area's bottom edge, at 12% and 88% of the width, and
  // closing the path draws the straight line between them.
  shoulders.moveTo(area.left() + w * 0.12, area.bottom());
  shoulders.cubicTo(area.left() + w * 0.14, area.top() + h * 0.66, area.left() + w * 0.32,
                    area.top() + h * 0.6, head.x(), area.top() + h * 0.6);
  shoulders.cubicTo(area.right() - w * 0.32, area.top() + h * 0.6, area.right() - w * 0.14,
                    area.top() + h * 0.66, area.right() - w * 0.12, area.bottom());
  shoulders.closeSubpath();
  painter.drawPath(shoulders);
  painter.drawEllipse(head, headRadius, headRadius * 1.12);
}

// The area ends at y = 256, the bottom of the canvas, so the shoulders run out of the picture,
// while 16 pixels stay free at the top and sides.
QImage face(bool female) {
  QImage image = canvas(256, 256);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  drawSilhouette(painter, QRectF(16, 16, 224, 240), female, QColor(214, 218, 226, 230),
                 QColor(120, 128, 142, 150));
  return image;
}

// Builds the card in three layers: the diagonal fill, a sheen over the same rounded rectangle, and
// a thin frame inside it. Every measure comes from the width, so cards of any size keep the same
// look. At the usual width of 352 the corner radius is about 28, the inset 17.6 and the frame line
// about 4.2.
void drawCardBody(QPainter& painter, const QRectF& r, const Palette& palette) {
  QLinearGradient fill(r.topLeft(), r.bottomRight());
  fill.setColorAt(0, palette.light);
  fill.setColorAt(0.45, palette.base);
  fill.setColorAt(1, palette.dark);
  const double radius = r.width() * 0.08;
  painter.setPen(Qt::NoPen);
  painter.setBrush(fill);
  painter.drawRoundedRect(r, radius, radius);
  // A soft diagonal sheen and an inner frame.
  QLinearGradient sheen(r.topLeft(), QPointF(r.right(), r.top() + r.height() * 0.6));
  // The sheen is visible only between 35% and 65% of the gradient. Outside those stops the white
  // is fully transparent, so the fill below shows unchanged.
  sheen.setColorAt(0.35, QColor(255, 255, 255, 0));
  sheen.setColorAt(0.5, QColor(255, 255, 255, 70));
  sheen.setColorAt(0.65, QColor(255, 255, 255, 0));
  painter.setBrush(sheen);
  painter.drawRoundedRect(r, radius, radius);
  // Without clearing the brush, the frame's rectangle would be filled with the sheen a second
  // time.
  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen(palette.light, r.width() * 0.012));
  // The vertical inset also uses the width, so the border is equally wide on all four sides of a
  // portrait card.
  const QRectF inner =
      r.adjusted(r.width() * 0.05, r.width() * 0.05, -r.width() * 0.05, -r.width() * 0.05);
  painter.drawRoundedRect(inner, radius * 0.7, radius * 0.7);
}

// The number runs from 1 to 6 and picks kFamilies[number - 1]; it isn't checked, so a caller must
// stay in that range. The card leaves a 4 pixel margin, which keeps its antialiased edge inside
// the canvas.
QImage rarity(int number) {
  QImage image = canvas(360, 500);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  drawCardBody(painter, QRectF(4, 4, 352, 492), kFamilies[static_cast<std::size_t>(number - 1)]);
  return image;
}

// Uses the silver family, index 1, for both variants. The figure is translucent and ends at y =
// 310, above the lower part of the card.
QImage cardPlaceholder(bool female) {
  QImage image = canvas(360, 500);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  drawCardBody(painter, QRectF(4, 4, 352, 492), kFamilies[1]);
  drawSilhouette(painter, QRectF(70, 60, 220, 250), female, QColor(70, 76, 90, 220),
                 QColor(120, 128, 142, 120));
  return image;
}

// The number, 1 to 6, chooses the colour family and also the count of stripes, so the placeholders
// differ even without colour. The sixth stripe starts at 24 + 5 * 16 = 104 and ends at 111, just
// inside the shield's right edge at 112.
QImage placeholderClub(int number) {
  const Palette& palette = kFamilies[static_cast<std::size_t>(number - 1)];
  QImage image = canvas(128, 128);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  const QPainterPath outline = shield(QRectF(16, 8, 96, 112));
  painter.setPen(QPen(palette.dark, 4));
  painter.setBrush(palette.base);
  painter.drawPath(outline);
  // The clip comes after the outline is drawn; set earlier, it would cut off the outer half of the
  // outline's stroke. From here on it trims the full-height stripes to the shield.
  painter.setClipPath(outline);
  painter.setPen(Qt::NoPen);
  painter.setBrush(palette.light);
  for (int i = 0; i < number; ++i) painter.drawRect(QRectF(24 + i * 16, 0, 7, 128));
  return image;
}

// The number, 1 to 6, picks the family and gives the star 4 to 9 points, so here too the shape
// tells the placeholders apart.
QImage placeholderLeague(int number) {
  const Palette& palette = kFamilies[static_cast<std::size_t>(number - 1)];
  QImage image = canvas(128, 128);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(palette.dark, 5));
  painter.setBrush(palette.base);
  painter.drawEllipse(QPointF(64, 64), 56, 56);
  painter.setPen(Qt::NoPen);
  painter.setBrush(palette.light);
  painter.drawPolygon(star(QPointF(64, 64), 36, 15, 3 + number));
  return image;
}

QImage coin() {
  QImage image = canvas(128, 128);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  // The gradient's centre lies above and to the left of the disc's centre at (64, 64), which makes
  // the coin look lit from that side.
  QRadialGradient body(QPointF(48, 44), 80);
  body.setColorAt(0, QColor(255, 240, 170));
  body.setColorAt(0.6, QColor(230, 180, 60));
  body.setColorAt(1, QColor(150, 100, 20));
  painter.setPen(QPen(QColor(120, 80, 10), 4));
  painter.setBrush(body);
  painter.drawEllipse(QPointF(64, 64), 58, 58);
  painter.setPen(QPen(QColor(255, 230, 140), 5));
  painter.setBrush(Qt::NoBrush);
  painter.drawEllipse(QPointF(64, 64), 44, 44);
  painter.setPen(QPen(QColor(140, 92, 14), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  painter.setBrush(QColor(250, 214, 100));
  // A five-pointed star reaches 30 above its centre but only about 24 below it, so its centre sits
  // at y = 66 to make it look centred in the coin.
  painter.drawPolygon(star(QPointF(64, 66), 30, 13, 5));
  return image;
}

// Uses the same disc size, outline width and light position as coin, so the two icons match when
// shown side by side.
QImage xp() {
  QImage image = canvas(128, 128);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  QRadialGradient body(QPointF(48, 44), 80);
  body.setColorAt(0, QColor(150, 220, 255));
  body.setColorAt(1, QColor(60, 60, 200));
  painter.setPen(QPen(QColor(30, 30, 120), 4));
  painter.setBrush(body);
  painter.drawEllipse(QPointF(64, 64), 58, 58);
  const QPolygonF bolt({QPointF(72, 16), QPointF(36, 70), QPointF(60, 70), QPointF(52, 112),
                        QPointF(92, 54), QPointF(67, 54)});
  painter.setPen(QPen(QColor(120, 80, 0), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  painter.setBrush(QColor(255, 214, 60));
  painter.drawPolygon(bolt);
  return image;
}

// The badge depends on the id alone. The product wraps as unsigned arithmetic, and mixing the seed
// once more gives the second colour.
QImage clubBadge(int id) {
  const std::uint32_t seed = mix(static_cast<std::uint32_t>(id) * 2654435761U);
  const QColor primary = colourOf(seed);
  const QColor secondary = colourOf(mix(seed));
  QImage image = canvas(96, 96);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  const QPainterPath outline = shield(QRectF(10, 4, 76, 88));
  painter.setPen(QPen(primary.darker(220), 3));
  painter.setBrush(primary);
  painter.drawPath(outline);
  painter.setClipPath(outline);
  painter.setPen(Qt::NoPen);
  painter.setBrush(secondary);
  // The lowest bit of the seed chooses the pattern: four vertical stripes at x = 16, 36, 56 and
  // 76, or one horizontal band from y = 30 to 50. The shield's clip trims either of them.
  if (seed & 1U) {
    for (int x = 16; x < 96; x += 20) painter.drawRect(QRectF(x, 0, 9, 96));
  } else {
    painter.drawRect(QRectF(0, 30, 96, 20));
  }
  // The clip is lifted before the number plate is drawn, because the plate's lower corners reach
  // slightly past the tapering shield and would be cut.
  painter.setClipping(false);
  painter.setBrush(QColor(255, 255, 255, 215));
  painter.drawRoundedRect(QRectF(22, 56, 52, 24), 6, 6);
  drawNumber(painter, id, QRectF(26, 60, 44, 16), QColor(20, 20, 28));
  return image;
}

// Scales and offsets the id differently from clubBadge and nationFlag, so equal ids of different
// kinds start from different seeds. For id 1 the value before mixing is 40510 here and 110 for a
// nation.
QImage leagueBadge(int id) {
  const std::uint32_t seed = mix(static_cast<std::uint32_t>(id) * 40503U + 7U);
  const QColor colour = colourOf(seed);
  QImage image = canvas(96, 96);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(colour.darker(230), 4));
  painter.setBrush(colour);
  painter.drawEllipse(QPointF(48, 48), 42, 42);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(255, 255, 255, 225));
  painter.drawPolygon(star(QPointF(48, 36), 18, 8, 5));
  // The pen is still switched off after the star, but drawNumber sets its own, and the digits
  // consist of strokes only.
  drawNumber(painter, id, QRectF(28, 60, 40, 16), QColor(255, 255, 255));
  return image;
}

// Derives three band colours from one seed. Mixing seed + 1 and seed + 2 turns neighbouring
// numbers into unrelated colours; colourOf(seed + 1) on its own would give a hue only one step
// away.
QImage nationFlag(int id) {
  const std::uint32_t seed = mix(static_cast<std::uint32_t>(id) * 97U + 13U);
  const std::array<QColor, 3> bands = {colourOf(seed), colourOf(mix(seed + 1)),
                                       colourOf(mix(seed + 2))};
  QImage image = canvas(96, 64);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  QPainterPath outline;
  outline.addRoundedRect(QRectF(2, 2, 92, 60), 6, 6);
  painter.setClipPath(outline);
  // The seed's lowest bit decides between upright and level bands.
  const bool vertical = seed & 1U;
  for (std::size_t i = 0; i < bands.size(); ++i) {
    const double offset = static_cast<double>(i);
    // Each band is one pixel longer than its third, so the next one overlaps it and no antialiased
    // seam shows between them. Upright bands are 92 / 3 + 1, about 31.7 wide, and the last ends at
    // 95 instead of 94; the clip removes that extra pixel.
    painter.fillRect(vertical ? QRectF(2 + offset * 92 / 3, 2, 92.0 / 3 + 1, 60)
                              : QRectF(2, 2 + offset * 20, 92, 21),
                     bands[i]);
  }
  // The border is drawn without the clip, which would otherwise hide the outer half of its stroke.
  painter.setClipping(false);
  painter.setPen(QPen(QColor(0, 0, 0, 90), 2));
  painter.setBrush(Qt::NoBrush);
  painter.drawPath(outline);
  return image;
}

// The lines of a football pitch seen from above, in `r`.
void drawPitchLines(QPainter& painter, const QRectF& r, const QColor& colour, double width) {
  // The goals are at the top and bottom of r, whatever its proportions. The pen and an empty brush
  // stay set on the painter afterwards, so callers must choose their own before drawing more.
  painter.setPen(QPen(colour, width));
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(r);
  const QPointF centre = r.center();
  painter.drawLine(QPointF(r.left(), centre.y()), QPointF(r.right(), centre.y()));
  // Both radii use the width, so the centre circle stays round however long the pitch is.
  painter.drawEllipse(centre, r.width() * 0.16, r.width() * 0.16);
  // The boxes scale with r: on the 600 by 1060 pitch of the login background the large box is 336
  // wide and 148.4 deep, and the small one 156 by 53.
  const double boxWidth = r.width() * 0.56;
  const double boxDepth = r.height() * 0.14;
  painter.drawRect(QRectF(centre.x() - boxWidth / 2, r.top(), boxWidth, boxDepth));
  painter.drawRect(QRectF(centre.x() - boxWidth / 2, r.bottom() - boxDepth, boxWidth, boxDepth));
  const double goalWidth = r.width() * 0.26;
  const double goalDepth = r.height() * 0.05;
  painter.drawRect(QRectF(centre.x() - goalWidth / 2, r.top(), goalWidth, goalDepth));
  painter.drawRect(
      QRectF(centre.x() - goalWidth / 2, r.bottom() - goalDepth, goalWidth, goalDepth));
}

// A night pitch under floodlights, portrait: the backdrop of the signed-out screens.
QImage loginDarkBackground() {
  QImage image = canvas(780, 1688);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  QLinearGradient sky(0, 0, 0, 1688);
  sky.setColorAt(0, QColor(6, 18, 28));
  sky.setColorAt(0.45, QColor(4, 30, 38));
  sky.setColorAt(1, QColor(2, 8, 12));
  painter.fillRect(image.rect(), sky);
  // Twelve stripes of 98 from y = 520 reach 1696, just past the canvas height of 1688, so no gap
  // is left at the bottom. Their low alpha lets the sky gradient show through.
  for (int band = 0; band < 12; ++band) {
    const QColor stripe = band % 2 == 0 ? QColor(20, 90, 70, 34) : QColor(10, 60, 48, 30);
    painter.fillRect(QRectF(0, 520 + band * 98, 780, 98), stripe);
  }
  drawPitchLines(painter, QRectF(90, 560, 600, 1060), QColor(200, 255, 240, 36), 4);
  // Each light fills the whole image, but its gradient is transparent beyond 420 pixels, so only
  // the area around the lamp brightens. Where the two overlap, their light adds up.
  for (const double x : {120.0, 660.0}) {
    QRadialGradient light(QPointF(x, 150), 420);
    light.setColorAt(0, QColor(180, 240, 255, 90));
    light.setColorAt(1, QColor(180, 240, 255, 0));
    painter.fillRect(image.rect(), light);
  }
  return image;
}

// The main menu's wide stadium at night: stands, floodlights and a pitch, panned sideways by the
// dashboard.
QImage mainMenuBackdrop() {
  QImage image = canvas(2400, 1400);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  QLinearGradient sky(0, 0, 0, 1400);
  sky.setColorAt(0, QColor(4, 10, 22));
  // The stops at 0.42 and 0.44 are close together, which makes a fairly sharp horizon between y =
  // 588 and 616. The stands end just above it at 596 and the pitch stripes begin just below it at
  // 620, so these numbers belong together.
  sky.setColorAt(0.42, QColor(10, 30, 46));
  sky.setColorAt(0.44, QColor(18, 40, 44));
  sky.setColorAt(1, QColor(6, 34, 22));
  painter.fillRect(image.rect(), sky);
  // Stands: rows of faint seats.
  for (int row = 0; row < 14; ++row) {
    const QColor seats = row % 2 == 0 ? QColor(40, 60, 90, 60) : QColor(20, 34, 60, 60);
    painter.fillRect(QRectF(0, 260 + row * 24, 2400, 24), seats);
  }
  // Ten stripes of 78 from y = 620 end exactly at the canvas height of 1400.
  for (int band = 0; band < 10; ++band) {
    const QColor stripe = band % 2 == 0 ? QColor(30, 110, 60, 70) : QColor(20, 84, 46, 70);
    painter.fillRect(QRectF(0, 620 + band * 78, 2400, 78), stripe);
  }
  drawPitchLines(painter, QRectF(200, 640, 2000, 720), QColor(220, 255, 230, 40), 5);
  for (const double x : {260.0, 900.0, 1500.0, 2140.0}) {
    QRadialGradient light(QPointF(x, 120), 520);
    light.setColorAt(0, QColor(190, 240, 255, 110));
    light.setColorAt(1, QColor(190, 240, 255, 0));
    painter.fillRect(image.rect(), light);
    // The lamp disc is painted after its own light, so it stays bright in the middle of the glow.
    painter.setBrush(QColor(240, 250, 255));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QPointF(x, 120), 18, 18);
  }
  return image;
}

// The lightning round's backdrop: a dark green arena under a storm, with bolts striking the
// pitch. The screen desaturates and darkens it further while no round runs.
QImage lightningRoundsBackdrop() {
  QImage image = canvas(1170, 2532);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  QLinearGradient sky(0, 0, 0, 2532);
  sky.setColorAt(0, QColor(4, 12, 10));
  sky.setColorAt(0.5, QColor(8, 30, 20));
  sky.setColorAt(1, QColor(3, 10, 8));
  painter.fillRect(image.rect(), sky);
  // Twelve stripes of 86 from y = 1500 end exactly at the canvas height of 2532.
  for (int band = 0; band < 12; ++band) {
    const QColor stripe = band % 2 == 0 ? QColor(30, 120, 60, 40) : QColor(16, 80, 40, 40);
    painter.fillRect(QRectF(0, 1500 + band * 86, 1170, 86), stripe);
  }
  drawPitchLines(painter, QRectF(120, 1540, 930, 960), QColor(200, 255, 210, 34), 5);
  QRadialGradient glow(QPointF(585, 1100), 900);
  glow.setColorAt(0, QColor(76, 255, 102, 70));
  glow.setColorAt(1, QColor(76, 255, 102, 0));
  painter.fillRect(image.rect(), glow);
  const QPolygonF bolts[] = {
      QPolygonF({{250, 0}, {330, 0}, {270, 420}, {360, 420}, {190, 980}, {230, 520}, {150, 520}}),
      QPolygonF({{880, 0}, {960, 0}, {900, 360}, {990, 360}, {820, 860}, {860, 440}, {780, 440}}),
  };
  // The bolts come last and are translucent, so the sky and the green glow shine through them.
  painter.setPen(QPen(QColor(200, 255, 210, 120), 6));
  painter.setBrush(QColor(120, 255, 140, 90));
  for (const QPolygonF& bolt : bolts) painter.drawPolygon(bolt);
  return image;
}

// The latest cards screen's backdrop, shipped as jpg: the fallback gradient's green and blue,
// darkened so that white titles and the grid read over it, with a fan of new cards under a
// spotlight.
QImage latestCardsBackground() {
  QImage image = canvas(780, 1688);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF r(image.rect());
  QLinearGradient wash(r.topLeft(), r.bottomRight());
  wash.setColorAt(0, QColor(14, 70, 50));
  wash.setColorAt(0.55, QColor(8, 34, 44));
  wash.setColorAt(1, QColor(10, 48, 80));
  painter.fillRect(r, wash);
  drawGlow(painter, QPointF(r.width() * 0.5, r.height() * 0.12), r.width() * 0.8,
           QColor(120, 230, 200, 70));
  painter.setPen(QPen(QColor(255, 255, 255, 36), 3));
  for (int i = 0; i < 5; ++i) {
    // Gives -24, -12, 0, 12 and 24 degrees, a fan that is symmetrical around an upright middle
    // card.
    const double turn = -24.0 + 12.0 * i;
    painter.save();
    // Moving the origin before rotating makes each card turn around this point. The card reaches
    // from 260 above the origin to 1 below it, so the pivot is at the middle of its lower edge and
    // the cards spread like a hand. Save and restore stop the turns from adding up.
    painter.translate(r.width() * 0.5, r.height() * 0.34);
    painter.rotate(turn);
    QLinearGradient face(QPointF(-90, -260), QPointF(90, 0));
    face.setColorAt(0, QColor(255, 255, 255, 40));
    face.setColorAt(1, QColor(255, 255, 255, 8));
    painter.setBrush(face);
    painter.drawRoundedRect(QRectF(-90, -260, 180, 261), 16, 16);
    painter.restore();
  }
  // Darkens only the lower part: transparent at 45% of the height and strongest at the bottom
  // edge.
  QLinearGradient shade(QPointF(0, r.height() * 0.45), r.bottomLeft());
  shade.setColorAt(0, QColor(0, 0, 0, 0));
  shade.setColorAt(1, QColor(0, 0, 0, 150));
  painter.fillRect(r, shade);
  // Painting must be finished before the pixels are read for the conversion. The result has no
  // alpha channel, which jpg can't store; nothing is lost, since the opaque wash already covers
  // the whole canvas.
  painter.end();
  return image.convertToFormat(QImage::Format_RGB32);
}

// The motifs of the dashboard's panel art.
enum class MenuMotif { Packs, Cards, Squad, Games, Trading, Market, Lightning, Collection };

// Moves the origin to the middle of r and draws the card around it, so the turn, in degrees
// clockwise, doesn't shift the card's position. Save and restore give the caller back its
// transform, pen and brush.
void drawCardShape(QPainter& painter, const QRectF& r, const QColor& accent, double turn) {
  painter.save();
  painter.translate(r.center());
  painter.rotate(turn);
  const QRectF card(-r.width() / 2, -r.height() / 2, r.width(), r.height());
  QLinearGradient fill(card.topLeft(), card.bottomRight());
  fill.setColorAt(0, accent.lighter(150));
  fill.setColorAt(0.5, accent);
  fill.setColorAt(1, accent.darker(300));
  painter.setBrush(fill);
  painter.setPen(QPen(QColor(255, 230, 160, 180), 3));
  painter.drawRoundedRect(card, 18, 18);
  painter.restore();
}

// A dark panel with an accent glow and its motif on the right, 720 x 440.
QImage menuPanelArt(MenuMotif motif, QColor accent) {
  QImage image = canvas(720, 440);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  QLinearGradient base(0, 0, 720, 440);
  base.setColorAt(0, QColor(6, 10, 14));
  base.setColorAt(0.6, QColor(14, 22, 28));
  base.setColorAt(1, QColor(3, 5, 8));
  painter.fillRect(image.rect(), base);
  QRadialGradient glow(QPointF(520, 220), 360);
  // The glow works on a copy because the motifs below still need the accent with its own alpha.
  QColor glowColour = accent;
  glowColour.setAlpha(110);
  glow.setColorAt(0, glowColour);
  glow.setColorAt(1, QColor(0, 0, 0, 0));
  painter.fillRect(image.rect(), glow);
  painter.setPen(QPen(QColor(255, 255, 255, 18), 2));
  // Three faint lines that rise by 30 pixels from left to right, 120 apart.
  for (int i = 0; i < 3; ++i)
    painter.drawLine(QPointF(0, 100 + i * 120), QPointF(720, 70 + i * 120));

  const QPointF centre(500, 220);
  const QColor gold(220, 170, 76);
  // Motifs with a common base share a case and add their own mark afterwards. There is no default,
  // so a new motif needs a case here; without one the panel would show just the background, glow
  // and lines.
  switch (motif) {
    case MenuMotif::Packs:
    case MenuMotif::Lightning:
      // Places three cards 70 apart, tilted by -8, 0 and 8 degrees, each 8 pixels higher than the
      // one before and drawn over it. Their left edges are at 350, 420 and 490 before the turn.
      // Only the middle one has the accent colour.
      for (int i = 0; i < 3; ++i) {
        drawCardShape(painter,
                      QRectF(centre.x() - 80 + (i - 1) * 70, centre.y() - 100 - i * 8, 160, 205),
                      i == 1 ? accent : gold, 8.0 * (i - 1));
      }
      if (motif == MenuMotif::Lightning) {
        QPolygonF bolt;
        bolt << QPointF(300, 90) << QPointF(230, 240) << QPointF(290, 240) << QPointF(250, 360)
             << QPointF(370, 190) << QPointF(305, 190) << QPointF(350, 90);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(245, 190, 60));
        painter.drawPolygon(bolt);
      }
      break;
    case MenuMotif::Cards:
    case MenuMotif::Trading:
    case MenuMotif::Collection:
      // A wider fan than the one for packs: steps of 90, tilts of -9, 0 and 9 degrees, and the
      // outer cards 12 pixels lower than the middle one, which is gold here.
      for (int i = 0; i < 3; ++i) {
        drawCardShape(painter,
                      QRectF(centre.x() - 75 + (i - 1) * 90,
                             centre.y() - 110 + std::abs(i - 1) * 12, 150, 220),
                      i == 1 ? gold : accent, 9.0 * (i - 1));
      }
      if (motif == MenuMotif::Trading) {
        painter.setPen(QPen(gold, 16, Qt::SolidLine, Qt::RoundCap));
        painter.setBrush(Qt::NoBrush);
        // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock. This
        // arc starts at 30 degrees and spans 240, which leaves a third of the circle open.
        painter.drawArc(QRectF(200, 250, 150, 150), 30 * 16, 240 * 16);
      }
      if (motif == MenuMotif::Collection) {
        painter.setPen(QPen(QColor(255, 255, 255, 40), 14));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(QRectF(180, 250, 140, 140));
        painter.setPen(QPen(accent, 14, Qt::SolidLine, Qt::RoundCap));
        // Starts at the top and, as the span is negative, runs clockwise for 250 of 360 degrees.
        // Over the pale ring drawn before, this reads as a progress ring about 69% full.
        painter.drawArc(QRectF(180, 250, 140, 140), 90 * 16, -250 * 16);
      }
      break;
    case MenuMotif::Squad:
      painter.save();
      // After the move and the slight turn, the coordinates in this case are relative to the
      // middle of the board, so the board, its lines and the cards tilt as one.
      painter.translate(centre);
      painter.rotate(-7);
      painter.setBrush(QColor(8, 40, 24, 230));
      painter.setPen(QPen(QColor(255, 255, 255, 40), 3));
      painter.drawRoundedRect(QRectF(-230, -150, 460, 300), 26, 26);
      drawPitchLines(painter, QRectF(-200, -125, 400, 250), QColor(255, 255, 255, 50), 3);
      // drawPitchLines has left its own pen and an empty brush behind, so both are set again for
      // the player cards.
      painter.setBrush(QColor(0, 0, 0, 160));
      painter.setPen(QPen(accent, 3));
      for (const QPointF& spot : {QPointF(0, -90), QPointF(-120, -40), QPointF(120, -40),
                                  QPointF(-60, 20), QPointF(60, 20), QPointF(0, 90)}) {
        painter.drawRoundedRect(QRectF(spot.x() - 18, spot.y() - 24, 36, 48), 8, 8);
      }
      painter.restore();
      break;
    // The braces give the gradient its own scope. Without them, the jump to the next case would
    // skip its initialisation, which C++ does not allow.
    case MenuMotif::Games: {
      QRadialGradient ball(QPointF(centre.x() - 60, centre.y() - 60), 240);
      ball.setColorAt(0, QColor(255, 255, 255, 90));
      ball.setColorAt(0.4, QColor(14, 16, 18));
      ball.setColorAt(1, QColor(0, 0, 0));
      painter.setBrush(ball);
      painter.setPen(QPen(accent, 4));
      painter.drawEllipse(centre, 150, 150);
      painter.setPen(QPen(QColor(255, 255, 255, 40), 3));
      // Five full diameters, 36 degrees apart, give ten spokes. The dark disc drawn afterwards
      // dims the spot where they cross.
      for (int i = 0; i < 5; ++i) {
        const double a = i * M_PI / 5;
        painter.drawLine(centre + QPointF(std::cos(a), std::sin(a)) * 120,
                         centre - QPointF(std::cos(a), std::sin(a)) * 120);
      }
      painter.setBrush(QColor(0, 0, 0, 140));
      painter.setPen(Qt::NoPen);
      painter.drawEllipse(centre, 42, 42);
      break;
    }
    case MenuMotif::Market:
      // Each coin lies 34 further right and 14 higher than the last and is painted over it, so the
      // row climbs towards the card, which is drawn on top of it.
      for (int i = 0; i < 5; ++i) {
        QLinearGradient coin(0, 0, 0, 40);
        coin.setColorAt(0, QColor(242, 194, 82));
        coin.setColorAt(1, QColor(115, 72, 20));
        painter.setBrush(coin);
        painter.setPen(QPen(QColor(0, 0, 0, 70), 2));
        painter.drawEllipse(QRectF(380 + i * 34, 300 - i * 14, 140, 44));
      }
      drawCardShape(painter, QRectF(520, 60, 150, 210), accent, 8);
      break;
  }
  return image;
}

// The brand crest on transparency: a shield with a ball and a star, drawn at twice 330 x 245.
QImage loginBrandHeader() {
  QImage image = canvas(660, 490);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF shieldRect(262, 6, 136, 164);
  QLinearGradient metal(shieldRect.topLeft(), shieldRect.bottomRight());
  metal.setColorAt(0, QColor(120, 236, 255));
  metal.setColorAt(1, QColor(10, 110, 150));
  painter.setPen(QPen(QColor(230, 250, 255), 6));
  painter.setBrush(metal);
  painter.drawPath(shield(shieldRect));
  painter.setPen(QPen(QColor(8, 30, 40), 5));
  painter.setBrush(QColor(245, 250, 252));
  const QPointF ball(330, 100);
  painter.drawEllipse(ball, 40, 40);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(8, 30, 40));
  QPolygonF patch;
  // Five corners, 72 degrees apart and starting at the top, form the pentagon in the middle of the
  // ball.
  for (int i = 0; i < 5; ++i) {
    const double angle = -M_PI / 2 + i * 2 * M_PI / 5;
    patch << QPointF(ball.x() + 15 * std::cos(angle), ball.y() + 15 * std::sin(angle));
  }
  painter.drawPolygon(patch);
  painter.setBrush(QColor(255, 214, 90));
  painter.drawPolygon(star(QPointF(330, 40), 16, 7, 5));
  // Wings of the crest, so the header reads wider than the shield.
  painter.setBrush(QColor(120, 236, 255, 150));
  // The wing is described once, as distances from the shield's centre line at x = 330; the sign of
  // side mirrors it. Its inner end at 76 lies just outside the shield's half-width of 68.
  for (const int side : {-1, 1}) {
    QPainterPath wing;
    wing.moveTo(330 + side * 76, 70);
    wing.cubicTo(330 + side * 190, 60, 330 + side * 260, 110, 330 + side * 280, 170);
    wing.cubicTo(330 + side * 220, 140, 330 + side * 150, 140, 330 + side * 80, 160);
    wing.closeSubpath();
    painter.drawPath(wing);
  }
  painter.setPen(QPen(QColor(120, 236, 255, 200), 6, Qt::SolidLine, Qt::RoundCap));
  painter.drawLine(QPointF(160, 350), QPointF(500, 350));
  return image;
}

// The launch picture: the crest glowing over a dark pitch.
QImage splashImage() {
  // Starts from the finished login background, so a change there also changes the launch picture.
  QImage image = loginDarkBackground();
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  QRadialGradient glow(QPointF(390, 760), 360);
  glow.setColorAt(0, QColor(20, 180, 220, 110));
  glow.setColorAt(1, QColor(20, 180, 220, 0));
  painter.fillRect(image.rect(), glow);
  const QImage crest = loginBrandHeader();
  // The target has the crest's own size, 660 by 490, so it isn't scaled. Its centre is (60 + 330,
  // 515 + 245) = (390, 760), which is also the centre of the glow; move both together.
  painter.drawImage(QRectF(60, 515, 660, 490), crest);
  return image;
}

// The players-update toast's backdrop: a night stadium in the toast's 828 : 475 shape, deep blue
// with floodlight beams from both upper corners, a warm glow and the halfway line of a pitch.
QImage playersToastBackdrop() {
  constexpr int kWidth = 828;
  constexpr int kHeight = 475;
  // Skips canvas and its transparent fill, so the pixels start out undefined. The opaque sky must
  // therefore be the first thing painted and has to cover the whole image.
  QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  QLinearGradient sky(0, 0, 0, kHeight);
  sky.setColorAt(0, QColor(10, 22, 48));
  sky.setColorAt(0.55, QColor(14, 44, 70));
  sky.setColorAt(1, QColor(8, 40, 34));
  painter.fillRect(image.rect(), sky);
  QRadialGradient glow(QPointF(kWidth * 0.5, kHeight * 0.55), kWidth * 0.45);
  glow.setColorAt(0, QColor(242, 184, 72, 70));
  glow.setColorAt(1, QColor(242, 184, 72, 0));
  painter.fillRect(image.rect(), glow);
  painter.setPen(Qt::NoPen);
  // Both sides run the same code: x is the upper corner the beams start from, and towards is the
  // direction into the picture.
  for (const bool left : {true, false}) {
    const double x = left ? 0 : kWidth;
    const double towards = left ? 1 : -1;
    for (int beam = 0; beam < 3; ++beam) {
      QPolygonF polygon;
      // Each beam is a triangle from the corner to an 80 pixel wide base on the lower edge. The
      // bases start 260, 380 and 500 pixels in from their side, so the beams from left and right
      // cross.
      polygon << QPointF(x, 0) << QPointF(x + towards * (260 + beam * 120), kHeight)
              << QPointF(x + towards * (340 + beam * 120), kHeight);
      QLinearGradient light(QPointF(x, 0), QPointF(x + towards * 300, kHeight));
      light.setColorAt(0, QColor(190, 232, 255, 60));
      light.setColorAt(1, QColor(190, 232, 255, 0));
      painter.setBrush(light);
      painter.drawPolygon(polygon);
    }
  }
  // The brush still holds the last beam's gradient, which would otherwise fill the ellipse below.
  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen(QColor(255, 255, 255, 34), 3));
  painter.drawLine(QPointF(kWidth / 2.0, kHeight * 0.62), QPointF(kWidth / 2.0, kHeight));
  // Much wider than it is high, so the centre circle looks as if seen at a low angle.
  painter.drawEllipse(QPointF(kWidth / 2.0, kHeight * 0.88), 120, 48);
  painter.drawLine(QPointF(0, kHeight * 0.62), QPointF(kWidth, kHeight * 0.62));
  return image;
}

// Pads with zeros to at least two characters: 3 becomes "03". Longer numbers aren't shortened.
QString twoDigits(int number) {
  return QStringLiteral("%1").arg(number, 2, 10, QLatin1Char('0'));
}

}  // namespace

// The ids from 1 to 60, for each of which bundlePictures adds a league badge.
std::vector<int> sampleLeagueIds() {
  std::vector<int> ids;
  for (int league = 1; league <= 60; ++league) ids.push_back(league);
  return ids;
}

std::vector<int> sampleClubIds() {
  // A club belongs to its league: the league id times 100 plus 1 to 20.
  std::vector<int> ids;
  // Gives 60 * 20 = 1200 ids, from 101 to 6020. They stay distinct as long as a league has fewer
  // than 100 clubs, since league 1 with club 101 would have the same id as league 2 with club 1.
  for (const int league : sampleLeagueIds()) {
    for (int club = 1; club <= 20; ++club) ids.push_back(league * 100 + club);
  }
  return ids;
}

// The ids from 1 to 200, for each of which bundlePictures adds a flag.
std::vector<int> sampleNationIds() {
  std::vector<int> ids;
  for (int nation = 1; nation <= 200; ++nation) ids.push_back(nation);
  return ids;
}

namespace {

// Makes a palette from one seeded colour, for cards that don't belong to a fixed family: the light
// shade is 60% brighter and the dark one is divided by 2.6.
Palette paletteOf(std::uint32_t seed) {
  const QColor base = colourOf(seed);
  return {base.lighter(160), base, base.darker(260)};
}

// Accepts a rating that is present and between 0 and 999. That keeps minus signs away from
// drawNumber, limits it to three digits and makes the callers' narrowing to int lossless. With any
// other rating, the card is simply drawn without a number.
bool drawableRating(const std::optional<std::int64_t>& rating) {
  return rating && *rating >= 0 && *rating <= 999;
}

}  // namespace

// The seed is used as given, without mix, so it should already be well spread, as the result of
// seedOf is. Its lowest bit chooses the silhouette and the whole of it the colour. A number, if
// drawn, lies over the shoulders near the bottom.
QImage cardFace(std::uint32_t seed, std::optional<std::int64_t> rating) {
  QImage image = canvas(256, 256);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  const QColor colour = colourOf(seed);
  drawSilhouette(painter, QRectF(16, 16, 224, 240), seed & 1U, colour.lighter(170), colour);
  if (drawableRating(rating)) {
    drawNumber(painter, static_cast<int>(*rating), QRectF(84, 196, 88, 40), QColor(255, 255, 255));
  }
  return image;
}

// The same seed gives the same colour and silhouette choice as in cardFace, so both pictures of a
// card agree. The rating is in the dark shade because it stands in the top left corner, where the
// card body is lightest.
QImage cardPicture(std::uint32_t seed, std::optional<std::int64_t> rating) {
  QImage image = canvas(360, 500);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  const Palette palette = paletteOf(seed);
  drawCardBody(painter, QRectF(4, 4, 352, 492), palette);
  drawSilhouette(painter, QRectF(70, 90, 220, 250), seed & 1U, palette.dark, palette.light);
  if (drawableRating(rating)) {
    drawNumber(painter, static_cast<int>(*rating), QRectF(40, 36, 90, 48), palette.dark);
  }
  return image;
}

QImage rarityBackground(const QString& colourKey) {
  Palette palette = paletteOf(seedOf(colourKey));
  // The colour from the key's hash is only the fallback. These tests are case-sensitive and run in
  // order without stopping, so the last match wins: a key with both "gold" and "bronze" in it gets
  // the bronze palette.
  if (colourKey.contains(QLatin1String("gold"))) palette = kFamilies[0];
  if (colourKey.contains(QLatin1String("silver"))) palette = kFamilies[1];
  if (colourKey.contains(QLatin1String("bronze"))) palette = kFamilies[5];
  QImage image = canvas(360, 500);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  drawCardBody(painter, QRectF(4, 4, 352, 492), palette);
  return image;
}

std::uint32_t seedOf(const QString& text) {
  std::uint32_t hash = 2166136261U;  // FNV-1a
  for (const char byte : text.toUtf8()) {
    // The cast matters where char is signed: a byte above 127, as in non-ASCII text, would
    // otherwise be extended with one bits and change the upper part of the hash.
    hash ^= static_cast<std::uint8_t>(byte);
    hash *= 16777619U;
  }
  // The final mix spreads the hash once more, since colourOf and the silhouette choice each read
  // only some of its bits.
  return mix(hash);
}

// Each entry holds a path relative to the output root and a function without arguments that paints
// the picture. Entries must not refer to locals of this function, because they are called after it
// has returned; the lambdas therefore capture by value.
std::vector<BundlePicture> bundlePictures() {
  std::vector<BundlePicture> pictures;
  const QString appImages = QStringLiteral("appImages/");
  pictures.push_back(
      {appImages + QStringLiteral("review_player_outline_female.png"), [] { return face(true); }});
  pictures.push_back(
      {appImages + QStringLiteral("review_player_outline_male.png"), [] { return face(false); }});
  pictures.push_back({appImages + QStringLiteral("review_card_placeholder_female.png"),
                      [] { return cardPlaceholder(true); }});
  pictures.push_back({appImages + QStringLiteral("review_card_placeholder_male.png"),
                      [] { return cardPlaceholder(false); }});
  // The range 1 to 6 matches the six entries of kFamilies, which the three functions index without
  // a check. The loop variable is captured by value, as it is gone by the time the picture is
  // drawn.
  for (int n = 1; n <= 6; ++n) {
    pictures.push_back(
        {appImages + QStringLiteral("review_rarity_") + twoDigits(n) + QStringLiteral(".png"),
         [n] { return rarity(n); }});
    pictures.push_back(
        {appImages + QStringLiteral("review_club_") + twoDigits(n) + QStringLiteral(".png"),
         [n] { return placeholderClub(n); }});
    pictures.push_back(
        {appImages + QStringLiteral("review_league_") + twoDigits(n) + QStringLiteral(".png"),
         [n] { return placeholderLeague(n); }});
  }
  pictures.push_back({appImages + QStringLiteral("coinimage.png"), [] { return coin(); }});
  pictures.push_back(
      {QStringLiteral("LoginDarkBackground.png"), [] { return loginDarkBackground(); }});
  pictures.push_back({QStringLiteral("LoginBrandHeader.png"), [] { return loginBrandHeader(); }});
  pictures.push_back({QStringLiteral("SplashImage.png"), [] { return splashImage(); }});
  pictures.push_back({appImages + QStringLiteral("xpimage.png"), [] { return xp(); }});
  pictures.push_back({appImages + QStringLiteral("dailyRewardsBackdropPhone.png"),
                      [] { return dailyRewardsBackdrop(false); }});
  pictures.push_back({appImages + QStringLiteral("dailyRewardsBackdropPad.png"),
                      [] { return dailyRewardsBackdrop(true); }});
  pictures.push_back({appImages + QStringLiteral("dailyRewardsObjects.png"),
                      [] { return dailyRewardsObjects(); }});
  pictures.push_back(
      {appImages + QStringLiteral("storeDenseBackdrop.png"), [] { return storeDenseBackdrop(); }});
  pictures.push_back(
      {appImages + QStringLiteral("storeHeroPacks.png"), [] { return storeHeroPacks(); }});
  pictures.push_back(
      {QStringLiteral("NewPlayersToastBackdrop.png"), [] { return playersToastBackdrop(); }});
  pictures.push_back(
      {QStringLiteral("SwapsDarkBackground.png"), [] { return swapsDarkBackground(); }});
  pictures.push_back(
      {appImages + QStringLiteral("swapsPanelBackdrop.png"), [] { return swapsPanelBackdrop(); }});
  pictures.push_back(
      {appImages + QStringLiteral("swapsHeroStage.png"), [] { return swapsHeroStage(); }});
  pictures.push_back(
      {appImages + QStringLiteral("swapsPackGold.png"), [] { return swapsPackGold(); }});
  pictures.push_back(
      {appImages + QStringLiteral("swapsRewardPopup.png"), [] { return swapsRewardPopup(); }});
  pictures.push_back(
      {appImages + QStringLiteral("dscBackground.png"), [] { return teamsListBackground(); }});
  pictures.push_back(
      {appImages + QStringLiteral("mySquadBackdrop.png"), [] { return mySquadBackdrop(); }});
  pictures.push_back({appImages + QStringLiteral("mySquadPitchPortrait.png"),
                      [] { return mySquadPitchPortrait(); }});
  pictures.push_back(
      {appImages + QStringLiteral("mySquadSlotHolder.png"), [] { return mySquadSlotHolder(); }});
  pictures.push_back({appImages + QStringLiteral("h2hPlaybackBackdrop.png"),
                      [] { return h2hPlaybackBackdrop(); }});
  pictures.push_back({appImages + QStringLiteral("h2hMatchCentreTunnelPortrait.png"),
                      [] { return h2hMatchCentreTunnelPortrait(); }});
  pictures.push_back({appImages + QStringLiteral("h2hMatchCentreHeroWide.png"),
                      [] { return h2hMatchCentreHeroWide(); }});
  pictures.push_back({appImages + QStringLiteral("h2hSquadPitchPhotoreal.png"),
                      [] { return h2hSquadPitchPhotoreal(); }});
  pictures.push_back({appImages + QStringLiteral("tradingmenubackground.jpg"),
                      [] { return tradingMenuBackground(); }});
  pictures.push_back(
      {appImages + QStringLiteral("wishlistbackground.jpg"), [] { return wishlistBackground(); }});
  pictures.push_back({appImages + QStringLiteral("tradingHubBackdropPhone.png"),
                      [] { return tradingHubBackdrop(false); }});
  pictures.push_back({appImages + QStringLiteral("tradingHubBackdropPad.png"),
                      [] { return tradingHubBackdrop(true); }});
  pictures.push_back(
      {appImages + QStringLiteral("tradingHubHeroDesk.png"), [] { return tradingHubHeroDesk(); }});
  pictures.push_back({appImages + QStringLiteral("lightningRoundsBackdrop.png"),
                      [] { return lightningRoundsBackdrop(); }});
  pictures.push_back({appImages + QStringLiteral("mainMenuApprovedBackdrop.png"),
                      [] { return mainMenuBackdrop(); }});
  pictures.push_back({appImages + QStringLiteral("latestCardsBackground.jpg"),
                      [] { return latestCardsBackground(); }});
  pictures.push_back({appImages + QStringLiteral("packOpenerRevealBackdrop.png"),
                      [] { return packOpenerRevealBackdrop(); }});
  pictures.push_back(
      {appImages + QStringLiteral("gamesStadiumMenu.png"), [] { return gamesStadiumMenu(); }});
  pictures.push_back(
      {appImages + QStringLiteral("gamesKeepyUppyArt.png"), [] { return gamesKeepyUppyArt(); }});
  pictures.push_back({appImages + QStringLiteral("gamesH2HArt.png"), [] { return gamesH2HArt(); }});
  pictures.push_back(
      {appImages + QStringLiteral("keepyUppyRealPitch.png"), [] { return keepyUppyRealPitch(); }});
  struct PanelArt {
    const char* name;
    MenuMotif motif;
    QColor accent;
  };
  const QColor cyan(51, 199, 230), mint(90, 230, 190), yellow(255, 204, 51), green(76, 209, 102),
      orange(255, 148, 51);
  // The name becomes the file name, while motif and accent decide the picture. Entries with the
  // same pair give identical images: the market hero, leaderboards and listings panels all use
  // Market with yellow.
  const PanelArt panels[] = {
      {"mainMenuSbcHeroArt", MenuMotif::Squad, cyan},
      {"mainMenuTradingHeroArt", MenuMotif::Trading, mint},
      {"mainMenuMarketHeroArt", MenuMotif::Market, yellow},
      {"mainMenuStoreArt", MenuMotif::Packs, yellow},
      {"mainMenuLatestCardsArt", MenuMotif::Cards, cyan},
      {"mainMenuGamesArt", MenuMotif::Games, cyan},
      {"myTeamMenuArt", MenuMotif::Squad, green},
      {"mainMenuLeaderboardsArt", MenuMotif::Market, yellow},
      {"mainMenuPackOpenerArt", MenuMotif::Packs, cyan},
      {"mainMenuMyCardsArt", MenuMotif::Collection, cyan},
      {"mainMenuSwapsArt", MenuMotif::Trading, orange},
      {"mainMenuMarketplaceArt", MenuMotif::Market, mint},
      {"mainMenuMyListingsArt", MenuMotif::Market, yellow},
      {"mainMenuLightningRoundsArt", MenuMotif::Lightning, yellow},
  };
  // The motif and accent are copied into the lambda because the panels array exists only until
  // this function returns.
  for (const PanelArt& panel : panels) {
    const MenuMotif motif = panel.motif;
    const QColor accent = panel.accent;
    pictures.push_back({appImages + QLatin1String(panel.name) + QStringLiteral(".png"),
                        [motif, accent] { return menuPanelArt(motif, accent); }});
  }
  pictures.push_back(
      {QStringLiteral("PackRevealBackground.png"), [] { return packRevealBackground(); }});
  pictures.push_back({QStringLiteral("special_big_no_line500x613.png"),
                      [] { return genericRevealCardBackground(); }});
  // The name serves both as the file name and as the colour key, so names containing gold, silver
  // or bronze get the fixed families and the others a hashed colour.
  for (const QString& name : revealCardBackgroundNames()) {
    pictures.push_back({name + QStringLiteral(".png"), [name] { return rarityBackground(name); }});
  }
  pictures.push_back(
      {appImages + QStringLiteral("cardViewBackground.png"), [] { return cardViewBackground(); }});
  for (const QString& chip : colorChipFileNames()) {
    // The chip's file name is kept whole for the path, while its last four characters, the length
    // of an extension such as ".png", are dropped for the colour key.
    const QString key = chip.chopped(4);
    pictures.push_back({appImages + chip, [key] { return colorChip(key); }});
  }
  // The text is used only in the file name and the enum value selects the drawing, so each pair
  // must stay matched. Capturing metal, a structured binding, in a lambda requires C++20.
  for (const auto& [name, metal] :
       {std::pair{"gold", TrophyMetal::gold}, std::pair{"silver", TrophyMetal::silver},
        std::pair{"bronze", TrophyMetal::bronze}}) {
    pictures.push_back({appImages + QStringLiteral("leaderboard_trophy_") + QLatin1String(name) +
                            QStringLiteral(".png"),
                        [metal] { return leaderboardTrophy(metal); }});
  }
  // These three loops add most of the list: 1200 clubs, 60 leagues and 200 nations. The file names
  // carry the plain id without padding, unlike the two-digit placeholder names above.
  for (const int id : sampleClubIds()) {
    pictures.push_back({QStringLiteral("clubs/c_%1.png").arg(id), [id] { return clubBadge(id); }});
  }
  for (const int id : sampleLeagueIds()) {
    pictures.push_back(
        {QStringLiteral("leagues/l_%1.png").arg(id), [id] { return leagueBadge(id); }});
  }
  for (const int id : sampleNationIds()) {
    pictures.push_back(
        {QStringLiteral("nations/n_%1.png").arg(id), [id] { return nationFlag(id); }});
  }
  return pictures;
}

}  // namespace ostrel::art
