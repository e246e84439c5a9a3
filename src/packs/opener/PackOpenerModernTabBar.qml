import QtQuick
import QtQuick.Controls as C
import Ostrel.Ui

// The capsule switch between the catalogue and the saved packs. It offers PACKS and MY PACKS
// only and reports the tapped tab; `selected` moves when the caller passes it back.
Item {
    id: root

    // "PACKS", "PICKS" or "MY PACKS".
    property string selected: "PACKS"
    property color accent: "white"
    property var metrics: ({})
    signal select(string tab)

    readonly property real s: metrics.scale !== undefined ? metrics.scale : 1
    readonly property real verticalPadding: metrics.tabVerticalPadding !== undefined ? metrics.tabVerticalPadding : 14
    readonly property var tabs: ["PACKS", "MY PACKS"]

    implicitHeight: row.implicitHeight + 12

    Capsule {
        anchors.fill: parent
        color: Qt.rgba(0, 0, 0, 0.34)
        strokeColor: Qt.rgba(1, 1, 1, 0.06)
        strokeWidth: 1
    }
    Row {
        id: row
        anchors.fill: parent
        anchors.margins: 6
        spacing: 10
        Repeater {
            model: root.tabs
            C.AbstractButton {
                id: tab
                required property string modelData
                readonly property bool isSelected: root.selected === modelData
                objectName: "openerTab_" + modelData
                width: (row.width - row.spacing) / 2
                implicitHeight: label.implicitHeight + 2 * root.verticalPadding
                Accessible.name: modelData
                onClicked: root.select(modelData)
                background: Capsule {
                    color: tab.isSelected ? root.accent : Qt.rgba(1, 1, 1, 0.08)
                }
                contentItem: Item {
                    Text {
                        textFormat: Text.PlainText
                        id: label
                        readonly property real baseSize: Math.max(13 * root.s, 13)
                        anchors.centerIn: parent
                        width: Math.min(implicitWidth, tab.width - 12)
                        horizontalAlignment: Text.AlignHCenter
                        text: tab.modelData
                        color: tab.isSelected ? "black" : Qt.rgba(1, 1, 1, 0.72)
                        font: AppFont.font(baseSize, AppFont.Heavy)
                        fontSizeMode: Text.HorizontalFit
                        minimumPixelSize: baseSize * 0.72
                        maximumLineCount: 1
                        elide: Text.ElideRight
                    }
                }
            }
        }
    }
}
