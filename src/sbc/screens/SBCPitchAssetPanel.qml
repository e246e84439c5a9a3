import QtQuick
import Ostrel.Ui
import Ostrel.Cards
import Qt5Compat.GraphicalEffects as GE

// The rounded panel that holds the builder's pitch: the "mySquadPitchPortrait" picture cropped
// to fill it (else the drawn pitch), a soft shade, then the content given as children.
Item {
    id: root

    property color accent: "cyan"
    property bool isPad: false
    default property alias content: contentLayer.data
    readonly property real cornerRadius: isPad ? 26 : 24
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
        shadows: [{color: Qt.rgba(0, 0, 0, 0.5), radius: 22, x: 0, y: 16}]
    }
    Item {
        id: clipped
        anchors.fill: parent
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
            clip: true
            Binding on image {
                when: root.picture !== undefined
                value: root.picture
            }
        }
        SBCPitchFallback {
            anchors.fill: parent
            visible: pictureSource.missing
            accent: root.accent
        }
        ContinuousRectangle {
            anchors.fill: parent
            fillGradient: UnitLinearGradient {
                GradientStop { position: 0; color: Qt.rgba(0, 0, 0, 0.16) }
                GradientStop { position: 0.5; color: "transparent" }
                GradientStop { position: 1; color: Qt.rgba(0, 0, 0, 0.18) }
            }
        }
        Item {
            id: contentLayer
            anchors.fill: parent
        }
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
        strokeColor: Qt.rgba(root.accent.r, root.accent.g, root.accent.b, 0.20)
        strokeWidth: 1
    }
}
