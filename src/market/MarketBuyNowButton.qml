import QtQuick
import Ostrel.Ui

// Buy Now: green while it can be tapped; a spinner and "Buying..." while its purchase runs; dimmed
// and deaf for a listing that cannot be bought.
Capsule {
    id: root

    property bool busy: false
    property bool available: true
    property var texts: ({})

    signal tapped()

    implicitWidth: row.implicitWidth + 24
    implicitHeight: row.implicitHeight + 16
    color: Qt.rgba(0.2, 0.78, 0.35, root.busy || !root.available ? 0.35 : 0.8)

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 6

        ProgressSpinner {
            anchors.verticalCenter: parent.verticalCenter
            visible: root.busy
            size: 14
            color: "white"
        }
        Text {
            textFormat: Text.PlainText
            anchors.verticalCenter: parent.verticalCenter
            text: root.busy ? (root.texts.buying || "") : (root.texts.buyNow || "")
            color: "white"
            font.pixelSize: 12
            font.weight: Font.DemiBold
        }
    }

    TapHandler {
        gesturePolicy: TapHandler.ReleaseWithinBounds
        enabled: !root.busy && root.available
        onTapped: root.tapped()
    }
}
