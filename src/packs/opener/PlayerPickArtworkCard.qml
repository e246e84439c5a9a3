import QtQuick
import Ostrel.Ui
import Ostrel.Packs

// A player-pick pack's artwork: three fanned card faces on a backplate, with the "PLAYER PICK"
// and "1 OF N" badges in the top corners when `showsLabels`. Sized by the space it is given.
Item {
    id: root

    property var pack: ({})
    property color accent: "white"
    property bool showsLabels: false

    readonly property real side: Math.min(width, height)
    readonly property real cardWidth: Math.min(0.58 * side, 0.58 * width)
    readonly property real cardHeight: Math.min(1.28 * cardWidth, 0.76 * height)
    readonly property real spread: Math.min(0.2 * width, 0.62 * cardWidth)
    readonly property int pickCount: pack && pack.pickCount >= 1 ? pack.pickCount : 1

    implicitWidth: 200
    implicitHeight: 240

    function tinted(opacity) {
        return Qt.rgba(root.accent.r, root.accent.g, root.accent.b, opacity);
    }

    ContinuousRectangle {
        anchors.fill: parent
        radius: Math.max(0.08 * root.side, 20)
        fillGradient: UnitLinearGradient {
            startPoint: Qt.point(0, 0)
            endPoint: Qt.point(1, 1)
            GradientStop { position: 0; color: Qt.rgba(0, 0, 0, 0.18) }
            GradientStop { position: 0.5; color: root.tinted(0.10) }
            GradientStop { position: 1; color: Qt.rgba(0, 0, 0, 0.28) }
        }
    }
    Blur {
        radius: 22
        width: 0.72 * root.width
        height: 0.36 * root.height
        x: (root.width - width) / 2
        y: (root.height - height) / 2 - 0.02 * root.height
        Rectangle {
            width: 0.72 * root.width
            height: 0.36 * root.height
            radius: height / 2
            color: root.tinted(0.26)
        }
    }

    component CardFace: Item {
        id: face
        property bool front: false
        readonly property real w: width

        ContinuousRectangle {
            anchors.fill: parent
            radius: 0.16 * face.w
            fillGradient: UnitLinearGradient {
                startPoint: Qt.point(0, 0)
                endPoint: Qt.point(1, 1)
                GradientStop { position: 0; color: Qt.rgba(0.05, 0.07, 0.09, 1) }
                GradientStop { position: 0.5; color: root.tinted(face.front ? 0.32 : 0.18) }
                GradientStop { position: 1; color: Qt.rgba(0, 0, 0, 0.82) }
            }
            strokeColor: face.front ? root.tinted(0.88) : Qt.rgba(1, 1, 1, 0.16)
            strokeWidth: face.front ? 2 : 1
        }
        Loader {
            anchors.fill: parent
            anchors.margins: 0.1 * face.w
            active: face.front
            sourceComponent: root.pack && root.pack.colorKey ? frontColor
                             : root.pack && root.pack.imageUrl ? frontImage : frontSymbol
        }
        Column {
            visible: !face.front
            anchors.centerIn: parent
            spacing: 0.08 * face.w
            SymbolIcon {
                anchors.horizontalCenter: parent.horizontalCenter
                systemName: "person.crop.square.fill"
                size: 0.26 * face.w
                color: Qt.rgba(1, 1, 1, 0.26)
            }
            Rectangle {
                anchors.horizontalCenter: parent.horizontalCenter
                width: 0.46 * face.w
                height: Math.max(0.045 * face.w, 4)
                radius: height / 2
                color: Qt.rgba(1, 1, 1, 0.16)
            }
        }
    }

    Component {
        id: frontColor
        ColorPickCardOverlay {
            colorKey: root.pack.colorKey
            showsRibbon: false
        }
    }
    Component {
        id: frontImage
        PackImageView {
            imagePath: root.pack.imageUrl
            contentMode: Image.PreserveAspectFit
            placeholderSystemName: "person.2.crop.square.stack.fill"
            fallbackTitle: root.pack.displayName
            fallbackAccent: root.accent
        }
    }
    Component {
        id: frontSymbol
        Item {
            SymbolIcon {
                anchors.centerIn: parent
                systemName: "person.2.crop.square.stack.fill"
                size: 42
                color: Qt.rgba(1, 1, 1, 0.72)
            }
        }
    }

    CardFace {
        width: root.cardWidth
        height: root.cardHeight
        x: (root.width - width) / 2 - root.spread
        y: (root.height - height) / 2 + 0.06 * root.cardHeight
        rotation: -8
        opacity: 0.74
    }
    CardFace {
        width: root.cardWidth
        height: root.cardHeight
        x: (root.width - width) / 2 + root.spread
        y: (root.height - height) / 2 + 0.06 * root.cardHeight
        rotation: 8
        opacity: 0.74
    }
    Shadowed {
        width: 1.08 * root.cardWidth
        height: 1.08 * root.cardHeight
        x: (root.width - width) / 2
        y: (root.height - height) / 2
        shadows: [{color: root.tinted(0.42), radius: 22, x: 0, y: 10}]
        CardFace {
            front: true
            width: 1.08 * root.cardWidth
            height: 1.08 * root.cardHeight
        }
    }

    Item {
        visible: root.showsLabels
        readonly property real inset: Math.max(0.045 * root.side, 12)
        anchors.fill: parent
        anchors.margins: inset
        PlayerPickArtworkBadge {
            id: pickBadge
            objectName: "playerPickBadge"
            anchors.left: parent.left
            anchors.top: parent.top
            maximumWidth: parent.width / 2 - 4
            title: "PLAYER PICK"
            tint: root.accent
            foreground: "black"
        }
        PlayerPickArtworkBadge {
            objectName: "pickCountBadge"
            anchors.right: parent.right
            anchors.top: parent.top
            maximumWidth: parent.width / 2 - 4
            title: "1 OF " + root.pickCount
            tint: Qt.rgba(0, 0, 0, 0.48)
            foreground: "white"
        }
    }
}
