import QtQuick
import QtQuick.Controls as C
import QtQuick.Layouts
import Ostrel.Ui
import Ostrel.Cards
import Ostrel.Packs

// The lightning round screen: the header with its countdown and the player's coins, the shared
// stock, one page per offer with its open and save buttons, the message lines, and the covers
// of an opening. State and rules live in `model` (a LightningRoundViewModel); it polls while
// this view exists.
Item {
    id: root

    required property LightningRoundViewModel model

    readonly property bool regular: width >= 700
    readonly property bool live: model.isRoundLive
    readonly property color accentGreen: Qt.rgba(0.30, 1.00, 0.40, 1)
    readonly property color systemGreen: Qt.rgba(0.20, 0.78, 0.35, 1)
    readonly property color systemGray: Qt.rgba(0.56, 0.56, 0.58, 1)
    readonly property bool hasOffers: model.hasStatus && model.offers.length > 0

    Component.onCompleted: model.appear()
    Component.onDestruction: if (model) model.disappear()

    Rectangle {
        anchors.fill: parent
        color: "black"
    }
    LightningRoundBackdrop {
        anchors.fill: parent
        isActive: root.live
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.topMargin: WindowMetrics.safeAreaTop
        anchors.bottomMargin: WindowMetrics.safeAreaBottom
        spacing: 0

        // Header.
        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 16
            Layout.rightMargin: 16
            Layout.topMargin: 10
            Layout.bottomMargin: 8

            C.AbstractButton {
                objectName: "lightningClose"
                Layout.preferredWidth: 44
                Layout.preferredHeight: 44
                Accessible.name: "Close"
                onClicked: root.model.close()
                background: Rectangle {
                    radius: width / 2
                    color: Qt.rgba(1, 1, 1, 0.1)
                }
                contentItem: SymbolIcon {
                    systemName: "chevron.left"
                    size: 20
                    color: "white"
                }
            }
            Item { Layout.fillWidth: true }
            Column {
                spacing: 2

                Row {
                    anchors.horizontalCenter: parent.horizontalCenter
                    spacing: 6

                    SymbolIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        systemName: "bolt.fill"
                        size: 14
                        color: root.accentGreen
                    }
                    Text {
                        text: "LIGHTNING ROUNDS"
                        color: "white"
                        font: AppFont.font(18, AppFont.Heavy)
                    }
                }
                Text {
                    textFormat: Text.PlainText
                    objectName: "roundStatusLine"
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: root.model.roundStatusLine
                    color: root.live ? root.accentGreen : Qt.rgba(1, 1, 1, 0.6)
                    font.family: "monospace"
                    font.pixelSize: 12
                    font.bold: true
                }
            }
            Item { Layout.fillWidth: true }
            LightningCoinBalancePill {
                // Gives way first when the header is short of room: its figure shrinks, then is cut.
                Layout.fillWidth: true
                Layout.maximumWidth: Math.min(implicitWidth, root.width * 0.3)
                coinsText: root.model.coinsShortText
            }
        }

        // Stock panel.
        Column {
            objectName: "stockPanel"
            visible: root.model.hasStatus
            Layout.fillWidth: true
            Layout.leftMargin: 20
            Layout.rightMargin: 20
            Layout.bottomMargin: 14
            spacing: 6

            Item {
                width: parent.width
                height: stockLabel.implicitHeight

                Row {
                    id: liveRow
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 4

                    Rectangle {
                        anchors.verticalCenter: parent.verticalCenter
                        width: 7
                        height: 7
                        radius: 3.5
                        color: root.live ? root.systemGreen : root.systemGray
                    }
                    Text {
                        textFormat: Text.PlainText
                        objectName: "liveLabel"
                        text: root.live ? "LIVE" : "OFFLINE"
                        color: root.live ? root.systemGreen : Qt.rgba(1, 1, 1, 0.5)
                        font.pixelSize: 10
                        font.weight: Font.Black
                    }
                }
                Text {
                    textFormat: Text.PlainText
                    id: stockLabel
                    objectName: "stockText"
                    // A server's huge stock is elided beside LIVE, never under it.
                    anchors.left: liveRow.right
                    anchors.leftMargin: 8
                    anchors.right: parent.right
                    horizontalAlignment: Text.AlignRight
                    elide: Text.ElideRight
                    text: root.model.stockText
                    color: Qt.rgba(1, 1, 1, 0.7)
                    font.pixelSize: 11
                    font.bold: true
                }
            }
            ContinuousRectangle {
                objectName: "stockTrack"
                width: parent.width
                height: 6
                radius: 4
                color: Qt.rgba(1, 1, 1, 0.1)

                ContinuousRectangle {
                    objectName: "stockFill"
                    width: parent.width * root.model.stockFraction
                    height: parent.height
                    radius: 4
                    color: root.live ? root.accentGreen : Qt.rgba(1, 1, 1, 0.35)
                }
            }
        }

        // Offer pager: its pages are made as they come into view, so a reply of many offers
        // costs a few pages at a time.
        ListView {
            id: pager
            objectName: "offerPager"
            visible: root.hasOffers
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            orientation: ListView.Horizontal
            snapMode: ListView.SnapOneItem
            highlightRangeMode: ListView.StrictlyEnforceRange
            preferredHighlightBegin: 0
            preferredHighlightEnd: width
            // A selection from the model jumps to its page instead of sweeping past every page
            // between.
            highlightMoveDuration: 0
            boundsBehavior: Flickable.StopAtBounds
            cacheBuffer: 0
            // Until it has a width, every page would fit in view and be made.
            model: width > 0 ? root.model.offers : []
            // New pages start at the first: the selection the model holds is put back.
            onCountChanged: currentIndex = Math.min(root.model.selectedPackIndex, count - 1)
            onMovementEnded: root.model.selectedPackIndex = currentIndex

            Binding on currentIndex {
                value: root.model.selectedPackIndex
            }

            delegate: Item {
                id: page
                required property var modelData

                width: pager.width
                height: pager.height

                LightningPackCardView {
                    anchors.centerIn: parent
                    pack: page.modelData
                    isActive: root.live
                    regular: root.regular
                    scale: Math.min(1, page.height / Math.max(1, implicitHeight),
                                    page.width / Math.max(1, implicitWidth))
                }
            }
        }
        // The dots of the pages around the current one, as many as the width holds.
        C.PageIndicator {
            id: dots
            objectName: "pageDots"
            readonly property int fitting: Math.max(1, Math.floor((root.width - 40) / 20))
            readonly property int first: Math.max(0, Math.min(pager.currentIndex - Math.floor(fitting / 2),
                                                              pager.count - fitting))
            visible: root.hasOffers && pager.count > 1
            Layout.alignment: Qt.AlignHCenter
            Layout.maximumWidth: root.width - 40
            count: Math.min(pager.count, fitting)
            currentIndex: pager.currentIndex - first
        }

        // Button row.
        RowLayout {
            visible: root.hasOffers
            Layout.fillWidth: true
            Layout.leftMargin: 20
            Layout.rightMargin: 20
            Layout.bottomMargin: 8
            spacing: 10

            LightningActionButton {
                objectName: "openButton"
                Layout.fillWidth: true
                symbolName: "bolt.fill"
                title: root.model.openTitle
                titleSize: 15
                busy: root.model.isOpening
                active: root.model.canOpenSelectedPack
                topColor: Qt.rgba(0.30, 1.00, 0.40, 1)
                bottomColor: Qt.rgba(0.20, 0.85, 0.35, 1)
                shadowColor: Qt.rgba(0.20, 0.78, 0.35, 0.4)
                onClicked: root.model.buyLightningPack(false)
            }
            LightningActionButton {
                objectName: "saveButton"
                Layout.fillWidth: true
                symbolName: "bookmark.fill"
                title: root.model.saveTitle
                titleSize: 14
                busy: root.model.isOpening
                active: root.model.canOpenSelectedPack
                topColor: Qt.rgba(0.83, 0.77, 0.58, 1)
                bottomColor: Qt.rgba(0.62, 0.57, 0.42, 1)
                shadowColor: Qt.rgba(1.0, 0.8, 0.0, 0.22)
                onClicked: root.model.buyLightningPack(true)
            }
        }

        // Empty block.
        Item {
            objectName: "emptyBlock"
            visible: !root.hasOffers
            Layout.fillWidth: true
            Layout.fillHeight: true

            Column {
                anchors.centerIn: parent
                spacing: 12

                SymbolIcon {
                    anchors.horizontalCenter: parent.horizontalCenter
                    systemName: "bolt.slash.fill"
                    size: 40
                    color: Qt.rgba(1, 1, 1, 0.3)
                }
                Text {
                    text: "No packs available"
                    color: Qt.rgba(1, 1, 1, 0.6)
                    font: AppFont.font(16, AppFont.Semibold)
                }
            }
        }

        // Message lines.
        Text {
            textFormat: Text.PlainText
            objectName: "infoLine"
            visible: root.model.infoMessage !== ""
            Layout.fillWidth: true
            Layout.leftMargin: 20
            Layout.rightMargin: 20
            Layout.bottomMargin: 6
            text: root.model.infoMessage
            color: Qt.rgba(0.62, 0.86, 0.58, 1)
            font: AppFont.styled(AppFont.Caption, 12, AppFont.Semibold)
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
        }
        Text {
            textFormat: Text.PlainText
            objectName: "errorLine"
            visible: root.model.errorMessage !== ""
            Layout.fillWidth: true
            Layout.leftMargin: 20
            Layout.rightMargin: 20
            Layout.bottomMargin: 6
            text: root.model.errorMessage
            color: Qt.rgba(1.0, 0.23, 0.19, 0.9)
            font: AppFont.styled(AppFont.Caption, 12, AppFont.Semibold)
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
        }
    }

    // The covers of an opening: the best card, then the results screen.
    FullScreenCover {
        objectName: "lightningCinematicCover"
        visible: root.model.showCinematic

        // Plain black until the reveal has its card; made anew for each reveal.
        ScreenLoader {
            id: cinematicLoader
            anchors.fill: parent
            screenModel: root.model.showCinematic ? root.model.cinematicViewModel : null
            sourceComponent: PackOpeningCinematicView {
                model: cinematicLoader.held
            }
        }
    }
    FullScreenCover {
        objectName: "lightningResultsCover"
        visible: root.model.showResults

        PackResultsScreen {
            anchors.fill: parent
            model: root.model.resultsViewModel
        }
    }
}
