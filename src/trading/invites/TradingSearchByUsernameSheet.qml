import QtQuick
import QtQuick.Controls as C
import Ostrel.Ui
import Ostrel.Trading

// The short sheet in which the player types another trader's username: `send` carries the name
// as typed (the receiver trims it); the sheet neither closes nor clears itself. The presenter
// shows it in a Sheet of 240 points whose drag indicator is the sheet's only handle.
Item {
    id: root

    signal send(string username)
    signal cancel()

    readonly property bool canSend: TradingSearchSheetRules.canSend(field.text)
    readonly property color green: "#30d158"

    function clear() {
        field.text = "";
    }
    function submit() {
        if (TradingSearchSheetRules.canSend(field.text)) root.send(field.text);
    }

    implicitHeight: 240
    Component.onCompleted: field.forceActiveFocus()

    Rectangle {
        anchors.fill: parent
        color: Qt.rgba(0.1, 0.1, 0.1, 1)
    }

    Column {
        anchors.left: parent.left
        anchors.right: parent.right
        spacing: 0

        Column {
            x: 20
            width: parent.width - 40
            topPadding: 20
            bottomPadding: 16
            spacing: 16

            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                text: "Find a trader"
                color: "white"
                font.pixelSize: 18
                font.weight: Font.Bold
            }

            ContinuousRectangle {
                width: parent.width
                height: fieldRow.implicitHeight + 24
                radius: 14
                color: Qt.rgba(1, 1, 1, 0.1)

                Row {
                    id: fieldRow
                    x: 14
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width - 28
                    spacing: 8
                    SymbolIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        systemName: "at"
                        size: 16
                        color: root.green
                    }
                    C.TextField {
                        id: field
                        objectName: "searchUsernameField"
                        width: parent.width - 24
                        anchors.verticalCenter: parent.verticalCenter
                        placeholderText: "Enter username"
                        placeholderTextColor: Qt.rgba(1, 1, 1, 0.35)
                        color: "white"
                        font.pixelSize: 16
                        inputMethodHints: Qt.ImhNoAutoUppercase | Qt.ImhNoPredictiveText
                        background: null
                        padding: 0
                        onAccepted: root.submit()
                    }
                }
            }

            Row {
                width: parent.width
                spacing: 12

                C.AbstractButton {
                    objectName: "searchCancelButton"
                    width: (parent.width - 12) / 2
                    height: 44
                    onClicked: root.cancel()
                    background: ContinuousRectangle { radius: 12; color: Qt.rgba(1, 1, 1, 0.08) }
                    contentItem: Text {
                        text: "Cancel"
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                        color: Qt.rgba(1, 1, 1, 0.7)
                        font.pixelSize: 15
                        font.weight: Font.DemiBold
                    }
                }

                C.AbstractButton {
                    objectName: "searchSendButton"
                    width: (parent.width - 12) / 2
                    height: 44
                    enabled: root.canSend
                    opacity: root.canSend ? 1 : 0.4
                    onClicked: root.submit()
                    background: ContinuousRectangle { radius: 12; color: root.green }
                    contentItem: Item {
                        Row {
                            anchors.centerIn: parent
                            spacing: 6
                            SymbolIcon {
                                anchors.verticalCenter: parent.verticalCenter
                                systemName: "paperplane.fill"
                                size: 13
                                color: "black"
                            }
                            Text {
                                anchors.verticalCenter: parent.verticalCenter
                                text: "Send Invite"
                                color: "black"
                                font.pixelSize: 15
                                font.weight: Font.Bold
                            }
                        }
                    }
                }
            }
        }
    }
}
