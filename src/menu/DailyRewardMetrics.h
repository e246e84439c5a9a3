#pragma once

#include <QtQml/qqmlregistration.h>

#include <QObject>
#include <QSizeF>
#include <QString>
#include <cstdint>

namespace ostrel {

// The size rules of the daily reward sheet. Its layout class is a width test, not a device
// test: the width offered to the sheet, at the UI kit's regular-width threshold.
struct DailyRewardMetrics {
  bool isPad = false;
  QSizeF size;  // offered to the whole sheet

  static DailyRewardMetrics forSize(QSizeF offered);

  // The column the sheet's cards stand in, never below 0.
  double columnWidth() const;
  // One tile of the seven-day strip.
  double tileWidth() const;
  double tileHeight() const;
  // The height of the reward picture.
  double pictureHeight() const;
};

// A day tile's amount: "-" below 1, the number below 1000, else whole thousands and "k".
QString dailyRewardCompactCoinText(std::int64_t coins);

// The sheet's size rules for QML.
class DailyRewardRules : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON

public:
  explicit DailyRewardRules(QObject* parent = nullptr) : QObject(parent) {}

  Q_INVOKABLE bool isPad(double offeredWidth) const;
  Q_INVOKABLE double columnWidth(double offeredWidth) const;
  Q_INVOKABLE double tileWidth(double offeredWidth) const;
  Q_INVOKABLE double tileHeight(double offeredWidth) const;
  Q_INVOKABLE double pictureHeight(double offeredWidth, double offeredHeight) const;
};

}  // namespace ostrel
