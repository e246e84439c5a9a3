import QtQuick
import QtQuick.Layouts
import Ostrel.Ui
import Ostrel.Sbc

// The Complete button's face: a seal and COMPLETE, or a spinner and COMPLETING while the squad
// is being submitted, on a green rounded plate.
Item {
    id: root

    property bool isSubmitting: false
    property color accent: "cyan"
    property bool isPad: false

    implicitHeight: 52

    ContinuousRectangle {
        anchors.fill: parent
        radius: root.isPad ? 22 : 19
        strokeColor: Qt.rgba(1, 1, 1, 0.22)
        strokeWidth: 1
        shadows: [{color: Qt.rgba(0, 0.5, 0, 0.22), radius: 12, x: 0, y: 7}]
        fillGradient: UnitLinearGradient {
            startPoint: Qt.point(0, 0)
            endPoint: Qt.point(1, 1)
            GradientStop { position: 0; color: Qt.rgba(0, 0.5, 0, 0.92) }
            GradientStop { position: 0.5; color: Qt.rgba(root.accent.r, root.accent.g, root.accent.b, 0.9) }
            GradientStop { position: 1; color: Qt.rgba(0.03, 0.18, 0.14, 0.98) }
        }
    }
    Row {
        anchors.centerIn: parent
        width: Math.min(implicitWidth, root.width - 2 * (root.isPad ? 18 : 14))
        spacing: 9
        ProgressSpinner {
            visible: root.isSubmitting
            anchors.verticalCenter: parent.verticalCenter
            scale: 0.82
        }
        SymbolIcon {
            visible: !root.isSubmitting
            anchors.verticalCenter: parent.verticalCenter
            systemName: "checkmark.seal.fill"
            size: root.isPad ? 17 : 15
            color: "white"
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: root.isSubmitting ? SbcViewRules.texts.completingLabel : SbcViewRules.texts.completeLabel
            textFormat: Text.PlainText
            color: "white"
            font: AppFont.font(root.isPad ? 16 : 14, AppFont.Heavy)
            maximumLineCount: 1
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: (root.isPad ? 16 : 14) * 0.68
        }
    }
}
