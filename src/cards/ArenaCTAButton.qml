import QtQuick
import Ostrel.Ui
import Ostrel.Cards

// The large call-to-action button of the arena screens, as wide as offered.
Item {
    id: root

    property string text
    property color accent: "cyan"
    property real cornerRadius: 14
    readonly property bool pressed: tap.pressed
    signal clicked()

    implicitHeight: label.implicitHeight + 24
    opacity: enabled ? 1 : 0.55
    scale: pressed ? 0.985 : 1
    Behavior on scale {
        Timed { curve: Timed.EaseOut; seconds: 0.16 }
    }

    ContinuousRectangle {
        anchors.fill: parent
        radius: root.cornerRadius
        color: "black"
        fillGradient: UnitLinearGradient {
            startPoint: Qt.point(0, 0)
            endPoint: Qt.point(1, 1)
            GradientStop { position: 0; color: Qt.rgba(root.accent.r, root.accent.g, root.accent.b, 0.85) }
            GradientStop { position: 0.5; color: Qt.rgba(root.accent.r, root.accent.g, root.accent.b, 0.35) }
            GradientStop { position: 1; color: Qt.rgba(0, 0, 0, 0.55) }
        }
        strokeWidth: 1.25
        strokeGradient: UnitLinearGradient {
            startPoint: Qt.point(0, 0)
            endPoint: Qt.point(1, 1)
            GradientStop { position: 0; color: Qt.rgba(1, 1, 1, 0.35) }
            GradientStop { position: 0.5; color: Qt.rgba(root.accent.r, root.accent.g, root.accent.b, 0.75) }
            GradientStop { position: 1; color: Qt.rgba(root.accent.r, root.accent.g, root.accent.b, 0.25) }
        }
        shadows: [
            {color: Qt.rgba(root.accent.r, root.accent.g, root.accent.b, 0.3), radius: 18, x: 0, y: 10},
            {color: Qt.rgba(0, 0, 0, 0.4), radius: 22, x: 0, y: 14}
        ]
    }
    Text {
        textFormat: Text.PlainText
        id: label
        anchors.centerIn: parent
        width: parent.width - 28
        horizontalAlignment: Text.AlignHCenter
        text: root.text
        color: "white"
        font: AppFont.font(15, AppFont.Heavy)
    }
    TapHandler {
        gesturePolicy: TapHandler.ReleaseWithinBounds
        id: tap
        onTapped: root.clicked()
    }
}
