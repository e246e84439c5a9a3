import QtQuick
import QtQuick.Shapes
import Ostrel.Ui
import Ostrel.Cards
import Ostrel.Menu

// The main menu's backdrop: the stadium picture panning sideways with `progress` (0 on the first
// page, 1 on the last), a tint, a slowly breathing light sweep, faint pitch lines and vignettes.
Item {
    id: root

    property real progress: 0
    readonly property real p: Math.max(0, Math.min(1, progress))
    readonly property var picture: pictureSource.image
    readonly property bool hasPicture: picture !== undefined
    property real pulse: 0.84

    BundlePicture {
        id: pictureSource
        name: "mainMenuApprovedBackdrop"
        folder: "appImages"
        colorAdjustments: MainMenuRules.stadiumGrading()
    }

    enabled: false
    clip: true

    SequentialAnimation on pulse {
        running: !Motion.reduceMotion
        loops: Animation.Infinite
        NumberAnimation { from: 0.84; to: 0.94; duration: 8700; easing.type: Easing.InOutSine }
        NumberAnimation { from: 0.94; to: 0.74; duration: 17400; easing.type: Easing.InOutSine }
        NumberAnimation { from: 0.74; to: 0.84; duration: 8700; easing.type: Easing.InOutSine }
    }

    // 1: the picture, wider than the screen, its overflow scrolled by the progress.
    Item {
        objectName: "panningBackdrop"
        anchors.fill: parent
        visible: root.hasPicture

        readonly property real aspect: root.hasPicture
                                       ? root.picture.width / Math.max(root.picture.height, 1) : 1
        readonly property real drawnWidth: Math.max(width * 1.18, height * aspect)
        readonly property real drawnHeight: Math.max(height, drawnWidth / aspect)

        DecodedImage {
            x: -Math.max(parent.drawnWidth - parent.width, 0) * root.p
            y: (parent.height - parent.drawnHeight) / 2
            width: parent.drawnWidth
            height: parent.drawnHeight
            fillMode: DecodedImage.Fill
            objectName: "stadiumPicture"
            Binding on image {
                when: root.hasPicture
                value: root.picture
            }
        }
        Rectangle {
            anchors.fill: parent
            gradient: Gradient {
                GradientStop { position: 0; color: Qt.rgba(0, 0, 0, 0.42) }
                GradientStop { position: 0.5; color: Qt.rgba(0, 0, 0, 0.18) }
                GradientStop { position: 1; color: Qt.rgba(0, 0, 0, 0.58) }
            }
        }
        Rectangle {
            objectName: "stadiumSideShade"
            anchors.fill: parent
            gradient: Gradient {
                orientation: Gradient.Horizontal
                GradientStop { position: 0; color: Qt.rgba(0, 0, 0, 0.42) }
                GradientStop { position: 0.5; color: Qt.rgba(0, 0, 0, 0.08) }
                GradientStop { position: 1; color: Qt.rgba(0, 0, 0, 0.42) }
            }
        }
    }
    ContinuousRectangle {
        objectName: "fallbackBackdrop"
        anchors.fill: parent
        visible: pictureSource.missing
        fillGradient: UnitLinearGradient {
            startPoint: Qt.point(0, 0)
            endPoint: Qt.point(1, 1)
            GradientStop { position: 0; color: Qt.rgba(0.014, 0.034, 0.072, 1) }
            GradientStop { position: 0.33; color: Qt.rgba(0.018, 0.088, 0.108, 1) }
            GradientStop { position: 0.66; color: Qt.rgba(0.022, 0.042, 0.106, 1) }
            GradientStop { position: 1; color: Qt.rgba(0.008, 0.016, 0.038, 1) }
        }
    }
    // 2: tint.
    ContinuousRectangle {
        anchors.fill: parent
        fillGradient: UnitLinearGradient {
            startPoint: Qt.point(0, 0)
            endPoint: Qt.point(1, 1)
            GradientStop { position: 0; color: Qt.rgba(0, 0.03, 0.04, 0.82) }
            GradientStop { position: 0.5; color: Qt.rgba(0.01, 0.08, 0.11, 0.58) }
            GradientStop { position: 1; color: Qt.rgba(0, 0.02, 0.06, 0.86) }
        }
    }
    // 3: light sweep, following the progress; the breathing scales its opacity (no re-layout).
    ContinuousRectangle {
        anchors.fill: parent
        opacity: root.pulse
        fillGradient: UnitLinearGradient {
            startPoint: Qt.point(0.16 * root.p - 0.15, 0.18)
            endPoint: Qt.point(1.05 - 0.1 * root.p, 0.92)
            GradientStop { position: 0; color: "transparent" }
            GradientStop { position: 0.33; color: Qt.rgba(0.08, 0.68, 0.78, 0.08) }
            GradientStop { position: 0.66; color: Qt.rgba(0.2, 0.15, 0.7, 0.045) }
            GradientStop { position: 1; color: "transparent" }
        }
    }
    // 4: pitch lines converging on a vanishing point that moves with the progress.
    Shape {
        id: pitch
        objectName: "pitchPerspective"
        width: parent.width
        height: parent.height
        y: 0.14 * parent.height
        readonly property real yH: (0.39 + 0.03 * root.p) * height
        readonly property real yB: 1.06 * height
        readonly property real xV: width / 2 + (root.p - 0.5) * width * 0.1

        ShapePath {
            strokeColor: Qt.rgba(1, 1, 1, 0.01)
            strokeWidth: 1
            fillColor: "transparent"
            PathMultiline {
                paths: {
                    const lines = []
                    const w = pitch.width
                    for (let k = 0; k <= 8; ++k) {
                        const x = w * k / 8
                        lines.push([Qt.point(x, pitch.yB),
                                    Qt.point(pitch.xV + (x - pitch.xV) * 0.22, pitch.yH)])
                    }
                    for (let i = 0; i <= 6; ++i) {
                        const y = pitch.yH + (pitch.yB - pitch.yH) * Math.pow(i / 6, 1.35)
                        lines.push([Qt.point(-0.08 * w, y), Qt.point(1.08 * w, y)])
                    }
                    return lines
                }
            }
        }
    }
    // 5, 6: vignettes.
    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0; color: Qt.rgba(0, 0, 0, 0.64) }
            GradientStop { position: 0.33; color: Qt.rgba(0, 0, 0, 0.22) }
            GradientStop { position: 0.66; color: Qt.rgba(0, 0, 0, 0.30) }
            GradientStop { position: 1; color: Qt.rgba(0, 0, 0, 0.74) }
        }
    }
    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: Qt.rgba(0, 0, 0, 0.38) }
            GradientStop { position: 0.5; color: "transparent" }
            GradientStop { position: 1; color: Qt.rgba(0, 0, 0, 0.36) }
        }
    }
}
