#pragma once

#include <QObject>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSize>
#include <chrono>
#include <functional>

namespace ostrel::testing {

// The waits of the tests that draw windows. Each waits for the event it names; the guard only
// stops a hang. Under software GL a frame that first draws an effect compiles its shaders on the
// render thread, for seconds, while the main thread waits in the scene graph's sync (the main
// menu's first frame: about 20 s here, over a minute on a slower machine under the sanitizers):
// no budget of wall-clock time can tell that apart from a fault, so the guard is far above it.
inline constexpr std::chrono::milliseconds windowHangGuard{std::chrono::minutes(4)};

// Runs the event loop until the bool property `name` of `object` reads true, woken by its change
// signal as QML would be. A property without a change signal never counts as changed.
bool waitForTrueProperty(QObject* object, const char* name,
                         std::chrono::milliseconds guard = windowHangGuard);

// Runs the event loop until `done` holds, for conditions that no signal announces.
bool waitUntil(const std::function<bool()>& done,
               std::chrono::milliseconds guard = windowHangGuard);

// Runs the event loop until `find` returns the same item at the same place in the scene over two
// frames of `window`, and returns it; null once the guard is over. Polls alone can't tell: while
// one frame renders (seconds, the first time an effect's shaders compile) no animation moves,
// and a cover still below the window looked at rest to polls that ran meanwhile.
QQuickItem* waitUntilSteady(QQuickWindow& window, const std::function<QQuickItem*()>& find,
                            std::chrono::milliseconds guard = windowHangGuard);

// Runs the event loop until no item of `window` waits for its polish, where positioners and
// layouts place their children: a click then lands where the items are drawn.
bool waitUntilLaidOut(const QQuickWindow* window,
                      std::chrono::milliseconds guard = windowHangGuard);

// Places `item` over the whole content of `window` resized to `size`, shows the window and waits
// until it is exposed.
bool showInWindow(QQuickWindow& window, QQuickItem& item, QSize size);

}  // namespace ostrel::testing
