import QtQuick
import Ostrel.Ui
import Ostrel.Cards

// The full duplicate picker: every duplicate with a search, four sort chips, pages of 60 and a
// grid of tiles (4 columns in a regular-width window, else 3). A tap hands the card to the
// screen, which closes the picker.
Rectangle {
    id: root

    // The picker's DuplicateCardsFullViewModel.
    property QtObject model
    readonly property bool regular: WindowMetrics.window ? WindowMetrics.isRegularWidth : false
    readonly property real itemWidth: model ? model.itemWidth(width, regular) : 0

    gradient: Gradient {
        orientation: Gradient.Vertical
        GradientStop { position: 0; color: "black" }
        GradientStop { position: 1; color: Qt.rgba(0.06, 0.03, 0.12, 1) }
    }

    // Taps never reach the screen underneath.
    MouseArea { anchors.fill: parent }

    Column {
        id: top
        anchors.top: parent.top
        anchors.topMargin: WindowMetrics.safeAreaTop
        width: parent.width

        Item {
            width: parent.width
            height: 64
            Rectangle {
                objectName: "pickerBackButton"
                x: 16; y: 12
                width: 40; height: 40; radius: 20
                color: Qt.rgba(1, 1, 1, 0.12)
                SymbolIcon { anchors.centerIn: parent; systemName: "chevron.left"; size: 18; color: "white" }
                MouseArea { anchors.fill: parent; onClicked: root.model.close() }
            }
            Column {
                anchors.horizontalCenter: parent.horizontalCenter
                y: 12
                spacing: 2
                Text {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: "Your Duplicates"
                    color: "white"
                    textFormat: Text.PlainText
                    font: AppFont.font(20, AppFont.Heavy)
                }
                Text {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: root.model ? root.model.countText : ""
                    color: Qt.rgba(1, 1, 1, 0.6)
                    textFormat: Text.PlainText
                    font: AppFont.styled(AppFont.Caption, 12)
                }
            }
        }

        Column {
            x: 16
            width: parent.width - 32
            spacing: 8
            bottomPadding: 10

            Rectangle {
                width: parent.width
                height: 44
                radius: 12
                color: Qt.rgba(1, 1, 1, 0.08)
                border.color: Qt.rgba(1, 1, 1, 0.1)
                border.width: 1
                SymbolIcon {
                    x: 10
                    anchors.verticalCenter: parent.verticalCenter
                    systemName: "magnifyingglass"; size: 15; color: Qt.rgba(1, 1, 1, 0.5)
                }
                TextInput {
                    objectName: "pickerSearchField"
                    x: 35
                    width: parent.width - 45
                    anchors.verticalCenter: parent.verticalCenter
                    color: "white"
                    clip: true
                    font: AppFont.font(16)
                    inputMethodHints: Qt.ImhNoAutoUppercase | Qt.ImhNoPredictiveText
                    text: root.model ? root.model.searchText : ""
                    onTextEdited: root.model.searchText = text
                    Text {
                        visible: parent.text === ""
                        text: "Search player name or ID"
                        color: Qt.rgba(1, 1, 1, 0.4)
                        textFormat: Text.PlainText
                        font: parent.font
                    }
                }
            }

            Row {
                spacing: 6
                Repeater {
                    model: root.model ? root.model.sortLabels : []
                    Rectangle {
                        id: chip
                        required property string modelData
                        required property int index
                        readonly property bool current: root.model.sortMode === index
                        width: chipText.implicitWidth + 20
                        height: chipText.implicitHeight + 12
                        radius: height / 2
                        color: current ? "#63e6be" : Qt.rgba(1, 1, 1, 0.1)
                        Text {
                            id: chipText
                            anchors.centerIn: parent
                            text: chip.modelData
                            color: chip.current ? "black" : Qt.rgba(1, 1, 1, 0.8)
                            textFormat: Text.PlainText
                            font: AppFont.styled(AppFont.Caption2, 11, AppFont.Semibold)
                        }
                        MouseArea { anchors.fill: parent; onClicked: root.model.selectSortMode(chip.index) }
                    }
                }
            }
        }

        Item {
            x: 16
            width: parent.width - 32
            height: visible ? 22 : 0
            visible: !!(root.model && !root.model.isEmpty)
            Text {
                objectName: "pickerSummary"
                text: root.model ? root.model.summary : ""
                color: Qt.rgba(1, 1, 1, 0.5)
                textFormat: Text.PlainText
                font: AppFont.styled(AppFont.Caption, 12)
            }
            Text {
                anchors.right: parent.right
                visible: !!(root.model && root.model.showsPaging)
                text: root.model ? root.model.pageLabel : ""
                color: Qt.rgba(1, 1, 1, 0.7)
                textFormat: Text.PlainText
                font: AppFont.styled(AppFont.Caption, 12, AppFont.Semibold)
            }
        }
    }

    GridView {
        objectName: "pickerGrid"
        anchors.top: top.bottom
        anchors.bottom: paging.top
        x: 16
        // Each cell is a tile and the 10-point gap after it: the grid runs on over the right
        // margin so that the last gap fits too and the tiles fill the columns they were sized for.
        width: parent.width - 16
        visible: !!(root.model && !root.model.isEmpty)
        clip: true
        cellWidth: root.itemWidth + 10
        cellHeight: root.itemWidth * 29 / 20 + 44
        model: root.model ? root.model.cardRows : null
        delegate: Column {
            id: tile
            required property var modelData
            width: root.itemWidth
            spacing: 4
            LightCardTile {
                width: root.itemWidth
                height: root.itemWidth * 29 / 20
                item: tile.modelData.item || null
                imageData: tile.modelData.imageData
                count: tile.modelData.count
            }
            Text {
                width: root.itemWidth
                text: tile.modelData.name
                color: "white"
                elide: Text.ElideRight
                horizontalAlignment: Text.AlignHCenter
                textFormat: Text.PlainText
                font: AppFont.styled(AppFont.Caption2, 11, AppFont.Semibold)
            }
            Text {
                width: root.itemWidth
                text: tile.modelData.ratingLine
                color: Qt.rgba(1, 1, 1, 0.55)
                horizontalAlignment: Text.AlignHCenter
                textFormat: Text.PlainText
                font: AppFont.font(10, AppFont.Medium)
            }
            TapHandler { gesturePolicy: TapHandler.ReleaseWithinBounds; onTapped: root.model.select(tile.modelData.cardID) }
        }
    }

    Column {
        anchors.centerIn: parent
        visible: !!(root.model && root.model.isEmpty)
        spacing: 8
        SymbolIcon {
            anchors.horizontalCenter: parent.horizontalCenter
            systemName: "rectangle.on.rectangle.slash"; size: 34; color: Qt.rgba(1, 1, 1, 0.3)
        }
        Text {
            text: root.model ? root.model.emptyText : ""
            color: Qt.rgba(1, 1, 1, 0.6)
            textFormat: Text.PlainText
            font: AppFont.styled(AppFont.Subheadline, 15)
        }
    }

    Item {
        id: paging
        anchors.bottom: parent.bottom
        anchors.bottomMargin: WindowMetrics.safeAreaBottom + 12
        x: 16
        width: parent.width - 32
        height: visible ? 36 : 0
        visible: !!(root.model && root.model.showsPaging && !root.model.isEmpty)
        Rectangle {
            objectName: "previousPageButton"
            width: 110; height: 34; radius: 17
            color: Qt.rgba(1, 1, 1, root.model && root.model.canGoBack ? 0.18 : 0.06)
            Text {
                anchors.centerIn: parent
                text: "\u2039 Previous"
                color: "white"
                textFormat: Text.PlainText
                font: AppFont.styled(AppFont.Caption, 12, AppFont.Semibold)
            }
            MouseArea {
                anchors.fill: parent
                enabled: !!(root.model && root.model.canGoBack)
                onClicked: root.model.previousPage()
            }
        }
        Rectangle {
            objectName: "nextPageButton"
            anchors.right: parent.right
            width: 110; height: 34; radius: 17
            color: Qt.rgba(1, 1, 1, root.model && root.model.canGoForward ? 0.18 : 0.06)
            Text {
                anchors.centerIn: parent
                text: "Next \u203a"
                color: "white"
                textFormat: Text.PlainText
                font: AppFont.styled(AppFont.Caption, 12, AppFont.Semibold)
            }
            MouseArea {
                anchors.fill: parent
                enabled: !!(root.model && root.model.canGoForward)
                onClicked: root.model.nextPage()
            }
        }
    }
}
