#include "ui/NumberFormats.h"

#include <QLocale>

#include "platform/NumberRanges.h"

namespace ostrel {

QString formatDecimalInteger(std::int64_t value) {
  QLocale locale;
  locale.setNumberOptions(locale.numberOptions() & ~QLocale::OmitGroupSeparator);
  const QString text = locale.toString(static_cast<qlonglong>(value));
  return text.isEmpty() ? QString::number(static_cast<qlonglong>(value)) : text;
}

QString formatGroupedInteger(std::int64_t value) {
  return value < 0 ? QString(kNoNumberText) : formatDecimalInteger(value);
}

}  // namespace ostrel
