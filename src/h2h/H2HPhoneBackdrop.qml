import QtQuick
import Ostrel.Ui

// The lobby's backdrop for narrow windows: the tunnel artwork with a lighter shade and a glow
// that reaches less far.
H2HBackdropLayers {
    imageName: "h2hMatchCentreTunnelPortrait"
    veilOpacity: 0.54
    glowCenter: Qt.point(0.30, 0.20)
    glowStartRadius: 28
    glowEndFactor: 0.58
    shadeOpacities: [0.24, 0.04, 0.72]
}
