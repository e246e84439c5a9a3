import QtQuick
import Ostrel.Ui

// A lower panel of the hub: a heading with an optional symbol over its content, on the glass.
MouseArea {
    id: root

    property string title
    property string trailingSystemName
    default property alias content: body.data

    implicitHeight: Math.max(134, column.implicitHeight + 28)

    TradingHubGlass {
        anchors.fill: parent
        cornerRadius: 18
        fillOpacity: 0.52
    }
    Column {
        id: column
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 14
        spacing: 12
        Item {
            width: parent.width
            height: titleText.implicitHeight
            Text {
                id: titleText
                anchors.left: parent.left
                anchors.right: symbol.visible ? symbol.left : parent.right
                anchors.rightMargin: symbol.visible ? 8 : 0
                text: root.title
                color: "white"
                font: AppFont.font(16, AppFont.Heavy)
                elide: Text.ElideRight
                textFormat: Text.PlainText
            }
            SymbolIcon {
                id: symbol
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                visible: root.trailingSystemName.length > 0
                systemName: root.trailingSystemName
                size: 14
                color: Qt.rgba(0.7, 0.86, 0.68, 1)
            }
        }
        Item {
            id: body
            width: parent.width
            implicitHeight: childrenRect.height
            height: implicitHeight
        }
    }
}
