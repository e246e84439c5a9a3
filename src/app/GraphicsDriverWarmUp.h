#pragma once

namespace ostrel {

// Loads the OpenGL driver on a pool thread, so that it is loaded while the QML compiles: the
// scene graph's first window otherwise loads it on the GUI thread, before the first frame (a
// software driver takes tens of milliseconds). Does nothing when the scene graph draws with
// another graphics API. Call once the application object exists.
void warmUpGraphicsDriver();

}  // namespace ostrel
