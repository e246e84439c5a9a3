import QtQuick
import QtQuick.Shapes as S
import Ostrel.Ui
import Ostrel.Cards

// The full-bleed stadium backdrop of the games screens (and the username setup): the bundle
// photograph "gamesStadiumMenu" filling the area, darkened at top and bottom, or a drawn dark
// green pitch when the bundle lacks it, under a dark vignette. Fill the window with it, safe
// areas included. It takes no touches.
Item {
    id: root

    readonly property var picture: pictureSource.image
    readonly property bool hasPicture: picture !== undefined

    BundlePicture {
        id: pictureSource
        name: "gamesStadiumMenu"
        folder: "appImages"
    }

    enabled: false
    clip: true

    Item {
        anchors.fill: parent
        visible: root.hasPicture

        DecodedImage {
            anchors.fill: parent
            fillMode: DecodedImage.Fill
            Binding on image {
                when: root.hasPicture
                value: root.picture
            }
        }
        Rectangle {
            anchors.fill: parent
            gradient: Gradient {
                GradientStop { position: 0; color: Qt.rgba(0, 0, 0, 0.50) }
                GradientStop { position: 0.5; color: Qt.rgba(0, 0, 0, 0.24) }
                GradientStop { position: 1; color: Qt.rgba(0, 0, 0, 0.56) }
            }
        }
    }

    Item {
        objectName: "gamesDrawnPitch"
        anchors.fill: parent
        visible: pictureSource.missing

        ContinuousRectangle {
            anchors.fill: parent
            fillGradient: UnitLinearGradient {
                startPoint: Qt.point(0, 0)
                endPoint: Qt.point(1, 1)
                GradientStop { position: 0; color: Qt.rgba(0.015, 0.035, 0.032, 1) }
                GradientStop { position: 0.5; color: Qt.rgba(0.03, 0.105, 0.07, 1) }
                GradientStop { position: 1; color: Qt.rgba(0.02, 0.05, 0.045, 1) }
            }
        }
        // Four mowing stripes, each an eighth of the width, from the left edge.
        Repeater {
            model: [0, 2, 4, 6]
            delegate: Rectangle {
                required property int modelData
                x: root.width / 8 * modelData
                width: root.width / 8
                height: root.height
                color: Qt.rgba(1, 1, 1, 0.025)
            }
        }
        S.Shape {
            anchors.fill: parent
            S.ShapePath {
                strokeColor: Qt.rgba(1, 1, 1, 0.055)
                strokeWidth: 1
                fillColor: "transparent"
                capStyle: S.ShapePath.FlatCap
                joinStyle: S.ShapePath.MiterJoin
                startX: 28
                startY: 46
                PathLine { x: root.width - 28; y: 46 }
                PathLine { x: root.width - 28; y: root.height - 46 }
                PathLine { x: 28; y: root.height - 46 }
                PathLine { x: 28; y: 46 }
                PathMove { x: root.width / 2; y: 46 }
                PathLine { x: root.width / 2; y: root.height - 46 }
                PathAngleArc {
                    centerX: root.width / 2
                    centerY: root.height / 2
                    radiusX: 78
                    radiusY: 78
                    startAngle: 0
                    sweepAngle: 360
                    moveToStart: true
                }
            }
        }
    }

    // The vignette: clear within 120 points of the centre, black at 58 % from 680 points out.
    ContinuousRectangle {
        anchors.fill: parent
        fillGradient: UnitRadialGradient {
            startRadius: 120
            endRadius: 680
            GradientStop { position: 0; color: Qt.rgba(0, 0, 0, 0) }
            GradientStop { position: 1; color: Qt.rgba(0, 0, 0, 0.58) }
        }
    }
}
