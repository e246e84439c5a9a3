import QtQuick
import Ostrel.Ui
import Ostrel.Cards

// One listing: the card face, the name and price, the colour and SBC chips, the seller, the time
// left, whether the player owns the card, and Buy Now.
ContinuousRectangle {
    id: root

    // A listing row of MarketplaceViewModel.pagedListings.
    required property var listing
    property var texts: ({})

    signal buyTapped(string listingID)

    radius: 12
    color: Qt.rgba(1, 1, 1, 0.10)
    implicitHeight: Math.max(tile.height, details.implicitHeight) + 24

    LightCardTile {
        id: tile
        x: 12
        y: 12
        width: 86
        height: width * 29 / 20
        item: root.listing.item || null
        imageData: root.listing.imageData
        isInteractive: false
    }

    Column {
        id: details
        anchors.left: tile.right
        anchors.leftMargin: 12
        anchors.right: parent.right
        anchors.rightMargin: 12
        y: 12
        spacing: 8

        Item {
            width: parent.width
            height: Math.max(title.height, price.height)
            Text {
                id: title
                objectName: "listingTitle"
                width: parent.width - price.width - 8
                text: root.listing.title
                textFormat: Text.PlainText
                color: "white"
                font.pixelSize: 17
                font.weight: Font.DemiBold
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
            }
            Text {
                textFormat: Text.PlainText
                id: price
                objectName: "listingPrice"
                anchors.right: parent.right
                anchors.baseline: title.baseline
                text: root.listing.priceText
                color: "#5fe3c0"
                font.pixelSize: 17
                font.weight: Font.Bold
            }
        }

        Flow {
            width: parent.width
            spacing: 8
            MarketChip { text: root.listing.colorLabel }
            MarketChip {
                visible: root.listing.isSbc
                text: root.texts.sbcCard || ""
                textColor: Qt.rgba(1, 0.58, 0, 0.95)
                fillColor: Qt.rgba(1, 0.58, 0, 0.18)
            }
            MarketChip {
                visible: root.listing.isSbc
                text: root.texts.ultraRare || ""
                textColor: Qt.rgba(1, 0.84, 0.04, 0.95)
                fillColor: Qt.rgba(1, 0.84, 0.04, 0.20)
            }
            // Another player's name: elided, however long, within the card.
            Text {
                objectName: "listingSeller"
                width: Math.min(implicitWidth, parent.width)
                height: 20
                verticalAlignment: Text.AlignVCenter
                elide: Text.ElideRight
                text: (root.texts.sellerPrefix || "") + root.listing.sellerName
                textFormat: Text.PlainText
                color: Qt.rgba(1, 1, 1, 0.65)
                font.pixelSize: 12
            }
        }

        Item {
            width: parent.width
            height: Math.max(times.implicitHeight, buy.implicitHeight)
            Column {
                id: times

                // What the Buy button leaves free.
                readonly property real room:
                    Math.max(0, parent.width - (buy.visible ? buy.width + 8 : 0))

                anchors.verticalCenter: parent.verticalCenter
                spacing: 2
                Text {
                    objectName: "listingTimeLeft"
                    width: Math.min(implicitWidth, times.room)
                    elide: Text.ElideRight
                    textFormat: Text.PlainText
                    text: (root.texts.expiresPrefix || "") + root.listing.timeLeftText
                    color: Qt.rgba(1, 1, 1, 0.70)
                    font.pixelSize: 12
                }
                Text {
                    textFormat: Text.PlainText
                    objectName: "ownedLabel"
                    text: root.listing.ownedText
                    color: root.listing.isOwned ? "#5fe3c0" : Qt.rgba(1, 0.58, 0, 0.95)
                    font.pixelSize: 11
                    font.weight: Font.DemiBold
                }
            }
            MarketBuyNowButton {
                id: buy
                objectName: "buyNowButton"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                // No Buy Now on one's own listing.
                visible: root.listing.isOwnListing !== true
                busy: root.listing.isBusy
                available: root.listing.canBuy === true
                texts: root.texts
                onTapped: root.buyTapped(root.listing.listingID)
            }
        }
    }
}
