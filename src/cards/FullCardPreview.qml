import QtQuick
import Ostrel.Ui
import Ostrel.Cards

// The sheet an interactive tile opens: the card large, with its stats, and a Close button.
Sheet {
    id: root

    property var item: null
    property var imageData: undefined
    readonly property bool hasItem: item !== null && item !== undefined
    readonly property alias card: cardView

    backgroundColor: Qt.rgba(0, 0, 0, 0.6)

    Item {
        id: space
        anchors.fill: parent

        // The card's zoom in the height the Close button leaves; the card is laid out at its
        // drawn size, so that it stays on the screen and clear of the button.
        readonly property real zoom: LightCardLayoutStore.previewZoom(
                                         width, height - closeButton.height - column.spacing)

        Column {
            id: column
            anchors.centerIn: parent
            width: parent.width
            spacing: 16

            Item {
                width: parent.width
                height: root.hasItem ? 464 * space.zoom : unavailable.implicitHeight

                Text {
                    id: unavailable
                    objectName: "fullCardPreviewUnavailable"
                    anchors.centerIn: parent
                    visible: !root.hasItem
                    text: "Card unavailable"
                    color: "white"
                }
                PlayerFaceCardView {
                    id: cardView
                    objectName: "fullCardPreviewCard"
                    anchors.centerIn: parent
                    visible: root.hasItem
                    width: 320
                    height: 464
                    scale: space.zoom
                    item: root.hasItem ? root.item : ({})
                    faceImageData: root.imageData
                    showStats: true
                    nameScaleMultiplier: 1.6
                    positionScaleMultiplier: 1.5
                    statsScaleMultiplier: 1.23
                    statsSpacingMultiplier: 0.65
                    statsOffset: Qt.size(-0.4, 1.9)
                    ratingOffset: Qt.size(-9.4, 45.0)
                    ratingScale: 0.87
                    badgeOffset: Qt.size(1.5, -11.0)
                }
            }

            Capsule {
                id: closeButton
                objectName: "fullCardPreviewClose"
                anchors.horizontalCenter: parent.horizontalCenter
                width: closeLabel.implicitWidth + 32
                height: closeLabel.implicitHeight + 16
                color: Qt.rgba(1, 1, 1, 0.15)
                Text {
                    id: closeLabel
                    anchors.centerIn: parent
                    text: "Close"
                    color: "white"
                    font.pixelSize: 15
                    font.weight: Font.DemiBold
                }
                TapHandler {
                    gesturePolicy: TapHandler.ReleaseWithinBounds
                    onTapped: root.close()
                }
            }
        }
    }
}
