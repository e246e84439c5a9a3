import QtQuick
import Ostrel.Ui

// One pack on sale: artwork, title, stats, colour chips and description, then the price pill,
// the buy (or open) button and the save button. `row` is the model's row of the pack.
Item {
    id: root

    property var row: ({})
    signal buy()
    signal saveForLater()

    readonly property color mint: Qt.rgba(0.8, 1.0, 0.78, 1)

    implicitHeight: Math.max(102, info.implicitHeight, actions.implicitHeight) + 24

    ContinuousRectangle {
        anchors.fill: parent
        radius: 22
        color: Qt.rgba(0, 0, 0, 0.68)
        shadows: [{color: Qt.rgba(0, 0, 0, 0.26), radius: 16, x: 0, y: 9}]
    }
    ContinuousRectangle {
        anchors.fill: parent
        radius: 22
        fillGradient: UnitLinearGradient {
            startPoint: Qt.point(0, 0)
            endPoint: Qt.point(1, 1)
            GradientStop { position: 0; color: Qt.rgba(1, 1, 1, 0.08) }
            GradientStop { position: 0.5; color: Qt.rgba(0.06, 0.18, 0.13, 0.20) }
            GradientStop { position: 1; color: Qt.rgba(0, 0, 0, 0.28) }
        }
        strokeColor: Qt.rgba(1, 1, 1, 0.10)
        strokeWidth: 1
    }

    StorePackImage {
        id: art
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
        // A stat that does not fit beside the other goes below it, whole.
        Flow {
            objectName: "packStats"
            width: parent.width
            spacing: 8
            StoreSmallStat {
                visible: (root.row.countText || "") !== ""
                maximumWidth: parent.width
                icon: "square.grid.2x2.fill"
                text: root.row.countText || ""
            }
            StoreSmallStat {
                visible: (root.row.timeText || "") !== ""
                maximumWidth: parent.width
                icon: "clock.fill"
                text: root.row.timeText || ""
            }
        }
        StoreFilterMiniRow {
            objectName: "packChips"
            width: parent.width
            chips: root.row.chips || []
        }
        Text {
            textFormat: Text.PlainText
            width: parent.width
            visible: text !== ""
            text: root.row.description || ""
            color: root.mint
            font: AppFont.font(12, AppFont.Semibold)
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: 12 * 0.82
            // Too long even at its smallest size, it goes on a second line rather than being cut.
            wrapMode: Text.WordWrap
            maximumLineCount: 2
            elide: Text.ElideRight
        }
    }
    Column {
        id: actions
        anchors.right: parent.right
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        width: 104
        spacing: 8
        StoreCompactPricePill {
            anchors.horizontalCenter: parent.horizontalCenter
            maximumWidth: parent.width
            text: root.row.priceText || ""
            wide: root.row.wideGauge === true
        }
        StoreDenseActionButton {
            objectName: "storeBuy_" + (root.row.id || "")
            width: parent.width
            title: root.row.mainTitle || ""
            systemName: root.row.mainSymbol || ""
            isDisabled: root.row.mainDisabled === true
            onClicked: root.buy()
        }
        StoreDenseIconActionButton {
            objectName: "storeSave_" + (root.row.id || "")
            anchors.horizontalCenter: parent.horizontalCenter
            visible: root.row.showsSave === true
            systemName: "bookmark.fill"
            isDisabled: root.row.saveDisabled === true
            onClicked: root.saveForLater()
        }
    }
}
