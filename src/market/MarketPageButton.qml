import QtQuick
import Ostrel.Ui

// "Previous" or "Next" of the listing pages; fainter while it cannot be used.
Capsule {
    id: root

    property string text

    signal tapped()

    implicitWidth: label.implicitWidth + 20
    implicitHeight: label.implicitHeight + 14
    width: implicitWidth
    height: implicitHeight
    color: Qt.rgba(1, 1, 1, root.enabled ? 0.16 : 0.08)

    Text {
        textFormat: Text.PlainText
        id: label
        anchors.centerIn: parent
        text: root.text
        color: "white"
        font.pixelSize: 12
        font.weight: Font.DemiBold
    }

    TapHandler { gesturePolicy: TapHandler.ReleaseWithinBounds; onTapped: root.tapped() }
}
