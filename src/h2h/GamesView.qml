import QtQuick
import Ostrel.Ui

// The games hub: a back button and "Games" over the stadium backdrop, then one large card per
// game mode, which present the keepy-uppy game or the head-to-head lobby over the hub. The cards
// make a short staggered entrance the first time the hub is shown (none with Reduce Motion).
Item {
    id: root

    property QtObject model: null

    readonly property color white12: Qt.rgba(1, 1, 1, 0.12)

    Component.onCompleted: if (root.model) root.model.appear()

    GamesBackgroundView {
        id: background
        anchors.fill: parent
    }

    Item {
        id: header
        objectName: "gamesHeader"
        x: 16
        y: WindowMetrics.safeAreaTop + 12
        width: root.width - 32
        height: Math.max(backButton.height, titles.implicitHeight)

        Item {
            id: backButton
            objectName: "gamesBackButton"
            anchors.verticalCenter: parent.verticalCenter
            width: backSymbol.width + 20
            height: width

            MaterialBackground {
                anchors.fill: parent
                radius: width / 2
                backdrop: background
                thickness: MaterialBackground.UltraThin
            }
            Rectangle {
                anchors.fill: parent
                radius: width / 2
                color: "transparent"
                border.color: root.white12
                border.width: 1
            }
            SymbolIcon {
                id: backSymbol
                anchors.centerIn: parent
                systemName: "chevron.left"
                size: 16
                color: "white"
            }
            MouseArea {
                anchors.fill: parent
                onClicked: if (root.model) root.model.close()
            }
        }
        Column {
            id: titles
            anchors.left: backButton.right
            anchors.leftMargin: 8 + 8
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            spacing: 3

            Text {
                width: parent.width
                text: qsTr("Games")
                textFormat: Text.PlainText
                color: "white"
                font: AppFont.font(28, AppFont.Black)
                elide: Text.ElideRight
            }
            Text {
                width: parent.width
                text: qsTr("Play quick challenges and head-to-head matches")
                textFormat: Text.PlainText
                color: Qt.rgba(1, 1, 1, 0.68)
                font.pixelSize: 12
                font.weight: Font.DemiBold
                wrapMode: Text.WordWrap
            }
        }
    }

    Flickable {
        id: scroller
        objectName: "gamesCardsScroll"
        anchors.top: header.bottom
        anchors.topMargin: 18
        anchors.bottom: parent.bottom
        width: root.width
        contentWidth: width
        contentHeight: cards.height + 30
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        Column {
            id: cards
            x: (scroller.width - width) / 2
            width: Math.min(680, scroller.width - 32)
            spacing: 16

            Repeater {
                model: root.model ? root.model.gameModes : []

                delegate: GameCardButton {
                    required property var modelData
                    required property int index

                    objectName: "gameCard_" + modelData.destination
                    width: cards.width
                    mode: modelData
                    hub: root.model
                    onTapped: {
                        if (!root.model)
                            return;
                        if (modelData.destination === "keepyUppy")
                            root.model.openKeepyUppy();
                        else
                            root.model.openH2H();
                    }
                }
            }
        }
    }

    // The covers' screens are made over the frames while the cover rises, as the menu's are.
    FullScreenCover {
        objectName: "keepyUppyCover"
        visible: !!(root.model && root.model.showKeepyUppy && root.model.keepyUppyGame)

        ScreenLoader {
            id: keepyLoader
            anchors.fill: parent
            asynchronous: true
            screenModel: root.model ? root.model.keepyUppyGame : null
            sourceComponent: KeepyUppyGameView {
                game: keepyLoader.held
            }
        }
    }

    FullScreenCover {
        objectName: "h2hCover"
        visible: !!(root.model && root.model.showH2H && root.model.lobbyViewModel)

        ScreenLoader {
            id: lobbyLoader
            anchors.fill: parent
            asynchronous: true
            screenModel: root.model ? root.model.lobbyViewModel : null
            sourceComponent: H2HLobbyView {
                model: lobbyLoader.held
            }
        }
    }
}
