import QtQuick
import Ostrel.Ui

// One kind of saved pack: artwork, title, count and chips, description, then the quantity pill
// and the open button. `row` is the model's row of the group.
Item {
    id: root

    property var row: ({})
    signal open()

    implicitHeight: Math.max(102, info.implicitHeight, actions.implicitHeight) + 24

    ContinuousRectangle {
        anchors.fill: parent
        radius: 22
        color: Qt.rgba(0, 0, 0, 0.68)
        strokeColor: Qt.rgba(1, 1, 1, 0.10)
        strokeWidth: 1
        shadows: [{color: Qt.rgba(0, 0, 0, 0.26), radius: 16, x: 0, y: 9}]
    }
    StorePackImage {
        x: 12 + 2
        anchors.verticalCenter: parent.verticalCenter
        width: 82
        height: 98
        imageUrl: root.row.imageUrl
    }
    Column {
        id: info
        anchors.left: parent.left
        anchors.leftMargin: 12 + 86 + 12
        anchors.right: actions.left
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        spacing: 7
        Text {
            textFormat: Text.PlainText
            width: parent.width
            text: root.row.title || ""
            color: "white"
            font: AppFont.font(19, AppFont.Heavy)
            elide: Text.ElideRight
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: 13
        }
        Row {
            width: parent.width
            clip: true
            spacing: 8
            StoreSmallStat {
                id: quantityStat
                anchors.verticalCenter: parent.verticalCenter
                maximumWidth: parent.width
                icon: "tray.full.fill"
                text: root.row.quantityText || ""
            }
            StoreFilterMiniRow {
                anchors.verticalCenter: parent.verticalCenter
                width: Math.max(0, parent.width - quantityStat.width - parent.spacing)
                chips: root.row.chips || []
            }
        }
        Text {
            textFormat: Text.PlainText
            width: parent.width
            visible: text !== ""
            text: root.row.description || ""
            color: Qt.rgba(1, 1, 1, 0.7)
            font: AppFont.font(12, AppFont.Semibold)
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
        }
    }
    Column {
        id: actions
        anchors.right: parent.right
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        // As wide as its count pill where that is wider.
        width: Math.max(104, quantityPill.implicitWidth)
        spacing: 8
        StoreQuantityPill {
            id: quantityPill
            objectName: "quantityPill"
            anchors.horizontalCenter: parent.horizontalCenter
            text: root.row.quantityText || ""
            quantity: root.row.quantity || 0
        }
        StoreDenseActionButton {
            objectName: "storeOpen_" + (root.row.id || "")
            width: parent.width
            title: "Open"
            systemName: "sparkles"
            isDisabled: root.row.openDisabled === true
            onClicked: root.open()
        }
    }
}
