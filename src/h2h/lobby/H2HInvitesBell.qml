import QtQuick
import Ostrel.Ui
import Ostrel.H2H

// The invites button's label: a bell tile, red with a count badge while invites are listed.
Item {
    id: root

    property int count: 0
    property bool compact: true
    readonly property bool hasInvites: count > 0

    implicitHeight: compact ? 40 : 48

    ContinuousRectangle {
        anchors.fill: parent
        radius: root.compact ? 14 : 16
        fillGradient: UnitLinearGradient {
            startPoint: Qt.point(0, 0)
            endPoint: Qt.point(1, 1)
            GradientStop {
                position: 0
                color: root.hasInvites ? Qt.rgba(H2HLobbyPalette.red.r, H2HLobbyPalette.red.g,
                                                 H2HLobbyPalette.red.b, 0.74)
                                       : Qt.rgba(1, 1, 1, 0.05)
            }
            GradientStop {
                position: 1
                color: root.hasInvites ? Qt.rgba(H2HLobbyPalette.red.r, H2HLobbyPalette.red.g,
                                                 H2HLobbyPalette.red.b, 0.42)
                                       : Qt.rgba(1, 1, 1, 0.02)
            }
        }
        strokeColor: root.hasInvites ? Qt.rgba(H2HLobbyPalette.red.r, H2HLobbyPalette.red.g,
                                               H2HLobbyPalette.red.b, 0.46)
                                     : Qt.rgba(1, 1, 1, 0.06)
        strokeWidth: 1
    }
    SymbolIcon {
        objectName: "bellSymbol"
        anchors.centerIn: parent
        systemName: root.hasInvites ? "bell.fill" : "bell"
        size: root.compact ? 16 : 18
        color: root.hasInvites ? "white" : Qt.rgba(1, 1, 1, 0.8)
    }
    Rectangle {
        objectName: "bellBadge"
        visible: root.hasInvites
        width: Math.max(18, badgeText.implicitWidth + 8)
        height: 18
        radius: 9
        x: root.width - width + 6
        y: -6
        color: H2HLobbyPalette.red
        border.color: Qt.rgba(0, 0, 0, 0.35)
        border.width: 1
        H2HText {
            id: badgeText
            objectName: "bellBadgeText"
            anchors.centerIn: parent
            text: H2HLobbyFormat.badgeText(root.count)
            minimumScale: 0.75
            font: AppFont.styled(AppFont.Caption2, 11, AppFont.Black)
        }
    }
}
