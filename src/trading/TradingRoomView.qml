import QtQuick
import Ostrel.Ui

// The trade room stand-in: the room's id and a way out, inside a navigation stack.
NavigationStack {
    id: root

    property string roomId
    signal close()

    initialItem: Component {
        NavigationPage {
            title: "Trade Room"
            trailingItem: Component {
                MouseArea {
                    objectName: "closeTradeRoom"
                    implicitWidth: closeText.implicitWidth
                    implicitHeight: 44
                    onClicked: root.close()
                    Text {
                        id: closeText
                        anchors.verticalCenter: parent.verticalCenter
                        text: "Close"
                        color: "#0a84ff"
                        font.pixelSize: 17
                    }
                }
            }

            Column {
                anchors.centerIn: parent
                spacing: 8
                Text {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: "Room " + root.roomId
                    color: "white"
                    font: AppFont.font(17, AppFont.Bold)
                    textFormat: Text.PlainText
                }
                Text {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: "The trade room opens here."
                    color: Qt.rgba(1, 1, 1, 0.6)
                    font: AppFont.font(14, AppFont.Semibold)
                }
            }
        }
    }
}
