import QtQuick
import QtQuick.Controls as C
import Ostrel.Ui
import Ostrel.Cards

// The opener's header row: close button, title and the coin balance chip. `subtitle`, `cards`
// and `price` are carried and not shown.
Item {
    id: root

    property string title
    property string subtitle
    property string coins
    property string cards
    property string price
    property color accent: "white"
    property var metrics: ({})
    signal close()

    readonly property bool pad: metrics.isPad === true
    readonly property real s: metrics.scale !== undefined ? metrics.scale : 1

    implicitHeight: Math.max(closeButton.height, chip.height, titleText.implicitHeight)

    C.AbstractButton {
        id: closeButton
        objectName: "openerCloseButton"
        anchors.verticalCenter: parent.verticalCenter
        width: root.pad ? 62 : 50 * root.s
        height: width
        Accessible.name: "Close"
        onClicked: root.close()
        background: ContinuousRectangle {
            radius: width / 2
            color: Qt.rgba(0, 0, 0, 0.52)
            strokeColor: Qt.rgba(1, 1, 1, 0.14)
            strokeWidth: 1
        }
        contentItem: Item {
            SymbolIcon {
                anchors.centerIn: parent
                systemName: "chevron.left"
                size: root.pad ? 25 : Math.max(19 * root.s, 19)
                color: "white"
            }
        }
    }

    Text {
        id: titleText
        anchors.left: closeButton.right
        anchors.leftMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        width: Math.min(implicitWidth, chip.x - 6 - 12 - x)
        text: root.title
        textFormat: Text.PlainText
        color: "white"
        font: AppFont.font(root.pad ? 46 : Math.max(28 * root.s, 28), AppFont.Heavy)
        maximumLineCount: 1
        elide: Text.ElideRight
    }

    Item {
        id: chip
        objectName: "openerCoinChip"
        readonly property real maxWidth: root.width - closeButton.width - 12 - 6 - 12
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        width: Math.min(chipRow.implicitWidth + 2 * padding, maxWidth)
        height: root.pad ? 56 : 44 * root.s
        readonly property real padding: root.pad ? 18 : 12

        Capsule {
            anchors.fill: parent
            color: Qt.rgba(0, 0, 0, 0.54)
            strokeColor: Qt.rgba(root.accent.r, root.accent.g, root.accent.b, 0.24)
            strokeWidth: 1
        }
        Row {
            id: chipRow
            anchors.centerIn: parent
            spacing: 7
            CoinAssetImage {
                anchors.verticalCenter: parent.verticalCenter
                size: root.pad ? 26 : 20 * root.s
            }
            Text {
                id: coinText
                objectName: "openerCoinText"
                readonly property real baseSize: root.pad ? 24 : Math.max(15 * root.s, 15)
                anchors.verticalCenter: parent.verticalCenter
                width: Math.min(implicitWidth, chip.maxWidth - 2 * chip.padding - 7 - (root.pad ? 26 : 20 * root.s))
                text: root.coins
                textFormat: Text.PlainText
                color: "white"
                font: AppFont.font(baseSize, AppFont.Heavy)
                fontSizeMode: Text.HorizontalFit
                minimumPixelSize: baseSize * 0.75
                maximumLineCount: 1
                elide: Text.ElideRight
            }
        }
    }
}
