#pragma once

#include <QtQml/qqmlregistration.h>

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <cstdint>

namespace ostrel {

// Columns of both collection grids: 4 at regular width, 3 otherwise.
int collectionGridColumns(bool regularWidth);
// The column width for `availableWidth` with 12 points between columns; 0 when the width does
// not even hold the gaps (a negative width would lay the grid out backwards).
double collectionGridItemWidth(double availableWidth, int columns);
// The content width of the collection screen: its width less 32 points, at least 0.
double collectionContentWidth(double geometryWidth);

// How much of a collection of `total` cards `owned` is, 0 to 1, wherever a share is shown (the
// menu's completion, a group tile's ring): a total below 1 holds nothing to own, fewer than one
// owned is none of it and more than the total is all of it.
double collectionShare(std::int64_t owned, std::int64_t total);
// The same share in whole percent, 0 to 100, the fraction dropped (a group tile's figure).
std::int64_t collectionSharePercent(std::int64_t owned, std::int64_t total);

// The tile caption of a group name: the placeholder rarity name in review placeholder mode, else
// the name with "_" as spaces, upper-cased, shortened by the label table.
QString groupDisplayName(const QString& name, bool reviewPlaceholderMode);
// The detail screen's title: the name with "_" as spaces, upper-cased (the placeholder rarity
// name in review placeholder mode).
QString collectionDetailTitle(const QString& name, bool reviewPlaceholderMode);

// The names a colour chip's picture is looked up under, in order. The colour comes from the
// player list, so the key keeps only [A-Za-z0-9_-] before it names a file; none for a key that
// is then empty.
QStringList colorChipImageNames(const QString& colorKey);

// The collection screens' display rules for QML, as one singleton.
class CollectionRules : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON

public:
  using QObject::QObject;

  Q_INVOKABLE static int gridColumns(bool regularWidth) {
    return collectionGridColumns(regularWidth);
  }
  Q_INVOKABLE static double gridItemWidth(double availableWidth, int columns) {
    return collectionGridItemWidth(availableWidth, columns);
  }
  Q_INVOKABLE static double contentWidth(double geometryWidth) {
    return collectionContentWidth(geometryWidth);
  }
  // The chip picture of a colour from the bundle (its "appImages" folder, then its top level),
  // or undefined.
  Q_INVOKABLE static QVariant colorChipImage(const QString& colorKey);
  // What a colour's chip reads when the bundle has no picture of it: the colour as its group's
  // page names it; a blank colour, whose cards are in the "unknown" group, reads that group's name.
  Q_INVOKABLE static QString colorChipLabel(const QString& colorKey);
  // The detail screen's "cardViewBackground" picture, or undefined.
  Q_INVOKABLE static QVariant cardViewBackground();
};

}  // namespace ostrel
