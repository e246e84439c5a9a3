import QtQuick
import QtQuick.Controls as C
import Ostrel.Ui

// The full-screen stand-in of a feature screen that is not built yet: its title and a close
// button.
FullScreenCover {
    id: root

    property string title

    signal closeRequested()

    Item {
        anchors.fill: parent

        Rectangle {
            anchors.fill: parent
            color: Qt.rgba(0.02, 0.04, 0.06, 1)
        }
        C.AbstractButton {
            objectName: "placeholderClose"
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
        Text {
            objectName: "placeholderTitle"
            anchors.centerIn: parent
            text: root.title
            color: "white"
            font: AppFont.font(28, AppFont.Black)
        }
    }
}
