import QtQuick
import Ostrel.Ui

// A sheet's top row: "Done" in a light capsule at the trailing end.
Item {
    id: root

    property real topPadding: 0
    signal done()

    implicitHeight: topPadding + doneLabel.implicitHeight + 12

    MouseArea {
        objectName: "sheetDone"
        anchors.right: parent.right
        y: root.topPadding
        width: doneLabel.implicitWidth + 28
        height: doneLabel.implicitHeight + 12
        onClicked: root.done()
        Capsule {
            anchors.fill: parent
            color: Qt.rgba(1, 1, 1, 0.12)
        }
        Text {
            id: doneLabel
            anchors.centerIn: parent
            text: qsTr("Done")
            color: "white"
            font: AppFont.styled(AppFont.Headline, 17, AppFont.Semibold)
        }
    }
}
