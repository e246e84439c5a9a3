import QtQuick
import QtQuick.Controls as C
import Ostrel.Ui
import Ostrel.Cards
import Ostrel.Trading

// The coin offer sheet's content: the coins the user has and offers, a slider and quick chips,
// always within 0 ... max(available, 0). "Apply Offer" reports the whole-coin offer through
// `applied` and asks to close; "Close" only asks to close. The presenter puts it in a Sheet with
// the detents [360, "large"] and makes it anew each time the sheet opens.
Item {
    id: root

    property real available: 0
    property real currentOffer: 0
    // The amount being edited; the slider binds it, what is shown and applied is its whole part.
    property real offer: 0

    signal applied(real amount)
    signal closeRequested()

    readonly property real ceiling: TradeRoomLayout.coinCeiling(available)
    readonly property real wholeOffer: TradeRoomLayout.clampedOffer(offer, available)
    readonly property color green: "#30d158"
    readonly property color yellow: "#ffd60a"

    function setOffer(value) {
        offer = TradeRoomLayout.clampedOffer(value, available);
        Haptics.impact(Haptics.Light);
    }
    function addToOffer(amount) {
        offer = TradeRoomLayout.offerAfterAdding(offer, amount, available);
        Haptics.impact(Haptics.Light);
    }
    function apply() {
        applied(wholeOffer);
        closeRequested();
    }

    Component.onCompleted: offer = TradeRoomLayout.clampedOffer(currentOffer, available)

    component StatTile: ContinuousRectangle {
        id: tile
        property string caption
        property real value
        radius: 18
        color: Qt.rgba(0.11, 0.11, 0.12, 0.6)
        strokeColor: Qt.rgba(1, 1, 1, 0.12)
        strokeWidth: 1
        implicitHeight: tileColumn.implicitHeight + 24
        Column {
            id: tileColumn
            x: 12
            y: 12
            width: parent.width - 24
            spacing: 6
            Text {
                text: tile.caption.toUpperCase()
                color: Qt.rgba(1, 1, 1, 0.65)
                font: AppFont.styled(AppFont.Caption2, 11, AppFont.Semibold)
                textFormat: Text.PlainText
            }
            Row {
                spacing: 6
                CoinAssetImage {
                    anchors.verticalCenter: parent.verticalCenter
                    size: 18
                }
                Text {
                    objectName: "stat_" + tile.caption
                    anchors.verticalCenter: parent.verticalCenter
                    width: Math.min(implicitWidth, tileColumn.width - 24)
                    text: TradeRoomLayout.formatCoins(tile.value)
                    color: "white"
                    font: AppFont.weighted(AppFont.font(20, AppFont.Heavy), Font.Black)
                    fontSizeMode: Text.HorizontalFit
                    minimumPixelSize: 10
                    elide: Text.ElideRight
                    textFormat: Text.PlainText
                }
            }
        }
    }

    component Chip: C.AbstractButton {
        id: chip
        property string title
        property color tint
        implicitWidth: chipText.implicitWidth + 24
        implicitHeight: chipText.implicitHeight + 20
        objectName: "chip_" + title
        background: Capsule {
            color: Qt.rgba(0, 0, 0, 0.35)
            strokeColor: chip.tint
            strokeWidth: 1
        }
        contentItem: Text {
            id: chipText
            text: chip.title
            color: "white"
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            font: AppFont.styled(AppFont.Caption, 12, AppFont.Bold)
            textFormat: Text.PlainText
        }
    }

    NavigationStack {
        anchors.fill: parent
        initialItem: Component {
            NavigationPage {
                title: "Coins Offer"
                leadingItem: Component {
                    C.AbstractButton {
                        objectName: "coinsCloseButton"
                        implicitWidth: closeText.implicitWidth
                        implicitHeight: 44
                        onClicked: root.closeRequested()
                        contentItem: Text {
                            id: closeText
                            text: "Close"
                            color: "#0a84ff"
                            verticalAlignment: Text.AlignVCenter
                            font.pixelSize: 17
                        }
                    }
                }

                Column {
                    x: 16
                    y: 16
                    width: parent.width - 32
                    spacing: 16

                    Row {
                        width: parent.width
                        spacing: 12
                        StatTile {
                            width: (parent.width - 12) / 2
                            caption: "Available"
                            value: root.available
                        }
                        StatTile {
                            width: (parent.width - 12) / 2
                            caption: "Offered"
                            value: root.wholeOffer
                        }
                    }

                    ContinuousRectangle {
                        width: parent.width
                        height: sliderColumn.implicitHeight + 28
                        radius: 18
                        color: Qt.rgba(0, 0, 0, 0.35)
                        strokeColor: Qt.rgba(1, 1, 1, 0.08)
                        strokeWidth: 1
                        Column {
                            id: sliderColumn
                            x: 14
                            y: 14
                            width: parent.width - 28
                            spacing: 10
                            Text {
                                text: "Drag to set the coins you will offer."
                                color: Qt.rgba(1, 1, 1, 0.75)
                                font: AppFont.styled(AppFont.Footnote, 13)
                                textFormat: Text.PlainText
                            }
                            C.Slider {
                                objectName: "coinsSlider"
                                width: parent.width
                                from: 0
                                to: root.ceiling
                                stepSize: 1
                                value: root.offer
                                palette.dark: root.green
                                onMoved: root.offer = value
                            }
                        }
                    }

                    Row {
                        anchors.horizontalCenter: parent.horizontalCenter
                        spacing: 10
                        Chip {
                            title: "+100"
                            tint: Qt.rgba(0.188, 0.82, 0.345, 0.45 * 0.45)
                            onClicked: root.addToOffer(100)
                        }
                        Chip {
                            title: "+1K"
                            tint: Qt.rgba(0.188, 0.82, 0.345, 0.45 * 0.45)
                            onClicked: root.addToOffer(1000)
                        }
                        Chip {
                            title: "+10K"
                            tint: Qt.rgba(0.188, 0.82, 0.345, 0.45 * 0.45)
                            onClicked: root.addToOffer(10000)
                        }
                        Chip {
                            title: "Max"
                            tint: Qt.rgba(1, 0.839, 0.039, 0.45)
                            onClicked: root.setOffer(root.ceiling)
                        }
                        Chip {
                            title: "Clear"
                            tint: Qt.rgba(1, 1, 1, 0.25 * 0.45)
                            onClicked: root.setOffer(0)
                        }
                    }

                    C.AbstractButton {
                        objectName: "applyOfferButton"
                        width: parent.width
                        implicitHeight: applyText.implicitHeight + 24
                        onClicked: root.apply()
                        background: ContinuousRectangle {
                            radius: 16
                            color: root.green
                        }
                        contentItem: Text {
                            id: applyText
                            text: "Apply Offer"
                            color: "black"
                            horizontalAlignment: Text.AlignHCenter
                            verticalAlignment: Text.AlignVCenter
                            font: AppFont.styled(AppFont.Headline, 17, AppFont.Semibold)
                            textFormat: Text.PlainText
                        }
                    }
                }
            }
        }
    }
}
