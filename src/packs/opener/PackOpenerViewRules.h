#pragma once

#include <QtQml/qqmlregistration.h>

#include <QColor>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <cstdint>

namespace ostrel {

struct PackDefinition;

// The fixed accent of the opener's chrome (header, tab bar, pack strip, action panel).
QColor openerChromeAccent();

// The tint and the highlight of a colour-pick pack's "100%" ribbon, by substring of the
// lower-cased colour key, the first match deciding.
QColor colorPickRibbonTint(const QString& colorKey);
QColor colorPickRibbonHighlight(const QString& colorKey);
// The ribbon's font size for an overlay `width` points wide.
double colorPickRibbonFontSize(double width);

// No price below 0 coins, "FREE" at 0, else the grouped price and " COINS".
QString packPriceLabel(std::int64_t price);

// The height of the reveal stage in a container `containerHeight` tall.
double revealStageHeight(bool isPad, double containerHeight);

// How the pack strip lays out `count` slots: side by side at `slotWidth` when they fit, else
// scrolling at each slot's own width (`slotWidth` 0).
struct PackStripLayout {
  bool fitted = true;
  double slotWidth = 0;
  bool operator==(const PackStripLayout&) const = default;
};
PackStripLayout packStripLayout(bool isPad, int count, double contentWidth);

// A pack as the opener's QML views read it: {id, name, description, imageUrl, count, price,
// pickCount, colorKey (the resolved display colour), displayName, isPlayerPick, isPlaceholder,
// definition (the PackDefinition itself, for the odds sheet)}. Absent values are left out.
QVariantMap packOpenerPackItem(const PackDefinition& pack);

// The rules above for the opener's QML views.
class PackOpenerViewRules : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
  Q_PROPERTY(QColor chromeAccent READ chromeAccent CONSTANT)

public:
  explicit PackOpenerViewRules(QObject* parent = nullptr) : QObject(parent) {}

  QColor chromeAccent() const { return openerChromeAccent(); }

  // PackOpenerLayoutMetrics by field name.
  Q_INVOKABLE static QVariantMap layoutMetrics(bool isPad, double width, double height,
                                               double safeTop, double safeBottom);
  // A PackDefinition in a QVariant as `packOpenerPackItem`; a map is taken as it is; anything
  // else is no pack (an empty map).
  Q_INVOKABLE static QVariantMap packItem(const QVariant& pack);
  // Of a PackOpenerViewModel: its displayed pack as an item, its selected pack's record (for the
  // odds sheet). Anything else gives undefined, so that the caller reads the model's own maps.
  Q_INVOKABLE static QVariant displayedPackItem(QObject* model);
  Q_INVOKABLE static QVariant selectedPackDefinition(QObject* model);
  Q_INVOKABLE static QColor ribbonTint(const QString& colorKey);
  Q_INVOKABLE static QColor ribbonHighlight(const QString& colorKey);
  Q_INVOKABLE static double ribbonFontSize(double width);
  Q_INVOKABLE static QString priceLabel(qint64 price);
  Q_INVOKABLE static double stageHeight(bool isPad, double containerHeight);
  // {fitted, slotWidth}.
  Q_INVOKABLE static QVariantMap stripLayout(bool isPad, int count, double contentWidth);
};

}  // namespace ostrel
