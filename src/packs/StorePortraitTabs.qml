import QtQuick
import QtQuick.Controls as C
import Ostrel.Ui

// The three tabs of the store, sharing the row; the selection lives in the store's model.
Row {
    id: root

    property string selectedTab: "today"
    signal select(string tab)

    readonly property color mint: Qt.rgba(0.8, 1.0, 0.78, 1)
    readonly property var tabs: [
        {name: "today", title: "Featured", symbol: "bolt.fill"},
        {name: "mine", title: "Saved", symbol: "bookmark.fill"},
        {name: "tokens", title: "Promo", symbol: "tag.fill"},
    ]

    spacing: 10

    Repeater {
        model: root.tabs

        C.AbstractButton {
            id: tab
            required property var modelData
            readonly property bool selected: root.selectedTab === modelData.name

            objectName: "storeTab_" + modelData.name
            width: (root.width - 2 * root.spacing) / 3
            height: label.implicitHeight + 24
            Accessible.name: modelData.title
            onClicked: root.select(modelData.name)

            background: ContinuousRectangle {
                radius: 16
                color: tab.selected ? Qt.rgba(0.04, 0.15, 0.10, 0.92) : Qt.rgba(0, 0, 0, 0.42)
                strokeColor: tab.selected ? Qt.rgba(0.7, 1.0, 0.72, 0.46) : Qt.rgba(1, 1, 1, 0.10)
                strokeWidth: 1
            }
            contentItem: Item {
                Row {
                    id: label
                    anchors.centerIn: parent
                    spacing: 7
                    SymbolIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        systemName: tab.modelData.symbol
                        size: 14
                        color: tab.selected ? root.mint : Qt.rgba(1, 1, 1, 0.66)
                    }
                    Text {
                        textFormat: Text.PlainText
                        anchors.verticalCenter: parent.verticalCenter
                        text: tab.modelData.title
                        color: tab.selected ? root.mint : Qt.rgba(1, 1, 1, 0.66)
                        font: AppFont.font(14, AppFont.Heavy)
                    }
                }
            }
        }
    }
}
