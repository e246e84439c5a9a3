import QtQuick
import QtQuick.Controls as C
import Ostrel.Ui

// The dimming overlay over a screen while an invite the player sent waits for acceptance: a
// card with a pulsing bar and "Cancel Invite".
Item {
    id: root

    signal cancel()

    property bool pulse: false
    Component.onCompleted: pulse = true

    Rectangle {
        anchors.fill: parent
        color: Qt.rgba(0, 0, 0, 0.6)
    }
    MouseArea { anchors.fill: parent }  // the screen below takes no taps

    ContinuousRectangle {
        anchors.centerIn: parent
        width: root.width
        height: card.implicitHeight + 48
        radius: 18
        color: Qt.rgba(0, 0, 0, 0.85)

        Column {
            id: card
            anchors.centerIn: parent
            width: parent.width - 48
            spacing: 20

            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                text: "Waiting for acceptance..."
                color: "white"
                font: AppFont.styled(AppFont.Headline, 17, AppFont.Semibold)
            }

            Item {
                width: parent.width
                height: 10
                ContinuousRectangle {
                    id: bar
                    x: 40
                    width: parent.width - 80
                    height: 10
                    radius: 8
                    color: "#30d158"
                    transform: Scale {
                        origin.x: bar.width / 2
                        xScale: barPhase.value
                    }
                    opacity: 0.6 + 0.4 * (barPhase.value - 0.3) / 0.7
                }
                QtObject {
                    id: barPhase
                    property real value: 0.3
                }
                SequentialAnimation {
                    running: root.pulse && !Motion.reduceMotion
                    loops: Animation.Infinite
                    NumberAnimation { target: barPhase; property: "value"; from: 0.3; to: 1; duration: 800; easing.type: Easing.InOutQuad }
                    NumberAnimation { target: barPhase; property: "value"; from: 1; to: 0.3; duration: 800; easing.type: Easing.InOutQuad }
                }
            }

            C.AbstractButton {
                objectName: "cancelInviteButton"
                anchors.horizontalCenter: parent.horizontalCenter
                implicitWidth: label.implicitWidth + 40
                implicitHeight: label.implicitHeight + 20
                onClicked: root.cancel()
                background: ContinuousRectangle { radius: 12; color: Qt.rgba(1, 1, 1, 0.15) }
                contentItem: Text {
                    id: label
                    text: "Cancel Invite"
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    color: "white"
                    font.pixelSize: 17
                    font.weight: Font.DemiBold
                }
            }
        }
    }
}
