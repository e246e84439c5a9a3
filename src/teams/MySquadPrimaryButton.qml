import QtQuick
import Ostrel.Ui
import QtQuick.Controls as C

// The team builder's full-width primary button: an accent gradient, dimmed when disabled and
// pressed a little smaller. `contentItem` may be replaced for an icon and text row.
C.AbstractButton {
    id: root

    property color accent: Qt.rgba(0.22, 0.68, 0.58, 1)

    leftPadding: 14
    rightPadding: 14
    topPadding: 13
    bottomPadding: 13
    opacity: enabled ? 1 : 0.52
    scale: pressed ? 0.985 : 1
    font: AppFont.font(15, AppFont.Heavy)
    Behavior on scale { Timed { seconds: 0.14; curve: Timed.EaseOut } }

    contentItem: Text {
        text: root.text
        font: root.font
        color: "white"
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
        textFormat: Text.PlainText
    }
    background: ContinuousRectangle {
        radius: 19
        strokeColor: Qt.rgba(1, 1, 1, 0.20)
        strokeWidth: 1
        fillGradient: UnitLinearGradient {
            startPoint: Qt.point(0, 0)
            endPoint: Qt.point(1, 1)
            GradientStop { position: 0; color: Qt.rgba(root.accent.r, root.accent.g, root.accent.b, root.pressed ? 0.72 : 0.92) }
            GradientStop { position: 1; color: Qt.rgba(0.04, 0.20, 0.16, 0.94) }
        }
    }
}
