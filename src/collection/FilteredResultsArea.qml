import QtQuick
import QtQuick.Controls as C
import Ostrel.Ui

// The filtered owned cards: loading, error, one page with its info row and pager, or the empty
// text.
Item {
    id: root

    required property QtObject model
    property real availableWidth: 0
    property int columnCount: 3

    ProgressSpinner {
        objectName: "filteredSpinner"
        anchors.centerIn: parent
        visible: root.model.filteredState === "loading"
        color: "white"
    }
    Text {
        textFormat: Text.PlainText
        objectName: "filteredError"
        anchors.centerIn: parent
        width: parent.width - 32
        visible: root.model.filteredState === "error"
        text: root.model.filterError
        color: Qt.rgba(1, 1, 1, 0.85)
        font.pixelSize: 13
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
    }
    Text {
        textFormat: Text.PlainText
        objectName: "filteredEmpty"
        anchors.centerIn: parent
        visible: root.model.filteredState === "empty"
        text: root.model.texts.noMatches
        color: Qt.rgba(1, 1, 1, 0.8)
        font.pixelSize: 13
    }

    Column {
        anchors.fill: parent
        visible: root.model.filteredState === "cards"
        spacing: 10

        CollectionPageInfoRow {
            id: info
            width: parent.width
            showingText: root.model.texts.showingPrefix + root.model.filteredRangeText
            pageText: root.model.texts.pagePrefix + root.model.filteredPageText
        }
        Item {
            width: parent.width
            height: parent.height - info.height - pager.height - 2 * parent.spacing

            Flickable {
                id: flick
                objectName: "filteredScroll"
                anchors.fill: parent
                contentHeight: grid.height + 12
                clip: true
                C.ScrollBar.vertical: C.ScrollBar {}

                FilteredCardsGridView {
                    id: grid
                    x: 16
                    cards: root.model.filteredPageCards
                    availableWidth: root.availableWidth
                    columnCount: root.columnCount
                }
            }
            PullToRefresh {
                anchors.left: parent.left
                anchors.right: parent.right
                flickable: flick
                onTriggered: root.model.refreshFiltered()
            }
        }
        CollectionPagerRow {
            id: pager
            width: parent.width
            previousText: root.model.texts.previous
            nextText: root.model.texts.next
            hasPrevious: root.model.hasPreviousFilteredPage
            hasNext: root.model.hasNextFilteredPage
            onPrevious: root.model.goToPreviousFilteredPage()
            onNext: root.model.goToNextFilteredPage()
        }
    }
}
