import QtQuick
import Ostrel.Ui
import Ostrel.H2H

// A status card's title and live subtitle, centred.
Column {
    id: root

    property string title
    property string subtitle

    spacing: 8

    H2HText {
        width: root.width
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
        text: root.title
        font: AppFont.font(28, AppFont.Black)
    }
    H2HText {
        objectName: "statusSubtitle"
        width: root.width
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
        text: root.subtitle
        color: H2HLobbyPalette.mutedWhite
        font: AppFont.styled(AppFont.Headline, 17, AppFont.Medium)
    }
}
