import QtQuick
import Ostrel.Ui
import Ostrel.H2H

// The progress strip: the track fills over 93 minutes, a glowing dot marks each major event the
// clock has reached, a tick marks half time; "0'", "HT" and "90'" underneath.
Column {
    id: root

    required property QtObject model

    spacing: 6

    Item {
        id: bar
        objectName: "timelineBar"
        width: root.width
        height: 14

        ContinuousRectangle {
            y: 4
            width: bar.width
            height: 6
            radius: 3
            color: Qt.rgba(1, 1, 1, 0.10)
        }
        ContinuousRectangle {
            objectName: "timelineFill"
            y: 4
            width: Math.max(0, bar.width * root.model.timelineFraction)
            height: 6
            radius: 3
            fillGradient: UnitLinearGradient {
                startPoint: Qt.point(0, 0.5)
                endPoint: Qt.point(1, 0.5)
                GradientStop {
                    position: 0
                    color: Qt.rgba(MatchStyle.green.r, MatchStyle.green.g, MatchStyle.green.b, 0.74)
                }
                GradientStop { position: 1; color: MatchStyle.green }
            }
        }
        Repeater {
            model: KeyedListModel {
                keyName: "id"
                rows: root.model.majorEvents
            }
            delegate: Capsule {
                required property var modelData
                readonly property color accent: modelData.accentColor
                visible: modelData.minute <= root.model.currentMinute
                width: modelData.markerDiameter
                height: width
                x: bar.width * modelData.fraction - width / 2
                y: 3 - height / 2
                color: accent
                shadows: [{ color: Qt.rgba(accent.r, accent.g, accent.b, 0.6), radius: 4, x: 0, y: 0 }]
            }
        }
        Rectangle {
            x: bar.width / 2 - 0.5
            y: 3 - 7
            width: 1
            height: 14
            color: Qt.rgba(1, 1, 1, 0.30)
        }
    }
    Item {
        width: root.width
        height: htLabel.implicitHeight
        Text {
            anchors.left: parent.left
            text: "0'"
            color: Qt.rgba(1, 1, 1, 0.4)
            font: AppFont.styled(AppFont.Caption2, 11)
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            id: htLabel
            text: "HT"
            color: Qt.rgba(1, 1, 1, 0.4)
            font: AppFont.styled(AppFont.Caption2, 11, AppFont.Bold)
        }
        Text {
            anchors.right: parent.right
            text: "90'"
            color: Qt.rgba(1, 1, 1, 0.4)
            font: AppFont.styled(AppFont.Caption2, 11)
        }
    }
}
