import QtQuick
import Ostrel.Ui

// `source`, blurred: a Gaussian whose standard deviation is `radius` points (the design's blur
// radius), drawn over this item's box. `source` is a texture provider (an image, an effect source
// or a layered item) of this item's size. With `transparentBorder` the blur spreads past the
// edges, what lies outside the source counting as transparent; else the source's edges repeat.
// With `silhouette` it draws `color` wherever the blurred source covers, as a shadow does.
// Its shader is built with the app: Qt's Gaussian blur built one for each new radius on the main
// thread, some tens of milliseconds each time a screen first showed one.
Item {
    id: root

    property Item source: null
    property real radius: 0
    property bool transparentBorder: false
    property bool silhouette: false
    property color color: "black"

    readonly property real kernelRadius: Blurs.kernelRadius(radius)
    readonly property real deviation: Blurs.deviation(radius)
    // How far past each edge the blur is drawn.
    readonly property real spread: transparentBorder ? Math.ceil(kernelRadius) : 0
    readonly property real paddedWidth: width + 2 * spread
    readonly property real paddedHeight: height + 2 * spread

    ShaderEffect {
        id: horizontalPass
        x: -root.spread
        y: -root.spread
        width: root.paddedWidth
        height: root.paddedHeight
        visible: false
        layer.enabled: true
        layer.smooth: true
        blending: false

        property Item source: root.source
        property rect sourceRect: root.width > 0 && root.height > 0
            ? Qt.rect(-root.spread / root.width, -root.spread / root.height,
                      root.paddedWidth / root.width, root.paddedHeight / root.height)
            : Qt.rect(0, 0, 1, 1)
        property size texelStep: Qt.size(root.width > 0 ? 1 / root.width : 0, 0)
        property real deviation: root.deviation
        property real kernelRadius: root.kernelRadius
        property real transparentBorder: root.transparentBorder ? 1 : 0
        property real silhouette: 0
        property color color: "transparent"

        fragmentShader: "qrc:/qt/qml/Ostrel/Ui/shaders/gaussianblur.frag.qsb"
    }

    ShaderEffect {
        x: -root.spread
        y: -root.spread
        width: root.paddedWidth
        height: root.paddedHeight

        property Item source: horizontalPass
        property rect sourceRect: Qt.rect(0, 0, 1, 1)
        property size texelStep: Qt.size(0, root.paddedHeight > 0 ? 1 / root.paddedHeight : 0)
        property real deviation: root.deviation
        property real kernelRadius: root.kernelRadius
        property real transparentBorder: root.transparentBorder ? 1 : 0
        property real silhouette: root.silhouette ? 1 : 0
        property color color: root.color

        fragmentShader: "qrc:/qt/qml/Ostrel/Ui/shaders/gaussianblur.frag.qsb"
    }
}
