import QtQuick
import Ostrel.Ui
import Ostrel.H2H

// An empty state: badge, title and message.
Column {
    id: root

    property string badge
    property color badgeColor: "white"
    property string title
    property string message

    spacing: 8

    H2HText {
        width: root.width
        text: root.badge
        color: root.badgeColor
        font: AppFont.tracked(AppFont.styled(AppFont.Caption2, 11, AppFont.Heavy), 1.8)
    }
    H2HText {
        width: root.width
        text: root.title
        font: AppFont.font(20, AppFont.Heavy)
    }
    H2HText {
        width: root.width
        wrapMode: Text.WordWrap
        text: root.message
        color: H2HLobbyPalette.mutedWhite
        font: AppFont.styled(AppFont.Subheadline, 15, AppFont.Medium)
    }
}
