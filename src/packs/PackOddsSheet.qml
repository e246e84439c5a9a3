import QtQuick
import Ostrel.Ui
import Ostrel.Packs

// The odds sheet of one pack: name, card count and price, the expiry, the published odds per
// card (by collection colour, else by rarity) with the chances of at least one of each in an
// opening, and the player filters. The presenter puts it in a Sheet and dismisses it; it has no
// close button of its own and sends nothing.
Item {
    id: root

    // A PackDefinition, as the view models hand it out.
    property var pack

    readonly property alias model: odds
    readonly property var texts: odds.texts
    readonly property color secondary: Qt.rgba(0.92, 0.92, 0.96, 0.6)

    PackOddsSheetModel {
        id: odds
        pack: root.pack
    }

    Rectangle {
        anchors.fill: parent
        color: Qt.rgba(0, 0, 0, 0.02)
    }

    component SectionHeader: Text {
        color: root.secondary
        font: {
            const tracked = AppFont.styled(AppFont.Caption, 12, AppFont.Semibold);
            tracked.letterSpacing = 1;
            return tracked;
        }
    }

    component StatChip: Item {
        id: chip
        property string title
        property string value
        implicitWidth: chipRow.implicitWidth + 20
        implicitHeight: chipRow.implicitHeight + 16
        MaterialBackground {
            anchors.fill: parent
            thickness: MaterialBackground.Thin
            radius: height / 2
        }
        Row {
            id: chipRow
            anchors.centerIn: parent
            spacing: 6
            Text {
                textFormat: Text.PlainText
                anchors.verticalCenter: parent.verticalCenter
                text: chip.title.toUpperCase()
                color: root.secondary
                font: AppFont.styled(AppFont.Caption2, 11, AppFont.Semibold)
            }
            Text {
                textFormat: Text.PlainText
                anchors.verticalCenter: parent.verticalCenter
                text: chip.value
                color: "white"
                font: AppFont.styled(AppFont.Caption, 12, AppFont.Bold)
            }
        }
    }

    // One row per entry, keyed by its position in the list.
    component RowsBox: Item {
        id: box
        property var rows: []
        implicitHeight: rowsColumn.implicitHeight + 24
        MaterialBackground {
            anchors.fill: parent
            thickness: MaterialBackground.Thin
            radius: 16
        }
        ContinuousRectangle {
            anchors.fill: parent
            radius: 16
            strokeColor: Qt.rgba(0, 0, 0, 0.1)
            strokeWidth: 1
        }
        Column {
            id: rowsColumn
            x: 12
            y: 12
            width: parent.width - 24
            spacing: 10
            Repeater {
                model: box.rows
                delegate: Item {
                    id: oddsRow
                    required property var modelData
                    width: rowsColumn.width
                    height: line.height + 16
                    Item {
                        id: line
                        width: parent.width
                        height: Math.max(label.implicitHeight, percent.implicitHeight)
                        Text {
                            textFormat: Text.PlainText
                            id: label
                            anchors.left: parent.left
                            anchors.verticalCenter: parent.verticalCenter
                            width: Math.min(implicitWidth, parent.width - percent.width - 24)
                            text: oddsRow.modelData.name
                            color: "white"
                            font: AppFont.styled(AppFont.Subheadline, 15, AppFont.Semibold)
                            elide: Text.ElideRight
                            fontSizeMode: Text.HorizontalFit
                            minimumPixelSize: Math.floor(font.pixelSize * 0.85)
                            maximumLineCount: 1
                        }
                        Text {
                            textFormat: Text.PlainText
                            id: percent
                            anchors.right: parent.right
                            anchors.verticalCenter: parent.verticalCenter
                            text: oddsRow.modelData.percent
                            color: "white"
                            font: AppFont.styled(AppFont.Subheadline, 15, AppFont.Bold)
                        }
                    }
                    Capsule {
                        id: track
                        // The bar hangs from the line's bottom, 18 points down.
                        y: line.height - height + 18
                        width: parent.width
                        height: 6
                        color: Qt.rgba(0, 0, 0, 0.08)
                    }
                    Capsule {
                        anchors.top: track.top
                        width: Math.max(track.width * oddsRow.modelData.fraction, 6)
                        height: 6
                        color: Qt.rgba(oddsRow.modelData.color.r, oddsRow.modelData.color.g,
                                       oddsRow.modelData.color.b, 0.85)
                    }
                }
            }
        }
    }

    NavigationStack {
        anchors.fill: parent
        initialItem: Component {
            NavigationPage {
                title: root.texts.title

                Flickable {
                    id: scroller
                    anchors.fill: parent
                    contentWidth: width
                    contentHeight: content.implicitHeight + 32
                    boundsBehavior: Flickable.DragOverBounds
                    clip: true

                    Column {
                        id: content
                        objectName: "packOddsContent"
                        x: 16
                        y: 16
                        width: scroller.width - 32
                        spacing: 16

                        Column {
                            width: parent.width
                            spacing: 8
                            Text {
                                textFormat: Text.PlainText
                                objectName: "packOddsTitle"
                                width: parent.width
                                text: odds.title
                                color: "white"
                                font: AppFont.font(26, AppFont.Heavy)
                                wrapMode: Text.Wrap
                            }
                            Row {
                                spacing: 10
                                StatChip {
                                    visible: odds.showsCards
                                    title: root.texts.cards
                                    value: odds.cardsText
                                }
                                StatChip {
                                    title: root.texts.price
                                    value: odds.priceText
                                }
                            }
                        }

                        Item {
                            objectName: "packOddsExpiry"
                            visible: odds.expiryText !== ""
                            implicitWidth: expiryRow.implicitWidth + 24
                            implicitHeight: expiryRow.implicitHeight + 20
                            width: implicitWidth
                            height: implicitHeight
                            MaterialBackground {
                                anchors.fill: parent
                                thickness: MaterialBackground.Thin
                                radius: height / 2
                            }
                            Row {
                                id: expiryRow
                                anchors.centerIn: parent
                                spacing: 8
                                SymbolIcon {
                                    anchors.verticalCenter: parent.verticalCenter
                                    systemName: "clock"
                                    size: 13
                                    color: root.secondary
                                }
                                Text {
                                    textFormat: Text.PlainText
                                    anchors.verticalCenter: parent.verticalCenter
                                    text: odds.expiryText
                                    color: root.secondary
                                    font: AppFont.styled(AppFont.Footnote, 13, AppFont.Semibold)
                                }
                            }
                        }

                        Column {
                            objectName: "packOddsSection"
                            visible: odds.publishesOdds
                            width: parent.width
                            spacing: 10
                            SectionHeader { text: odds.oddsTitle }
                            RowsBox {
                                width: parent.width
                                rows: odds.oddsRows
                            }
                        }

                        Column {
                            objectName: "packOddsChances"
                            visible: odds.showsChances
                            width: parent.width
                            spacing: 10
                            SectionHeader { text: root.texts.chances }
                            Text {
                                textFormat: Text.PlainText
                                width: parent.width
                                text: odds.chancesNote
                                color: root.secondary
                                font: AppFont.styled(AppFont.Footnote, 13)
                                wrapMode: Text.Wrap
                            }
                            RowsBox {
                                width: parent.width
                                rows: odds.chanceRows
                            }
                        }

                        Column {
                            objectName: "packOddsNone"
                            visible: !odds.publishesOdds
                            width: parent.width
                            spacing: 8
                            SectionHeader { text: root.texts.rarity }
                            Item {
                                width: parent.width
                                implicitHeight: noOdds.implicitHeight + 24
                                MaterialBackground {
                                    anchors.fill: parent
                                    thickness: MaterialBackground.Thin
                                    radius: 16
                                }
                                Text {
                                    textFormat: Text.PlainText
                                    id: noOdds
                                    x: 12
                                    y: 12
                                    width: parent.width - 24
                                    text: root.texts.noOdds
                                    color: root.secondary
                                    font: AppFont.styled(AppFont.Footnote, 13)
                                    wrapMode: Text.Wrap
                                }
                            }
                        }

                        Column {
                            objectName: "packOddsFilters"
                            visible: odds.showsFilters
                            width: parent.width
                            spacing: 10
                            SectionHeader { text: root.texts.filters }
                            Item {
                                width: parent.width
                                implicitHeight: groups.implicitHeight + 24
                                MaterialBackground {
                                    anchors.fill: parent
                                    thickness: MaterialBackground.Thin
                                    radius: 16
                                }
                                ContinuousRectangle {
                                    anchors.fill: parent
                                    radius: 16
                                    strokeColor: Qt.rgba(0, 0, 0, 0.1)
                                    strokeWidth: 1
                                }
                                Column {
                                    id: groups
                                    x: 12
                                    y: 12
                                    width: parent.width - 24
                                    spacing: 10
                                    Text {
                                        textFormat: Text.PlainText
                                        visible: odds.filterGroups.length === 0
                                        text: root.texts.noFilters
                                        color: root.secondary
                                        font: AppFont.styled(AppFont.Footnote, 13)
                                    }
                                    Repeater {
                                        model: odds.filterGroups
                                        delegate: Column {
                                            id: group
                                            required property var modelData
                                            // Adaptive columns of at least 120 points, 8 apart.
                                            readonly property int columns: Math.max(
                                                1, Math.floor((width + 8) / 128))
                                            readonly property real cellWidth:
                                                (width - (columns - 1) * 8) / columns
                                            width: groups.width
                                            spacing: 8
                                            Text {
                                                textFormat: Text.PlainText
                                                visible: group.modelData.label !== ""
                                                text: group.modelData.label
                                                color: root.secondary
                                                font: AppFont.styled(AppFont.Footnote, 13,
                                                                     AppFont.Semibold)
                                            }
                                            Grid {
                                                columns: group.columns
                                                columnSpacing: 8
                                                rowSpacing: 8
                                                Repeater {
                                                    model: group.modelData.chips
                                                    delegate: Item {
                                                        id: cell
                                                        required property string modelData
                                                        width: group.cellWidth
                                                        height: chipText.implicitHeight + 14
                                                        Capsule {
                                                            width: Math.min(
                                                                chipText.width + 20,
                                                                cell.width)
                                                            height: parent.height
                                                            color: Qt.rgba(0, 0, 0, 0.06)
                                                        }
                                                        Text {
                                                            textFormat: Text.PlainText
                                                            id: chipText
                                                            x: 10
                                                            y: 7
                                                            width: Math.min(implicitWidth,
                                                                            cell.width - 20)
                                                            text: cell.modelData
                                                            color: Qt.rgba(1, 1, 1, 0.9)
                                                            font: AppFont.styled(
                                                                AppFont.Caption, 12,
                                                                AppFont.Semibold)
                                                            wrapMode: Text.Wrap
                                                        }
                                                    }
                                                }
                                            }
                                        }
                                    }
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}
