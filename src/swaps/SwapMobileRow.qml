import QtQuick
import QtQuick.Controls as C
import Ostrel.Ui

// One swap in the single-column list: the main reward, the name with READY or the extras
// figure, the reward pills, the first three required cards, the progress and the REWARDS and
// SWAP buttons. A tap elsewhere on the row selects it.
Item {
    id: root

    required property QtObject viewModel
    required property var swap
    property bool isSelected: false
    property bool isApplying: false
    readonly property color themeColor: swap.theme
    readonly property color gold: Qt.rgba(0.93, 0.74, 0.28, 1)
    readonly property var requiredCards: swap.requiredCards || []

    signal select()
    signal showRewards()
    signal apply()

    implicitHeight: Math.max(146, content.implicitHeight + 22)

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
        strokeColor: Qt.rgba(root.themeColor.r, root.themeColor.g, root.themeColor.b, 0.8)
        strokeWidth: 1.5
    }
    TapHandler {
        gesturePolicy: TapHandler.ReleaseWithinBounds
        onTapped: root.select()
    }

    Row {
        id: content
        x: 11
        anchors.verticalCenter: parent.verticalCenter
        width: parent.width - 22
        spacing: 12

        SwapHeroRewardStage {
            anchors.verticalCenter: parent.verticalCenter
            width: 76
            height: 86
            viewModel: root.viewModel
            swap: root.swap
            cardSize: Qt.size(58, 83)
        }
        Column {
            id: details
            anchors.verticalCenter: parent.verticalCenter
            width: content.width - 76 - content.spacing
            spacing: 7

            Item {
                width: parent.width
                height: Math.max(nameText.implicitHeight, statusText.implicitHeight)
                Text {
                    id: nameText
                    objectName: "swapName"
                    width: parent.width - statusText.implicitWidth - 8
                    anchors.verticalCenter: parent.verticalCenter
                    text: root.swap.name
                    textFormat: Text.PlainText
                    color: "white"
                    font: AppFont.font(18, AppFont.Heavy)
                    fontSizeMode: Text.HorizontalFit
                    minimumPixelSize: 18 * 0.62
                    maximumLineCount: 1
                    elide: Text.ElideRight
                }
                Text {
                    textFormat: Text.PlainText
                    id: statusText
                    objectName: "rowStatus"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    text: root.swap.ready ? root.viewModel.texts.ready
                          : root.swap.closedCaption !== "" ? root.swap.closedCaption
                          : root.swap.progressText
                    color: root.swap.ready ? root.gold : Qt.rgba(1, 1, 1, 0.86)
                    font: AppFont.font(12, AppFont.Heavy)
                }
            }
            SwapRewardSummaryStrip {
                swap: root.swap
                compact: true
            }
            Row {
                spacing: 8
                Repeater {
                    model: root.requiredCards.slice(0, 3)
                    delegate: SwapCardPreview {
                        required property var modelData
                        width: 34
                        height: 49
                        viewModel: root.viewModel
                        cardId: modelData.cardID
                        cardCount: modelData.count
                    }
                }
                Rectangle {
                    objectName: "moreRequired"
                    visible: (root.swap.moreRequiredText || "") !== ""
                    anchors.verticalCenter: parent.verticalCenter
                    width: 34
                    height: 34
                    radius: 17
                    color: Qt.rgba(0, 0, 0, 0.36)
                    Text {
                        textFormat: Text.PlainText
                        anchors.centerIn: parent
                        text: root.swap.moreRequiredText || ""
                        color: "white"
                        font: AppFont.font(11, AppFont.Heavy)
                    }
                }
            }
            SwapProgressBar {
                width: parent.width
                height: 6
                progress: root.swap.progress
                tint: root.swap.tint
            }
            Item {
                width: parent.width
                height: Math.max(rewardsButton.implicitHeight, applyButton.implicitHeight)

                C.AbstractButton {
                    id: rewardsButton
                    objectName: "rewardsButton"
                    leftPadding: 9
                    rightPadding: 9
                    topPadding: 6
                    bottomPadding: 6
                    text: root.viewModel.texts.rewards
                    contentItem: Text {
                        textFormat: Text.PlainText
                        text: rewardsButton.text
                        color: "white"
                        font: AppFont.font(10, AppFont.Heavy)
                    }
                    background: Capsule { color: Qt.rgba(0, 0, 0, 0.34) }
                    onClicked: root.showRewards()
                }
                C.AbstractButton {
                    id: applyButton
                    objectName: "applyButton"
                    anchors.right: parent.right
                    visible: root.swap.ready
                    enabled: !root.isApplying
                    leftPadding: 10
                    rightPadding: 10
                    topPadding: 6
                    bottomPadding: 6
                    text: root.isApplying ? root.viewModel.texts.applying : root.viewModel.texts.swap
                    contentItem: Text {
                        textFormat: Text.PlainText
                        text: applyButton.text
                        color: "black"
                        font: AppFont.font(10, AppFont.Heavy)
                    }
                    background: Capsule { color: Qt.rgba(0.9, 0.73, 0.27, 1) }
                    onClicked: root.apply()
                }
            }
        }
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
