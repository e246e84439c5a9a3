#pragma once

#include <QImage>
#include <QStringList>

namespace ostrel::art {

// The card reveal's pictures: its dark stadium backdrop, the generic card background and the
// names of the card backgrounds drawn per colour key (as the reveal names them: lower case,
// "_" for spaces). The same pixels on every run.
QImage packRevealBackground();
QImage genericRevealCardBackground();
QStringList revealCardBackgroundNames();

}  // namespace ostrel::art
