import QtQuick
import QtQuick.Controls as C
import Ostrel.Ui

// The builder's secondary button: a heavy label with a symbol on a dark rounded plate outlined
// in the accent, darker and a little smaller while pressed.
C.AbstractButton {
    id: root

    property color accent: "cyan"
    property string systemName
    property bool isPad: false

    implicitHeight: label.implicitHeight + 2 * (isPad ? 10 : 12)
    implicitWidth: label.implicitWidth + 24
    scale: pressed ? 0.985 : 1

    Behavior on scale {
        Timed { curve: Timed.EaseOut; seconds: 0.14 }
    }

    background: ContinuousRectangle {
        radius: 18
        color: Qt.rgba(0, 0, 0, root.pressed ? 0.58 : 0.44)
        strokeColor: Qt.rgba(root.accent.r, root.accent.g, root.accent.b, 0.28)
        strokeWidth: 1
        Behavior on color {
            ColorAnimation { duration: 140; easing.type: Easing.OutQuad }
        }
    }
    contentItem: Item {
        Row {
            id: label
            anchors.centerIn: parent
            width: Math.min(implicitWidth, parent.width - 24)
            spacing: 6
            SymbolIcon {
                visible: root.systemName !== ""
                anchors.verticalCenter: parent.verticalCenter
                systemName: root.systemName
                size: 13
                color: Qt.rgba(1, 1, 1, 0.94)
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: root.text
                textFormat: Text.PlainText
                color: Qt.rgba(1, 1, 1, 0.94)
                font: AppFont.font(13, AppFont.Heavy)
                maximumLineCount: 1
                fontSizeMode: Text.HorizontalFit
                minimumPixelSize: 13 * 0.68
            }
        }
    }
}
