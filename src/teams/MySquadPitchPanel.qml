import QtQuick
import Ostrel.Ui
import Ostrel.Cards
import Qt5Compat.GraphicalEffects as GE

// The framed pitch: the "mySquadPitchPortrait" picture (else the drawn pitch), a soft top and
// bottom shade, then the positioned slots given as children.
Item {
    id: root

    property color accent: Qt.rgba(0.22, 0.68, 0.58, 1)
    property bool isPad: false
    default property alias content: slotLayer.data
    readonly property real cornerRadius: isPad ? 30 : 26
    readonly property var picture: pictureSource.image

    BundlePicture {
        id: pictureSource
        name: "mySquadPitchPortrait"
        folder: "appImages"
    }

    ContinuousRectangle {
        anchors.fill: parent
        radius: root.cornerRadius
        color: "black"
        shadows: [{color: Qt.rgba(0, 0, 0, 0.52), radius: 24, x: 0, y: 18}]
    }
    Item {
        id: clipped
        anchors.fill: parent
        clip: true
        layer.enabled: true
        layer.effect: GE.OpacityMask {
            maskSource: ContinuousRectangle {
                width: clipped.width
                height: clipped.height
                radius: root.cornerRadius
                color: "black"
            }
        }

        DecodedImage {
            anchors.fill: parent
            visible: root.picture !== undefined
            fillMode: DecodedImage.Fill
            Binding on image {
                when: root.picture !== undefined
                value: root.picture
            }
        }
        MySquadPitchFallback {
            anchors.fill: parent
            visible: pictureSource.missing
            accent: root.accent
        }
        ContinuousRectangle {
            anchors.fill: parent
            fillGradient: UnitLinearGradient {
                GradientStop { position: 0; color: Qt.rgba(0, 0, 0, 0.2) }
                GradientStop { position: 0.5; color: "transparent" }
                GradientStop { position: 1; color: Qt.rgba(0, 0, 0, 0.2) }
            }
        }
    }
    Item {
        id: slotLayer
        anchors.fill: parent
    }
    ContinuousRectangle {
        anchors.fill: parent
        radius: root.cornerRadius
        strokeColor: Qt.rgba(1, 1, 1, 0.13)
        strokeWidth: 1.2
    }
    ContinuousRectangle {
        anchors.fill: parent
        anchors.margins: 1
        radius: root.cornerRadius - 1
        strokeColor: Qt.rgba(root.accent.r, root.accent.g, root.accent.b, 0.18)
        strokeWidth: 1
    }
}
