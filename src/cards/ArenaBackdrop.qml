import QtQuick
import Ostrel.Ui
import Ostrel.Cards

// The dark, accent-lit background of the arena screens: an optional bundle picture (else a dark
// three-colour gradient) under a black veil, an accent glow blended as screen and a vertical
// shade blended as multiply. It takes no touches.
Item {
    id: root

    property color accent: "cyan"
    property var baseImageName: undefined
    property var baseImageSubdirectory: undefined
    property var baseImageExtensions: []
    readonly property var baseExtensions: Array.isArray(baseImageExtensions) ? baseImageExtensions : []
    readonly property var basePicture: baseArt.image
    readonly property bool hasBasePicture: basePicture !== undefined

    enabled: false
    layer.enabled: true

    Item {
        id: base
        anchors.fill: parent

        // The name in the folder with each extension in turn, then as "png" with no folder.
        BundlePicture {
            id: baseArt
            objectName: "basePicture"
            name: typeof root.baseImageName === "string" ? root.baseImageName : ""
            extension: root.baseExtensions.length > 0 ? root.baseExtensions[0] : "png"
            folder: root.baseExtensions.length > 0 ? root.baseImageSubdirectory : undefined
            fallbacks: root.baseExtensions.slice(1).map(extension => ({ extension: extension }))
                .concat(root.baseExtensions.length > 0 ? [{ extension: "png", folder: "" }] : [])
        }

        DecodedImage {
            anchors.fill: parent
            visible: root.hasBasePicture
            fillMode: DecodedImage.Fill
            Binding on image {
                when: root.hasBasePicture
                value: root.basePicture
            }
        }
        ContinuousRectangle {
            anchors.fill: parent
            visible: baseArt.missing
            color: "black"
            fillGradient: UnitLinearGradient {
                startPoint: Qt.point(0, 0)
                endPoint: Qt.point(1, 1)
                GradientStop { position: 0; color: "black" }
                GradientStop { position: 0.5; color: Qt.rgba(0.02, 0.07, 0.10, 1) }
                GradientStop { position: 1; color: Qt.rgba(0.05, 0.02, 0.10, 1) }
            }
        }
        Rectangle {
            anchors.fill: parent
            color: Qt.rgba(0, 0, 0, 0.45)
        }
    }

    BlendLayer {
        id: glow
        anchors.fill: parent
        base: base
        mode: "screen"
        ContinuousRectangle {
            anchors.fill: parent
            color: "black"
            fillGradient: UnitRadialGradient {
                center: Qt.point(0.25, 0.2)
                startRadius: 20
                endRadius: 0.85 * Math.max(root.width, root.height)
                GradientStop { position: 0; color: Qt.rgba(root.accent.r, root.accent.g, root.accent.b, 0.55) }
                GradientStop { position: 0.5; color: Qt.rgba(root.accent.r, root.accent.g, root.accent.b, 0.15) }
                GradientStop { position: 1; color: Qt.rgba(0, 0, 0, 0) }
            }
        }
    }

    BlendLayer {
        anchors.fill: parent
        base: glow
        mode: "multiply"
        Rectangle {
            anchors.fill: parent
            gradient: Gradient {
                GradientStop { position: 0; color: Qt.rgba(0, 0, 0, 0.65) }
                GradientStop { position: 0.5; color: Qt.rgba(0, 0, 0, 0.15) }
                GradientStop { position: 1; color: Qt.rgba(0, 0, 0, 0.75) }
            }
        }
    }
}
