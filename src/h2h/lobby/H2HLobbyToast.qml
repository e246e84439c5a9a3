import QtQuick
import Ostrel.Ui
import Ostrel.H2H

// The lobby's toast: a bell and at most two lines on a dark capsule with a red outline. It fades
// and grows in while `message` is set (an empty text still shows) and keeps its text as it
// leaves.
Presence {
    id: root

    property var message: null
    property string shownMessage
    readonly property bool hasMessage: message !== null && message !== undefined
    onMessageChanged: if (message !== null && message !== undefined) shownMessage = message

    shown: hasMessage
    scaleFrom: 0.94
    response: 0.18
    dampingFraction: 1
    hideSeconds: 0.18

    // The widest the message may be: the screen less the outer padding, the insets and the bell.
    readonly property real maximumTextWidth: Math.max(0, (parent ? parent.width : 390) - 48 - 36 - 22)

    implicitWidth: capsule.width
    implicitHeight: capsule.height

    Capsule {
        id: capsule
        width: row.implicitWidth + 36
        height: row.implicitHeight + 26
        color: Qt.rgba(0, 0, 0, 0.82)
        strokeColor: Qt.rgba(H2HLobbyPalette.red.r, H2HLobbyPalette.red.g,
                             H2HLobbyPalette.red.b, 0.45)
        strokeWidth: 1
        shadows: [{ color: Qt.rgba(0, 0, 0, 0.4), radius: 18, x: 0, y: 12 }]

        Row {
            id: row
            anchors.centerIn: parent
            spacing: 10
            SymbolIcon {
                anchors.verticalCenter: parent.verticalCenter
                systemName: "bell.fill"
                size: 12
                color: H2HLobbyPalette.red
            }
            H2HText {
                objectName: "toastText"
                anchors.verticalCenter: parent.verticalCenter
                width: Math.min(implicitWidth, root.maximumTextWidth)
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                maximumLineCount: 2
                text: root.shownMessage
                font: AppFont.styled(AppFont.Callout, 16, AppFont.Heavy)
            }
        }
    }
}
