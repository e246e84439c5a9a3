import QtQuick
import Ostrel.Ui
import Ostrel.Menu

// The daily login reward sheet: the day, the streak, today's reward and the claim, with the
// tripled claim behind a rewarded ad when the server offers it. Everything it shows and does
// comes from `model`.
Rectangle {
    id: root

    property DailyLoginRewardSheetModel model: null
    readonly property bool canClaim: model ? model.canClaim : false
    readonly property bool claiming: model ? model.isClaiming : false

    gradient: Gradient {
        GradientStop { position: 0; color: "#10261f" }
        GradientStop { position: 1; color: "#05080a" }
    }

    Component.onCompleted: if (model) model.appear()

    Column {
        id: column

        anchors.horizontalCenter: parent.horizontalCenter
        y: WindowMetrics.safeAreaTop + 18
        width: Math.max(0, Math.min(390, root.width - 36))
        spacing: 13

        // Header card: the day and the streak.
        ContinuousRectangle {
            width: parent.width
            height: 82
            radius: 22
            color: Qt.rgba(1, 1, 1, 0.06)
            strokeColor: Qt.rgba(1, 1, 1, 0.1)
            strokeWidth: 1

            Column {
                anchors.left: parent.left
                anchors.leftMargin: 15
                anchors.verticalCenter: parent.verticalCenter
                spacing: 3
                Text {
                    text: "Daily"
                    color: Qt.rgba(1, 1, 1, 0.58)
                    font: AppFont.font(15, AppFont.Black)
                }
                Text {
                    objectName: "dayText"
                    text: root.model ? root.model.dayText : ""
                    color: "white"
                    font: AppFont.font(31, AppFont.Heavy)
                }
            }
            Capsule {
                anchors.right: parent.right
                anchors.rightMargin: 15
                anchors.verticalCenter: parent.verticalCenter
                width: streakRow.implicitWidth + 22
                height: streakRow.implicitHeight + 12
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
                        size: 13
                        color: Qt.rgba(0.72, 0.85, 0.66, 1)
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: root.model ? root.model.streakText : ""
                        color: Qt.rgba(1, 1, 1, 0.86)
                        font: AppFont.font(13, AppFont.Bold)
                    }
                }
            }
        }

        // Today's reward.
        ContinuousRectangle {
            width: parent.width
            height: 200
            radius: 22
            color: Qt.rgba(1, 1, 1, 0.06)
            strokeColor: Qt.rgba(1, 1, 1, 0.1)
            strokeWidth: 1

            Column {
                anchors.left: parent.left
                anchors.bottom: parent.bottom
                anchors.margins: 18
                width: parent.width - 36
                spacing: 4
                Text {
                    objectName: "rewardHeadline"
                    width: parent.width
                    text: root.model ? root.model.rewardHeadline : ""
                    color: "white"
                    font: AppFont.font(23, AppFont.Heavy)
                    wrapMode: Text.WordWrap
                    maximumLineCount: 2
                }
                Text {
                    width: parent.width
                    text: root.model ? root.model.rewardSubline : ""
                    color: Qt.rgba(1, 1, 1, 0.62)
                    font: AppFont.font(12, AppFont.Bold)
                    elide: Text.ElideRight
                }
            }
        }

        Text {
            objectName: "errorText"
            width: parent.width
            visible: text !== ""
            text: root.model ? root.model.errorMessage : ""
            color: Qt.rgba(1.0, 0.45, 0.42, 1)
            font: AppFont.font(12, AppFont.Semibold)
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
        }

        // The claim button.
        MouseArea {
            objectName: "claimButton"
            width: parent.width
            height: 50
            enabled: root.canClaim && !root.claiming
            onClicked: root.model.claim()

            ContinuousRectangle {
                anchors.fill: parent
                radius: 16
                color: root.canClaim && !root.claiming ? Qt.rgba(0.57, 0.78, 0.6, 1)
                                                       : Qt.rgba(1, 1, 1, 0.08)
                strokeColor: root.canClaim ? Qt.rgba(1, 1, 1, 0.22) : Qt.rgba(1, 1, 1, 0.08)
                strokeWidth: 1
            }
            ProgressSpinner {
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
                    systemName: root.model && root.model.claimedToday ? "checkmark.circle.fill"
                                                                      : "gift.fill"
                    size: 16
                    color: claimText.color
                }
                Text {
                    id: claimText
                    anchors.verticalCenter: parent.verticalCenter
                    text: root.model ? root.model.claimButtonText : ""
                    color: root.canClaim ? Qt.rgba(0, 0, 0, 0.92) : Qt.rgba(1, 1, 1, 0.45)
                    font: AppFont.font(16, AppFont.Black)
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
            height: 42
            visible: root.model ? root.model.adTripleEnabled : false
            enabled: usable
            onClicked: root.model.claimTripleWithAd()

            ContinuousRectangle {
                anchors.fill: parent
                radius: 16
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
                    size: 13
                    color: adText.color
                }
                Text {
                    id: adText
                    anchors.verticalCenter: parent.verticalCenter
                    text: "x3"
                    color: adButton.usable ? "white" : Qt.rgba(1, 1, 1, 0.36)
                    font: AppFont.font(14, AppFont.Black)
                }
            }
        }
    }
}
