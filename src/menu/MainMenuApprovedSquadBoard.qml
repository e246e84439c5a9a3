import QtQuick
import Ostrel.Ui

// Drawn about the item's origin (the drawing's centre): a tilted board holding a mini pitch, and
// a small fan of the first three cards to the lower right, always at the tile size.
Item {
    id: root

    property var items: []
    property var imageData: ({})
    property color accent: "cyan"
    property bool isHero: false

    readonly property real boardWidth: isHero ? 260 : 138
    readonly property real boardHeight: isHero ? 170 : 92
    readonly property real tilt: isHero ? -7 : -5

    ContinuousRectangle {
        objectName: "squadBoard"
        width: root.boardWidth
        height: root.boardHeight
        x: -width / 2
        y: -height / 2
        rotation: root.tilt
        radius: root.isHero ? 18 : 13
        color: Qt.rgba(0, 0, 0, 0.34)
        strokeColor: Qt.rgba(1, 1, 1, 0.10)
        strokeWidth: 1
    }
    MainMenuApprovedMiniPitch {
        objectName: "miniPitch"
        width: 0.92 * root.boardWidth
        height: 0.86 * root.boardHeight
        x: -width / 2
        y: -height / 2
        rotation: root.tilt
        accent: root.accent
        isHero: root.isHero
    }
    MainMenuApprovedCardFan {
        objectName: "squadFan"
        x: root.isHero ? 109.2 : 44.16
        y: root.isHero ? 20.4 : 7.36
        scale: root.isHero ? 0.78 : 0.54
        items: root.items.slice(0, 3)
        imageData: root.imageData
        accent: root.accent
        isHero: false
    }
}
