import QtQuick
import QtQuick.Controls as C
import Ostrel.Ui

// One swap in the wide layout's sidebar: the main reward beside READY or ICON EXCHANGE with the
// extras figure, the name, the reward pills and the progress. The whole row selects the swap.
C.AbstractButton {
    id: root

    required property QtObject viewModel
    required property var swap
    property bool isSelected: false
    property bool isApplying: false
    readonly property color themeColor: swap.theme
    readonly property color gold: Qt.rgba(0.92, 0.73, 0.28, 1)

    padding: 12
    implicitHeight: Math.max(124, contentItem.implicitHeight + 24)

    background: Item {
        SwapGeneratedArtwork {
            anchors.fill: parent
            name: "swapsPanelBackdrop"
            radius: 22
            fillMode: SwapGeneratedArtwork.Stretch
            bleed: 10
        }
        ContinuousRectangle {
            objectName: "selectionOutline"
            anchors.fill: parent
            radius: 22
            visible: root.isSelected
            strokeColor: Qt.rgba(root.themeColor.r, root.themeColor.g, root.themeColor.b, 0.85)
            strokeWidth: 1.6
        }
        ProgressSpinner {
            objectName: "applyingSpinner"
            visible: root.isApplying
            anchors.top: parent.top
            anchors.right: parent.right
            anchors.margins: 12
            color: "white"
        }
    }

    contentItem: Row {
        spacing: 12

        SwapHeroRewardStage {
            anchors.verticalCenter: parent.verticalCenter
            width: 92
            height: 106
            viewModel: root.viewModel
            swap: root.swap
            cardSize: Qt.size(68, 98)
        }
        Column {
            anchors.verticalCenter: parent.verticalCenter
            width: root.availableWidth - 92 - 12
            spacing: 8

            Item {
                width: parent.width
                height: Math.max(caption.implicitHeight, figure.implicitHeight)
                Text {
                    textFormat: Text.PlainText
                    id: caption
                    objectName: "rowStatus"
                    anchors.verticalCenter: parent.verticalCenter
                    text: root.swap.ready ? root.viewModel.texts.ready
                          : root.swap.closedCaption !== "" ? root.swap.closedCaption
                          : root.viewModel.texts.iconExchange
                    color: root.swap.ready ? root.gold : root.themeColor
                    font: AppFont.font(10, AppFont.Heavy)
                }
                Text {
                    textFormat: Text.PlainText
                    id: figure
                    objectName: "rowFigure"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    text: root.swap.progressText
                    color: "white"
                    font: AppFont.font(13, AppFont.Heavy)
                }
            }
            Text {
                objectName: "swapName"
                width: parent.width
                text: root.swap.name
                textFormat: Text.PlainText
                color: "white"
                font: AppFont.font(17, AppFont.Heavy)
                fontSizeMode: Text.HorizontalFit
                minimumPixelSize: 17 * 0.62
                maximumLineCount: 1
                elide: Text.ElideRight
            }
            SwapRewardSummaryStrip {
                swap: root.swap
                compact: true
            }
            SwapProgressBar {
                width: parent.width
                height: 6
                progress: root.swap.progress
                tint: root.swap.tint
            }
        }
    }
}
