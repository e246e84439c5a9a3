import QtQuick
import Ostrel.Ui
import Ostrel.Cards
import Qt5Compat.GraphicalEffects as GE

// The card cell of the card grids: the face card zoomed by the light card layout and the size
// class and clipped to the cell, with an owned-copies badge; an interactive tile opens the full
// card preview on tap. Without an item it draws a translucent placeholder card.
Item {
    id: root

    property var item: null
    property var imageData: undefined
    property var count: undefined
    property bool isInteractive: false
    property var scaleMultiplierOverride: undefined
    property var horizontalSizeClass: WindowMetrics.window ? WindowMetrics.horizontalSizeClass
                                                           : undefined
    property bool showPreview: false
    readonly property var layoutStore: LightCardLayoutStore
    readonly property real zoom: layoutStore.tileZoom(scaleMultiplierOverride, horizontalSizeClass)
    readonly property string countText: layoutStore.countBadge(count)
    readonly property bool hasItem: item !== null && item !== undefined

    // The largest 20 : 29 card that fits the cell.
    readonly property real cardWidth: Math.min(width, height * 20 / 29)
    readonly property real cardHeight: cardWidth * 29 / 20

    Item {
        id: cardFrame
        anchors.centerIn: parent
        width: root.cardWidth
        height: root.cardHeight
        clip: true
        // Clipped to the cell's rounded shape: a zoom above 1 crops the card's edges.
        layer.enabled: true
        layer.effect: GE.OpacityMask {
            maskSource: ContinuousRectangle {
                width: cardFrame.width
                height: cardFrame.height
                radius: 10
                color: "black"
            }
        }

        ContinuousRectangle {
            objectName: "placeholderCard"
            anchors.fill: parent
            visible: !root.hasItem
            scale: root.zoom
            radius: 10
            color: Qt.rgba(0, 0, 0, 0.2)
        }
        PlayerFaceCardView {
            anchors.fill: parent
            visible: root.hasItem
            scale: root.zoom
            item: root.hasItem ? root.item : ({})
            faceImageData: root.imageData
            showStats: false
            nameScaleMultiplier: root.layoutStore.tileNameScale(root.horizontalSizeClass)
            positionScaleMultiplier: 1.0
            statsScaleMultiplier: 1.0
            statsSpacingMultiplier: 1.0
            statsOffset: Qt.size(-0.4, 4.5)
            ratingOffset: Qt.size(-22.9, 17.4)
            ratingScale: 0.75
            badgeOffset: root.layoutStore.tileBadgeOffset(root.horizontalSizeClass)
        }
    }

    // On the card frame, not the cell: a cell wider than the card leaves the frame's corner inside.
    Capsule {
        objectName: "countBadge"
        visible: root.countText !== ""
        anchors.top: cardFrame.top
        anchors.right: cardFrame.right
        anchors.margins: 6
        // The count is shortened whole; on a small card the badge grows past its edge.
        width: countLabel.implicitWidth + 12
        height: countLabel.implicitHeight + 6
        color: Qt.rgba(0, 0, 0, 0.7)
        Text {
            textFormat: Text.PlainText
            id: countLabel
            anchors.centerIn: parent
            text: root.countText
            color: "white"
            font: AppFont.weighted(AppFont.font(11, AppFont.Regular), Font.Bold)
        }
    }

    TapHandler {
        gesturePolicy: TapHandler.ReleaseWithinBounds
        enabled: root.isInteractive
        onTapped: root.showPreview = root.hasItem
    }

    FullCardPreview {
        id: preview
        objectName: "fullCardPreview"
        item: root.item
        imageData: root.imageData
        visible: root.showPreview
        onClosed: root.showPreview = false
    }
}
