import QtQuick
import Ostrel.Ui

// The owned card picker over the builder: a search field, the position filter and rating sort,
// and a grid of at most 24 offered cards. It reports a choice, "Clear" or "Cancel" to its model
// and never closes itself.
Rectangle {
    id: root

    // The picker's OwnedCardPickerViewModel.
    property QtObject model
    readonly property color green: "#30d158"
    readonly property bool reviewPlaceholderMode: model.reviewPlaceholderMode === true

    color: Qt.rgba(0.06, 0.06, 0.12, 1)

    Component.onCompleted: model.appear()
    Component.onDestruction: if (model) model.disappear()

    // Taps never reach the builder underneath.
    MouseArea { anchors.fill: parent }

    Column {
        id: bar
        anchors.top: parent.top
        anchors.topMargin: WindowMetrics.safeAreaTop
        width: parent.width
        spacing: 6

        Item {
            width: parent.width
            height: 44
            Text {
                objectName: "pickerCancel"
                anchors.left: parent.left
                anchors.leftMargin: 16
                anchors.verticalCenter: parent.verticalCenter
                text: root.model.texts.cancel
                color: "#0a84ff"
                font: AppFont.font(17, AppFont.Regular)
                textFormat: Text.PlainText
                MouseArea { anchors.fill: parent; onClicked: root.model.cancel() }
            }
            Text {
                anchors.centerIn: parent
                text: root.model.texts.title
                color: "white"
                font: AppFont.font(17, AppFont.Semibold)
                textFormat: Text.PlainText
            }
            Text {
                objectName: "pickerClear"
                anchors.right: parent.right
                anchors.rightMargin: 16
                anchors.verticalCenter: parent.verticalCenter
                text: root.model.texts.clear
                color: "#ff453a"
                font: AppFont.font(17, AppFont.Regular)
                textFormat: Text.PlainText
                MouseArea { anchors.fill: parent; onClicked: root.model.clear() }
            }
        }
        AppTextField {
            objectName: "pickerSearch"
            x: 16
            width: parent.width - 32
            placeholderText: root.model.texts.searchPrompt
            text: root.model.searchText
            onTextEdited: root.model.searchText = text
        }
    }

    Column {
        objectName: "pickerLoading"
        anchors.centerIn: parent
        visible: root.model.isLoading
        spacing: 10
        ProgressSpinner {
            anchors.horizontalCenter: parent.horizontalCenter
            color: "white"
        }
        Text {
            text: root.model.texts.loading
            color: "white"
            font: AppFont.font(15, AppFont.Regular)
            textFormat: Text.PlainText
        }
    }

    Item {
        id: content
        anchors.top: bar.bottom
        anchors.topMargin: 4
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        visible: !root.model.isLoading

        Item {
            id: headerRow
            width: parent.width
            height: 36
            Row {
                anchors.left: parent.left
                anchors.leftMargin: 16
                anchors.verticalCenter: parent.verticalCenter
                spacing: 8
                Text {
                    objectName: "pickerHeader"
                    anchors.verticalCenter: parent.verticalCenter
                    text: root.model.headerText
                    color: root.green
                    font: AppFont.font(14, AppFont.Semibold)
                    textFormat: Text.PlainText
                }
                Text {
                    objectName: "pickerCount"
                    anchors.verticalCenter: parent.verticalCenter
                    text: root.model.countLabel
                    color: Qt.rgba(1, 1, 1, 0.6)
                    font: AppFont.font(11, AppFont.Semibold)
                    textFormat: Text.PlainText
                }
            }
            Row {
                anchors.right: parent.right
                anchors.rightMargin: 16
                anchors.verticalCenter: parent.verticalCenter
                spacing: 10
                Capsule {
                    objectName: "pickerPositionFilter"
                    anchors.verticalCenter: parent.verticalCenter
                    width: filterLabel.implicitWidth + 16
                    height: filterLabel.implicitHeight + 8
                    color: root.model.positionFilterEnabled ? Qt.rgba(0.188, 0.82, 0.345, 0.2)
                                                            : Qt.rgba(1, 1, 1, 0.1)
                    Text {
                        id: filterLabel
                        anchors.centerIn: parent
                        text: root.model.positionFilterLabel
                        color: root.model.positionFilterEnabled ? root.green
                                                                : Qt.rgba(1, 1, 1, 0.6)
                        font: AppFont.font(11, AppFont.Bold)
                        textFormat: Text.PlainText
                    }
                    MouseArea {
                        anchors.fill: parent
                        onClicked: root.model.positionFilterEnabled = !root.model.positionFilterEnabled
                    }
                }
                Item {
                    objectName: "pickerSort"
                    anchors.verticalCenter: parent.verticalCenter
                    width: sortRow.implicitWidth
                    height: sortRow.implicitHeight
                    Row {
                        id: sortRow
                        spacing: 4
                        SymbolIcon {
                            anchors.verticalCenter: parent.verticalCenter
                            systemName: "arrow.up.arrow.down"
                            size: 12
                            color: Qt.rgba(1, 1, 1, 0.6)
                        }
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: root.model.sortLabel
                            color: Qt.rgba(1, 1, 1, 0.6)
                            font: AppFont.font(12, AppFont.Semibold)
                            textFormat: Text.PlainText
                        }
                    }
                    MouseArea {
                        anchors.fill: parent
                        onClicked: root.model.sortByRating = !root.model.sortByRating
                    }
                }
            }
        }

        GridView {
            id: grid
            objectName: "pickerGrid"
            readonly property bool wide: content.width >= 700
            readonly property real columnSpacing: wide ? 14 : 6
            readonly property real rowSpacing: wide ? 16 : 8
            readonly property real sidePadding: wide ? 24 : 10
            readonly property real tileWidth: width / 4 - columnSpacing

            anchors.top: headerRow.bottom
            anchors.bottom: parent.bottom
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.leftMargin: sidePadding
            anchors.rightMargin: sidePadding - columnSpacing
            clip: true
            bottomMargin: 20
            cellWidth: width / 4
            cellHeight: tileWidth * 29 / 20 + rowSpacing
            model: root.model.visibleRows
            delegate: OwnedCardPickerTile {
                required property var modelData
                objectName: "pickerTile_" + modelData.id
                width: grid.tileWidth
                height: grid.tileWidth * 29 / 20
                item: modelData.item
                imageData: modelData.imageData
                reviewPlaceholderMode: root.reviewPlaceholderMode
                placeholderImageData: modelData.placeholderImageData
                MouseArea { anchors.fill: parent; onClicked: root.model.select(parent.modelData.id) }
            }
        }
    }
}
