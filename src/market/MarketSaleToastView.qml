import QtQuick
import Ostrel.Ui
import Ostrel.Cards

// One sale toast: how many cards sold, the coins received, and up to three sold cards with their
// net coins and tax.
ContinuousRectangle {
    id: root

    // MarketSaleToastCenter.currentToast: {id, title, totalNetText, items}.
    property var payload: ({})

    width: Math.min(parent ? parent.width : 560, 560)
    implicitHeight: column.implicitHeight + 24
    height: implicitHeight
    radius: 14
    fillGradient: UnitLinearGradient {
        startPoint: Qt.point(0, 0)
        endPoint: Qt.point(1, 1)
        GradientStop { position: 0; color: Qt.rgba(0.07, 0.16, 0.10, 1) }
        GradientStop { position: 1; color: Qt.rgba(0.03, 0.07, 0.05, 1) }
    }
    strokeColor: Qt.rgba(1, 1, 1, 0.16)
    strokeWidth: 1
    shadows: [{color: Qt.rgba(0, 0, 0, 0.3), radius: 8, x: 0, y: 4}]

    Column {
        id: column
        x: 14
        y: 12
        width: parent.width - 28
        spacing: 10

        Item {
            width: parent.width
            height: Math.max(title.implicitHeight, total.implicitHeight)
            Row {
                spacing: 8
                width: parent.width - total.width - 8
                SymbolIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    systemName: "checkmark.seal.fill"
                    size: 17
                    color: Qt.rgba(0.37, 0.89, 0.75, 0.95)
                }
                Text {
                    textFormat: Text.PlainText
                    id: title
                    objectName: "toastTitle"
                    text: root.payload.title || ""
                    color: "white"
                    font.pixelSize: 17
                    font.weight: Font.Black
                }
            }
            Row {
                id: total
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                spacing: 4
                CoinAssetImage { size: 18; anchors.verticalCenter: parent.verticalCenter }
                Text {
                    textFormat: Text.PlainText
                    objectName: "toastTotal"
                    anchors.verticalCenter: parent.verticalCenter
                    text: "+" + (root.payload.totalNetText || "0")
                    color: Qt.rgba(0.37, 0.89, 0.75, 0.95)
                    font.pixelSize: 17
                    font.weight: Font.Bold
                }
            }
        }

        Repeater {
            model: (root.payload.items || []).slice(0, 3)
            delegate: Item {
                required property var modelData
                width: column.width
                height: Math.max(name.implicitHeight, net.implicitHeight)
                Text {
                    id: name
                    objectName: "toastPlayerName"
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width - amounts.width - 8
                    text: modelData.playerName
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    color: Qt.rgba(1, 1, 1, 0.95)
                    font.pixelSize: 15
                    font.weight: Font.DemiBold
                }
                Row {
                    id: amounts
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 8
                    Row {
                        id: net
                        spacing: 3
                        anchors.verticalCenter: parent.verticalCenter
                        CoinAssetImage { size: 12; anchors.verticalCenter: parent.verticalCenter }
                        Text {
                            textFormat: Text.PlainText
                            text: modelData.netText
                            color: Qt.rgba(1, 1, 1, 0.82)
                            font.pixelSize: 12
                            font.weight: Font.Bold
                        }
                    }
                    Row {
                        spacing: 3
                        anchors.verticalCenter: parent.verticalCenter
                        CoinAssetImage { size: 10; anchors.verticalCenter: parent.verticalCenter }
                        Text {
                            textFormat: Text.PlainText
                            text: modelData.taxText
                            color: Qt.rgba(1, 1, 1, 0.55)
                            font.pixelSize: 11
                            font.weight: Font.DemiBold
                        }
                    }
                }
            }
        }
    }
}
