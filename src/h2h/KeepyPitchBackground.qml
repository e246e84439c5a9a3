import QtQuick
import Ostrel.Ui
import Ostrel.Cards
import Qt5Compat.GraphicalEffects as GE

// The keepy-uppy playfield's pitch: the bundle picture "keepyUppyRealPitch" filling it, or a dark
// green gradient with drawn markings, under a soft shade, in a rounded frame. Takes no touches.
Item {
    id: root

    property real cornerRadius: 22

    readonly property var picture: pictureSource.image
    readonly property bool hasPicture: picture !== undefined

    BundlePicture {
        id: pictureSource
        name: "keepyUppyRealPitch"
        folder: "appImages"
    }

    enabled: false

    Item {
        id: surface
        anchors.fill: parent
        clip: true
        layer.enabled: true
        layer.effect: GE.OpacityMask {
            maskSource: ContinuousRectangle {
                width: surface.width
                height: surface.height
                radius: root.cornerRadius
                color: "black"
            }
        }

        DecodedImage {
            anchors.fill: parent
            visible: root.hasPicture
            fillMode: DecodedImage.Fill
            Binding on image {
                when: root.hasPicture
                value: root.picture
            }
        }
        Item {
            objectName: "keepyDrawnPitch"
            anchors.fill: parent
            visible: pictureSource.missing

            ContinuousRectangle {
                anchors.fill: parent
                fillGradient: UnitLinearGradient {
                    startPoint: Qt.point(0, 0)
                    endPoint: Qt.point(1, 1)
                    GradientStop { position: 0; color: Qt.rgba(0.035, 0.165, 0.095, 1) }
                    GradientStop { position: 1; color: Qt.rgba(0.02, 0.105, 0.07, 1) }
                }
            }
            KeepyPitchMarkings {
                anchors.fill: parent
                opacity: 0.62
            }
        }
        Rectangle {
            anchors.fill: parent
            gradient: Gradient {
                GradientStop { position: 0; color: Qt.rgba(0, 0, 0, 0.10) }
                GradientStop { position: 0.5; color: Qt.rgba(0, 0, 0, 0.02) }
                GradientStop { position: 1; color: Qt.rgba(0, 0, 0, 0.16) }
            }
        }
    }
    ContinuousRectangle {
        anchors.fill: parent
        radius: root.cornerRadius
        strokeColor: Qt.rgba(1, 1, 1, 0.16)
        strokeWidth: 1
    }
}
