import QtQuick
import Ostrel.Ui
import Ostrel.Cards
import Ostrel.H2H
import Qt5Compat.GraphicalEffects as GE

// The random matchmaking card: the hero artwork, whether a challenge is pending, and Find
// Opponent.
Item {
    id: root

    property QtObject lobby
    property bool compact: true
    function pick(compactValue, regularValue) { return compact ? compactValue : regularValue }

    readonly property bool invitePending: !!(lobby && lobby.waitingInviteId)
    readonly property bool canFind: !!(lobby && lobby.canFindOpponent)
    readonly property real padding: pick(13, 16)
    readonly property color statusColor: invitePending ? H2HLobbyPalette.gold
                                                       : H2HLobbyPalette.green

    implicitHeight: pick(132, 168)

    ContinuousRectangle {
        anchors.fill: parent
        radius: root.pick(18, 22)
        color: "black"
        shadows: [{ color: Qt.rgba(0, 0, 0, 0.26), radius: 14, x: 0, y: 10 }]
    }
    Item {
        id: art
        anchors.fill: parent
        layer.enabled: true
        layer.effect: GE.OpacityMask {
            maskSource: ContinuousRectangle {
                width: art.width
                height: art.height
                radius: root.pick(18, 22)
                color: "black"
            }
        }
        H2HAssetImage {
            anchors.fill: parent
            name: "h2hMatchCentreHeroWide"
            fillMode: DecodedImage.Fill
            fallbackColors: [H2HLobbyPalette.fallbackDark, H2HLobbyPalette.fallbackGreen]
        }
        Rectangle {
            anchors.fill: parent
            gradient: Gradient {
                orientation: Gradient.Horizontal
                GradientStop { position: 0; color: Qt.rgba(0, 0, 0, 0.82) }
                GradientStop { position: 0.5; color: Qt.rgba(0, 0, 0, 0.34) }
                GradientStop { position: 1; color: Qt.rgba(0, 0, 0, 0.80) }
            }
        }
        Rectangle {
            anchors.fill: parent
            gradient: Gradient {
                GradientStop { position: 0; color: Qt.rgba(0, 0, 0, 0.10) }
                GradientStop { position: 1; color: Qt.rgba(0, 0, 0, 0.72) }
            }
        }
    }
    ContinuousRectangle {
        anchors.fill: parent
        radius: root.pick(18, 22)
        strokeColor: Qt.rgba(H2HLobbyPalette.green.r, H2HLobbyPalette.green.g,
                             H2HLobbyPalette.green.b, 0.24)
        strokeWidth: 1
    }

    Column {
        x: root.padding
        width: Math.max(root.width - 2 * root.padding, 0)
        anchors.bottom: parent.bottom
        anchors.bottomMargin: root.padding
        spacing: 10

        Row {
            spacing: 8
            Rectangle {
                anchors.verticalCenter: parent.verticalCenter
                width: 8
                height: 8
                radius: 4
                color: root.statusColor
            }
            H2HText {
                objectName: "queueStatus"
                anchors.verticalCenter: parent.verticalCenter
                text: root.invitePending ? "Invite Pending" : "Queue Open"
                color: root.statusColor
                font: AppFont.styled(AppFont.Caption, 12, AppFont.Heavy)
            }
        }

        Item {
            id: findButton
            objectName: "findOpponentButton"
            width: parent.width
            height: findRow.implicitHeight + 2 * root.pick(13, 14)
            enabled: root.canFind
            Accessible.role: Accessible.Button
            Accessible.name: "Find Opponent"
            readonly property color foreground: enabled ? "white" : Qt.rgba(1, 1, 1, 0.52)

            ContinuousRectangle {
                anchors.fill: parent
                radius: 15
                fillGradient: UnitLinearGradient {
                    startPoint: Qt.point(0, 0.5)
                    endPoint: Qt.point(1, 0.5)
                    GradientStop {
                        position: 0
                        color: findButton.enabled ? Qt.rgba(0.12, 0.26, 0.12, 0.94)
                                                  : Qt.rgba(1, 1, 1, 0.09)
                    }
                    GradientStop {
                        position: 1
                        color: findButton.enabled
                               ? Qt.rgba(H2HLobbyPalette.green.r, H2HLobbyPalette.green.g,
                                         H2HLobbyPalette.green.b, 0.74)
                               : Qt.rgba(1, 1, 1, 0.05)
                    }
                }
                strokeColor: findButton.enabled
                             ? Qt.rgba(H2HLobbyPalette.green.r, H2HLobbyPalette.green.g,
                                       H2HLobbyPalette.green.b, 0.42)
                             : Qt.rgba(1, 1, 1, 0.08)
                strokeWidth: 1
            }
            Item {
                id: findRow
                x: 16
                width: parent.width - 32
                anchors.verticalCenter: parent.verticalCenter
                implicitHeight: findTitle.implicitHeight
                H2HText {
                    id: findTitle
                    anchors.left: parent.left
                    anchors.right: findSymbol.left
                    anchors.rightMargin: 10
                    anchors.verticalCenter: parent.verticalCenter
                    text: "Find Opponent"
                    minimumScale: 0.74
                    color: findButton.foreground
                    font: AppFont.font(root.pick(16, 18), AppFont.Black)
                }
                SymbolIcon {
                    id: findSymbol
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    systemName: "person.2.fill"
                    size: 12
                    color: findButton.foreground
                }
            }
            TapHandler {
                gesturePolicy: TapHandler.ReleaseWithinBounds
                onTapped: if (root.lobby) root.lobby.findOpponent()
            }
        }
    }
}
