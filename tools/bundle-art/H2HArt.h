#pragma once

#include <QImage>

namespace ostrel::art {

// The match replay's backdrop: a floodlit pitch seen from the stand at night, portrait. The same
// pixels on every run.
QImage h2hPlaybackBackdrop();

}  // namespace ostrel::art
