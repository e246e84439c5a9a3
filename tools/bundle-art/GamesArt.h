#pragma once

#include <QImage>

namespace ostrel::art {

// The games screens' pictures: the hub's stadium photograph, the two game-mode cards' artwork and
// the keepy-uppy playfield's pitch. The same pixels on every run.
QImage gamesStadiumMenu();
QImage gamesKeepyUppyArt();
QImage gamesH2HArt();
QImage keepyUppyRealPitch();

}  // namespace ostrel::art
