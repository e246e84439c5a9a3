#include <QGuiApplication>
#include <QQmlExtensionPlugin>
#include <cstdio>

#include "app/GraphicsDriverWarmUp.h"
#include "app/OstrelApp.h"
#include "app/VideoTuningLaunch.h"
#include "platform/AppProfile.h"
#include "platform/Crypto.h"

Q_IMPORT_QML_PLUGIN(Ostrel_AppPlugin)
Q_IMPORT_QML_PLUGIN(Ostrel_UiPlugin)
Q_IMPORT_QML_PLUGIN(Ostrel_CardsPlugin)
Q_IMPORT_QML_PLUGIN(Ostrel_AdsPlugin)
Q_IMPORT_QML_PLUGIN(Ostrel_MenuPlugin)
Q_IMPORT_QML_PLUGIN(Ostrel_CollectionPlugin)

int main(int argc, char* argv[]) {
  ostrel::Crypto::keepUntilProcessEnd();
  // The profile names the folders and secret-store items, so it comes before anything else.
  QString problem;
  const std::optional<ostrel::AppProfile> profile = ostrel::AppProfile::fromEnvironment(&problem);
  if (!profile) {
    std::fprintf(stderr, "ostrel: %s\n", qPrintable(problem));
    return 2;
  }
  ostrel::AppProfile::install(*profile, QStringLiteral("ostrel"));
  QGuiApplication::setApplicationDisplayName(QStringLiteral("Ostrel"));
  // The walkout clips play on Qt's FFmpeg backend: it decodes H.264 with the libavcodec that Qt
  // Multimedia already depends on, where GStreamer would need a set of plugin packages.
  if (!qEnvironmentVariableIsSet("QT_MEDIA_BACKEND")) qputenv("QT_MEDIA_BACKEND", "ffmpeg");
  QGuiApplication application(argc, argv);
  ostrel::warmUpGraphicsDriver();

  if (ostrel::VideoTuningLaunch::isRequested(QGuiApplication::arguments())) {
    ostrel::VideoTuningLaunch tuning;
    if (!tuning.launch()) return 1;
    return QGuiApplication::exec();
  }

  ostrel::OstrelApp app;
  if (!app.launch()) return 1;
  const int status = QGuiApplication::exec();
  app.finish();
  return status;
}
