import QtQuick
import Ostrel.Ui

// A head-to-head screen's backdrop for wide windows (and behind the invites sheet): the named
// artwork under a veil, a glow of the accent from the top-leading side and a dark shade.
H2HBackdropLayers {
    veilOpacity: 0.56
    glowCenter: Qt.point(0.24, 0.18)
    glowStartRadius: 20
    glowEndFactor: 0.7
    shadeOpacities: [0.44, 0.20, 0.78]
}
