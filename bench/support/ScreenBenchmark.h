#pragma once

// Header-only: the programs that include it link Qt Quick, the screens' QML modules and Google
// Benchmark.

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QEventLoop>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSurfaceFormat>
#include <QUrl>
#include <QVariantMap>
#include <QtGlobal>
#include <memory>

namespace ostrel::bench {

// One screen created from QML `source` with `properties`, alone in a phone-sized window on black.
// A screen that cannot be created stops the program.
class ScreenWindow {
public:
  ScreenWindow(const QByteArray& source, const QVariantMap& properties) {
    engine_.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QQmlComponent component(&engine_);
    component.setData(source, QUrl());
    root_.reset(qobject_cast<QQuickItem*>(component.createWithInitialProperties(properties)));
    if (!root_) qFatal("%s", qPrintable(component.errorString()));
    window_.resize(390, 844);
    window_.setColor(Qt::black);
    root_->setParentItem(window_.contentItem());
    root_->setSize(QSizeF(390, 844));
    window_.show();
    QObject::connect(&window_, &QQuickWindow::frameSwapped, &window_, [this] { ++frames_; });
  }
  ~ScreenWindow() { root_.reset(); }
  ScreenWindow(const ScreenWindow&) = delete;
  ScreenWindow& operator=(const ScreenWindow&) = delete;

  // Only one window is shown at a time: the render loop draws every shown window that asks.
  void show() { window_.show(); }
  void hide() { window_.hide(); }

  // Asks for a frame and returns once it is on screen.
  void drawFrame() {
    const int before = frames_;
    QEventLoop loop;
    QObject::connect(&window_, &QQuickWindow::frameSwapped, &loop, &QEventLoop::quit);
    window_.update();
    if (frames_ == before) loop.exec();
  }

private:
  QQmlEngine engine_;
  std::unique_ptr<QQuickItem> root_;
  QQuickWindow window_;
  int frames_ = 0;
};

// The main of a screen benchmark: frames are drawn on the main thread, so that each one is done
// when its signal comes, and without a wait for a vertical blank, so that a frame's time is its
// drawing.
inline int runScreenBenchmarks(int argc, char** argv) {
  qputenv("QSG_RENDER_LOOP", "basic");
  QSurfaceFormat format = QSurfaceFormat::defaultFormat();
  format.setSwapInterval(0);
  QSurfaceFormat::setDefaultFormat(format);
  QGuiApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

}  // namespace ostrel::bench
