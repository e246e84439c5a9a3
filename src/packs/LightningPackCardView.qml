import QtQuick
import Ostrel.Ui
import Ostrel.Packs

// One offer of the lightning round: the pack's artwork over its light bloom, then its card
// count and cost. `pack` is one map of the screen model's `offers`.
Item {
    id: root

    property var pack: ({})
    property bool isActive: false
    property bool regular: false

    readonly property real w: regular ? 390 : 275
    readonly property real h: regular ? 510 : 370
    readonly property string imageURL: pack.imageURL !== undefined ? pack.imageURL : ""

    implicitWidth: column.implicitWidth + 48
    implicitHeight: column.implicitHeight + 20

    Column {
        id: column
        anchors.centerIn: parent
        spacing: 16

        Item {
            id: artworkBox
            objectName: "artworkBox"
            width: root.w
            height: root.h

            LightningPackLightBloom {
                anchors.centerIn: parent
                width: root.w * 1.58
                height: root.h * 1.08
                isActive: root.isActive
            }
            Shadowed {
                anchors.fill: parent
                shadows: root.isActive ? [{color: Qt.rgba(0.20, 0.78, 0.35, 0.22),
                                           radius: root.regular ? 24 : 18, x: 0,
                                           y: root.regular ? 8 : 5}] : []

                Item {
                    width: artworkBox.width
                    height: artworkBox.height

                    // Masked by its own opaque pixels, the artwork never shows its placeholder
                    // tile: only a loaded picture is drawn.
                    PackImageView {
                        objectName: "packArtwork"
                        visible: root.imageURL !== ""
                        anchors.fill: parent
                        anchors.leftMargin: root.w * 0.02
                        anchors.rightMargin: root.w * 0.02
                        anchors.topMargin: root.h * 0.02
                        anchors.bottomMargin: root.h * 0.02
                        imagePath: root.imageURL !== "" ? root.imageURL : undefined
                        contentMode: Image.PreserveAspectFit
                        showsPlaceholder: false
                        placeholderSystemName: "shippingbox.fill"
                    }
                    SymbolIcon {
                        objectName: "boltArtwork"
                        visible: root.imageURL === ""
                        anchors.centerIn: parent
                        systemName: "bolt.fill"
                        size: 60
                        color: Qt.rgba(0.30, 1.00, 0.40, 0.7)
                    }
                }
            }
        }
        Row {
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 10

            LightningPackInfoChip {
                icon: "square.grid.2x2.fill"
                value: root.pack.countText !== undefined ? root.pack.countText : "0"
                label: "CARDS"
            }
            LightningPackInfoChip {
                icon: "bitcoinsign.circle.fill"
                value: root.pack.costText !== undefined ? root.pack.costText : "FREE"
                label: "COST"
            }
        }
    }
}
