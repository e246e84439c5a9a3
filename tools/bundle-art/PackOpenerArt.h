#pragma once

#include <QImage>

namespace ostrel::art {

// The pack opener's still backdrop: a dark stadium tunnel opening onto a lit pitch, with a
// spotlight on the spot where packs are revealed. The same pixels on every run.
QImage packOpenerRevealBackdrop();

}  // namespace ostrel::art
