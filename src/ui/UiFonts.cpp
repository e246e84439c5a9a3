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
  // A face that names several families (its typographic and its legacy one) goes by the expected.
  return families.contains(expectedFamily) ? expectedFamily : families.constFirst();
}

}  // namespace

const UiFontFamilies& uiFontFamilies() {
  static const UiFontFamilies families = [] {
    const UiFontFamilies registered{
        .symbols =
            registerFont(QStringLiteral(":/qt/qml/Ostrel/Ui/fonts/MaterialIcons-Regular.ttf"),
                         QStringLiteral("Material Icons")),
        .bold = registerFont(QStringLiteral(":/qt/qml/Ostrel/Ui/fonts/Roboto-Bold.ttf"),
                             QStringLiteral("Roboto")),
        .condensedMedium =
            registerFont(QStringLiteral(":/qt/qml/Ostrel/Ui/fonts/RobotoCondensed-Medium.ttf"),
                         QStringLiteral("Roboto Condensed")),
        .condensedHeavy =
            registerFont(QStringLiteral(":/qt/qml/Ostrel/Ui/fonts/NotoSans-CondensedExtraBold.ttf"),
                         QStringLiteral("Noto Sans Condensed ExtraBold")),
    };
    // The condensed family's bold face, so that bold text in it is drawn with a face of its own.
    registerFont(QStringLiteral(":/qt/qml/Ostrel/Ui/fonts/RobotoCondensed-Bold.ttf"),
                 registered.condensedMedium);
    return registered;
  }();
  return families;
}

}  // namespace ostrel
