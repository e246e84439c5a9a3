import QtQuick
import Qt5Compat.GraphicalEffects as GE
import Ostrel.Ui
import Ostrel.Cards

// The lightning round's full-screen background: the bundle's backdrop picture (its fallback
// gradient without it), toned down more while no round is live, under a vertical shade and a
// green glow. It takes no touches.
Item {
    id: root

    property bool isActive: false

    enabled: false
    clip: true

    Item {
        anchors.fill: parent
        layer.enabled: true
        layer.effect: GE.BrightnessContrast {
            brightness: root.isActive ? -0.12 : -0.22
            contrast: 0.12
        }

        // Filling the screen with the picture's aspect kept (the bundle's picture is drawn at
        // 1170 x 2532).
        H2HAssetImage {
            readonly property real aspect: 1170 / 2532
            anchors.centerIn: parent
            width: Math.max(parent.width, parent.height * aspect)
            height: Math.max(parent.height, parent.width / aspect)
            name: "lightningRoundsBackdrop"
            fallbackColors: [Qt.rgba(0.02, 0.04, 0.04, 1), Qt.rgba(0.05, 0.10, 0.08, 1)]
            layer.enabled: true
            layer.effect: GE.HueSaturation {
                saturation: root.isActive ? -0.18 : -0.42
            }
        }
    }
    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0; color: Qt.rgba(0, 0, 0, 0.62) }
            GradientStop { position: 0.5; color: Qt.rgba(0, 0, 0, 0.22) }
            GradientStop { position: 1; color: Qt.rgba(0, 0, 0, 0.78) }
        }
    }
    ContinuousRectangle {
        anchors.fill: parent
        fillGradient: UnitRadialGradient {
            startRadius: 80
            endRadius: 560
            GradientStop { position: 0; color: Qt.rgba(0.20, 0.85, 0.35, root.isActive ? 0.22 : 0.08) }
            GradientStop { position: 0.5; color: Qt.rgba(0, 0, 0, 0.12) }
            GradientStop { position: 1; color: "transparent" }
        }
    }
}
