#pragma once

#include <QImage>

namespace ostrel::art {

// The squad screens' pictures: the team list's dark backdrop, the builder's stadium backdrop,
// the portrait pitch and the empty slot's frame. The same pixels on every run.
QImage teamsListBackground();
QImage mySquadBackdrop();
QImage mySquadPitchPortrait();
QImage mySquadSlotHolder();

}  // namespace ostrel::art
