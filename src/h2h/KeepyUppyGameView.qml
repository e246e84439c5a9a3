import QtQuick
import Ostrel.Ui

// The keepy-uppy screen over its game: the header, the status pill, the score chips, the
// playfield with the ball, and the start button between games. Everything it shows is the
// game's state; taps and the playfield's size go to the game. Its going away ends the game.
Item {
    id: root

    property QtObject game: null

    readonly property color green: "#30d158"
    readonly property color cyan: "#64d2ff"
    readonly property bool running: !!(game && game.isRunning)
    property real ballScale: 1

    Component.onDestruction: if (game) game.disappear()

    Connections {
        target: root.game
        function onKicked() {
            kickSpring.stop();
            root.ballScale = 1.08;
            kickSpring.start();
        }
    }
    Spring {
        id: kickSpring
        target: root
        property: "ballScale"
        to: 1
        response: 0.22
        dampingFraction: 0.55
    }

    GamesBackgroundView { anchors.fill: parent }

    Column {
        id: content
        objectName: "keepyContent"
        x: (root.width - width) / 2
        y: 20
        width: Math.min(700, root.width) - 40
        spacing: 16

        // Header row.
        Item {
            width: parent.width
            height: Math.max(44, titleBlock.implicitHeight)

            Rectangle {
                objectName: "keepyBackButton"
                anchors.verticalCenter: parent.verticalCenter
                width: 36
                height: 36
                radius: 18
                color: Qt.rgba(1, 1, 1, 0.08)
                border.color: Qt.rgba(1, 1, 1, 0.10)
                border.width: 1
                SymbolIcon {
                    anchors.centerIn: parent
                    systemName: "chevron.left"
                    size: 16
                    color: "white"
                }
                MouseArea {
                    anchors.fill: parent
                    onClicked: if (root.game) root.game.close()
                }
            }
            Column {
                id: titleBlock
                anchors.centerIn: parent
                width: parent.width - 2 * 48
                spacing: 2

                Text {
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    text: qsTr("Keepy Uppy")
                    textFormat: Text.PlainText
                    color: "white"
                    font: AppFont.font(20, AppFont.Heavy)
                }
                Text {
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    text: qsTr("Tap the ball to kick, do not let it hit the ground")
                    textFormat: Text.PlainText
                    color: Qt.rgba(1, 1, 1, 0.65)
                    font.pixelSize: 11
                    wrapMode: Text.WordWrap
                }
            }
            Item {
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                width: 40
                height: 40
            }
        }

        // Status pill.
        Item {
            anchors.horizontalCenter: parent.horizontalCenter
            width: statusText.implicitWidth + 24
            height: statusText.implicitHeight + 16

            Capsule {
                anchors.fill: parent
                color: Qt.rgba(1, 1, 1, 0.07)
                strokeColor: Qt.rgba(1, 1, 1, 0.10)
                strokeWidth: 1
            }
            Text {
                id: statusText
                objectName: "keepyStatus"
                anchors.centerIn: parent
                text: root.game ? root.game.statusText : ""
                textFormat: Text.PlainText
                color: Qt.rgba(1, 1, 1, 0.85)
                font.pixelSize: 15
                font.weight: Font.DemiBold
            }
        }

        // Score row.
        Row {
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 10

            ScoreChip {
                objectName: "keepyScoreChip"
                label: "Score"
                value: root.game ? String(root.game.score) : "0"
                tint: root.green
            }
            ScoreChip {
                objectName: "keepyBestChip"
                label: "Best"
                value: root.game ? String(root.game.bestScore) : "0"
                tint: root.cyan
            }
        }

        // Playfield.
        Item {
            id: playfield
            objectName: "keepyPlayfield"

            property bool didAppear: false

            function report() {
                if (!root.game || width <= 0 || height <= 0)
                    return;
                if (!didAppear) {
                    didAppear = true;
                    root.game.playfieldDidAppear(width, height);
                } else {
                    root.game.playfieldDidResize(width, height);
                }
            }

            width: parent.width
            height: 420
            onWidthChanged: report()
            onHeightChanged: report()
            Component.onCompleted: report()

            ContinuousRectangle {
                anchors.fill: parent
                radius: 22
                color: "black"
                shadows: [{color: Qt.rgba(0, 0, 0, 0.30), radius: 16, x: 0, y: 10}]
            }
            KeepyPitchBackground {
                anchors.fill: parent
                cornerRadius: 22
            }
            Item {
                id: ball
                objectName: "keepyBall"
                x: (root.game ? root.game.ballX : 120) - 23
                y: (root.game ? root.game.ballY : 120) - 23
                width: 46
                height: 46
                scale: root.ballScale

                ContinuousRectangle {
                    anchors.fill: parent
                    radius: 23
                    color: "transparent"
                    shadows: [{color: Qt.rgba(0, 0, 0, 0.28), radius: 8, x: 0, y: 6}]
                }
                KeepyFootball { anchors.fill: parent }
                MouseArea {
                    anchors.fill: parent
                    // The ball's circle, not its square.
                    onPressed: mouse => {
                        const dx = mouse.x - width / 2;
                        const dy = mouse.y - height / 2;
                        if (dx * dx + dy * dy > 23 * 23) {
                            mouse.accepted = false;
                            return;
                        }
                        if (root.game)
                            root.game.handleBallTap();
                    }
                }
            }
            Item {
                objectName: "keepyHintCard"
                visible: !root.running
                enabled: false
                width: hint.implicitWidth + 32
                height: hint.implicitHeight + 28

                ContinuousRectangle {
                    anchors.fill: parent
                    radius: 16
                    color: Qt.rgba(0, 0, 0, 0.42)
                    strokeColor: Qt.rgba(1, 1, 1, 0.10)
                    strokeWidth: 1
                }
                Column {
                    id: hint
                    anchors.centerIn: parent
                    spacing: 10
                    Text {
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: qsTr("Tap the ball to kick")
                        textFormat: Text.PlainText
                        color: Qt.rgba(1, 1, 1, 0.85)
                        font.pixelSize: 17
                        font.weight: Font.DemiBold
                    }
                    Text {
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: qsTr("Keep it in the air as long as you can.")
                        textFormat: Text.PlainText
                        color: Qt.rgba(1, 1, 1, 0.65)
                        font.pixelSize: 12
                    }
                }
            }
            ContinuousRectangle {
                objectName: "keepyBorder"
                anchors.fill: parent
                radius: 22
                enabled: false
                strokeWidth: 2
                strokeColor: root.game && root.game.tapPulse ? Qt.rgba(0.19, 0.82, 0.35, 0.35)
                                                             : "transparent"
                Behavior on strokeColor { ColorAnimation { duration: 250; easing.type: Easing.OutQuad } }
            }
        }

        // Start button, between games.
        Item {
            objectName: "keepyStartButton"
            visible: !root.running
            anchors.horizontalCenter: parent.horizontalCenter
            width: startText.implicitWidth + 36
            height: startText.implicitHeight + 20

            Capsule {
                anchors.fill: parent
                color: Qt.rgba(0.19, 0.82, 0.35, 0.28)
                strokeColor: Qt.rgba(0.19, 0.82, 0.35, 0.36)
                strokeWidth: 1
            }
            Text {
                id: startText
                anchors.centerIn: parent
                text: root.game ? root.game.startLabel : qsTr("Start")
                textFormat: Text.PlainText
                color: "white"
                font.pixelSize: 15
                font.weight: Font.DemiBold
            }
            MouseArea {
                anchors.fill: parent
                onClicked: if (root.game) root.game.startGame()
            }
        }
    }

    component ScoreChip: Item {
        id: chip
        property string label
        property string value
        property color tint: "white"

        width: chipRow.implicitWidth + 20
        height: chipRow.implicitHeight + 16

        Capsule {
            anchors.fill: parent
            color: Qt.rgba(1, 1, 1, 0.07)
            strokeColor: Qt.rgba(chip.tint.r, chip.tint.g, chip.tint.b, 0.24)
            strokeWidth: 1
        }
        Row {
            id: chipRow
            anchors.centerIn: parent
            spacing: 6
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: chip.label
                textFormat: Text.PlainText
                color: Qt.rgba(1, 1, 1, 0.75)
                font.pixelSize: 11
                font.weight: Font.DemiBold
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: chip.value
                textFormat: Text.PlainText
                color: "white"
                font.pixelSize: 12
                font.weight: Font.Bold
            }
        }
    }
}
