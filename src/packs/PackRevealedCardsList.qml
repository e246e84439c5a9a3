import QtQuick
import QtQuick.Controls as C
import Ostrel.Ui

// The cards of an opening in pull order, one row each (name, rating, a NEW mark), with a close
// button: the results' least form until the results screen exists.
Item {
    id: root

    // Maps with name, rating and isNew.
    property var cards: []

    signal closeRequested()

    Rectangle {
        anchors.fill: parent
        color: Qt.rgba(0.02, 0.04, 0.04, 1)
    }
    C.AbstractButton {
        objectName: "resultsClose"
        x: 16
        y: WindowMetrics.safeAreaTop + 8
        width: 44
        height: 44
        Accessible.name: "Close"
        onClicked: root.closeRequested()
        contentItem: SymbolIcon {
            systemName: "xmark.circle.fill"
            size: 28
            color: Qt.rgba(1, 1, 1, 0.8)
        }
    }
    ListView {
        objectName: "resultsList"
        anchors.fill: parent
        anchors.topMargin: WindowMetrics.safeAreaTop + 64
        anchors.leftMargin: 20
        anchors.rightMargin: 20
        spacing: 8
        clip: true
        model: root.cards
        delegate: Item {
            id: row
            required property var modelData
            width: ListView.view.width
            height: 52

            ContinuousRectangle {
                anchors.fill: parent
                radius: 12
                color: Qt.rgba(1, 1, 1, 0.08)
            }
            Text {
                anchors.left: parent.left
                anchors.leftMargin: 16
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - 140
                elide: Text.ElideRight
                text: row.modelData.name
                color: "white"
                font: AppFont.font(15, AppFont.Semibold)
            }
            Text {
                anchors.right: rating.left
                anchors.rightMargin: 12
                anchors.verticalCenter: parent.verticalCenter
                visible: row.modelData.isNew
                text: "NEW"
                color: Qt.rgba(0.30, 1.00, 0.40, 1)
                font: AppFont.font(12, AppFont.Heavy)
            }
            Text {
                id: rating
                anchors.right: parent.right
                anchors.rightMargin: 16
                anchors.verticalCenter: parent.verticalCenter
                text: String(row.modelData.rating)
                color: "white"
                font: AppFont.font(18, AppFont.Black)
            }
        }
    }
}
