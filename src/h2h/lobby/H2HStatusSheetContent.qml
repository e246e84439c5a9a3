import QtQuick
import Ostrel.Ui
import Ostrel.H2H

// The content of the lobby's searching and waiting sheets: the backdrop in the accent, then a
// card with the status tile, the headline and one filled red action.
Item {
    id: root

    property bool compact: true
    property color accent: H2HLobbyPalette.green
    property string systemName
    property string title
    property string subtitle
    property string actionSymbol: "xmark"
    property string actionTitle
    function pick(compactValue, regularValue) { return compact ? compactValue : regularValue }

    signal actionClicked()

    H2HPhoneBackdrop {
        anchors.fill: parent
        visible: root.compact
        accent: root.accent
    }
    H2HGeneratedBackdrop {
        anchors.fill: parent
        visible: !root.compact
        imageName: "h2hMatchCentreTunnelPortrait"
        accent: root.accent
    }

    Item {
        id: card
        anchors.centerIn: parent
        width: root.width - 48
        height: content.implicitHeight + 44

        H2HPanelBackground {
            anchors.fill: parent
            radius: 30
            strokeColor: Qt.rgba(1, 1, 1, 0.11)
            strokeWidth: 1
            shadows: [root.compact ? { color: Qt.rgba(0, 0, 0, 0.2), radius: 10, x: 0, y: 7 }
                                   : { color: Qt.rgba(0, 0, 0, 0.26), radius: 14, x: 0, y: 10 }]
        }
        Column {
            id: content
            anchors.horizontalCenter: parent.horizontalCenter
            y: 22
            width: Math.min(420, card.width - 44)
            spacing: 18
            H2HStatusIconTile {
                anchors.horizontalCenter: parent.horizontalCenter
                systemName: root.systemName
                accent: root.accent
            }
            H2HStatusHeadline {
                width: parent.width
                title: root.title
                subtitle: root.subtitle
            }
            H2HPillButton {
                objectName: "statusSheetAction"
                width: parent.width
                systemName: root.actionSymbol
                title: root.actionTitle
                filled: true
                accent: H2HLobbyPalette.red
                onClicked: root.actionClicked()
            }
        }
    }
}
