import QtQuick
import QtQuick.Shapes
import Ostrel.Ui
import Qt5Compat.GraphicalEffects as GE

// One collection group: its artwork in a disc with the completion percentage, owned/total and a
// progress ring from the top, clockwise, over a caption with the group's short name.
Item {
    id: root

    // {name, owned, total, displayName, percentText, countText, ringFraction}
    property var group: ({})
    property real itemWidth: 0
    // The group's artwork (QImage), or undefined.
    property var groupImage: undefined
    property string collectedText
    readonly property font captionFont: AppFont.font(9, AppFont.Bold)
    readonly property bool hasImage: groupImage !== undefined && groupImage !== null

    width: itemWidth
    height: itemWidth + 42

    Item {
        id: disc
        width: root.itemWidth
        height: root.itemWidth

        Item {
            id: discContent
            anchors.fill: parent
            layer.enabled: true
            layer.effect: GE.OpacityMask {
                maskSource: Rectangle {
                    width: disc.width
                    height: disc.height
                    radius: width / 2
                }
            }

            Rectangle {
                anchors.fill: parent
                visible: !root.hasImage
                color: Qt.rgba(0, 0, 0, 0.35)
            }
            DecodedImage {
                objectName: "groupArtwork"
                anchors.fill: parent
                visible: root.hasImage
                fillMode: DecodedImage.Fill
                scale: 1.25
                Binding on image {
                    when: root.hasImage
                    value: root.groupImage
                }
            }
            Rectangle {
                anchors.fill: parent
                visible: root.hasImage
                gradient: Gradient {
                    GradientStop { position: 0; color: Qt.rgba(0, 0, 0, 0.55) }
                    GradientStop { position: 1; color: Qt.rgba(0, 0, 0, 0.15) }
                }
            }
            Column {
                anchors.centerIn: parent
                spacing: 2

                Text {
                    textFormat: Text.PlainText
                    objectName: "tilePercent"
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: root.group.percentText || ""
                    color: "white"
                    font.pixelSize: 20
                    font.weight: Font.Black
                    style: Text.Raised
                    styleColor: Qt.rgba(0, 0, 0, 0.4)
                }
                Text {
                    textFormat: Text.PlainText
                    objectName: "tileCount"
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: root.group.countText || ""
                    color: Qt.rgba(1, 1, 1, 0.92)
                    font: AppFont.font(11, AppFont.Bold)
                }
            }
        }
        // The ring's track, then the progress arc from the top.
        Shape {
            anchors.fill: parent
            ShapePath {
                strokeColor: Qt.rgba(1, 1, 1, 0.15)
                strokeWidth: 5
                fillColor: "transparent"
                PathAngleArc {
                    centerX: disc.width / 2
                    centerY: disc.height / 2
                    radiusX: Math.max(0, disc.width / 2 - 2.5)
                    radiusY: radiusX
                    startAngle: 0
                    sweepAngle: 360
                }
            }
            ShapePath {
                objectName: "progressArc"
                strokeColor: "white"
                strokeWidth: (root.group.ringFraction || 0) > 0 ? 5 : 0
                fillColor: "transparent"
                capStyle: ShapePath.RoundCap
                PathAngleArc {
                    centerX: disc.width / 2
                    centerY: disc.height / 2
                    radiusX: Math.max(0, disc.width / 2 - 2.5)
                    radiusY: radiusX
                    startAngle: -90
                    sweepAngle: 360 * (root.group.ringFraction || 0)
                }
            }
        }
    }

    Capsule {
        objectName: "tileCaption"
        y: root.itemWidth + 6
        width: root.itemWidth
        height: 36
        color: Qt.rgba(0, 0, 0, 0.55)

        Column {
            anchors.centerIn: parent
            width: parent.width - 20
            spacing: 1

            Text {
                textFormat: Text.PlainText
                objectName: "tileName"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: root.group.displayName || ""
                color: "white"
                font.pixelSize: 12
                font.weight: Font.DemiBold
                fontSizeMode: Text.HorizontalFit
                minimumPixelSize: 8
                elide: Text.ElideNone
                maximumLineCount: 1
            }
            Text {
                textFormat: Text.PlainText
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: root.collectedText
                color: Qt.rgba(1, 1, 1, 0.68)
                font.family: root.captionFont.family
                font.pixelSize: root.captionFont.pixelSize
                font.weight: root.captionFont.weight
                font.letterSpacing: 0.4
            }
        }
    }
}
