import QtQuick
import Ostrel.Ui
import Ostrel.Packs
import Qt5Compat.GraphicalEffects as GE

// A band of light sweeping across a capsule every 1.6 s, redrawn 12 times a second; takes no
// touches.
Item {
    id: root

    readonly property real phase: {
        const cycle = timeline.seconds / 1.6;
        return cycle - Math.floor(cycle);
    }

    CinematicTimeline {
        id: timeline
        interval: 1 / 12
    }

    Item {
        id: band
        anchors.fill: parent

        ContinuousRectangle {
            width: 0.42 * root.width
            height: 2 * root.height
            fillGradient: UnitLinearGradient {
                GradientStop { position: 0; color: "transparent" }
                GradientStop { position: 0.5; color: Qt.rgba(1, 1, 1, 0.18) }
                GradientStop { position: 1; color: "transparent" }
            }
            transform: [
                Rotation {
                    origin.x: 0.21 * root.width
                    origin.y: root.height
                    angle: 18
                },
                Translate {
                    x: 1.6 * root.width * root.phase - 0.8 * root.width
                    y: -0.35 * root.height
                }
            ]
        }
    }
    Capsule {
        id: mask
        anchors.fill: parent
        color: "white"
    }
    EffectSource {
        id: bandTexture
        sourceItem: band
    }
    EffectSource {
        id: maskTexture
        sourceItem: mask
    }
    GE.OpacityMask {
        anchors.fill: parent
        source: bandTexture
        maskSource: maskTexture
    }
}
