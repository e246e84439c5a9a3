import QtQuick
import Ostrel.Ui
import Ostrel.Cards

// One listing of the sold tab's sections: card, name, status, id, price and the "Sold" mark of a
// listing with a sale time. `row` is one entry of a section's `rows`.
Rectangle {
    id: root

    required property var row

    height: 98
    radius: 10
    color: Qt.rgba(1, 1, 1, 0.08)

    LightCardTile {
        x: 10; y: 10
        width: 52; height: 78
        item: root.row.item || null
        imageData: root.row.imageData
    }

    Column {
        x: 72; y: 10
        width: root.width - 82 - priceColumn.width - 10
        spacing: 4
        Text {
            width: parent.width
            text: root.row.name
            color: "white"
            elide: Text.ElideRight
            textFormat: Text.PlainText
            font: AppFont.styled(AppFont.Subheadline, 15, AppFont.Semibold)
        }
        Text {
            width: parent.width
            text: root.row.status
            color: Qt.rgba(1, 1, 1, 0.65)
            elide: Text.ElideRight
            textFormat: Text.PlainText
            font: AppFont.styled(AppFont.Caption, 12)
        }
        Text {
            width: parent.width
            text: root.row.cardID
            color: Qt.rgba(1, 1, 1, 0.55)
            elide: Text.ElideRight
            textFormat: Text.PlainText
            font: AppFont.styled(AppFont.Caption2, 11)
        }
    }

    Column {
        id: priceColumn
        anchors.right: parent.right
        anchors.rightMargin: 10
        y: 10
        spacing: 3
        Text {
            anchors.right: parent.right
            text: root.row.price
            color: Qt.rgba(1, 1, 1, 0.9)
            textFormat: Text.PlainText
            font: AppFont.styled(AppFont.Subheadline, 15, AppFont.Bold)
        }
        Text {
            anchors.right: parent.right
            visible: !!root.row.soldMark
            text: "Sold"
            color: Qt.rgba(0.39, 0.9, 0.75, 0.9)
            textFormat: Text.PlainText
            font: AppFont.styled(AppFont.Caption2, 11)
        }
    }
}
