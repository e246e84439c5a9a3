import QtQuick
import Ostrel.Ui

// The busy overlay while the signed-in screens are prepared: the screen dimmed, and a card with
// the caption over an indeterminate progress bar. It takes every touch.
Item {
    id: root

    property string caption
    // What the card's material blurs (the screen below), when given.
    property Item backdrop: null

    MouseArea {
        anchors.fill: parent
        hoverEnabled: true
    }

    Rectangle {
        anchors.fill: parent
        color: Qt.rgba(0, 0, 0, 0.28)
    }

    Item {
        id: card

        anchors.centerIn: parent
        width: Math.min(320, root.width)
        height: column.implicitHeight + 32

        MaterialBackground {
            anchors.fill: parent
            thickness: MaterialBackground.UltraThin
            radius: 14
            backdrop: root.backdrop
        }
        ContinuousRectangle {
            anchors.fill: parent
            radius: 14
            strokeColor: Qt.rgba(1, 1, 1, 0.3)
            strokeWidth: 1
        }

        Column {
            id: column

            x: 16
            y: 16
            width: card.width - 32
            spacing: 12

            Text {
                objectName: "loadingCaption"
                text: root.caption
                color: "white"
                font: AppFont.styled(AppFont.Footnote, 13, AppFont.Semibold)
                textFormat: Text.PlainText
            }

            // Indeterminate: a segment sweeping along the track.
            Item {
                width: parent.width
                height: 4
                clip: true

                Rectangle {
                    anchors.fill: parent
                    radius: height / 2
                    color: Qt.rgba(1, 1, 1, 0.2)
                }
                Rectangle {
                    id: segment
                    width: parent.width * 0.35
                    height: parent.height
                    radius: height / 2
                    color: "white"
                    NumberAnimation on x {
                        running: root.visible && !Motion.reduceMotion
                        loops: Animation.Infinite
                        from: -segment.width
                        to: card.width - 32
                        duration: 1100
                        easing.type: Easing.InOutQuad
                    }
                }
            }
        }
    }
}
