import QtQuick
import Ostrel.Ui

// One of the hub's action tiles: a symbol with its count badge and a title, on the glass card.
MouseArea {
    id: root

    property string title
    property string systemName
    property int badgeCount: 0

    implicitHeight: 112

    TradingHubGlass {
        anchors.fill: parent
        cornerRadius: 18
        fillOpacity: 0.54
    }
    Column {
        anchors.centerIn: parent
        width: parent.width - 16
        spacing: 10
        Item {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 54
            height: 44
            SymbolIcon {
                anchors.centerIn: parent
                systemName: root.systemName
                size: 26
                color: Qt.rgba(0.7, 0.86, 0.68, 1)
            }
            TradingCountBadge {
                objectName: "tileBadge"
                x: parent.width - width / 2 + 7
                y: -4
                count: root.badgeCount
            }
        }
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: root.title
            color: "white"
            font: AppFont.font(14, AppFont.Heavy)
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: 10
            elide: Text.ElideRight
            textFormat: Text.PlainText
        }
    }
}
