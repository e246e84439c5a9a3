// Shows the card renderers' demos one at a time in a phone-sized window, with stand-in art from
// the app bundle next to the program (or the folder given as the first argument).
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQmlExtensionPlugin>
#include <QQuickStyle>

#include "cards/gallery/GalleryCardArt.h"

Q_IMPORT_QML_PLUGIN(Ostrel_UiPlugin)
Q_IMPORT_QML_PLUGIN(Ostrel_CardsPlugin)
Q_IMPORT_QML_PLUGIN(Ostrel_Cards_GalleryPlugin)

int main(int argc, char* argv[]) {
  QGuiApplication::setApplicationName(QStringLiteral("ostrel-cards-gallery"));
  QGuiApplication application(argc, argv);
  QQuickStyle::setStyle(QStringLiteral("Basic"));
  const QStringList arguments = QGuiApplication::arguments();
  ostrel::installGalleryCardSources(
      arguments.size() > 1 ? arguments.at(1) : QStringLiteral(OSTREL_BUNDLE_RESOURCES_DIR));

  QQmlApplicationEngine engine;
  engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
  engine.load(QUrl(QStringLiteral("qrc:/qt/qml/Ostrel/Cards/Gallery/CardsGallery.qml")));
  if (engine.rootObjects().isEmpty()) return 1;
  return QGuiApplication::exec();
}
