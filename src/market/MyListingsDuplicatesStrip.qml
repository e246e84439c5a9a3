import QtQuick
import Ostrel.Ui
import Ostrel.Cards

// The duplicates strip of the create form: its header with "Show All", the load state, the count
// and a row of at most ten cards and a "more" tile.
Column {
    id: root

    // The screen's MyListingsViewModel.
    property QtObject model

    spacing: 8

    Item {
        width: parent.width
        height: 20
        Text {
            text: "Your Duplicates"
            color: "white"
            textFormat: Text.PlainText
            font: AppFont.styled(AppFont.Subheadline, 15, AppFont.Semibold)
        }
        Row {
            objectName: "showAllDuplicates"
            anchors.right: parent.right
            visible: root.model.duplicateCount > 0 && !root.model.isLoadingDuplicates
            spacing: 4
            Text {
                text: "Show All"
                color: "#63e6be"
                textFormat: Text.PlainText
                font: AppFont.styled(AppFont.Caption, 12, AppFont.Semibold)
            }
            SymbolIcon { systemName: "arrow.up.left.and.arrow.down.right"; size: 11; color: "#63e6be" }
            TapHandler { gesturePolicy: TapHandler.ReleaseWithinBounds; onTapped: root.model.showAllDuplicates() }
        }
    }

    Row {
        visible: root.model.isLoadingDuplicates
        spacing: 8
        ProgressSpinner { size: 14 }
        Text {
            text: "Loading duplicate cards..."
            color: Qt.rgba(1, 1, 1, 0.8)
            textFormat: Text.PlainText
            font: AppFont.styled(AppFont.Caption, 12)
        }
    }

    Text {
        visible: !root.model.isLoadingDuplicates && root.model.duplicateCount === 0
        width: parent.width
        wrapMode: Text.Wrap
        text: root.model.texts.noDuplicatesYet
        color: Qt.rgba(1, 1, 1, 0.75)
        textFormat: Text.PlainText
        font: AppFont.styled(AppFont.Caption, 12)
    }

    Text {
        visible: !root.model.isLoadingDuplicates && root.model.duplicateCount > 0
        text: root.model.duplicateCount + root.model.texts.duplicateCardsSuffix
        color: Qt.rgba(1, 1, 1, 0.6)
        textFormat: Text.PlainText
        font: AppFont.styled(AppFont.Caption, 12)
    }

    ListView {
        objectName: "duplicatesRow"
        visible: !root.model.isLoadingDuplicates && root.model.duplicateCount > 0
        width: parent.width
        height: visible ? 186 : 0
        orientation: ListView.Horizontal
        spacing: 10
        clip: true
        model: root.model.stripRows
        delegate: Column {
            id: card
            required property var modelData
            width: 104
            spacing: 4
            topPadding: 2
            LightCardTile {
                width: 98; height: 142
                item: card.modelData.item || null
                imageData: card.modelData.imageData
                count: card.modelData.count
                Rectangle {
                    anchors.fill: parent
                    color: "transparent"
                    radius: 10
                    border.width: card.modelData.selected ? 2 : 1
                    border.color: card.modelData.selected ? "#30d158" : Qt.rgba(1, 1, 1, 0.12)
                }
            }
            Text {
                width: 104
                text: card.modelData.name
                color: "white"
                elide: Text.ElideRight
                textFormat: Text.PlainText
                font: AppFont.styled(AppFont.Caption2, 11, AppFont.Semibold)
            }
            Text {
                text: card.modelData.ratingLine
                color: Qt.rgba(1, 1, 1, 0.72)
                textFormat: Text.PlainText
                font: AppFont.styled(AppFont.Caption2, 11)
            }
            TapHandler { gesturePolicy: TapHandler.ReleaseWithinBounds; onTapped: root.model.selectDuplicate(card.modelData.cardID) }
        }
        footer: Item {
            width: root.model.moreDuplicates > 0 ? 114 : 0
            height: 146
            visible: root.model.moreDuplicates > 0
            Rectangle {
                objectName: "moreDuplicates"
                x: 10; y: 2
                width: 98; height: 142
                radius: 10
                color: Qt.rgba(1, 1, 1, 0.08)
                Column {
                    anchors.centerIn: parent
                    spacing: 4
                    SymbolIcon {
                        anchors.horizontalCenter: parent.horizontalCenter
                        systemName: "plus.circle.fill"; size: 22; color: "#63e6be"
                    }
                    Text {
                        text: root.model.moreDuplicates + " more"
                        color: Qt.rgba(1, 1, 1, 0.8)
                        textFormat: Text.PlainText
                        font: AppFont.styled(AppFont.Caption2, 11, AppFont.Semibold)
                    }
                }
                TapHandler { gesturePolicy: TapHandler.ReleaseWithinBounds; onTapped: root.model.showAllDuplicates() }
            }
        }
    }
}
