import QtQuick
import QtQuick.Controls as C
import Ostrel.Ui

// The green capsule of "Join" and "Accept".
C.AbstractButton {
    id: root

    property string title
    anchors.verticalCenter: parent ? parent.verticalCenter : undefined
    implicitWidth: label.implicitWidth + 2 * horizontalPadding
    implicitHeight: label.implicitHeight + 14
    background: Capsule { color: "#30d158" }
    contentItem: Text {
        textFormat: Text.PlainText
        id: label
        text: root.title
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        color: "black"
        font.pixelSize: 13
        font.weight: Font.Bold
    }
}
