import QtQuick
import Ostrel.Ui
import Ostrel.Cards

// The purchase confirmation over the dimmed screen: a tap on the dim layer or "Done" closes it.
Item {
    id: root

    // MarketplaceViewModel.purchasedOverlay: {listingID, title, priceText, item, imageData}.
    property var purchase
    property var texts: ({})
    readonly property bool shown: !!purchase

    signal dismissed()

    visible: opacity > 0
    opacity: shown ? 1 : 0
    scale: shown ? 1 : 0.94
    z: 10
    Behavior on opacity { enabled: !Motion.reduceMotion; Spring { response: 0.32; dampingFraction: 0.86 } }
    Behavior on scale { enabled: !Motion.reduceMotion; Spring { response: 0.32; dampingFraction: 0.86 } }

    // Kept while fading out, so the panel does not empty before it has gone.
    property var shownPurchase: ({})
    onPurchaseChanged: if (purchase) shownPurchase = purchase

    Rectangle {
        objectName: "purchaseBackdrop"
        anchors.fill: parent
        color: Qt.rgba(0, 0, 0, 0.62)
        TapHandler { gesturePolicy: TapHandler.ReleaseWithinBounds; onTapped: root.dismissed() }
    }

    // Made while shown or fading, not with every screen that can show it.
    Loader {
        anchors.centerIn: parent
        width: parent.width - 52
        active: root.visible
        sourceComponent: panelComponent
    }

    Component {
        id: panelComponent

        ContinuousRectangle {
            id: panel
            objectName: "purchasePanel"
            height: content.implicitHeight + 44
            radius: 18
            color: Qt.rgba(0.05, 0.06, 0.07, 0.96)
            strokeColor: Qt.rgba(1, 1, 1, 0.12)
            strokeWidth: 1
            shadows: [{color: Qt.rgba(0, 0, 0, 0.5), radius: 24, x: 0, y: 14}]

            // Taps inside the panel do not reach the backdrop.
            MouseArea { anchors.fill: parent }

            Column {
                id: content
                x: 22
                y: 22
                width: parent.width - 44
                spacing: 16

                Rectangle {
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: 54
                    height: 54
                    radius: 27
                    color: Qt.rgba(0.2, 0.78, 0.35, 0.18)
                    SymbolIcon {
                        anchors.centerIn: parent
                        systemName: "checkmark.seal.fill"
                        size: 30
                        color: Qt.rgba(0.2, 0.78, 0.35, 1)
                    }
                }
                Column {
                    anchors.horizontalCenter: parent.horizontalCenter
                    spacing: 4
                    Text {
                        textFormat: Text.PlainText
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: root.texts.purchased || ""
                        color: "white"
                        font: AppFont.font(24, AppFont.Heavy)
                    }
                    Text {
                        textFormat: Text.PlainText
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: root.texts.addedToClub || ""
                        color: Qt.rgba(1, 1, 1, 0.62)
                        font.pixelSize: 12
                        font.weight: Font.DemiBold
                    }
                }
                LightCardTile {
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: 130
                    height: 190
                    item: root.shownPurchase.item || null
                    imageData: root.shownPurchase.imageData
                    isInteractive: false
                }
                Text {
                    objectName: "purchaseTitle"
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    text: root.shownPurchase.title || ""
                    textFormat: Text.PlainText
                    color: "white"
                    font.pixelSize: 20
                    font.weight: Font.DemiBold
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                }
                Row {
                    anchors.horizontalCenter: parent.horizontalCenter
                    spacing: 7
                    CoinAssetImage { size: 18; anchors.verticalCenter: parent.verticalCenter }
                    Text {
                        textFormat: Text.PlainText
                        objectName: "purchasePrice"
                        anchors.verticalCenter: parent.verticalCenter
                        text: root.shownPurchase.priceText || ""
                        color: "#5fe3c0"
                        font.pixelSize: 15
                        font.weight: Font.Bold
                    }
                }
                ContinuousRectangle {
                    objectName: "purchaseDoneButton"
                    width: parent.width
                    height: doneLabel.implicitHeight + 24
                    radius: 12
                    color: Qt.rgba(0.2, 0.78, 0.35, 0.9)
                    Text {
                        textFormat: Text.PlainText
                        id: doneLabel
                        anchors.centerIn: parent
                        text: root.texts.done || ""
                        color: "white"
                        font.pixelSize: 17
                        font.weight: Font.Bold
                    }
                    TapHandler { gesturePolicy: TapHandler.ReleaseWithinBounds; onTapped: root.dismissed() }
                }
            }
        }
    }
}
