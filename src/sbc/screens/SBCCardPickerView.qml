import QtQuick
import Ostrel.Ui
import Ostrel.Cards

// The eligible owned cards for one slot, those that play its position first.
Rectangle {
    id: root

    required property var candidates
    property string emptyText
    signal picked(string cardId)
    signal closeRequested()

    color: "#101014"

    Text {
        anchors.centerIn: parent
        visible: root.candidates.length === 0
        text: root.emptyText
        color: Qt.rgba(1, 1, 1, 0.7)
        font: AppFont.font(15, AppFont.Semibold)
    }

    GridView {
        id: grid
        anchors.fill: parent
        anchors.margins: 14
        anchors.topMargin: 56
        clip: true
        cellWidth: width / Math.max(3, Math.floor(width / 110))
        cellHeight: cellWidth * 1.5
        model: root.candidates
        delegate: Item {
            required property var modelData
            width: grid.cellWidth
            height: grid.cellHeight
            LightCardTile {
                anchors.fill: parent
                anchors.margins: 4
                item: parent.modelData.item || null
            }
            MouseArea {
                anchors.fill: parent
                onClicked: root.picked(parent.modelData.cardId)
            }
        }
    }

    SymbolIcon {
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 16
        systemName: "xmark"
        size: 20
        color: "white"
        MouseArea {
            anchors.fill: parent
            anchors.margins: -10
            onClicked: root.closeRequested()
        }
    }
}
