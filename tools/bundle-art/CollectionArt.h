#pragma once

#include <QImage>
#include <QString>

namespace ostrel::art {

// The collection screens' pictures: the group page's backdrop and the colour chips' pictures,
// one per colour key, in that colour's own tint. The same pixels on every run.
QImage cardViewBackground();                // 780 x 1688
QImage colorChip(const QString& colorKey);  // 200 x 200, transparent around the chip
// The chip pictures' file names below "appImages/", one per distinct key of the sample list.
QStringList colorChipFileNames();

}  // namespace ostrel::art
