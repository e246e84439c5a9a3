import QtQuick
import QtQuick.Controls as C
import Ostrel.Ui
import Qt5Compat.GraphicalEffects as GE

// The large panel at the top of a dashboard page: artwork, a shade, title, subtitle and an
// action pill.
C.AbstractButton {
    id: root

    property string title
    property string subtitle
    property string actionTitle
    property color accent: "cyan"
    property var artName
    property string visual: "cards"
    property var packs: []
    property var latestItems: []
    property var imageData: ({})
    property real collectionPercent: 0

    readonly property bool hasArtName: artName !== undefined && artName !== null && artName !== ""

    Accessible.name: title

    background: Item {
        ContinuousRectangle {
            anchors.fill: parent
            radius: 30
            color: "black"
            shadows: [{color: Qt.rgba(0, 0, 0, 0.38), radius: 24, x: 0, y: 14}]
        }
        Item {
            id: art
            anchors.fill: parent
            layer.enabled: true
            layer.effect: GE.OpacityMask {
                maskSource: ContinuousRectangle {
                    width: art.width
                    height: art.height
                    radius: 30
                    color: "black"
                }
            }

            MainMenuApprovedAssetBackground {
                anchors.fill: parent
                visible: root.hasArtName
                imageName: root.hasArtName ? root.artName : ""
            }
            Rectangle {
                anchors.fill: parent
                visible: root.hasArtName
                color: Qt.rgba(0, 0, 0, 0.12)
            }
            MainMenuApprovedPanelBackground {
                anchors.fill: parent
                visible: !root.hasArtName
                accent: root.accent
            }
            MainMenuApprovedVisualLayer {
                objectName: "heroVisual"
                visible: !root.hasArtName
                x: 126
                width: parent.width - 126
                height: parent.height
                visual: root.visual
                accent: root.accent
                packs: root.packs
                latestItems: root.latestItems
                imageData: root.imageData
                collectionPercent: root.collectionPercent
                isHero: true
            }
            Rectangle {
                anchors.fill: parent
                gradient: Gradient {
                    orientation: Gradient.Horizontal
                    GradientStop { position: 0; color: Qt.rgba(0, 0, 0, 0.92) }
                    GradientStop { position: 0.5; color: Qt.rgba(0, 0, 0, 0.56) }
                    GradientStop { position: 1; color: Qt.rgba(0, 0, 0, 0.12) }
                }
            }
        }
        ContinuousRectangle {
            anchors.fill: parent
            radius: 30
            strokeColor: Qt.rgba(1, 1, 1, 0.13)
            strokeWidth: 1
        }
    }

    contentItem: Item {
        Column {
            x: 24
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - 48
            spacing: 14

            Shadowed {
                objectName: "heroTitleShadow"
                width: parent.width
                height: heroTitleText.height
                shadows: [{color: Qt.rgba(0, 0, 0, 0.75), radius: 8, x: 0, y: 4}]

                MainMenuApprovedTitle {
                    id: heroTitleText
                    objectName: "heroTitle"
                    width: parent.width
                    text: root.title
                    color: "white"
                    font: {
                        const f = AppFont.font(44, AppFont.Black)
                        f.italic = true
                        return f
                    }
                    minimumPixelSize: 44 * 0.72
                }
            }
            Text {
                textFormat: Text.PlainText
                objectName: "heroSubtitle"
                width: parent.width
                text: root.subtitle
                color: Qt.rgba(1, 1, 1, 0.78)
                font: AppFont.font(16, AppFont.Semibold)
                maximumLineCount: 2
                wrapMode: Text.WordWrap
            }
            ContinuousRectangle {
                width: pill.implicitWidth + 36
                height: pill.implicitHeight + 24
                radius: 14
                color: Qt.rgba(1, 1, 1, 0.08)
                strokeColor: Qt.rgba(1, 1, 1, 0.10)
                strokeWidth: 1

                Text {
                    textFormat: Text.PlainText
                    id: pill
                    anchors.centerIn: parent
                    text: root.actionTitle
                    color: "white"
                    font: AppFont.font(16, AppFont.Bold)
                }
            }
        }
    }
}
