import QtQuick
import Ostrel.Ui
import Ostrel.Cards

// The wide layout's right pane: the focused swap in full (hero card, ADD MISSING and REWARDS,
// the reward carousel, the required-cards grid) over a fixed SWAP NOW bar; "Select a swap"
// without one.
Item {
    id: root

    required property QtObject viewModel
    property var swap: null
    property bool isApplying: false
    readonly property bool hasSwap: swap !== null && swap !== undefined
    readonly property color themeColor: hasSwap ? swap.theme : viewModel.swapThemeColor("")
    readonly property color gold: Qt.rgba(0.92, 0.73, 0.28, 1)

    signal apply()
    signal addMissing()
    signal showRewards()

    ContinuousRectangle {
        anchors.fill: parent
        radius: 28
        color: Qt.rgba(0.06, 0.06, 0.07, 0.92)
        strokeColor: Qt.rgba(1, 1, 1, 0.1)
        strokeWidth: 1
    }

    Flickable {
        id: scroller
        objectName: "workspaceScroll"
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: root.hasSwap ? ctaBar.top : parent.bottom
        contentWidth: width
        contentHeight: root.hasSwap ? body.implicitHeight + 36 : prompt.implicitHeight + 36
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Text {
            textFormat: Text.PlainText
            id: prompt
            objectName: "selectPrompt"
            visible: !root.hasSwap
            x: 18
            y: 18
            width: scroller.width - 36
            text: root.viewModel.texts.selectSwap
            color: "white"
            font: AppFont.font(18, AppFont.Heavy)
        }

        Column {
            id: body
            visible: root.hasSwap
            x: 18
            y: 18
            width: scroller.width - 36
            spacing: 16

            Loader {
                width: parent.width
                active: root.hasSwap
                sourceComponent: heroCard
            }
            Row {
                spacing: 10
                SwapSmallButton {
                    objectName: "addMissingButton"
                    text: root.viewModel.texts.addMissing
                    onClicked: root.addMissing()
                }
                SwapSmallButton {
                    objectName: "rewardsButton"
                    text: root.viewModel.texts.rewards
                    onClicked: root.showRewards()
                }
            }
            Loader {
                width: parent.width
                active: root.hasSwap
                sourceComponent: SwapRewardCarousel {
                    viewModel: root.viewModel
                    swap: root.swap
                }
            }
            Text {
                textFormat: Text.PlainText
                text: root.viewModel.texts.required
                color: Qt.rgba(1, 1, 1, 0.9)
                font: AppFont.font(13, AppFont.Heavy)
            }
            Loader {
                width: parent.width
                active: root.hasSwap
                sourceComponent: SwapRequiredGrid {
                    viewModel: root.viewModel
                    swap: root.swap
                    cardSize: Qt.size(116, 166)
                    minColumnWidth: 142
                }
            }
        }
    }

    Item {
        id: ctaBar
        visible: root.hasSwap
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: root.hasSwap ? cta.implicitHeight + 28 : 0

        Rectangle {
            anchors.fill: parent
            anchors.bottomMargin: -WindowMetrics.safeAreaBottom
            color: Qt.rgba(0, 0, 0, 0.24)
        }
        ArenaCTAButton {
            id: cta
            objectName: "swapNowButton"
            x: 18
            y: 12
            width: parent.width - 36
            text: root.isApplying ? root.viewModel.texts.swapping : root.viewModel.texts.swapNow
            accent: Qt.rgba(0.9, 0.73, 0.27, 1)
            cornerRadius: 18
            enabled: !root.isApplying && root.hasSwap && root.swap.ready
            onClicked: root.apply()
        }
    }

    Component {
        id: heroCard
        Item {
            implicitHeight: Math.max(260, heroRow.implicitHeight + 44)

            SwapGeneratedArtwork {
                anchors.fill: parent
                name: "swapsHeroStage"
                radius: 26
                fillMode: SwapGeneratedArtwork.Crop
            }
            ContinuousRectangle {
                anchors.fill: parent
                radius: 26
                color: Qt.rgba(0, 0, 0, 0.18)
            }
            Row {
                id: heroRow
                x: 22
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - 44
                spacing: 22

                Column {
                    anchors.verticalCenter: parent.verticalCenter
                    width: heroRow.width - 172 - heroRow.spacing
                    spacing: 12

                    Row {
                        spacing: 8
                        Text {
                            textFormat: Text.PlainText
                            anchors.verticalCenter: parent.verticalCenter
                            text: root.viewModel.texts.iconExchange
                            color: root.gold
                            font: AppFont.font(12, AppFont.Heavy)
                        }
                        Capsule {
                            objectName: "statusCapsule"
                            anchors.verticalCenter: parent.verticalCenter
                            width: statusText.implicitWidth + 18
                            height: statusText.implicitHeight + 10
                            color: root.swap.ready ? root.gold : Qt.rgba(1, 1, 1, 0.16)
                            Text {
                                textFormat: Text.PlainText
                                id: statusText
                                objectName: "statusText"
                                anchors.centerIn: parent
                                text: root.swap.ready ? root.viewModel.texts.ready
                                      : root.swap.closedCaption !== "" ? root.swap.closedCaption
                                      : root.viewModel.texts.missing
                                color: root.swap.ready ? "black" : "white"
                                font: AppFont.font(10, AppFont.Heavy)
                            }
                        }
                    }
                    Text {
                        objectName: "swapName"
                        width: parent.width
                        text: root.swap.name
                        textFormat: Text.PlainText
                        color: "white"
                        font: AppFont.font(30, AppFont.Heavy)
                        wrapMode: Text.Wrap
                        maximumLineCount: 2
                        fontSizeMode: Text.HorizontalFit
                        minimumPixelSize: 30 * 0.62
                        elide: Text.ElideRight
                    }
                    Text {
                        objectName: "swapSubtitle"
                        width: parent.width
                        text: root.swap.subtitle !== "" ? root.swap.subtitle
                                                        : root.viewModel.texts.defaultSubtitle
                        textFormat: Text.PlainText
                        color: Qt.rgba(1, 1, 1, 0.76)
                        font: AppFont.font(14, AppFont.Semibold)
                        wrapMode: Text.Wrap
                        maximumLineCount: 2
                        elide: Text.ElideRight
                    }
                    SwapRewardSummaryStrip {
                        swap: root.swap
                    }
                    Column {
                        width: parent.width
                        spacing: 8
                        SwapProgressBar {
                            width: parent.width
                            height: 8
                            progress: root.swap.progress
                            tint: root.swap.tint
                        }
                        Text {
                            textFormat: Text.PlainText
                            objectName: "extrasReady"
                            text: root.swap.extrasReadyText
                            color: Qt.rgba(1, 1, 1, 0.82)
                            font: AppFont.font(13, AppFont.Heavy)
                        }
                    }
                }
                SwapHeroRewardStage {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 172
                    height: 236
                    viewModel: root.viewModel
                    swap: root.swap
                    cardSize: Qt.size(156, 224)
                }
            }
            ContinuousRectangle {
                anchors.fill: parent
                radius: 26
                strokeColor: Qt.rgba(root.themeColor.r, root.themeColor.g, root.themeColor.b, 0.35)
                strokeWidth: 1
            }
        }
    }
}
