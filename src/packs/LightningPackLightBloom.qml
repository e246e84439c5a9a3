import QtQuick
import Ostrel.Ui

// The glow behind a lightning pack: a soft green core and a breathing outline, both ellipses
// filling the item, dimmer while the round is not live. It takes no touches.
Item {
    id: root

    property bool isActive: false
    // 0 at rest, 1 at the height of a breath; it starts breathing when first shown.
    property real pulse: 0

    readonly property real coreOpacity: isActive ? 0.22 + 0.12 * pulse : 0.08
    readonly property real haloOpacity: isActive ? 0.13 : 0.03
    readonly property real ringOpacity: isActive ? 0.22 : 0.05
    readonly property color green: Qt.rgba(0.20, 0.78, 0.35, 1)

    enabled: false
    opacity: isActive ? 1 : 0.42

    SequentialAnimation on pulse {
        loops: Animation.Infinite
        NumberAnimation { from: 0; to: 1; duration: 1400; easing.type: Easing.InOutQuad }
        NumberAnimation { from: 1; to: 0; duration: 1400; easing.type: Easing.InOutQuad }
    }

    // A circle of the item's width squeezed to its height.
    component Ellipse: Item {
        id: ellipse
        default property alias content: circle.data
        anchors.fill: parent
        Item {
            id: circle
            width: ellipse.width
            height: ellipse.width
            y: (ellipse.height - ellipse.width) / 2
            transform: Scale {
                origin.x: circle.width / 2
                origin.y: circle.height / 2
                yScale: ellipse.width > 0 ? ellipse.height / ellipse.width : 1
            }
        }
    }

    Blur {
        anchors.fill: parent
        radius: 20

        Ellipse {
            ContinuousRectangle {
                anchors.fill: parent
                radius: width / 2
                fillGradient: UnitRadialGradient {
                    startRadius: 8
                    endRadius: 190
                    GradientStop { position: 0; color: Qt.rgba(root.green.r, root.green.g, root.green.b, root.coreOpacity) }
                    GradientStop { position: 0.5; color: Qt.rgba(root.green.r, root.green.g, root.green.b, root.haloOpacity) }
                    GradientStop { position: 1; color: "transparent" }
                }
            }
        }
    }
    Blur {
        anchors.fill: parent
        radius: 13
        scale: 0.94 + 0.14 * root.pulse

        Ellipse {
            Rectangle {
                anchors.fill: parent
                radius: width / 2
                color: "transparent"
                border.width: 2
                border.color: Qt.rgba(root.green.r, root.green.g, root.green.b, root.ringOpacity)
            }
        }
    }
}
