import QtQuick
import Ostrel.Ui

// The full-screen test video of the local ads provider: it says it is a test ad, counts down
// to the reward and can be closed at any time. It covers and takes every touch while shown.
Rectangle {
    id: root

    // A LocalTestAdsProvider.
    property QtObject provider: null
    readonly property bool shown: provider !== null && provider.isShowingRewardedAd

    visible: shown
    color: "#0b0d10"

    MouseArea {
        anchors.fill: parent
    }

    Column {
        anchors.centerIn: parent
        spacing: 18

        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            width: adLabel.implicitWidth + 20
            height: 28
            radius: 6
            color: Qt.rgba(1, 0.8, 0.2, 1)

            Text {
                id: adLabel
                anchors.centerIn: parent
                text: "TEST AD"
                color: "black"
                font: AppFont.font(15, AppFont.Black)
            }
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Rewarded video placeholder"
            color: "white"
            font: AppFont.font(17, AppFont.Bold)
        }
        Rectangle {
            objectName: "countdown"
            anchors.horizontalCenter: parent.horizontalCenter
            width: 84
            height: 84
            radius: 42
            color: "transparent"
            border.color: Qt.rgba(1, 1, 1, 0.3)
            border.width: 3

            Text {
                textFormat: Text.PlainText
                anchors.centerIn: parent
                text: root.provider && root.provider.rewardEarned ? "✓"
                      : (root.provider ? root.provider.secondsRemaining : "")
                color: "white"
                font: AppFont.font(30, AppFont.Heavy)
            }
        }
        Text {
            textFormat: Text.PlainText
            anchors.horizontalCenter: parent.horizontalCenter
            text: root.provider && root.provider.rewardEarned ? "Reward earned"
                  : "Reward in " + (root.provider ? root.provider.secondsRemaining : 0) + " s"
            color: Qt.rgba(1, 1, 1, 0.66)
            font: AppFont.font(14, AppFont.Semibold)
        }
    }

    MouseArea {
        objectName: "closeButton"
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.topMargin: WindowMetrics.safeAreaTop + 12
        anchors.rightMargin: 16
        width: 36
        height: 36
        onClicked: if (root.provider) root.provider.closeRewardedAd()

        Rectangle {
            anchors.fill: parent
            radius: width / 2
            color: Qt.rgba(1, 1, 1, 0.16)
        }
        SymbolIcon {
            anchors.centerIn: parent
            systemName: "xmark"
            size: 16
            color: "white"
        }
    }
}
