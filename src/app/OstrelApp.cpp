#include "app/OstrelApp.h"

#include <QQmlContext>

#include "app/PersistenceController.h"
#include "platform/Settings.h"

namespace ostrel {

OstrelApp::OstrelApp() : persistenceController_(PersistenceController::shared()) {}

bool OstrelApp::launch() {
  appDelegate_.didFinishLaunching(Settings::standard());

  engine_.addImportPath(QStringLiteral("qrc:/qt/qml"));
  engine_.setInitialProperties({
      {QStringLiteral("managedObjectContext"),
       QVariant::fromValue(persistenceController_.container().viewContext())},
      {QStringLiteral("networkMonitor"), QVariant::fromValue(&networkMonitor_)},
      {QStringLiteral("supportedOrientations"),
       static_cast<int>(AppDelegate::supportedInterfaceOrientations())},
  });
  engine_.load(QUrl(QStringLiteral("qrc:/qt/qml/Ostrel/App/Main.qml")));
  return !engine_.rootObjects().isEmpty();
}

}  // namespace ostrel
