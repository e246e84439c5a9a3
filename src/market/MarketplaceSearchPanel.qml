import QtQuick
import Ostrel.Ui

// The search field, the number of results with the sort menu, and the page row.
ContinuousRectangle {
    id: root

    // A MarketplaceViewModel.
    required property QtObject model

    radius: 12
    color: Qt.rgba(1, 1, 1, 0.09)
    implicitHeight: column.implicitHeight + 24

    Column {
        id: column
        x: 12
        y: 12
        width: parent.width - 24
        spacing: 8

        AppTextField {
            id: search
            objectName: "searchField"
            width: parent.width
            placeholderText: root.model.texts.searchPlaceholder
            text: root.model.searchText
            inputMethodHints: Qt.ImhNoAutoUppercase | Qt.ImhNoPredictiveText
            cornerRadius: 10
            onTextEdited: root.model.searchText = text
        }

        Item {
            width: parent.width
            height: sortButton.height
            Text {
                textFormat: Text.PlainText
                objectName: "resultsText"
                anchors.verticalCenter: parent.verticalCenter
                text: root.model.resultsText
                color: Qt.rgba(1, 1, 1, 0.72)
                font.pixelSize: 12
            }
            Capsule {
                id: sortButton
                objectName: "sortMenuButton"
                anchors.right: parent.right
                width: sortRow.implicitWidth + 20
                height: sortRow.implicitHeight + 14
                color: Qt.rgba(1, 1, 1, 0.14)
                Row {
                    id: sortRow
                    anchors.centerIn: parent
                    spacing: 6
                    SymbolIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        systemName: "arrow.up.arrow.down.circle.fill"
                        size: 13
                        color: "white"
                    }
                    Text {
                        textFormat: Text.PlainText
                        anchors.verticalCenter: parent.verticalCenter
                        text: root.model.selectedSortTitle
                        color: "white"
                        font.pixelSize: 12
                        font.weight: Font.DemiBold
                    }
                }
                TapHandler { gesturePolicy: TapHandler.ReleaseWithinBounds; onTapped: sortMenu.show(sortButton) }
            }
        }

        Item {
            objectName: "pageRow"
            width: parent.width
            height: previous.height
            visible: root.model.showsPageRow
            MarketPageButton {
                id: previous
                objectName: "previousPageButton"
                text: root.model.texts.previous
                enabled: root.model.canGoToPreviousPage
                onTapped: root.model.previousPage()
            }
            Text {
                textFormat: Text.PlainText
                anchors.centerIn: parent
                text: root.model.pageText
                color: Qt.rgba(1, 1, 1, 0.78)
                font.pixelSize: 12
            }
            MarketPageButton {
                objectName: "nextPageButton"
                anchors.right: parent.right
                text: root.model.texts.next
                enabled: root.model.canGoToNextPage
                onTapped: root.model.nextPage()
            }
        }
    }

    ActionMenu {
        id: sortMenu
        actions: root.model.sortOptions.map(option => ({text: option.label}))
        onTriggered: index => root.model.selectedSort = root.model.sortOptions[index].value
    }
}
