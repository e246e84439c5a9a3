import QtQuick
import Ostrel.Ui
import Ostrel.Cards
import Ostrel.Menu
import Qt5Compat.GraphicalEffects as GE

// The daily login reward sheet: the day and the streak, the seven-day strip, today's reward with
// its picture and chips, and the claim, with the tripled claim behind a rewarded ad when the
// server offers it. Everything it shows and does comes from `model`; its sizes follow the width
// it is offered (pad values from 700 points).
Item {
    id: root

    property DailyLoginRewardSheetModel model: null
    readonly property bool canClaim: model ? model.canClaim : false
    readonly property bool claiming: model ? model.isClaiming : false
    readonly property bool appeared: model ? model.appeared : false
    readonly property bool isPad: DailyRewardRules.isPad(width)
    readonly property real columnWidth: DailyRewardRules.columnWidth(width)
    readonly property color green: Qt.rgba(0.72, 0.86, 0.66, 1)

    // pad / phone
    function pick(pad, phone) {
        return isPad ? pad : phone;
    }

    Component.onCompleted: if (model) model.appear()
    Component.onDestruction: if (model) model.disappear()

    DailyRewardBackdrop {
        id: backdrop
        anchors.fill: parent
        isPad: root.isPad
    }

    Flickable {
        id: scroller
        anchors.fill: parent
        contentWidth: width
        contentHeight: column.height + column.y + root.pick(44, 24)
        boundsBehavior: contentHeight > height ? Flickable.DragAndOvershootBounds
                                               : Flickable.StopAtBounds
        interactive: contentHeight > height
        clip: true

        Column {
            id: column
            x: (scroller.width - width) / 2
            y: WindowMetrics.safeAreaTop + root.pick(36, 18)
            width: root.columnWidth
            spacing: root.pick(18, 13)

            // The header card: the day and the streak.
            Item {
                id: header
                objectName: "headerCard"
                width: parent.width
                height: headerRow.height + 2 * root.pick(16.4, 12.3)
                opacity: root.appeared ? 1 : 0
                transform: Translate {
                    y: root.appeared ? 0 : 8
                    Behavior on y {
                        enabled: !Motion.reduceMotion
                        Timed { curve: Timed.EaseOut; seconds: 0.22 }
                    }
                }
                Behavior on opacity {
                    enabled: !Motion.reduceMotion
                    Timed { curve: Timed.EaseOut; seconds: 0.22 }
                }

                DailyRewardGlass {
                    anchors.fill: parent
                    cornerRadius: root.pick(26, 22)
                    backdrop: backdrop
                }
                Item {
                    id: headerRow
                    x: root.pick(20, 15)
                    y: root.pick(16.4, 12.3)
                    width: parent.width - 2 * x
                    height: Math.max(dayColumn.height, streak.height)

                    Column {
                        id: dayColumn
                        anchors.verticalCenter: parent.verticalCenter
                        width: Math.max(0, parent.width - streak.width - 10)
                        spacing: 3
                        Text {
                            text: "Daily"
                            color: Qt.rgba(1, 1, 1, 0.58)
                            font: AppFont.font(root.pick(18, 15), AppFont.Black)
                        }
                        Text {
                            textFormat: Text.PlainText
                            objectName: "dayText"
                            width: parent.width
                            text: root.model ? root.model.dayText : ""
                            color: "white"
                            font: AppFont.font(root.pick(40, 31), AppFont.Heavy)
                            fontSizeMode: Text.HorizontalFit
                            minimumPixelSize: Math.max(1, root.pick(40, 31) * 0.76)
                            maximumLineCount: 1
                        }
                    }
                    Capsule {
                        id: streak
                        objectName: "streakCapsule"
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        width: Math.min(streakRow.implicitWidth + 2 * root.pick(14, 11),
                                        parent.width * 0.6)
                        height: streakRow.implicitHeight + 2 * root.pick(8, 6)
                        color: Qt.rgba(0, 0, 0, 0.44)
                        strokeColor: Qt.rgba(1, 1, 1, 0.1)
                        strokeWidth: 1

                        Row {
                            id: streakRow
                            anchors.centerIn: parent
                            spacing: 7
                            SymbolIcon {
                                anchors.verticalCenter: parent.verticalCenter
                                systemName: "flame.fill"
                                size: root.pick(16, 13)
                                color: Qt.rgba(0.72, 0.85, 0.66, 1)
                            }
                            Text {
                                textFormat: Text.PlainText
                                anchors.verticalCenter: parent.verticalCenter
                                text: root.model ? root.model.streakText : ""
                                color: Qt.rgba(1, 1, 1, 0.86)
                                font: AppFont.font(root.pick(16, 13), AppFont.Bold)
                                maximumLineCount: 1
                            }
                        }
                    }
                }
            }

            // The seven-day strip.
            Item {
                objectName: "dayStrip"
                width: parent.width
                height: strip.height
                clip: true

                Row {
                    id: strip
                    anchors.horizontalCenter: parent.horizontalCenter
                    spacing: root.pick(10, 5)
                    Repeater {
                        model: root.model ? root.model.dayTiles : []
                        delegate: DailyRewardDayTile {
                            required property var modelData
                            objectName: "dayTile" + modelData.day
                            day: modelData.day
                            hasPack: modelData.hasPack
                            isCurrent: modelData.isCurrent
                            isPast: modelData.isPast
                            amountText: modelData.amountText
                            offeredWidth: root.width
                        }
                    }
                }
            }

            // The reward card: the picture with today's reward, then its chips.
            Item {
                id: rewardCard
                objectName: "rewardCard"
                width: parent.width
                height: rewardColumn.height + 2 * root.pick(20, 15)
                opacity: root.appeared ? 1 : 0
                scale: root.appeared ? 1 : 0.985
                Behavior on opacity {
                    enabled: !Motion.reduceMotion
                    Timed { curve: Timed.EaseOut; seconds: 0.22 }
                }
                Behavior on scale {
                    enabled: !Motion.reduceMotion
                    Timed { curve: Timed.EaseOut; seconds: 0.22 }
                }

                DailyRewardGlass {
                    anchors.fill: parent
                    cornerRadius: root.pick(26, 22)
                    backdrop: backdrop
                }
                Column {
                    id: rewardColumn
                    x: root.pick(20, 15)
                    y: x
                    width: parent.width - 2 * x
                    spacing: root.pick(14, 11)

                    Item {
                        id: picturePanel
                        objectName: "picturePanel"
                        width: parent.width
                        height: DailyRewardRules.pictureHeight(root.width, root.height)
                        layer.enabled: true
                        layer.effect: GE.OpacityMask {
                            maskSource: ContinuousRectangle {
                                width: picturePanel.width
                                height: picturePanel.height
                                radius: root.pick(22, 18)
                                color: "black"
                            }
                        }

                        DailyRewardObjectsImage {
                            anchors.fill: parent
                        }
                        Rectangle {
                            anchors.fill: parent
                            gradient: Gradient {
                                GradientStop { position: 0; color: Qt.rgba(0, 0, 0, 0.06) }
                                GradientStop { position: 1; color: Qt.rgba(0, 0, 0, 0.22) }
                            }
                        }
                        Shadowed {
                            anchors.left: parent.left
                            anchors.bottom: parent.bottom
                            width: parent.width
                            height: rewardTexts.height + 2 * root.pick(18, 14)
                            shadows: [{color: Qt.rgba(0, 0, 0, 0.82), radius: 8, x: 0, y: 2}]

                            Column {
                                id: rewardTexts
                                x: root.pick(18, 14)
                                y: x
                                width: parent.width - 2 * x
                                spacing: 4
                                Text {
                                    textFormat: Text.PlainText
                                    objectName: "rewardHeadline"
                                    width: parent.width
                                    text: root.model ? root.model.rewardHeadline : ""
                                    color: "white"
                                    font: AppFont.font(root.pick(30, 23), AppFont.Heavy)
                                    wrapMode: Text.WordWrap
                                    maximumLineCount: 2
                                    fontSizeMode: Text.HorizontalFit
                                    minimumPixelSize: Math.max(1, root.pick(30, 23) * 0.72)
                                }
                                Text {
                                    textFormat: Text.PlainText
                                    objectName: "rewardSubline"
                                    width: parent.width
                                    text: root.model ? root.model.rewardSubline : ""
                                    color: Qt.rgba(1, 1, 1, 0.62)
                                    font: AppFont.font(root.pick(15, 12), AppFont.Bold)
                                    fontSizeMode: Text.HorizontalFit
                                    minimumPixelSize: Math.max(1, root.pick(15, 12) * 0.76)
                                    maximumLineCount: 1
                                }
                            }
                        }
                    }

                    Row {
                        id: chips
                        objectName: "chipRow"
                        readonly property string coinsText: root.model ? root.model.coinsText : ""
                        readonly property string packText: root.model ? root.model.packRewardLabel
                                                                      : ""
                        readonly property bool claimed: root.model ? root.model.claimedToday : false
                        readonly property int count: (coinsText !== "" ? 1 : 0)
                                                     + (packText !== "" ? 1 : 0)
                        readonly property real chipWidth: {
                            const shown = Math.max(1, count);
                            return Math.max(0, (width - (shown - 1) * spacing) / shown);
                        }
                        width: parent.width
                        spacing: root.pick(10, 8)

                        DailyRewardChip {
                            objectName: "coinChip"
                            visible: chips.coinsText !== ""
                            width: chips.chipWidth
                            isPad: root.isPad
                            text: chips.coinsText
                            icon: Component {
                                CoinAssetImage { size: root.pick(19, 15) }
                            }
                        }
                        DailyRewardChip {
                            objectName: "packChip"
                            visible: chips.packText !== ""
                            width: chips.chipWidth
                            isPad: root.isPad
                            text: chips.packText
                            minimumScale: 0.68
                            icon: Component {
                                SymbolIcon {
                                    systemName: "shippingbox.fill"
                                    size: root.pick(19, 15)
                                    color: root.green
                                }
                            }
                        }
                        DailyRewardChip {
                            objectName: "stateChip"
                            visible: chips.count === 0
                            width: chips.chipWidth
                            isPad: root.isPad
                            text: root.model ? root.model.stateChipText : ""
                            icon: Component {
                                SymbolIcon {
                                    systemName: chips.claimed ? "checkmark.circle.fill"
                                                              : "clock.fill"
                                    size: root.pick(19, 15)
                                    color: root.green
                                }
                            }
                        }
                    }
                }
            }

            // The last claim's failure, or the ad that was not ready.
            Item {
                width: parent.width
                height: errorText.text !== "" ? errorText.implicitHeight : 0
                visible: height > 0 || errorText.opacity > 0

                Text {
                    textFormat: Text.PlainText
                    id: errorText
                    objectName: "errorText"
                    x: 12
                    width: parent.width - 24
                    text: root.model ? root.model.errorMessage : ""
                    opacity: text !== "" ? 1 : 0
                    color: Qt.rgba(1.0, 0.45, 0.42, 1)
                    font: AppFont.font(root.pick(14, 12), AppFont.Semibold)
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.WordWrap
                    Behavior on opacity {
                        enabled: !Motion.reduceMotion
                        Timed { seconds: 0.25 }
                    }
                }
            }

            Column {
                width: parent.width
                spacing: root.pick(12, 10)

                // The claim button.
                MouseArea {
                    objectName: "claimButton"
                    readonly property bool lit: root.canClaim && !root.claiming
                    width: parent.width
                    height: root.pick(58, 50)
                    enabled: lit
                    onClicked: root.model.claim()

                    ContinuousRectangle {
                        anchors.fill: parent
                        radius: root.pick(18, 16)
                        color: parent.lit ? "transparent" : Qt.rgba(1, 1, 1, 0.08)
                        fillGradient: parent.lit ? claimGradient : null
                        strokeColor: root.canClaim ? Qt.rgba(1, 1, 1, 0.22) : Qt.rgba(1, 1, 1, 0.08)
                        strokeWidth: 1

                        UnitLinearGradient {
                            id: claimGradient
                            startPoint: Qt.point(0, 0)
                            endPoint: Qt.point(1, 1)
                            GradientStop { position: 0; color: Qt.rgba(0.72, 0.86, 0.66, 1) }
                            GradientStop { position: 1; color: Qt.rgba(0.42, 0.70, 0.55, 1) }
                        }
                    }
                    ProgressSpinner {
                        objectName: "claimSpinner"
                        anchors.centerIn: parent
                        visible: root.claiming
                        color: "white"
                    }
                    Row {
                        anchors.centerIn: parent
                        visible: !root.claiming
                        spacing: 8
                        SymbolIcon {
                            anchors.verticalCenter: parent.verticalCenter
                            systemName: root.model && root.model.claimedToday
                                        ? "checkmark.circle.fill" : "gift.fill"
                            size: root.pick(18, 16)
                            color: claimText.color
                        }
                        Text {
                            textFormat: Text.PlainText
                            id: claimText
                            anchors.verticalCenter: parent.verticalCenter
                            text: root.model ? root.model.claimButtonText : ""
                            color: root.canClaim ? Qt.rgba(0, 0, 0, 0.92) : Qt.rgba(1, 1, 1, 0.45)
                            font: AppFont.font(root.pick(19, 16), AppFont.Black)
                        }
                    }
                }

                // The tripled claim, after a rewarded ad.
                MouseArea {
                    id: adButton
                    objectName: "adButton"
                    readonly property bool usable: root.model !== null && root.model.isAdReady
                                                   && root.canClaim && !root.claiming
                    width: parent.width
                    height: root.pick(48, 42)
                    visible: root.model ? root.model.adTripleEnabled : false
                    enabled: usable
                    onClicked: root.model.claimTripleWithAd()

                    ContinuousRectangle {
                        anchors.fill: parent
                        radius: root.pick(18, 16)
                        color: Qt.rgba(0, 0, 0, 0.42)
                        strokeColor: Qt.rgba(1, 1, 1, 0.1)
                        strokeWidth: 1
                    }
                    Row {
                        anchors.centerIn: parent
                        spacing: 7
                        SymbolIcon {
                            anchors.verticalCenter: parent.verticalCenter
                            systemName: "play.rectangle.fill"
                            size: root.pick(15, 13)
                            color: adText.color
                        }
                        Text {
                            id: adText
                            anchors.verticalCenter: parent.verticalCenter
                            text: "x3"
                            color: adButton.usable ? "white" : Qt.rgba(1, 1, 1, 0.36)
                            font: AppFont.font(root.pick(16, 14), AppFont.Black)
                        }
                    }
                }

                // The way out once a claim has failed.
                MouseArea {
                    objectName: "closeButton"
                    width: parent.width
                    height: root.pick(48, 42)
                    visible: root.model ? root.model.canClose : false
                    onClicked: root.model.close()

                    ContinuousRectangle {
                        anchors.fill: parent
                        radius: root.pick(18, 16)
                        color: Qt.rgba(1, 1, 1, 0.08)
                        strokeColor: Qt.rgba(1, 1, 1, 0.1)
                        strokeWidth: 1
                    }
                    Text {
                        anchors.centerIn: parent
                        text: "Close"
                        color: Qt.rgba(1, 1, 1, 0.86)
                        font: AppFont.font(root.pick(16, 14), AppFont.Bold)
                    }
                }
            }
        }
    }
}
