import QtQuick
import QtQuick.Controls as C
import Ostrel.Ui
import Qt5Compat.GraphicalEffects as GE

// One dashboard tile: its artwork (the bundle picture, or drawn artwork when it has none), a shade,
// the title and subtitle in the top-leading corner and an optional badge.
C.AbstractButton {
    id: root

    property string title
    property string subtitle
    property color accent: "cyan"
    property var artName
    property string visual: "cards"
    property var packs: []
    property var latestItems: []
    property var imageData: ({})
    property real collectionPercent: 0
    property var badgeText

    readonly property bool hasArtName: artName !== undefined && artName !== null && artName !== ""

    Accessible.name: title

    background: Item {
        ContinuousRectangle {
            anchors.fill: parent
            radius: 22
            color: "black"
            shadows: [{color: Qt.rgba(0, 0, 0, 0.32), radius: 15, x: 0, y: 8}]
        }
        Item {
            id: art
            anchors.fill: parent
            layer.enabled: true
            layer.effect: GE.OpacityMask {
                maskSource: ContinuousRectangle {
                    width: art.width
                    height: art.height
                    radius: 22
                    color: "black"
                }
            }

            MainMenuApprovedAssetBackground {
                anchors.fill: parent
                visible: root.hasArtName
                imageName: root.hasArtName ? root.artName : ""
            }
            MainMenuApprovedPanelBackground {
                anchors.fill: parent
                visible: !root.hasArtName
                accent: root.accent
            }
            MainMenuApprovedVisualLayer {
                objectName: "tileVisual"
                visible: !root.hasArtName
                x: 84 + 20
                y: 18 + 6
                width: parent.width - 84
                height: parent.height - 18
                scale: 0.82
                transformOrigin: Item.Right
                visual: root.visual
                accent: root.accent
                packs: root.packs
                latestItems: root.latestItems
                imageData: root.imageData
                collectionPercent: root.collectionPercent
                isHero: false
            }
            ContinuousRectangle {
                objectName: "tileShade"
                anchors.fill: parent
                radius: 0
                fillGradient: UnitLinearGradient {
                    startPoint: Qt.point(0, 0)
                    endPoint: Qt.point(1, 1)
                    GradientStop { position: 0; color: Qt.rgba(0, 0, 0, 0.62) }
                    GradientStop { position: 0.5; color: Qt.rgba(0, 0, 0, 0.10) }
                    GradientStop { position: 1; color: Qt.rgba(0, 0, 0, 0.42) }
                }
            }
        }
        ContinuousRectangle {
            anchors.fill: parent
            radius: 22
            strokeColor: Qt.rgba(1, 1, 1, 0.12)
            strokeWidth: 1
        }
    }

    contentItem: Item {
        ContinuousRectangle {
            x: 4
            y: 4
            width: Math.min(texts.implicitWidth + 24, root.width - 8)
            height: texts.implicitHeight + 24
            radius: 12
            color: Qt.rgba(0, 0, 0, 0.20)

            Column {
                id: texts
                x: 12
                y: 12
                width: parent.width - 24
                spacing: 6

                MainMenuApprovedTitle {
                    objectName: "tileTitle"
                    width: Math.min(implicitWidth, root.width - 32)
                    text: root.title
                    color: "white"
                    font: {
                        const f = AppFont.font(22, AppFont.Black)
                        f.italic = true
                        return f
                    }
                    minimumPixelSize: 22 * 0.68
                }
                Text {
                    textFormat: Text.PlainText
                    objectName: "tileSubtitle"
                    width: Math.min(implicitWidth, root.width - 32)
                    text: root.subtitle
                    color: Qt.rgba(1, 1, 1, 0.72)
                    font: AppFont.font(10, AppFont.Bold)
                    maximumLineCount: 1
                    fontSizeMode: Text.HorizontalFit
                    minimumPixelSize: 7
                }
            }
        }
        Capsule {
            objectName: "tileBadge"
            visible: root.badgeText !== undefined && root.badgeText !== null && root.badgeText !== ""
            anchors.top: parent.top
            anchors.right: parent.right
            anchors.topMargin: 11
            anchors.rightMargin: 11
            width: badge.implicitWidth + 16
            height: badge.implicitHeight + 8
            color: Qt.rgba(0.98, 0.78, 0.23, 1)

            Text {
                textFormat: Text.PlainText
                id: badge
                anchors.centerIn: parent
                text: parent.visible ? root.badgeText : ""
                color: "black"
                font: AppFont.font(9, AppFont.Black)
            }
        }
    }
}
