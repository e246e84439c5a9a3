import QtQuick
import Ostrel.Collection
import Ostrel.Ui

// The body of the collection screen: the filter fields, the groups grid or the filtered cards
// with their states, the colour chips at the top right, and the detail screen of a picked group.
Item {
    id: root

    required property QtObject model
    // The larger of the top safe area + 8 and 20; a desktop window has no safe area.
    readonly property real topInset: 20
    readonly property real contentWidth: CollectionRules.contentWidth(width)
    readonly property bool regularWidth: WindowMetrics.window ? WindowMetrics.isRegularWidth
                                                              : width >= 700

    Column {
        id: column
        y: root.topInset
        width: parent.width
        height: parent.height - y
        spacing: 18

        // Two texts with nothing in them that only keep their place.
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: ""
            color: "white"
            font: AppFont.font(32, AppFont.Heavy)
        }
        Text {
            x: 16
            text: ""
            color: Qt.rgba(1, 1, 1, 0.8)
            font.pixelSize: 13
        }
        Item {
            id: filterBlock
            width: parent.width
            height: 72 + fields.height

            Row {
                id: fields
                x: 16
                y: 72
                // The palette button sits at the row's end, above none of the cards.
                width: parent.width - 32 - paletteButton.width - 10
                spacing: 8

                AppTextField {
                    objectName: "ratingMinField"
                    width: (fields.width - fields.spacing) / 2
                    placeholderText: root.model.texts.min
                    inputMethodHints: Qt.ImhFormattedNumbersOnly
                    implicitHeight: 36
                    cornerRadius: 6
                    text: root.model.ratingMinText
                    onTextEdited: root.model.ratingMinText = text
                }
                AppTextField {
                    objectName: "ratingMaxField"
                    width: (fields.width - fields.spacing) / 2
                    placeholderText: root.model.texts.max
                    inputMethodHints: Qt.ImhFormattedNumbersOnly
                    implicitHeight: 36
                    cornerRadius: 6
                    text: root.model.ratingMaxText
                    onTextEdited: root.model.ratingMaxText = text
                }
            }
        }
        Item {
            id: content
            objectName: "collectionContent"
            width: parent.width
            height: column.height - y

            Loader {
                anchors.fill: parent
                sourceComponent: {
                    switch (root.model.contentState) {
                    case "loading": return loadingState;
                    case "error": return groupsError;
                    case "filtered": return filteredArea;
                    default: return groupsGrid;
                    }
                }
            }
        }
    }

    Component {
        id: loadingState
        Item {
            ProgressSpinner {
                objectName: "collectionSpinner"
                anchors.centerIn: parent
                color: "white"
            }
        }
    }
    Component {
        id: groupsError
        Item {
            Text {
                textFormat: Text.PlainText
                objectName: "collectionError"
                anchors.centerIn: parent
                width: parent.width - 32
                text: root.model.errorMessage
                color: Qt.rgba(1, 1, 1, 0.85)
                font.pixelSize: 13
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
            }
        }
    }
    Component {
        id: groupsGrid
        Item {
            CollectionGridView {
                id: groupsFlick
                objectName: "groupsScroll"
                x: 16
                anchors.top: parent.top
                anchors.bottom: parent.bottom
                groups: root.model.groupTiles
                groupImage: name => {
                    root.model.groupImageCount;  // asked again as each artwork arrives
                    return root.model.groupImage(name);
                }
                collectedText: root.model.texts.collected
                availableWidth: root.contentWidth
                columnCount: CollectionRules.gridColumns(root.regularWidth)
                onSelect: index => root.model.selectGroup(index)
                onTileShown: name => root.model.requestGroupImage(name)
            }
            PullToRefresh {
                anchors.left: parent.left
                anchors.right: parent.right
                flickable: groupsFlick
                onTriggered: root.model.refreshCollections()
            }
        }
    }
    Component {
        id: filteredArea
        FilteredResultsArea {
            model: root.model
            availableWidth: root.contentWidth
            columnCount: CollectionRules.gridColumns(root.regularWidth)
        }
    }

    // The palette at the top right, beside the rating fields: the chips when open, then the
    // button.
    Row {
        objectName: "paletteArea"
        anchors.right: parent.right
        anchors.rightMargin: 16
        y: column.y + filterBlock.y + fields.y + (fields.height - paletteButton.height) / 2
        spacing: 10
        layoutDirection: Qt.LeftToRight

        Flickable {
            objectName: "colorChips"
            visible: root.model.showColorPicker
            width: Math.min(500, chipRow.width, root.width - 16 - 10 - 44 - 16)
            height: chipRow.height
            contentWidth: chipRow.width
            flickableDirection: Flickable.HorizontalFlick
            clip: true

            Capsule {
                width: chipRow.width
                height: chipRow.height
                color: Qt.rgba(0, 0, 0, 0.6)
            }
            Row {
                id: chipRow
                spacing: 8
                leftPadding: 18
                rightPadding: 18
                topPadding: 16
                bottomPadding: 16

                CollectionColorChip {
                    objectName: "chip_all"
                    label: root.model.texts.all
                    selected: root.model.selectedColor === undefined
                    onTapped: root.model.chooseAllColors()
                }
                Repeater {
                    model: root.model.showColorPicker ? root.model.availableColors : []
                    CollectionColorChip {
                        required property string modelData
                        objectName: "chip_" + modelData
                        colorKey: modelData
                        selected: root.model.selectedColor === modelData
                        onTapped: root.model.toggleColor(modelData)
                    }
                }
            }
        }
        Rectangle {
            id: paletteButton
            objectName: "paletteButton"
            width: 44
            height: 44
            radius: 22
            color: Qt.rgba(0, 0, 0, 0.6)
            Accessible.name: root.model.texts.filterByColor
            Accessible.role: Accessible.Button

            SymbolIcon {
                anchors.centerIn: parent
                systemName: "paintpalette.fill"
                size: 20
            }
            MouseArea {
                anchors.fill: parent
                onClicked: root.model.togglePalette()
            }
        }
    }

    FullScreenCover {
        objectName: "collectionDetailCover"
        visible: root.model.detailViewModel !== null

        ScreenLoader {
            id: detailLoader
            anchors.fill: parent
            screenModel: root.model.detailViewModel
            sourceComponent: CollectionDetailView {
                model: detailLoader.held
            }
        }
    }
}
