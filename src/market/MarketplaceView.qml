import QtQuick
import Ostrel.Ui

// The marketplace screen: the header over the loading spinner, the listing section or the empty
// text; the purchase overlay and the error alert over everything.
Item {
    id: root

    // A MarketplaceViewModel.
    required property QtObject model

    Component.onCompleted: model.startStream()
    // Closing the screen may clear the menu's model before the loader lets this view go.
    Component.onDestruction: if (model) model.stopStream()

    ContinuousRectangle {
        anchors.fill: parent
        fillGradient: UnitLinearGradient {
            startPoint: Qt.point(0, 0)
            endPoint: Qt.point(1, 1)
            GradientStop { position: 0; color: "black" }
            GradientStop { position: 1; color: Qt.rgba(0.03, 0.10, 0.16, 1) }
        }
    }

    Item {
        id: header
        x: 16
        y: WindowMetrics.safeAreaTop + 12
        width: parent.width - 32
        height: Math.max(back.height, 34)

        Rectangle {
            id: back
            objectName: "backButton"
            anchors.verticalCenter: parent.verticalCenter
            width: 40
            height: 40
            radius: 20
            color: Qt.rgba(1, 1, 1, 0.12)
            SymbolIcon {
                anchors.centerIn: parent
                systemName: "chevron.left"
                size: 18
                color: "white"
            }
            TapHandler { gesturePolicy: TapHandler.ReleaseWithinBounds; onTapped: root.model.close() }
        }
        Text {
            textFormat: Text.PlainText
            anchors.centerIn: parent
            text: root.model.texts.title
            color: "white"
            font: AppFont.font(22, AppFont.Heavy)
        }
        SymbolIcon {
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            width: 34
            height: 34
            systemName: "cart.fill"
            size: 18
            color: Qt.rgba(1, 1, 1, 0.7)
        }
    }

    Item {
        id: body
        anchors.top: header.bottom
        anchors.topMargin: 12
        anchors.bottom: parent.bottom
        width: parent.width

        ProgressSpinner {
            objectName: "loadingSpinner"
            anchors.centerIn: parent
            visible: root.model.bodyState === "loading"
            color: "white"
        }

        Text {
            objectName: "emptyText"
            anchors.centerIn: parent
            width: parent.width - 40
            visible: root.model.bodyState === "empty"
            text: root.model.emptyText
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            color: Qt.rgba(1, 1, 1, 0.8)
            font.pixelSize: 13
        }

        ListView {
            id: list
            objectName: "listingList"
            anchors.fill: parent
            anchors.leftMargin: 16
            anchors.rightMargin: 16
            visible: root.model.bodyState === "list"
            clip: true
            spacing: 10
            bottomMargin: 20 + WindowMetrics.safeAreaBottom
            boundsBehavior: Flickable.StopAtBounds
            model: root.model.listingRows
            header: Item {
                width: list.width
                height: panel.implicitHeight + 10
                MarketplaceSearchPanel {
                    id: panel
                    width: parent.width
                    model: root.model
                }
            }
            footer: Item {
                width: list.width
                height: noMatches.visible ? noMatches.implicitHeight + 8 : 0
                Text {
                    textFormat: Text.PlainText
                    id: noMatches
                    objectName: "noMatchesText"
                    y: 8
                    width: parent.width
                    visible: !root.model.hasMatches
                    text: root.model.texts.noMatches
                    color: Qt.rgba(1, 1, 1, 0.75)
                    font.pixelSize: 13
                }
            }
            // A page's cards are made over the next frames: made at once, with their face cards and
            // shadows, they held the main thread for about 25 ms each.
            delegate: Item {
                id: row
                required property var modelData
                width: list.width
                // Until its card is made, a row takes a card's least height (its tile's).
                height: card.item ? card.item.height : Math.ceil(86 * 29 / 20) + 24
                Loader {
                    id: card
                    width: parent.width
                    asynchronous: true
                    sourceComponent: MarketplaceListingCard {
                        listing: row.modelData
                        texts: root.model.texts
                        onBuyTapped: listingID => root.model.startBuy(listingID)
                    }
                }
            }
        }
    }

    MarketPurchasedOverlay {
        objectName: "purchasedOverlay"
        anchors.fill: parent
        purchase: root.model.purchasedOverlay
        texts: root.model.texts
        onDismissed: root.model.dismissPurchasedOverlay()
    }

    AlertDialog {
        objectName: "alert"
        title: root.model.texts.alertTitle
        actions: [{text: root.model.texts.ok, role: "cancel"}]
        message: root.model.alertMessage
        visible: root.model.hasError
        onActionTriggered: root.model.dismissAlert()
    }
}
