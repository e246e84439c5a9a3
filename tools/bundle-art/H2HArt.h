#pragma once

#include <QImage>

namespace ostrel::art {

// The match replay's backdrop: a floodlit pitch seen from the stand at night, portrait. The same
// pixels on every run.
QImage h2hPlaybackBackdrop();

// The lobby's backdrop: a players' tunnel opening onto a lit pitch, portrait.
QImage h2hMatchCentreTunnelPortrait();
// The matchmaking card's art: a wide stadium bowl under floodlights.
QImage h2hMatchCentreHeroWide();
// The lobby's squad pitch: a mown pitch seen from above with its markings, goals at the top
// and bottom of a wide picture.
QImage h2hSquadPitchPhotoreal();

}  // namespace ostrel::art
