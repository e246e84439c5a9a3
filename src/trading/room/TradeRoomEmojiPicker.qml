import QtQuick
import QtQuick.Controls as C
import Ostrel.Ui
import Ostrel.Trading

// The emoji sheet's page over TradeRoomEmojiPickerViewModel: "Recent" (when there is any),
// "Reactions" and "Flags" as grids of emoji buttons. The room presents it in a sheet with the
// medium and large detents inside a NavigationStack; "Close" leaves without a pick.
NavigationPage {
    id: root

    property QtObject model: null
    readonly property color secondary: Qt.rgba(0.92, 0.92, 0.96, 0.6)

    title: "Send Emoji"
    barBackgroundColor: "#1c1c1e"
    leadingItem: Component {
        C.AbstractButton {
            objectName: "emojiPickerCloseButton"
            implicitWidth: closeLabel.implicitWidth
            implicitHeight: 44
            onClicked: if (root.model) root.model.close()
            contentItem: Text {
                id: closeLabel
                text: "Close"
                verticalAlignment: Text.AlignVCenter
                color: "#0a84ff"
                font.pixelSize: 17
            }
        }
    }

    Rectangle {
        anchors.fill: parent
        color: "black"
    }

    Flickable {
        anchors.fill: parent
        contentHeight: sections.implicitHeight + 40
        clip: true

        Column {
            id: sections
            x: 16
            y: 20
            width: parent.width - 32
            spacing: 24

            Repeater {
                model: root.model ? root.model.sections : []
                delegate: Column {
                    id: section

                    required property var modelData

                    objectName: "emojiSection_" + modelData.title
                    width: sections.width
                    spacing: 8

                    Text {
                        textFormat: Text.PlainText
                        x: 16
                        text: section.modelData.title.toUpperCase()
                        color: root.secondary
                        font.pixelSize: 13
                    }
                    ContinuousRectangle {
                        width: parent.width
                        height: grid.implicitHeight + 12 + 24
                        radius: 10
                        color: "#1c1c1e"

                        Grid {
                            id: grid
                            readonly property int cellsPerRow: root.model ? root.model.columnCount(width) : 1
                            readonly property real cellWidth: Math.min(72, (width - (cellsPerRow - 1) * 12) / cellsPerRow)
                            x: 16
                            y: 18
                            width: parent.width - 32
                            columns: cellsPerRow
                            columnSpacing: 12
                            rowSpacing: 12

                            Repeater {
                                model: section.modelData.emojis
                                delegate: C.AbstractButton {
                                    id: cell

                                    required property string modelData

                                    objectName: "emojiButton_" + modelData
                                    width: grid.cellWidth
                                    height: 48
                                    onClicked: if (root.model) root.model.pick(modelData)

                                    background: Item {
                                        MaterialBackground {
                                            anchors.fill: parent
                                            radius: 16
                                        }
                                        ContinuousRectangle {
                                            anchors.fill: parent
                                            radius: 16
                                            strokeColor: Qt.rgba(1, 1, 1, 0.14)
                                            strokeWidth: 1
                                        }
                                    }
                                    contentItem: Text {
                                        text: cell.modelData
                                        textFormat: Text.PlainText
                                        maximumLineCount: 1
                                        elide: Text.ElideRight
                                        horizontalAlignment: Text.AlignHCenter
                                        verticalAlignment: Text.AlignVCenter
                                        color: "white"
                                        font: AppFont.font(28)
                                    }
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}
