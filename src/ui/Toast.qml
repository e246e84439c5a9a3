import QtQuick
import Ostrel.Ui

// A toast banner: a dark capsule with an optional symbol and one or two lines of text. It is
// shown while `message` is not empty, sliding in from the top edge with a fade; it keeps the
// last text while it leaves. When and how long it shows is the screen's business.
Presence {
    id: root

    property string message
    property string systemName
    property color tint: "white"
    property real maximumWidth: 360

    // The text on screen: the message, kept while the banner animates away.
    property string shownMessage: message
    onMessageChanged: if (message !== "") shownMessage = message

    shown: message !== ""
    edge: Qt.TopEdge
    response: 0.3
    dampingFraction: 0.9

    implicitWidth: banner.width
    implicitHeight: banner.height

    Capsule {
        id: banner

        width: Math.min(root.maximumWidth, row.implicitWidth + 36)
        height: Math.max(44, row.implicitHeight + 20)
        color: Qt.rgba(0.09, 0.09, 0.1, 0.94)
        strokeColor: Qt.rgba(1, 1, 1, 0.14)
        strokeWidth: 1
        shadows: [{ color: Qt.rgba(0, 0, 0, 0.4), radius: 12, x: 0, y: 6 }]

        Row {
            id: row

            anchors.centerIn: parent
            width: Math.min(implicitWidth, banner.width - 36)
            spacing: 8

            SymbolIcon {
                anchors.verticalCenter: parent.verticalCenter
                visible: root.systemName !== ""
                systemName: root.systemName
                size: 18
                color: root.tint
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                width: Math.min(implicitWidth, root.maximumWidth - 36
                                - (root.systemName !== "" ? 26 : 0))
                text: root.shownMessage
                color: "white"
                font: AppFont.font(14, AppFont.Semibold)
                wrapMode: Text.WordWrap
                maximumLineCount: 2
                elide: Text.ElideRight
                textFormat: Text.PlainText
            }
        }
    }
}
