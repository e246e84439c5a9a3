import QtQuick
import Ostrel.Ui

// The banner ad for `adUnitID`: the standard 320 x 50 banner. This platform has no ads network,
// so a configured id shows a test banner that says so; an empty id stays blank.
Item {
    id: root

    property string adUnitID

    implicitWidth: 320
    implicitHeight: 50

    Rectangle {
        objectName: "testBanner"
        anchors.centerIn: parent
        width: 320
        height: 50
        visible: root.adUnitID !== ""
        color: "#1b1f24"
        border.color: Qt.rgba(1, 0.8, 0.2, 0.7)
        border.width: 1

        Row {
            anchors.centerIn: parent
            spacing: 10

            Rectangle {
                anchors.verticalCenter: parent.verticalCenter
                width: label.implicitWidth + 12
                height: 20
                radius: 4
                color: Qt.rgba(1, 0.8, 0.2, 1)

                Text {
                    id: label
                    anchors.centerIn: parent
                    text: "TEST AD"
                    color: "black"
                    font: AppFont.font(11, AppFont.Black)
                }
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: "Banner placeholder"
                color: Qt.rgba(1, 1, 1, 0.8)
                font: AppFont.font(13, AppFont.Semibold)
            }
        }
    }
}
