#include "ui/UiFonts.h"

#include <QFontDatabase>
#include <QStringList>

#include "platform/Console.h"

namespace ostrel {
namespace {

QString registerFont(const QString& resource, const QString& expectedFamily) {
  const int id = QFontDatabase::addApplicationFont(resource);
  const QStringList families = id < 0 ? QStringList() : QFontDatabase::applicationFontFamilies(id);
  if (families.isEmpty()) {
    consoleLine(QStringLiteral("UiFonts"), QStringLiteral("Could not load ") + resource);
    return expectedFamily;
  }
  return families.constFirst();
}

}  // namespace

const UiFontFamilies& uiFontFamilies() {
  static const UiFontFamilies families{
      .symbols = registerFont(QStringLiteral(":/qt/qml/Ostrel/Ui/fonts/MaterialIcons-Regular.ttf"),
                              QStringLiteral("Material Icons")),
      .bold = registerFont(QStringLiteral(":/qt/qml/Ostrel/Ui/fonts/Roboto-Bold.ttf"),
                           QStringLiteral("Roboto")),
      .condensedMedium =
          registerFont(QStringLiteral(":/qt/qml/Ostrel/Ui/fonts/RobotoCondensed-Medium.ttf"),
                       QStringLiteral("Roboto Condensed")),
  };
  return families;
}

}  // namespace ostrel
