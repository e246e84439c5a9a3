import QtQuick
import Ostrel.Ui
import QtQuick.Controls as C

// The team builder's full-width secondary button: a dark fill with an accent rim. It has no
// disabled look.
C.AbstractButton {
    id: root

    property color accent: Qt.rgba(0.22, 0.68, 0.58, 1)
    property string systemName

    leftPadding: 14
    rightPadding: 14
    topPadding: 12
    bottomPadding: 12
    scale: pressed ? 0.985 : 1
    font: AppFont.font(14, AppFont.Heavy)
    Behavior on scale { Timed { seconds: 0.14; curve: Timed.EaseOut } }

    contentItem: Item {
        implicitHeight: label.implicitHeight
        Row {
            anchors.centerIn: parent
            width: Math.min(implicitWidth, parent.width)
            spacing: 6
            SymbolIcon {
                visible: root.systemName !== ""
                systemName: root.systemName
                size: 15
                color: Qt.rgba(1, 1, 1, 0.94)
                anchors.verticalCenter: parent.verticalCenter
            }
            Text {
                id: label
                text: root.text
                font: root.font
                color: Qt.rgba(1, 1, 1, 0.94)
                fontSizeMode: Text.HorizontalFit
                minimumPixelSize: 14 * 0.78
                elide: Text.ElideRight
                textFormat: Text.PlainText
                anchors.verticalCenter: parent.verticalCenter
            }
        }
    }
    background: ContinuousRectangle {
        radius: 18
        color: Qt.rgba(0, 0, 0, root.pressed ? 0.58 : 0.44)
        strokeColor: Qt.rgba(root.accent.r, root.accent.g, root.accent.b, 0.28)
        strokeWidth: 1
    }
}
