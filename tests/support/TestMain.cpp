// The main of every test program: one QGuiApplication for the whole run, so that tests can use
// event loops, timers, networking and QML.
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QGuiApplication>
#include <QQuickStyle>
#include <QStandardPaths>
#include <QThreadPool>

#include "platform/Crypto.h"

int main(int argc, char* argv[]) {
  ostrel::Crypto::keepUntilProcessEnd();
  // Without a display (a developer's shell outside xvfb) fall back to the offscreen platform so
  // that non-GUI tests still run; screen smoke tests then draw without GL effects.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
      qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  // Keep every standard location of the tests away from the user's own files, and each test
  // program's away from the others' that run at the same time: Qt writes caches such as the
  // generated effect shaders without a lock, so a program could read another's half-written file.
  QStandardPaths::setTestModeEnabled(true);
  QGuiApplication::setApplicationName(QStringLiteral("ostrel-tests-") +
                                      QFileInfo(QString::fromLocal8Bit(argv[0])).fileName());
  QGuiApplication application(argc, argv);
  QQuickStyle::setStyle(QStringLiteral("Basic"));

  ::testing::InitGoogleTest(&argc, argv);
  const int result = RUN_ALL_TESTS();
  // Background work that a last test left running resumes its coroutines through posted events:
  // let it finish and resume them, so that their frames are freed rather than reported as leaks.
  QThreadPool::globalInstance()->waitForDone();
  QCoreApplication::sendPostedEvents();
  return result;
}
