import QtQuick
import Ostrel.Ui
import Ostrel.H2H

// The History tab: the record panel, then the archive (or its loading or empty card), then the
// last history error.
Column {
    id: root

    property QtObject lobby
    property bool compact: true
    function pick(compactValue, regularValue) { return compact ? compactValue : regularValue }

    readonly property var matches: lobby && lobby.recentMatches ? lobby.recentMatches : []
    readonly property bool loading: !!(lobby && lobby.historyLoading)
    readonly property string error: lobby && lobby.historyError ? lobby.historyError : ""
    readonly property var tiles: lobby && lobby.statTiles ? lobby.statTiles : []

    spacing: pick(12, 14)

    Item {
        objectName: "statsPanel"
        width: parent.width
        height: panelColumn.implicitHeight + 2 * root.pick(14, 18)

        H2HPanelBackground {
            anchors.fill: parent
            radius: 28
            strokeColor: Qt.rgba(1, 1, 1, 0.11)
            strokeWidth: 1
            shadows: [root.compact ? { color: Qt.rgba(0, 0, 0, 0.2), radius: 10, x: 0, y: 7 }
                                   : { color: Qt.rgba(0, 0, 0, 0.26), radius: 14, x: 0, y: 10 }]
        }
        Column {
            id: panelColumn
            x: root.pick(14, 18)
            y: x
            width: parent.width - 2 * x
            spacing: root.pick(12, 14)

            H2HSectionHeading {
                width: parent.width
                spacing: root.pick(4, 6)
                eyebrow: "MATCH ARCHIVE"
                eyebrowColor: H2HLobbyPalette.slate
                eyebrowSpacing: root.pick(1.5, 1.8)
                title: "Recent replays"
                titleSize: root.pick(21, 28)
                subtitle: "Tap any result to open the full replay."
                subtitleStyle: root.compact ? AppFont.Callout : AppFont.Headline
                subtitleSize: root.compact ? 16 : 17
            }
            Grid {
                id: tileGrid
                width: parent.width
                columns: root.compact ? 2 : 4
                spacing: 10
                readonly property real tileWidth: (width - (columns - 1) * spacing) / columns
                Repeater {
                    model: root.tiles
                    delegate: ContinuousRectangle {
                        required property var modelData
                        required property int index
                        objectName: "statTile_" + index
                        width: tileGrid.tileWidth
                        height: Math.max(root.pick(66, 82), tile.implicitHeight + 2 * root.pick(12, 14))
                        radius: root.pick(16, 20)
                        color: Qt.rgba(1, 1, 1, 0.055)
                        strokeColor: Qt.rgba(modelData.accent.r, modelData.accent.g,
                                             modelData.accent.b, 0.16)
                        strokeWidth: 1
                        H2HMetricTile {
                            id: tile
                            x: root.pick(12, 14)
                            anchors.verticalCenter: parent.verticalCenter
                            width: parent.width - 2 * x
                            label: modelData.title
                            accent: modelData.accent
                            value: modelData.value
                            compact: root.compact
                        }
                    }
                }
            }
        }
    }

    ContinuousRectangle {
        objectName: "historyLoadingCard"
        visible: root.loading
        width: parent.width
        height: loadingRow.implicitHeight + 2 * root.pick(12, 14)
        radius: root.pick(18, 22)
        color: Qt.rgba(H2HLobbyPalette.insetTop.r, H2HLobbyPalette.insetTop.g,
                       H2HLobbyPalette.insetTop.b, 0.92)
        strokeColor: Qt.rgba(1, 1, 1, 0.08)
        strokeWidth: 1
        H2HLoadingRow {
            id: loadingRow
            x: root.pick(12, 14)
            anchors.verticalCenter: parent.verticalCenter
            text: "Loading history"
        }
    }

    Repeater {
        model: KeyedListModel {
            keyName: "matchID"
            rows: root.loading ? [] : root.matches
        }
        // The cards are made over the frames after the history arrives: twenty made at once, each
        // with its panels and chips, held the main thread for about 40 ms.
        delegate: Item {
            id: slot
            required property var modelData
            width: root.width
            height: card.item ? card.item.implicitHeight : root.pick(76, 88)

            Loader {
                id: card
                width: parent.width
                asynchronous: true
                sourceComponent: H2HArchiveRowCard {
                    objectName: "archiveRow_" + slot.modelData.matchID
                    match: slot.modelData
                    compact: root.compact
                    onClicked: if (root.lobby) root.lobby.openReplay(slot.modelData.matchID)
                }
            }
        }
    }

    ContinuousRectangle {
        objectName: "historyEmptyCard"
        visible: !root.loading && root.matches.length === 0
        width: parent.width
        height: emptyText.implicitHeight + 2 * root.pick(12, 14)
        radius: root.pick(18, 22)
        color: Qt.rgba(H2HLobbyPalette.insetTop.r, H2HLobbyPalette.insetTop.g,
                       H2HLobbyPalette.insetTop.b, 0.92)
        strokeColor: Qt.rgba(1, 1, 1, 0.08)
        strokeWidth: 1
        H2HEmptyStateText {
            id: emptyText
            x: root.pick(12, 14)
            y: x
            width: parent.width - 2 * x
            badge: "MATCH ARCHIVE"
            badgeColor: H2HLobbyPalette.slate
            title: "No results yet"
            message: "Play a few matches and your replay board will appear here."
        }
    }

    H2HErrorBanner {
        objectName: "historyError"
        visible: root.error !== ""
        width: parent.width
        message: root.error
        tint: H2HLobbyPalette.red
    }
}
