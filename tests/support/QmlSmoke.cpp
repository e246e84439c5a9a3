/*
 * Loads a QML component, shows it in a window, takes its picture and gathers the problems met on
 * the way. Both public entry points differ just in how they fill the component and share one
 * routine for the rest. Problems arrive by three routes, Qt's message handler, the engine's
 * warnings signal and the routine's own checks, and all end in one list through the same filter of
 * ignored texts. Failures that leave nothing to draw return early; later ones are recorded and the
 * run goes on.
 */
#include "support/QmlSmoke.h"

#include "support/WindowWaits.h"

#include <QCoreApplication>
#include <QDir>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <functional>
#include <memory>
#include <mutex>

namespace ostrel::testing {
namespace {

// Routes Qt's own messages into the result while a component is loaded.
class MessageCapture {
public:
  // `problems` is borrowed and must outlive the capture. The pointer is published before the
  // handler is installed, so the first message already finds its target; the destructor undoes the
  // two steps in reverse order.
  MessageCapture(QStringList* problems, QStringList ignored)
      : problems_(problems), ignored_(std::move(ignored)) {
    current() = this;
    previous_ = qInstallMessageHandler(&MessageCapture::handle);
  }
  ~MessageCapture() {
    qInstallMessageHandler(previous_);
    current() = nullptr;
  }

  void add(const QString& message) {
    // Qt calls the message handler on whichever thread logs, so appending to the list needs the
    // lock.
    std::lock_guard lock(mutex_);
    for (const QString& ignored : ignored_) {
      if (message.contains(ignored)) return;
    }
    problems_->append(message);
  }

private:
  // A Qt message handler is a plain function without an object, so it finds the capture through
  // this static. It holds one at a time: captures must not overlap.
  static MessageCapture*& current() {
    static MessageCapture* capture = nullptr;
    return capture;
  }

  static void handle(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    MessageCapture* capture = current();
    // Debug and info messages are not problems, but they are still passed on to the previous
    // handler below.
    if (capture && (type == QtWarningMsg || type == QtCriticalMsg || type == QtFatalMsg)) {
      capture->add(message);
    }
    if (capture && capture->previous_) capture->previous_(type, context, message);
  }

  QStringList* problems_;
  QStringList ignored_;
  std::mutex mutex_;
  QtMessageHandler previous_ = nullptr;
};

QString screensDirectory() {
  const QString configured = qEnvironmentVariable("OSTREL_SCREENS_DIR");
  return configured.isEmpty() ? QDir::currentPath() + QStringLiteral("/screens") : configured;
}

QmlSmokeResult load(const QString& name, const QmlSmokeOptions& options,
                    const std::function<void(QQmlComponent&)>& setUp) {
  QmlSmokeResult result;
  MessageCapture capture(&result.problems, options.ignoredWarnings);

  QQmlEngine engine;
  engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
  // Printed warnings would also pass through the message handler and be listed twice, once from
  // there and once from the signal.
  engine.setOutputWarningsToStandardError(false);
  QObject::connect(&engine, &QQmlEngine::warnings, [&](const QList<QQmlError>& warnings) {
    for (const QQmlError& warning : warnings) capture.add(warning.toString());
  });

  QQmlComponent component(&engine);
  // Filling the component comes after the signal is connected, so warnings raised during loading
  // are caught as well.
  setUp(component);
  if (component.isLoading() && !waitUntil([&] { return !component.isLoading(); })) {
    capture.add(QStringLiteral("the component did not finish loading"));
    return result;
  }
  if (component.isError()) {
    for (const QQmlError& error : component.errors()) capture.add(error.toString());
    return result;
  }

  // The window an Item root goes in, made first when its frames pace the incubation (its
  // controller lets go of the engine when it goes).
  std::unique_ptr<QQuickWindow> ownWindow;
  if (options.incubateOverFrames) {
    ownWindow = std::make_unique<QQuickWindow>();
    engine.setIncubationController(ownWindow->incubationController());
  }
  // Declared after `ownWindow`, so on an early return the object is destroyed before the window
  // whose controller may be incubating its items.
  std::unique_ptr<QObject> object(component.createWithInitialProperties(options.properties));
  if (!object) {
    for (const QQmlError& error : component.errors()) capture.add(error.toString());
    return result;
  }

  auto* window = qobject_cast<QQuickWindow*>(object.get());
  if (!window) {
    auto* item = qobject_cast<QQuickItem*>(object.get());
    if (!item) {
      capture.add(QStringLiteral("the root object is neither an Item nor a Window"));
      return result;
    }
    // The window may exist already, made above to pace the incubation; a second one would not be
    // the one driving the loaders.
    if (!ownWindow) ownWindow = std::make_unique<QQuickWindow>();
    ownWindow->setColor(Qt::black);
    ownWindow->resize(options.size);
    // This sets the visual parent alone; `object` still owns the item.
    item->setParentItem(ownWindow->contentItem());
    item->setSize(QSizeF(options.size));
    window = ownWindow.get();
  }

  window->show();
  // Not a reason to stop: the problem is noted, and a picture is still tried.
  if (!QTest::qWaitForWindowExposed(window, int(windowHangGuard.count()))) {
    capture.add(QStringLiteral("the window was never exposed"));
  }
  if (!options.readyProperty.isEmpty() &&
      !waitForTrueProperty(object.get(), options.readyProperty.toUtf8().constData())) {
    capture.add(QStringLiteral("the root never became ") + options.readyProperty);
  }
  result.image = window->grabWindow();
  QCoreApplication::processEvents();
  if (result.image.isNull()) capture.add(QStringLiteral("the window could not be drawn"));

  QDir().mkpath(screensDirectory());
  result.screenshotPath = screensDirectory() + QLatin1Char('/') + name + QStringLiteral(".png");
  if (!result.image.isNull() && !result.image.save(result.screenshotPath)) {
    capture.add(QStringLiteral("could not save ") + result.screenshotPath);
  }

  // Torn down here rather than at the end of the scope, item before window, so that messages from
  // destruction reach the list before the result is returned.
  object.reset();
  ownWindow.reset();
  QCoreApplication::processEvents();
  return result;
}

}  // namespace

QString QmlSmokeResult::report() const {
  return problems.isEmpty() ? QStringLiteral("no problems") : problems.join(QLatin1Char('\n'));
}

QmlSmokeResult loadQmlSmoke(const QString& name, const QUrl& url, const QmlSmokeOptions& options) {
  return load(name, options, [&](QQmlComponent& component) { component.loadUrl(url); });
}

QmlSmokeResult loadQmlSmokeSource(const QString& name, const QByteArray& source,
                                  const QmlSmokeOptions& options) {
  return load(name, options, [&](QQmlComponent& component) {
    // The made-up URL puts the test's name into error messages, as in `inline:/smoke_valid.qml`.
    component.setData(source, QUrl(QStringLiteral("inline:/") + name + QStringLiteral(".qml")));
  });
}

}  // namespace ostrel::testing
