import QtQuick
import QtQuick.Controls as C
import Ostrel.Ui

// The floating bar of five icon buttons: home, collection, trading, store, settings.
Item {
    id: root

    property int currentPage: 0
    property int pageCount: 3

    signal home()
    signal collection()
    signal trading()
    signal store()
    signal settings()

    implicitHeight: 64

    ContinuousRectangle {
        anchors.fill: parent
        radius: 22
        color: Qt.rgba(0, 0, 0, 0.66)
        strokeColor: Qt.rgba(1, 1, 1, 0.10)
        strokeWidth: 1
        shadows: [{color: Qt.rgba(0, 0, 0, 0.45), radius: 22, x: 0, y: 12}]
    }

    Row {
        id: items
        anchors.fill: parent
        anchors.margins: 5

        Repeater {
            model: [
                {symbol: "house.fill", selected: root.currentPage === 0, action: root.home},
                {symbol: "shield.fill", selected: false, action: root.collection},
                {symbol: "arrow.left.arrow.right", selected: root.currentPage === 1, action: root.trading},
                {symbol: "cart.fill", selected: false, action: root.store},
                {symbol: "line.3.horizontal", selected: root.currentPage === root.pageCount - 1,
                 action: root.settings},
            ]

            C.AbstractButton {
                required property var modelData
                objectName: "nav_" + modelData.symbol
                width: items.width / 5
                height: items.height
                Accessible.name: modelData.symbol
                onClicked: modelData.action()

                background: ContinuousRectangle {
                    radius: 15
                    color: parent.modelData.selected ? Qt.rgba(0.16, 0.74, 0.78, 1) : "transparent"
                }
                contentItem: Item {
                    SymbolIcon {
                        anchors.centerIn: parent
                        systemName: parent.parent.modelData.symbol
                        size: 18
                        color: parent.parent.modelData.selected ? "black" : Qt.rgba(1, 1, 1, 0.58)
                    }
                }
            }
        }
    }
}
