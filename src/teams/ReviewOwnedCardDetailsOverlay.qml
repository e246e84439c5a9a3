import QtQuick
import Ostrel.Ui
import Ostrel.Cards

// The card's details over the review placeholder art, every size a fraction of the thumbnail:
// rating and position at the top left; short name, six stats and the badges below. Taps pass
// through to the tile.
Item {
    id: root

    property var item: ({})

    readonly property color reviewCream: Qt.rgba(0.98, 0.91, 0.72, 1)
    readonly property var textShadow: [{color: Qt.rgba(0, 0, 0, 0.92), radius: 1.4, x: 0, y: 1}]
    readonly property real w: width
    readonly property real h: height
    readonly property real badgeWidth: Math.min(0.12 * w, 0.06 * h)

    enabled: false

    // Only its texts and badges are read: it loads no face, and reads its badges once shown.
    PlayerFaceCardModel {
        id: card
        item: root.item
        detailsOnly: true
        visible: root.visible
    }

    Shadowed {
        x: root.w * 0.21 - width / 2
        y: root.h * 0.18 - height / 2
        shadows: root.textShadow
        Column {
            spacing: root.h * 0.004
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                text: card.ratingText
                color: root.reviewCream
                font.pixelSize: Math.max(1, root.h * 0.112)
                font.weight: Font.Black
                textFormat: Text.PlainText
            }
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                text: card.positionText
                color: root.reviewCream
                font.pixelSize: Math.max(1, root.h * 0.036)
                font.weight: Font.Black
                textFormat: Text.PlainText
            }
        }
    }

    Shadowed {
        x: root.w * 0.5 - width / 2
        y: root.h * 0.765 - height / 2
        shadows: root.textShadow
        Column {
            spacing: root.h * 0.01
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                width: root.w * 0.74
                height: Math.max(1, root.h * 0.046) * 1.25
                text: card.shortName.toUpperCase()
                color: root.reviewCream
                font.pixelSize: Math.max(1, root.h * 0.046)
                font.weight: Font.Black
                fontSizeMode: Text.HorizontalFit
                minimumPixelSize: Math.max(1, root.h * 0.046 * 0.55)
                elide: Text.ElideRight
                horizontalAlignment: Text.AlignHCenter
                textFormat: Text.PlainText
            }
            Row {
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: root.w * 0.018
                Repeater {
                    model: card.stats
                    Column {
                        required property var modelData
                        width: Math.max(implicitWidth, root.w * 0.105)
                        spacing: root.h * 0.003
                        Text {
                            anchors.horizontalCenter: parent.horizontalCenter
                            text: parent.modelData.label
                            color: root.reviewCream
                            font.pixelSize: Math.max(1, root.h * 0.025)
                            font.weight: Font.Black
                            textFormat: Text.PlainText
                        }
                        Text {
                            anchors.horizontalCenter: parent.horizontalCenter
                            // A stat without a value reads a single dash here.
                            text: parent.modelData.value === "--" ? "-" : parent.modelData.value
                            color: root.reviewCream
                            font.pixelSize: Math.max(1, root.h * 0.038)
                            font.weight: Font.Black
                            textFormat: Text.PlainText
                        }
                    }
                }
            }
            Row {
                anchors.horizontalCenter: parent.horizontalCenter
                height: root.h * 0.06
                spacing: 0.55 * root.badgeWidth
                Repeater {
                    model: card.badges
                    DecodedImage {
                        required property var modelData
                        width: root.badgeWidth
                        height: root.h * 0.06
                        fillMode: DecodedImage.Fit
                        image: modelData.image
                    }
                }
            }
        }
    }
}
