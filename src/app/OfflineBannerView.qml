import QtQuick
import Ostrel.Ui

// The offline banner: a capsule saying there is no internet connection, 10 points below the top
// and 16 in from the sides. It lets touches through.
Item {
    id: root

    property string text
    // What the capsule's material blurs, when given.
    property Item backdrop: null

    implicitWidth: capsule.width + 32
    implicitHeight: capsule.height + 10

    Item {
        id: capsule

        x: (root.width - width) / 2
        y: 10
        width: Math.min(row.implicitWidth + 28, root.width - 32)
        height: row.implicitHeight + 16

        MaterialBackground {
            anchors.fill: parent
            thickness: MaterialBackground.UltraThin
            radius: height / 2
            backdrop: root.backdrop
        }
        Capsule {
            anchors.fill: parent
            strokeColor: Qt.rgba(1, 1, 1, 0.16)
            strokeWidth: 1
        }
        Row {
            id: row
            anchors.centerIn: parent
            spacing: 10
            SymbolIcon {
                anchors.verticalCenter: parent.verticalCenter
                systemName: "wifi.slash"
                size: 14
                color: "white"
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: root.text
                color: "white"
                font: AppFont.font(14, AppFont.Semibold)
                textFormat: Text.PlainText
            }
        }
    }
}
