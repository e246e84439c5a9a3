#pragma once

#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>

namespace ostrel::testing {

// What loading one QML component showed: every warning and error reported while it was created
// and drawn, and the picture of it.
struct QmlSmokeResult {
  QStringList problems;
  QImage image;
  QString screenshotPath;

  bool ok() const { return problems.isEmpty() && !image.isNull(); }
  QString report() const;
};

struct QmlSmokeOptions {
  QVariantMap properties;       // initial properties of the root object
  QSize size{390, 844};         // the window size for an Item root
  QStringList ignoredWarnings;  // substrings of warnings a test expects
  // A bool property of the root that turns true, with its change signal, once it has loaded what
  // it shows (images decoded off the main thread); the picture is taken then. Empty: at once.
  QString readyProperty;
  // Asynchronous loaders of an Item root make their items over the window's frames, as in the
  // app's window; otherwise (an engine without the window's incubation controller) at once.
  bool incubateOverFrames = false;
};

// Loads `url` with the given initial properties in a window, draws one frame and saves it to
// <screens dir>/<name>.png (OSTREL_SCREENS_DIR, else ./screens). A component whose root is an
// Item is placed in a window of `options.size`; a Window root is shown as it is.
QmlSmokeResult loadQmlSmoke(const QString& name, const QUrl& url,
                            const QmlSmokeOptions& options = {});

// The same for QML source text (for tests of components written inline).
QmlSmokeResult loadQmlSmokeSource(const QString& name, const QByteArray& source,
                                  const QmlSmokeOptions& options = {});

}  // namespace ostrel::testing

#define EXPECT_QML_SMOKE_OK(result) EXPECT_TRUE((result).ok()) << qPrintable((result).report())
#define ASSERT_QML_SMOKE_OK(result) ASSERT_TRUE((result).ok()) << qPrintable((result).report())
