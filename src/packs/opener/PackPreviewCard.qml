import QtQuick
import Ostrel.Ui
import Ostrel.Packs

// A standalone preview tile of one pack: its artwork on a glassy panel, its name on a dark
// capsule, a "PLAYER PICK" badge for pick packs, and a description bubble that a tap on the
// artwork opens and closes (only when the pack has a description).
Item {
    id: root

    property var pack: ({})
    property bool isCompact: false
    property bool showDescription: false

    readonly property bool hasDescription: !!pack && !!pack.description
    readonly property real panelRadius: isCompact ? 28 : 34

    implicitWidth: isCompact ? 220 : 300
    implicitHeight: column.implicitHeight

    function toggleDescription() {
        if (!root.hasDescription) return;
        root.showDescription = !root.showDescription;
    }

    Column {
        id: column
        width: parent.width
        spacing: 12

        Item {
            id: tile
            objectName: "previewArtworkTile"
            width: parent.width
            height: root.height - nameCapsule.height - column.spacing
                    - (badge.visible ? badge.height + column.spacing : 0)

            Blur {
                anchors.fill: parent
                radius: 8
                opacity: 0.35
                ContinuousRectangle {
                    width: tile.width
                    height: tile.height
                    radius: root.panelRadius
                    fillGradient: UnitRadialGradient {
                        startRadius: 10
                        endRadius: root.isCompact ? 160 : 220
                        GradientStop { position: 0; color: Qt.rgba(1, 1, 1, 0.2) }
                        GradientStop { position: 1; color: "transparent" }
                    }
                }
            }
            ContinuousRectangle {
                anchors.fill: parent
                radius: root.panelRadius
                fillGradient: UnitLinearGradient {
                    startPoint: Qt.point(0, 0)
                    endPoint: Qt.point(1, 1)
                    GradientStop { position: 0; color: Qt.rgba(1, 1, 1, 0.06) }
                    GradientStop { position: 0.5; color: Qt.rgba(1, 1, 1, 0.02) }
                    GradientStop { position: 1; color: Qt.rgba(0, 0, 0, 0.1) }
                }
                strokeColor: Qt.rgba(1, 1, 1, 0.1)
                strokeWidth: 1
            }

            Item {
                id: artwork
                objectName: "previewArtwork"
                anchors.fill: parent
                anchors.margins: root.isCompact ? 18 : 22
                scale: root.showDescription ? 0.98 : 1.02
                transform: Translate {
                    y: root.showDescription ? 6 : -4
                    Behavior on y { Spring { response: 0.6; dampingFraction: 0.85; epsilon: 0.25 } }
                }
                Behavior on scale { Spring { response: 0.6; dampingFraction: 0.85 } }

                Loader {
                    anchors.fill: parent
                    sourceComponent: root.pack && root.pack.colorKey ? colorArt
                                     : root.pack && root.pack.imageUrl ? imageArt : mystery
                }
            }

            Item {
                objectName: "previewDescriptionBubble"
                visible: root.hasDescription && root.showDescription
                anchors.centerIn: parent
                width: Math.min(bubbleText.implicitWidth + 28, root.isCompact ? 200 : 300)
                height: bubbleText.implicitHeight + 24
                ContinuousRectangle {
                    anchors.fill: parent
                    radius: 14
                    color: Qt.rgba(0.1, 0.1, 0.12, 0.72)
                    strokeColor: Qt.rgba(1, 1, 1, 0.12)
                    strokeWidth: 1
                    shadows: [{color: Qt.rgba(0, 0, 0, 0.45), radius: 20, x: 0, y: 10}]
                }
                Text {
                    id: bubbleText
                    anchors.centerIn: parent
                    width: Math.min(implicitWidth, (root.isCompact ? 200 : 300) - 28)
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    text: root.hasDescription ? root.pack.description : ""
                    textFormat: Text.PlainText
                    color: "white"
                    font: AppFont.styled(AppFont.Subheadline, 15, AppFont.Semibold)
                }
            }

            TapHandler {
                gesturePolicy: TapHandler.ReleaseWithinBounds
                onTapped: root.toggleDescription()
            }
        }

        Item {
            id: nameCapsule
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(nameText.implicitWidth + 24, root.width)
            height: nameText.implicitHeight + 12
            Capsule {
                anchors.fill: parent
                color: Qt.rgba(0, 0, 0, 0.35)
            }
            Shadowed {
                anchors.centerIn: parent
                shadows: [{color: Qt.rgba(0, 0, 0, 0.5), radius: 6, x: 0, y: 2}]
                Text {
                    id: nameText
                    objectName: "previewName"
                    width: Math.min(implicitWidth, root.width - 24)
                    text: root.pack ? (root.pack.name || root.pack.id || "") : ""
                    textFormat: Text.PlainText
                    color: "white"
                    font: AppFont.font(root.isCompact ? 18 : 20, AppFont.Heavy)
                    elide: Text.ElideRight
                }
            }
        }

        Item {
            id: badge
            objectName: "previewPlayerPickBadge"
            visible: !!root.pack && root.pack.isPlayerPick === true
            anchors.horizontalCenter: parent.horizontalCenter
            width: badgeText.implicitWidth + 20
            height: badgeText.implicitHeight + 8
            Capsule {
                anchors.fill: parent
                color: "#32ade6"
            }
            Text {
                id: badgeText
                anchors.centerIn: parent
                text: "PLAYER PICK"
                color: "black"
                font.pixelSize: 10
                font.weight: Font.Black
                font.letterSpacing: 1.5
            }
        }
    }

    Component {
        id: colorArt
        ColorPickCardOverlay {
            colorKey: root.pack.colorKey
            showsRibbon: true
        }
    }
    Component {
        id: imageArt
        PackImageView {
            imagePath: root.pack.imageUrl
            contentMode: Image.PreserveAspectFit
            showsPlaceholder: false
            placeholderSystemName: "shippingbox.fill"
        }
    }
    Component {
        id: mystery
        Item {
            Column {
                anchors.centerIn: parent
                spacing: 8
                SymbolIcon {
                    anchors.horizontalCenter: parent.horizontalCenter
                    systemName: "sparkles"
                    size: 22
                    color: "white"
                }
                Text {
                    objectName: "previewMysteryTitle"
                    text: "Mystery Pack"
                    color: "white"
                    font: AppFont.styled(AppFont.Headline, 17, AppFont.Semibold)
                }
            }
        }
    }
}
