#include <QGuiApplication>
#include <QQmlExtensionPlugin>

#include "app/GraphicsDriverWarmUp.h"
#include "app/OstrelApp.h"

Q_IMPORT_QML_PLUGIN(Ostrel_AppPlugin)
Q_IMPORT_QML_PLUGIN(Ostrel_UiPlugin)
Q_IMPORT_QML_PLUGIN(Ostrel_CardsPlugin)
Q_IMPORT_QML_PLUGIN(Ostrel_MenuPlugin)

int main(int argc, char* argv[]) {
  QGuiApplication::setApplicationName(QStringLiteral("ostrel"));
  QGuiApplication::setApplicationDisplayName(QStringLiteral("Ostrel"));
  QGuiApplication application(argc, argv);
  ostrel::warmUpGraphicsDriver();

  ostrel::OstrelApp app;
  if (!app.launch()) return 1;
  return QGuiApplication::exec();
}
