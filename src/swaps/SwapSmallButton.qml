import QtQuick
import QtQuick.Controls as C
import Ostrel.Ui

// The secondary capsule button of the swap workspace: white label on black 0.34, darker (0.52)
// while pressed, a faint white outline. A disabled one is not dimmed.
C.AbstractButton {
    id: root

    property font labelFont: AppFont.font(11, AppFont.Heavy)

    leftPadding: 12
    rightPadding: 12
    topPadding: 8
    bottomPadding: 8

    contentItem: Text {
        text: root.text
        textFormat: Text.PlainText
        color: "white"
        font: root.labelFont
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
    background: Capsule {
        objectName: "smallButtonCapsule"
        color: Qt.rgba(0, 0, 0, root.pressed ? 0.52 : 0.34)
        strokeColor: Qt.rgba(1, 1, 1, 0.1)
        strokeWidth: 1
    }
}
