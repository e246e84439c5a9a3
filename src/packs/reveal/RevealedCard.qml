import QtQuick
import Ostrel.Ui
import Ostrel.Packs
import Ostrel.Cards

// The revealed card in its container: its background, rating and position, badge row, face and
// name, each shown by the model's flags; centred at 55 % of the container's height and scaled
// about the container's centre.
Item {
    id: root

    required property QtObject model
    property bool animated: true
    readonly property var size: CinematicRules.cardSize(width, Window.width)
    readonly property real cardWidth: size.width
    readonly property real cardHeight: size.height

    component FadeIn: Item {
        property bool shown: false
        property real seconds: 0.22
        opacity: shown ? 1 : 0
        visible: opacity > 0
        Behavior on opacity {
            enabled: root.animated
            Timed { seconds: 0.22 }
        }
    }

    Item {
        id: scaled
        anchors.fill: parent
        scale: root.model.cardScale
        opacity: root.model.showCardBackground ? 1 : 0
        Behavior on scale {
            enabled: root.animated
            Spring { response: 0.45; dampingFraction: 0.86 }
        }
        Behavior on opacity {
            enabled: root.animated
            Spring { response: 0.45; dampingFraction: 0.86 }
        }

        Item {
            id: card
            objectName: "revealedCard"
            width: root.cardWidth
            height: root.cardHeight
            x: 0.5 * root.width - width / 2
            y: 0.55 * root.height - height / 2

            DecodedImage {
                objectName: "cardBackground"
                anchors.fill: parent
                visible: root.model.showCardBackground && root.model.cardBackgroundSymbol === ""
                fillMode: DecodedImage.Fit
                image: root.model.cardBackground
            }
            SymbolIcon {
                anchors.centerIn: parent
                visible: root.model.showCardBackground && root.model.cardBackgroundSymbol !== ""
                systemName: root.model.cardBackgroundSymbol
                size: 0.4 * card.width
                color: Qt.rgba(1, 1, 1, 0.6)
            }
            Rectangle {
                visible: root.model.debugColorSample
                x: 0.12 * card.width - 12
                y: 0.5 * card.height - 12
                width: 24
                height: 24
                color: Qt.rgba(1, 1, 1, 0.08)
                border.color: Qt.rgba(1, 1, 1, 0.8)
                border.width: 2
            }

            FadeIn {
                shown: root.model.showRating
                x: 0.22 * card.width - width / 2
                y: 0.27 * card.height + 6 - height / 2
                width: ratingBlock.width
                height: ratingBlock.height

                CinematicText {
                    id: ratingBlock
                    foreground: root.model.textForeground
                    shadow: root.model.textShadow

                    Column {
                        spacing: 4
                        Text {
                            textFormat: Text.PlainText
                            objectName: "ratingText"
                            anchors.horizontalCenter: parent.horizontalCenter
                            // A rating of many digits shrinks, then elides, on the card.
                            width: Math.min(implicitWidth, 0.36 * card.width)
                            horizontalAlignment: Text.AlignHCenter
                            fontSizeMode: Text.HorizontalFit
                            minimumPixelSize: 6
                            elide: Text.ElideRight
                            text: root.model.ratingText
                            color: ratingBlock.foreground
                            font: AppFont.font(Math.max(1, 0.105 * card.height), AppFont.Heavy)
                        }
                        Text {
                            textFormat: Text.PlainText
                            objectName: "positionText"
                            anchors.horizontalCenter: parent.horizontalCenter
                            text: root.model.positionText
                            color: ratingBlock.foreground
                            font: AppFont.font(Math.max(1, 0.04 * card.height), AppFont.Bold)
                        }
                    }
                }
            }

            FadeIn {
                shown: root.model.showBadges
                x: 0.5 * card.width - badgeRow.width / 2
                y: 0.8 * card.height - 5 - badgeRow.height / 2
                width: badgeRow.width
                height: badgeRow.height

                Row {
                    id: badgeRow
                    spacing: 0.08 * card.width

                    Repeater {
                        model: root.model.badgeFiles
                        delegate: DecodedImage {
                            required property var modelData
                            readonly property var picture: BundleIcons.image(modelData.filename, "png",
                                                                             modelData.subdirectory)
                            objectName: "badge_" + modelData.filename
                            // A badge the bundle lacks takes no room.
                            visible: picture !== undefined
                            width: visible ? 0.12 * card.width : 0
                            height: 0.08 * card.height
                            fillMode: DecodedImage.Fit
                            Binding on image {
                                when: picture !== undefined
                                value: picture
                            }
                        }
                    }
                }
            }

            Item {
                objectName: "framedFace"
                visible: root.model.faceVisible && root.model.faceFramed
                width: root.model.faceFrameWidth * card.width
                height: root.model.faceFrameHeight * card.height
                x: 0.5 * card.width - width / 2
                y: root.model.faceFrameCenterY * card.height - height / 2
                clip: true

                DecodedImage {
                    anchors.fill: parent
                    fillMode: DecodedImage.FillTop
                    image: root.model.faceImage
                }
            }
            DecodedImage {
                objectName: "plainFace"
                visible: root.model.faceVisible && !root.model.faceFramed
                anchors.fill: parent
                anchors.margins: 0.04 * card.width
                fillMode: DecodedImage.Fit
                image: root.model.faceImage
            }

            FadeIn {
                shown: root.model.showFace
                width: 0.9 * card.width
                height: nameBlock.height
                x: 0.5 * card.width - width / 2
                y: 0.72 * card.height - 12 - height / 2

                CinematicText {
                    id: nameBlock
                    width: parent.width
                    foreground: root.model.textForeground
                    shadow: root.model.textShadow

                    Text {
                        textFormat: Text.PlainText
                        objectName: "nameText"
                        width: nameBlock.width
                        text: root.model.name
                        color: nameBlock.foreground
                        font: AppFont.font(Math.max(1, 0.048 * card.height), AppFont.Heavy)
                        horizontalAlignment: Text.AlignHCenter
                        maximumLineCount: 1
                        elide: Text.ElideRight
                        fontSizeMode: Text.HorizontalFit
                        minimumPixelSize: Math.max(1, Math.floor(0.7 * 0.048 * card.height))
                    }
                }
            }
        }
    }
}
