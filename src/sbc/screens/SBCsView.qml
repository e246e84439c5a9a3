import QtQuick
import QtQuick.Layouts
import Ostrel.Ui
import Ostrel.Sbc

// The SBC list: header with back and refresh, the four segments, and the sets of the chosen
// segment as tiles (pack tiles in Packs); a tapped set opens its detail screen over it.
Item {
    id: root

    required property QtObject model
    readonly property bool isPad: model.padIdiom === 1 || (model.padIdiom === -1 && width >= 700)
    readonly property bool regular: width >= 700
    readonly property bool hasDetail: !!(model && model.setDetailViewModel)

    Component.onCompleted: model.appear()

    SBCMySquadBackdrop {
        id: squadBackdrop
        anchors.fill: parent
        accent: root.model.backdropAccent
    }

    ColumnLayout {
        id: page
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        anchors.horizontalCenter: parent.horizontalCenter
        width: root.isPad ? Math.min(parent.width, 1320) : parent.width
        anchors.topMargin: root.isPad ? WindowMetrics.safeAreaTop + 24 : 36
        anchors.bottomMargin: root.isPad ? WindowMetrics.safeAreaBottom + 12 : 12
        spacing: 14

        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 16
            Layout.rightMargin: 16
            Layout.topMargin: 4
            spacing: 12

            SBCBackButtonLabel {
                objectName: "sbcsBackButton"
                backdrop: squadBackdrop
                TapHandler { gesturePolicy: TapHandler.ReleaseWithinBounds; onTapped: root.model.close() }
            }
            ColumnLayout {
                spacing: 2
                Text {
                    text: root.model.texts.title
                    textFormat: Text.PlainText
                    color: "white"
                    font: AppFont.font(root.isPad ? 26 : (root.regular ? 30 : 24), AppFont.Heavy)
                }
                Text {
                    text: root.model.texts.subtitle
                    textFormat: Text.PlainText
                    color: Qt.rgba(1, 1, 1, 0.65)
                    font: AppFont.styled(root.isPad ? AppFont.Caption
                                                    : (root.regular ? AppFont.Callout : AppFont.Caption2),
                                         root.isPad ? 12 : (root.regular ? 16 : 11))
                }
            }
            Item { Layout.fillWidth: true }
            Item {
                objectName: "sbcsRefreshButton"
                implicitWidth: 40
                implicitHeight: 40
                Accessible.role: Accessible.Button
                Accessible.name: root.model.texts.refresh
                MaterialBackground {
                    anchors.fill: parent
                    radius: 20
                    thickness: MaterialBackground.UltraThin
                    backdrop: squadBackdrop
                }
                ContinuousRectangle {
                    anchors.fill: parent
                    radius: 20
                    strokeColor: Qt.rgba(1, 1, 1, 0.12)
                    strokeWidth: 1
                }
                SymbolIcon {
                    anchors.centerIn: parent
                    systemName: "arrow.clockwise"
                    size: 14
                    color: "white"
                }
                TapHandler { gesturePolicy: TapHandler.ReleaseWithinBounds; onTapped: root.model.refresh() }
            }
        }

        SegmentedPicker {
            objectName: "sbcsSegments"
            Layout.fillWidth: true
            Layout.leftMargin: 16
            Layout.rightMargin: 16
            Accessible.name: root.model.texts.segmentPicker
            segments: root.model.segments
            currentIndex: root.model.segments.indexOf(root.model.segment)
            onActivated: index => root.model.segment = root.model.segments[index]
        }

        Item {
            id: content
            Layout.fillWidth: true
            Layout.fillHeight: true

            ProgressSpinner {
                objectName: "sbcsLoading"
                anchors.centerIn: parent
                visible: root.model.isLoading
                color: "white"
            }
            Text {
                objectName: "sbcsError"
                anchors.centerIn: parent
                width: parent.width - 32
                visible: !root.model.isLoading && root.model.hasError
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: root.model.errorMessage
                textFormat: Text.PlainText
                color: "white"
            }
            Text {
                objectName: "sbcsEmpty"
                anchors.centerIn: parent
                visible: !root.model.isLoading && !root.model.hasError && root.model.setRowModel.count === 0
                text: root.model.emptyText
                textFormat: Text.PlainText
                color: Qt.rgba(1, 1, 1, 0.9)
                font: AppFont.font(14, AppFont.Heavy)
            }

            // The sets as rows of `columns` tiles; only the rows in view are made.
            ListView {
                id: list
                objectName: "sbcSetList"
                anchors.fill: parent
                visible: !root.model.isLoading && !root.model.hasError && root.model.setRowModel.count > 0
                clip: true
                boundsBehavior: Flickable.DragOverBounds
                topMargin: root.isPad ? 14 : 0
                bottomMargin: Math.max(0.04 * height, 24)
                spacing: root.isPad ? 18 : 10
                cacheBuffer: Math.max(height, 0)

                readonly property real margin: root.isPad ? 22 : 16
                readonly property real columnSpacing: root.isPad ? 18 : (root.regular ? 14 : 10)
                readonly property real minimumColumn: root.model.isPacksSegment ? 430 : 520
                readonly property int columns: root.isPad
                    ? Math.max(1, Math.floor((width - 2 * margin + columnSpacing) / (minimumColumn + columnSpacing)))
                    : (root.regular ? 2 : 1)
                // The tiles read their sets by place: any change of the rows reads them again.
                property int revision: 0

                Connections {
                    target: root.model.setRowModel
                    function onRowsChanged() { list.revision++; }
                }
                Connections {
                    target: root.model
                    function onSegmentChanged() {
                        if (root.isPad)
                            list.positionViewAtBeginning();
                    }
                }

                model: Math.ceil(root.model.setRowModel.count / list.columns)
                delegate: RowLayout {
                    id: gridRow
                    required property int index
                    x: list.margin
                    width: list.width - 2 * list.margin
                    spacing: list.columnSpacing

                    Repeater {
                        model: list.columns
                        delegate: Item {
                            id: cell
                            required property int index
                            readonly property int setIndex: gridRow.index * list.columns + index
                            readonly property var modelData: {
                                list.revision;
                                return root.model.setRowModel.get(setIndex);
                            }
                            readonly property bool hasSet: modelData.id !== undefined
                            objectName: hasSet ? "sbcSet_" + modelData.id : ""
                            Layout.fillWidth: true
                            Layout.preferredWidth: 10
                            Layout.alignment: Qt.AlignTop
                            // Until its tile is made, a cell takes a set tile's least height.
                            implicitHeight: tile.item ? tile.item.implicitHeight
                                                      : !cell.hasSet ? 0
                                                      : root.isPad ? 236 : (root.regular ? 210 : 200)

                            // The tiles are made over the next frames: made at once, a screen's
                            // worth with their backgrounds held the main thread for 80-140 ms.
                            Loader {
                                id: tile
                                anchors.left: parent.left
                                anchors.right: parent.right
                                asynchronous: true
                                active: cell.hasSet
                                sourceComponent: root.model.isPacksSegment ? packTile : setTile
                            }
                            Component {
                                id: setTile
                                SBCSetTile {
                                    set: cell.modelData
                                    accent: cell.modelData.accent
                                    isPad: root.isPad
                                    regular: root.regular
                                }
                            }
                            Component {
                                id: packTile
                                SBCRewardPackSetTile {
                                    set: cell.modelData
                                    accent: cell.modelData.accent
                                    packs: cell.modelData.packs
                                    oddsSummary: cell.modelData.oddsSummary
                                    backdrop: squadBackdrop
                                }
                            }
                            TapHandler {
                                enabled: cell.hasSet
                                gesturePolicy: TapHandler.ReleaseWithinBounds
                                onTapped: root.model.selectSet(cell.modelData.id)
                            }
                        }
                    }
                }
            }
            PullToRefresh {
                anchors.top: parent.top
                anchors.horizontalCenter: parent.horizontalCenter
                width: parent.width
                visible: list.visible
                flickable: list
                refreshing: root.model.isRefreshing
                onTriggered: root.model.pullToRefresh()
            }
        }
    }

    FullScreenCover {
        objectName: "sbcSetCover"
        visible: root.hasDetail
        onClosed: root.model.closeSet()

        Loader {
            anchors.fill: parent
            active: root.hasDetail
            sourceComponent: SBCSetDetailView {
                model: root.model.setDetailViewModel
            }
        }
    }
}
