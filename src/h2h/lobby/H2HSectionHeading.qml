import QtQuick
import Ostrel.Ui
import Ostrel.H2H

// An eyebrow, a title and an optional subtitle, stacked.
Column {
    id: root

    property string eyebrow
    property color eyebrowColor: "white"
    property real eyebrowSpacing: 1.5
    property string title
    property real titleSize: 20
    property string subtitle
    property int subtitleStyle: AppFont.Callout
    property real subtitleSize: 16

    spacing: 4

    H2HText {
        width: root.width
        text: root.eyebrow
        color: root.eyebrowColor
        font: AppFont.tracked(AppFont.styled(AppFont.Caption2, 11, AppFont.Heavy),
                              root.eyebrowSpacing)
    }
    H2HText {
        width: root.width
        text: root.title
        font: AppFont.font(root.titleSize, AppFont.Black)
    }
    H2HText {
        width: root.width
        visible: root.subtitle !== ""
        wrapMode: Text.WordWrap
        text: root.subtitle
        color: H2HLobbyPalette.mutedWhite
        font: AppFont.styled(root.subtitleStyle, root.subtitleSize, AppFont.Medium)
    }
}
