import QtQuick
import Ostrel.Ui

// The review placeholder art's writing: rating and position at the top left, the short name
// and six stats across the lower part, in gold with a dark shadow. Sized by its card.
Item {
    id: root

    // A candidate row of PlayerPickViewModel with its review fields.
    required property var candidate

    readonly property color gold: Qt.rgba(0.98, 0.91, 0.72, 1)
    readonly property var textShadow: [{color: Qt.rgba(0, 0, 0, 0.92), radius: 1.6, x: 0, y: 1}]

    Shadowed {
        x: root.width * 0.21 - width / 2
        y: root.height * 0.18 - height / 2
        shadows: root.textShadow

        Column {
            spacing: root.height * 0.004

            Text {
                textFormat: Text.PlainText
                anchors.horizontalCenter: parent.horizontalCenter
                text: String(root.candidate.reviewRating)
                color: root.gold
                font.pixelSize: Math.max(1, root.height * 0.112)
                font.weight: Font.Black
            }
            Text {
                textFormat: Text.PlainText
                anchors.horizontalCenter: parent.horizontalCenter
                text: root.candidate.reviewPosition
                color: root.gold
                font.pixelSize: Math.max(1, root.height * 0.036)
                font.weight: Font.Black
            }
        }
    }

    Shadowed {
        x: root.width * 0.5 - width / 2
        y: root.height * 0.745 - height / 2
        shadows: root.textShadow

        Column {
            spacing: root.height * 0.012

            Text {
                textFormat: Text.PlainText
                objectName: "reviewName"
                anchors.horizontalCenter: parent.horizontalCenter
                width: root.width * 0.72
                height: Math.max(1, root.height * 0.046) * 1.3
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                text: root.candidate.reviewName
                color: root.gold
                font.pixelSize: Math.max(1, root.height * 0.046)
                font.weight: Font.Black
                fontSizeMode: Text.HorizontalFit
                minimumPixelSize: Math.max(1, root.height * 0.046 * 0.55)
                maximumLineCount: 1
                elide: Text.ElideRight
            }
            Row {
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: root.width * 0.02

                Repeater {
                    model: root.candidate.reviewStats
                    PlayerPickReviewStatColumn {
                        required property var modelData
                        stat: modelData
                        labelSize: root.height * 0.026
                        valueSize: root.height * 0.04
                        minimumWidth: root.width * 0.105
                        spacingSize: root.height * 0.004
                        textColor: root.gold
                    }
                }
            }
        }
    }
}
