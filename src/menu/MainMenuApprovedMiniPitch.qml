import QtQuick
import Ostrel.Ui
import Ostrel.Menu

// A small dark pitch filling its frame: an inner outline, the halfway lines and nine player
// markers at fixed fractions of its width and height.
Item {
    id: root

    property color accent: "cyan"
    property bool isHero: false

    readonly property real cornerRadius: isHero ? 16 : 10

    ContinuousRectangle {
        anchors.fill: parent
        radius: root.cornerRadius
        fillGradient: UnitLinearGradient {
            startPoint: Qt.point(0, 0)
            endPoint: Qt.point(0, 1)
            GradientStop { position: 0; color: Qt.rgba(0.02, 0.12, 0.08, 0.88) }
            GradientStop { position: 1; color: Qt.rgba(0.01, 0.05, 0.04, 0.92) }
        }
    }
    ContinuousRectangle {
        anchors.fill: parent
        anchors.margins: 8
        radius: root.cornerRadius
        strokeColor: Qt.rgba(1, 1, 1, 0.11)
        strokeWidth: 1
    }
    Rectangle {
        anchors.horizontalCenter: parent.horizontalCenter
        width: 1
        height: parent.height
        color: Qt.rgba(1, 1, 1, 0.08)
    }
    Rectangle {
        anchors.verticalCenter: parent.verticalCenter
        width: parent.width
        height: 1
        color: Qt.rgba(1, 1, 1, 0.08)
    }
    Repeater {
        model: MainMenuRules.pitchMarkerPositions()

        Item {
            required property point modelData
            required property int index
            objectName: "pitchMarker" + index
            width: root.isHero ? 22 : 14
            height: root.isHero ? 28 : 18
            x: root.width * modelData.x - width / 2
            y: root.height * modelData.y - height / 2

            ContinuousRectangle {
                anchors.fill: parent
                radius: root.isHero ? 7 : 5
                color: Qt.rgba(0, 0, 0, 0.62)
                strokeColor: Qt.rgba(root.accent.r, root.accent.g, root.accent.b, 0.34)
                strokeWidth: 1
            }
        }
    }
}
