import QtQuick
import Ostrel.Ui

// A cell of the required-cards sheet: the card (badge: the copies the swap takes, from 2 up) and
// how many of them the user's extras cover (`covered`: the extras left to this requirement by
// the swap's earlier ones of the same card) as `extrasText` says, white when covered, else red.
Column {
    id: root

    required property QtObject viewModel
    required property string cardId
    required property int needed
    required property int covered
    required property string extrasText
    property size cardSize: Qt.size(104, 150)
    readonly property bool ready: covered >= needed

    spacing: 8

    SwapCardPreview {
        anchors.horizontalCenter: parent.horizontalCenter
        width: root.cardSize.width
        height: root.cardSize.height
        viewModel: root.viewModel
        cardId: root.cardId
        cardCount: root.needed
        isInteractive: true
    }
    Text {
        textFormat: Text.PlainText
        objectName: "extrasText"
        anchors.horizontalCenter: parent.horizontalCenter
        text: root.extrasText
        color: root.ready ? "white" : Qt.rgba(1, 0.23, 0.19, 0.9)
        font: AppFont.font(12, AppFont.Heavy)
    }
}
