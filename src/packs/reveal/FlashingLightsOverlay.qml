import QtQuick
import Ostrel.Ui
import Ostrel.Packs

// A dark veil with a diagonal shine pulsing every 0.6 s; drawn as one layer.
Item {
    id: root

    property real swing: 0

    layer.enabled: true

    SequentialAnimation on swing {
        loops: Animation.Infinite
        running: root.visible
        Timed { to: 1; seconds: 0.6 }
        Timed { to: 0; seconds: 0.6 }
    }

    Rectangle {
        anchors.fill: parent
        color: Qt.rgba(0, 0, 0, 0.35)
    }
    ContinuousRectangle {
        anchors.fill: parent
        fillGradient: UnitLinearGradient {
            startPoint: Qt.point(0, 0)
            endPoint: Qt.point(1, 1)
            GradientStop { position: 0; color: Qt.rgba(1, 1, 1, 0) }
            GradientStop { position: 0.5; color: Qt.rgba(1, 1, 1, 0.1 + 0.35 * root.swing) }
            GradientStop { position: 1; color: Qt.rgba(1, 1, 1, 0) }
        }
    }
}
