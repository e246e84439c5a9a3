import QtQuick
import Ostrel.Ui

// A segmented picker: a row of equal segments, one selected, the selection sliding between
// them. `segments` are the labels; a tap selects a segment and reports it with `activated`.
Item {
    id: root

    required property var segments
    property int currentIndex: 0
    property color selectedColor: "#636366"

    signal activated(int index)

    readonly property real segmentWidth: segments.length > 0 ? (width - 4) / segments.length : 0

    implicitWidth: 280
    implicitHeight: 32

    ContinuousRectangle {
        anchors.fill: parent
        radius: 9
        color: Qt.rgba(0.46, 0.46, 0.5, 0.24)
    }

    ContinuousRectangle {
        visible: root.currentIndex >= 0 && root.currentIndex < root.segments.length
        x: 2 + root.currentIndex * root.segmentWidth
        y: 2
        width: root.segmentWidth
        height: root.height - 4
        radius: 7
        color: root.selectedColor
        shadows: [{ color: Qt.rgba(0, 0, 0, 0.12), radius: 4, x: 0, y: 3 }]

        Behavior on x {
            enabled: !Motion.reduceMotion
            Spring { response: 0.3; dampingFraction: 0.9; epsilon: 0.25 }
        }
    }

    Row {
        x: 2
        y: 2

        Repeater {
            model: root.segments
            delegate: Item {
                id: segment

                required property string modelData
                required property int index

                width: root.segmentWidth
                height: root.height - 4

                Text {
                    anchors.centerIn: parent
                    width: Math.min(implicitWidth, parent.width - 8)
                    text: segment.modelData
                    color: "white"
                    font.pixelSize: 13
                    font.weight: segment.index === root.currentIndex ? Font.DemiBold : Font.Medium
                    elide: Text.ElideRight
                    textFormat: Text.PlainText
                }

                TapHandler {
                    gesturePolicy: TapHandler.ReleaseWithinBounds
                    onTapped: {
                        root.currentIndex = segment.index;
                        root.activated(segment.index);
                    }
                }
            }
        }
    }
}
