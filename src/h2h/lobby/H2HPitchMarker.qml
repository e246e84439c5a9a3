import QtQuick
import Ostrel.Ui
import Ostrel.H2H

// One squad slot on the lobby's pitch: position and rating over the name line; dimmed without
// a player.
ContinuousRectangle {
    id: root

    property var marker: ({})
    property bool compact: true
    readonly property bool hasPlayer: !!marker.hasPlayer

    width: compact ? 58 : 78
    height: compact ? 32 : 44
    radius: 7
    color: Qt.rgba(0, 0, 0, hasPlayer ? 0.62 : 0.36)
    strokeColor: hasPlayer ? Qt.rgba(H2HLobbyPalette.gold.r, H2HLobbyPalette.gold.g,
                                     H2HLobbyPalette.gold.b, 0.42)
                           : Qt.rgba(1, 1, 1, 0.12)
    strokeWidth: 1
    shadows: [{ color: Qt.rgba(0, 0, 0, 0.32), radius: 8, x: 0, y: 4 }]

    Column {
        anchors.centerIn: parent
        width: parent.width - 10
        spacing: 2
        Row {
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 4
            H2HText {
                text: root.marker.position || ""
                color: root.hasPlayer ? H2HLobbyPalette.gold : H2HLobbyPalette.mutedWhite
                font: AppFont.weighted(AppFont.font(root.compact ? 7 : 8), Font.Black)
            }
            H2HText {
                text: root.marker.rating || "-"
                color: root.hasPlayer ? Qt.rgba(1, 1, 1, 0.92) : H2HLobbyPalette.mutedWhite
                font: AppFont.weighted(AppFont.font(root.compact ? 7 : 8), Font.Black)
            }
        }
        H2HText {
            objectName: "markerName"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: root.marker.name || "-"
            minimumScale: 0.58
            color: root.hasPlayer ? "white" : Qt.rgba(1, 1, 1, 0.42)
            font: AppFont.weighted(AppFont.font(root.compact ? 8 : 9), Font.ExtraBold)
        }
    }
}
