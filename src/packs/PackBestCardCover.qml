import QtQuick
import QtQuick.Controls as C
import Ostrel.Ui
import Ostrel.Cards

// The best card of an opening on black, with its rating and a continue button: the reveal's
// least form until the cinematic exists.
Item {
    id: root

    property var item: ({})
    property var faceImageData: undefined
    property int rating: 0

    signal finished()

    Rectangle {
        anchors.fill: parent
        color: "black"
    }
    Column {
        anchors.centerIn: parent
        spacing: 24

        PlayerFaceCardView {
            objectName: "bestCard"
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(root.width * 0.7, 320)
            height: width * 1.4
            item: root.item
            faceImageData: root.faceImageData
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: String(root.rating)
            color: "white"
            font: AppFont.font(40, AppFont.Black)
        }
        C.AbstractButton {
            objectName: "continueButton"
            anchors.horizontalCenter: parent.horizontalCenter
            width: 220
            height: 50
            Accessible.name: "Continue"
            onClicked: root.finished()
            background: Capsule {
                color: Qt.rgba(0.30, 1.00, 0.40, 1)
            }
            contentItem: Text {
                text: "CONTINUE"
                color: "black"
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                font: AppFont.font(16, AppFont.Heavy)
            }
        }
    }
}
