import QtQuick
import QtQuick.Controls as C
import Ostrel.Ui

// The swaps screen's top bar: back, "SWAPS" and the trailing control. In the root mode that is
// refresh (a spinner while `isRefreshing`); in the detail mode a close button.
Item {
    id: root

    enum Mode { Root, Detail }

    property int mode: SwapsTopBar.Root
    property bool isRefreshing: false
    property string title

    signal back()
    signal close()
    signal refresh()

    implicitHeight: 42 + 10 + 12

    Row {
        x: 16
        y: 10
        width: parent.width - 32
        height: 42
        spacing: 12

        CircleIconButton {
            objectName: "backButton"
            systemName: "chevron.left"
            iconSize: 16
            onClicked: root.mode === SwapsTopBar.Root ? root.close() : root.back()
        }
        Text {
            textFormat: Text.PlainText
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - 2 * 42 - 2 * parent.spacing
            text: root.title
            color: "white"
            font: AppFont.font(22, AppFont.Heavy)
        }
        Item {
            width: 42
            height: 42
            Circle {
                anchors.fill: parent
                visible: root.mode === SwapsTopBar.Root && root.isRefreshing
                ProgressSpinner {
                    objectName: "refreshSpinner"
                    anchors.centerIn: parent
                    color: "white"
                }
            }
            CircleIconButton {
                objectName: "refreshButton"
                visible: root.mode === SwapsTopBar.Root && !root.isRefreshing
                systemName: "arrow.clockwise"
                iconSize: 15
                onClicked: root.refresh()
            }
            CircleIconButton {
                objectName: "closeButton"
                visible: root.mode === SwapsTopBar.Detail
                systemName: "xmark"
                iconSize: 15
                onClicked: root.close()
            }
        }
    }

    component Circle: Rectangle {
        radius: width / 2
        color: Qt.rgba(0.12, 0.13, 0.15, 0.92)
        border.color: Qt.rgba(0.2, 0.68, 0.9, 0.28)
        border.width: 1
    }
    component CircleIconButton: C.AbstractButton {
        id: button
        property string systemName
        property real iconSize: 16
        width: 42
        height: 42
        background: Circle {}
        contentItem: SymbolIcon {
            systemName: button.systemName
            size: button.iconSize
            color: "white"
        }
    }
}
