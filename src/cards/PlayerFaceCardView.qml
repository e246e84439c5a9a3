import QtQuick
import Ostrel.Ui
import Ostrel.Cards

// One card face: rarity background, face, rating and position, short name with optional
// stats, and the club, league and nation badges. Everything inside is placed by fractions of
// the card's width W and height H, so one card scales from a grid tile to a full preview.
Item {
    id: root

    property var item: ({})
    property var faceImageData: undefined
    property bool debugEnabled: false
    property bool showStats: false
    property real nameScaleMultiplier: 1
    property real positionScaleMultiplier: 1
    property real statsScaleMultiplier: 1
    property real statsSpacingMultiplier: 1
    property size statsOffset: Qt.size(-0.4, 4.5)
    property size ratingOffset: Qt.size(-22.9, 17.4)
    property real ratingScale: 0.75
    property size badgeOffset: Qt.size(0, 0)
    property real statsScale: 0.88
    readonly property alias model: card

    readonly property real unit: width / 320

    PlayerFaceCardModel {
        id: card
        item: root.item
        faceImageData: root.faceImageData
        visible: root.visible
    }

    // Layer 1: the rarity background, else a dark rounded card.
    DecodedImage {
        anchors.fill: parent
        visible: card.hasBackgroundImage
        image: card.backgroundImage
        fillMode: DecodedImage.Fit
    }
    ContinuousRectangle {
        anchors.fill: parent
        visible: !card.hasBackgroundImage
        radius: 14
        color: Qt.rgba(0, 0, 0, 0.35)
    }

    // Layer 2: the face, as a cut-out in the face window or as full art.
    Item {
        visible: card.hasFaceImage && card.faceCutout
        x: root.width * 0.2
        y: root.height * 0.135
        width: root.width * 0.6
        height: root.height * 0.48
        clip: true
        DecodedImage {
            anchors.fill: parent
            image: card.faceImage
            fillMode: DecodedImage.FillTop
        }
    }
    DecodedImage {
        visible: card.hasFaceImage && !card.faceCutout
        anchors.fill: parent
        anchors.margins: 8
        image: card.faceImage
        fillMode: DecodedImage.Fit
    }

    // Layer 3: the short name and the stats.
    CardTextLayer {
        id: nameLayer
        shadowColor: card.textShadowColor
        width: root.width
        height: nameColumn.implicitHeight
        x: root.unit * root.statsOffset.width
        y: root.height * 0.73 - height / 2 + root.unit * root.statsOffset.height
        scale: root.statsScale
        Column {
            id: nameColumn
            width: root.width
            spacing: root.height * 0.012
            CardLabel {
                objectName: "cardName"
                width: parent.width
                text: card.shortName
                color: card.textColor
                size: root.nameScaleMultiplier * root.height * 0.043
                weight: Font.ExtraBold
                fontSizeMode: Text.HorizontalFit
                minimumPixelSize: Math.max(1, size * 0.7)
                elide: Text.ElideRight
            }
            Row {
                objectName: "cardStats"
                visible: root.showStats
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: root.statsSpacingMultiplier * root.width * 0.018
                Repeater {
                    model: root.showStats ? card.stats : []
                    delegate: Column {
                        required property var modelData
                        width: Math.max(root.width * 0.12, implicitWidth)
                        spacing: root.height * 0.004
                        CardLabel {
                            width: parent.width
                            text: modelData.label
                            color: card.textColor
                            size: root.statsScaleMultiplier * root.height * 0.026
                            weight: Font.Bold
                        }
                        CardLabel {
                            width: parent.width
                            text: modelData.value
                            color: card.textColor
                            size: root.statsScaleMultiplier * root.height * 0.042
                            weight: Font.ExtraBold
                        }
                    }
                }
            }
        }
    }

    // Layer 4: rating above position.
    CardTextLayer {
        shadowColor: card.textShadowColor
        width: root.width * 0.28
        height: ratingColumn.implicitHeight
        x: root.width * 0.2 - width / 2 + root.unit * root.ratingOffset.width
        y: root.height * 0.18 - height / 2 + root.unit * root.ratingOffset.height
        scale: root.ratingScale
        Column {
            id: ratingColumn
            width: root.width * 0.28
            spacing: root.height * 0.01
            CardLabel {
                width: parent.width
                text: card.ratingText
                color: card.textColor
                size: root.height * 0.11
                weight: Font.ExtraBold
            }
            CardLabel {
                width: parent.width
                text: card.positionText
                color: card.textColor
                size: root.positionScaleMultiplier * root.height * 0.04
                weight: Font.Bold
            }
        }
    }

    // Layer 5: the badges found in the bundle, never over the stats (larger stats reach down
    // to where the row would be).
    Item {
        objectName: "cardBadges"
        readonly property real badgeSize: Math.min(root.width * 0.12, root.height * 0.06)
        readonly property real statsBottom: nameLayer.y
                                            + nameLayer.height * (1 + nameLayer.scale) / 2
        width: root.width
        height: root.height * 0.06
        x: root.badgeOffset.width
        y: Math.max(root.height * 0.835 - height / 2 + root.badgeOffset.height,
                    root.showStats ? statsBottom + root.height * 0.01 : -Infinity)
        Row {
            anchors.centerIn: parent
            spacing: parent.badgeSize * 0.55
            Repeater {
                model: card.badges
                delegate: DecodedImage {
                    required property var modelData
                    width: parent.parent.badgeSize
                    height: parent.parent.height
                    image: modelData.image
                    fillMode: DecodedImage.Fit
                }
            }
        }
    }
}
