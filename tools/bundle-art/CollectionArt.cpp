/*
 * Draws the backdrop and the colour chips with QPainter on canvases from `canvas()`. A chip's key
 * goes through `colorChipKey` before `tintOf` turns it into a colour, and the file name list uses
 * the same mapping, so a name and its picture stay matched. No state is kept between calls.
 */
#include "CollectionArt.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QSet>

#include "BundleArt.h"
#include "SamplePlayers.h"
#include "collection/CollectionChipKey.h"

namespace ostrel::art {
namespace {

// Substring tests, first match wins: a key holding both "gold" and "icon" comes out gold, so the
// order of the tests matters. "sliver" counts as silver.
QColor tintOf(const QString& key) {
  if (key.contains(QLatin1String("gold"))) return QColor(214, 172, 72);
  if (key.contains(QLatin1String("silver")) || key.contains(QLatin1String("sliver"))) {
    return QColor(176, 184, 196);
  }
  if (key.contains(QLatin1String("bronze"))) return QColor(176, 112, 62);
  if (key.contains(QLatin1String("icon"))) return QColor(236, 220, 170);
  if (key.contains(QLatin1String("toty")) || key.contains(QLatin1String("totw"))) {
    return QColor(40, 80, 200);
  }
  // Other keys get a colour from their seed: hue 0 to 359, saturation 150 to 229, value 190 to
  // 249, which keeps them bright. Seed 1000 gives 280, 151 and 190.
  const std::uint32_t seed = seedOf(key);
  return QColor::fromHsv(static_cast<int>(seed % 360), 150 + static_cast<int>(seed >> 9) % 80,
                         190 + static_cast<int>(seed >> 17) % 60);
}

}  // namespace

QImage cardViewBackground() {
  QImage image = canvas(780, 1688);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  QLinearGradient base(0, 0, 780, 1688);
  base.setColorAt(0, QColor(10, 46, 52));
  base.setColorAt(0.55, QColor(8, 30, 58));
  base.setColorAt(1, QColor(4, 14, 30));
  painter.fillRect(image.rect(), base);
  // Soft stadium lights and a faint card-grid pattern.
  for (const QPointF centre : {QPointF(120, 140), QPointF(660, 220), QPointF(390, 1500)}) {
    QRadialGradient glow(centre, 420);
    glow.setColorAt(0, QColor(60, 200, 170, 90));
    glow.setColorAt(1, QColor(60, 200, 170, 0));
    painter.fillRect(image.rect(), glow);
  }
  painter.setPen(QPen(QColor(255, 255, 255, 14), 2));
  painter.setBrush(Qt::NoBrush);
  // Five columns end at x = 750, leaving 30 on both sides. Row 7 starts at y = 1660, so only its
  // top 28 pixels show, and later rows are clipped.
  for (int row = 0; row < 12; ++row) {
    for (int column = 0; column < 5; ++column) {
      painter.drawRoundedRect(QRectF(30 + column * 150, 260 + row * 200, 120, 170), 12, 12);
    }
  }
  return image;
}

QImage colorChip(const QString& colorKey) {
  QImage image = canvas(200, 200);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  const QColor tint = tintOf(colorChipKey(colorKey));
  QLinearGradient fill(40, 20, 160, 180);
  fill.setColorAt(0, tint.lighter(150));
  fill.setColorAt(0.5, tint);
  fill.setColorAt(1, tint.darker(180));
  // A small card shape: the chip shows the colour as a card of that colour.
  QPainterPath card;
  card.addRoundedRect(QRectF(50, 22, 100, 156), 16, 16);
  painter.fillPath(card, fill);
  painter.setPen(QPen(tint.lighter(170), 4));
  painter.drawPath(card);
  painter.setPen(QPen(QColor(255, 255, 255, 120), 3));
  painter.drawLine(QPointF(64, 130), QPointF(136, 130));
  painter.drawEllipse(QPointF(100, 86), 22, 22);
  return image;
}

QStringList colorChipFileNames() {
  QStringList names;
  QSet<QString> seen;
  // Duplicates are judged after the mapping, as two colours may share one key. Names keep the
  // order of first appearance.
  for (const std::string& color : sample::sampleColorKeys()) {
    const QString key = colorChipKey(QString::fromStdString(color));
    if (key.isEmpty() || seen.contains(key)) continue;
    seen.insert(key);
    names.append(key + QStringLiteral(".png"));
  }
  return names;
}

}  // namespace ostrel::art
