import QtQuick
import Ostrel.Ui

// A stat tile of the team builder: an icon, the upper-cased title, a big value and a detail line,
// underlined in the accent. With `interactive` it reports taps through `tapped`.
Item {
    id: root

    property string title
    property string value
    property string detail
    property string icon
    property color accent: "white"
    property bool interactive: false

    signal tapped()

    implicitHeight: Math.max(66, row.implicitHeight + 18)

    ContinuousRectangle {
        anchors.fill: parent
        radius: 17
        color: Qt.rgba(0, 0, 0, 0.54)
        strokeColor: Qt.rgba(1, 1, 1, 0.10)
        strokeWidth: 1
    }
    Row {
        id: row
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: 10
        anchors.rightMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        spacing: 8

        Item {
            width: 22
            height: 22
            anchors.verticalCenter: parent.verticalCenter
            SymbolIcon {
                anchors.centerIn: parent
                systemName: root.icon
                size: 14
                color: root.accent
            }
        }
        Column {
            width: row.width - 30
            spacing: 2
            anchors.verticalCenter: parent.verticalCenter
            Text {
                width: parent.width
                text: root.title.toUpperCase()
                color: Qt.rgba(1, 1, 1, 0.58)
                font: AppFont.font(10, AppFont.Heavy)
                elide: Text.ElideRight
                textFormat: Text.PlainText
            }
            Text {
                width: parent.width
                height: 22
                text: root.value
                color: "white"
                font: AppFont.font(18, AppFont.Heavy)
                fontSizeMode: Text.HorizontalFit
                minimumPixelSize: 18 * 0.72
                elide: Text.ElideRight
                textFormat: Text.PlainText
            }
            Text {
                width: parent.width
                height: 13
                text: root.detail
                color: Qt.rgba(root.accent.r, root.accent.g, root.accent.b, 0.96)
                font: AppFont.font(10, AppFont.Semibold)
                fontSizeMode: Text.HorizontalFit
                minimumPixelSize: 10 * 0.62
                elide: Text.ElideRight
                textFormat: Text.PlainText
            }
        }
    }
    Capsule {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.leftMargin: 12
        anchors.rightMargin: 12
        height: 2
        color: Qt.rgba(root.accent.r, root.accent.g, root.accent.b, 0.24)
    }
    MouseArea {
        anchors.fill: parent
        enabled: root.interactive
        onClicked: root.tapped()
    }
}
