import QtQuick
import Ostrel.Ui
import Ostrel.Cards

// The bar at the top of the main menu: level ring and XP bar, coins, XP and the collection share.
// Regular metrics in a regular-width window, compact ones otherwise.
Item {
    id: root

    property var coins: 0
    property var xp: 0
    property real level: 1
    property int levelProgressBps: 0
    property real collectionPercent: 0
    property bool regular: false
    // Coins and XP already formatted (grouped below a million, shortened whole above).
    property string coinsText: "0"
    property string xpText: "0"
    property string percentText: "0%"
    // The level as drawn: "-" for one no player can have.
    property string levelText: "1"

    readonly property real progress: Math.max(0, Math.min(1, levelProgressBps / 10000))
    readonly property real collectionProgress: Math.max(0, Math.min(1, collectionPercent / 100))
    readonly property color teal: Qt.rgba(0.12, 0.78, 0.84, 1)

    // As wide as its items: the menu centres it.
    implicitWidth: items.implicitWidth
    implicitHeight: regular ? 58 : 52

    ContinuousRectangle {
        anchors.fill: parent
        radius: 19
        color: Qt.rgba(0, 0, 0, 0.54)
        strokeColor: Qt.rgba(1, 1, 1, 0.09)
        strokeWidth: 1
        shadows: [{color: Qt.rgba(0, 0, 0, 0.30), radius: 18, x: 0, y: 10}]
    }

    Row {
        id: items
        height: parent.height

        // Level block.
        Item {
            objectName: "hudLevel"
            width: root.regular ? 220 : 124
            height: parent.height

            Row {
                x: root.regular ? 10 : 8
                anchors.verticalCenter: parent.verticalCenter
                spacing: root.regular ? 10 : 7

                Item {
                    id: ring
                    readonly property real diameter: root.regular ? 42 : 38
                    width: diameter
                    height: diameter

                    ProgressRing {
                        anchors.fill: parent
                        lineWidth: 3
                        trackColor: Qt.rgba(1, 1, 1, 0.12)
                        progressColor: Qt.rgba(0.88, 0.68, 0.28, 1)
                        progress: root.progress
                    }
                    Text {
                        textFormat: Text.PlainText
                        objectName: "hudLevelNumber"
                        anchors.centerIn: parent
                        // A long level shrinks inside the ring; the four digits of the
                        // highest one fit at the smallest size.
                        width: ring.diameter - 8
                        horizontalAlignment: Text.AlignHCenter
                        text: root.levelText
                        color: "white"
                        font: AppFont.font(root.regular ? 14 : 13, AppFont.Black)
                        fontSizeMode: Text.HorizontalFit
                        minimumPixelSize: 7
                    }
                }
                Column {
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 4

                    Text {
                        textFormat: Text.PlainText
                        objectName: "hudLevelCaption"
                        text: "LVL " + root.levelText
                        color: Qt.rgba(1, 1, 1, 0.88)
                        font: AppFont.font(root.regular ? 11 : 10, AppFont.Black)
                    }
                    Capsule {
                        width: root.regular ? 148 : 68
                        height: 5
                        color: Qt.rgba(1, 1, 1, 0.10)

                        Capsule {
                            objectName: "hudXpBar"
                            width: parent.width * root.progress
                            height: parent.height
                            color: root.teal
                        }
                    }
                }
            }
        }
        Rectangle { width: 1; height: 32; anchors.verticalCenter: parent.verticalCenter; color: Qt.rgba(1, 1, 1, 0.12) }
        MainMenuApprovedHUDValue {
            objectName: "hudCoins"
            width: root.regular ? 152 : 84
            height: parent.height
            icon: "coin"
            value: root.coinsText
        }
        Rectangle { width: 1; height: 32; anchors.verticalCenter: parent.verticalCenter; color: Qt.rgba(1, 1, 1, 0.12) }
        MainMenuApprovedHUDValue {
            objectName: "hudXp"
            width: root.regular ? 126 : 74
            height: parent.height
            icon: "xp"
            value: root.xpText
        }
        Rectangle { width: 1; height: 32; anchors.verticalCenter: parent.verticalCenter; color: Qt.rgba(1, 1, 1, 0.12) }
        Item {
            width: root.regular ? 92 : 54
            height: parent.height

            Column {
                anchors.centerIn: parent
                spacing: 3

                Text {
                    textFormat: Text.PlainText
                    objectName: "hudCollectionText"
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: root.percentText
                    color: "white"
                    font: AppFont.font(root.regular ? 14 : 13, AppFont.Black)
                }
                Capsule {
                    width: root.regular ? 42 : 34
                    height: 4
                    color: Qt.rgba(1, 1, 1, 0.10)

                    Capsule {
                        width: parent.width * root.collectionProgress
                        height: parent.height
                        color: root.teal
                    }
                }
            }
        }
    }
}
