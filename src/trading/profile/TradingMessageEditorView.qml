import QtQuick
import QtQuick.Controls as C
import Ostrel.Ui
import Ostrel.Trading

// The status-message editor over TradingMessageEditorViewModel, a page of the sheet's
// navigation stack: the text, its counter, "Clear", and "Done" in the bar.
NavigationPage {
    id: root

    property TradingMessageEditorViewModel model: null

    title: "Trading Message"
    barBackgroundColor: "black"
    trailingItem: Component {
        C.AbstractButton {
            objectName: "messageDoneButton"
            implicitWidth: doneLabel.implicitWidth
            implicitHeight: 44
            onClicked: if (root.model) root.model.save()
            contentItem: Text {
                id: doneLabel
                text: "Done"
                verticalAlignment: Text.AlignVCenter
                color: "#0a84ff"
                font.pixelSize: 17
                font.weight: Font.DemiBold
            }
        }
    }

    Rectangle {
        anchors.fill: parent
        color: "black"
    }

    Column {
        x: 16
        y: 16
        width: parent.width - 32
        spacing: 16

        Item { width: 1; height: 12 - parent.spacing + 12 }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Set a message other traders will see."
            color: "white"
            font: AppFont.styled(AppFont.Headline, 17, AppFont.Semibold)
        }

        ContinuousRectangle {
            width: parent.width
            height: Math.max(120, editor.implicitHeight + 20)
            radius: 12
            color: Qt.rgba(0.46, 0.46, 0.5, 0.1)
            C.TextArea {
                id: editor
                objectName: "messageEditor"
                anchors.fill: parent
                anchors.margins: 10
                padding: 0
                background: null
                color: "white"
                font.pixelSize: 17
                wrapMode: TextEdit.Wrap
                textFormat: TextEdit.PlainText
                text: root.model ? root.model.message : ""
                onTextChanged: if (root.model && text !== root.model.message) root.model.message = text
                Connections {
                    target: root.model
                    function onMessageChanged() {
                        if (editor.text !== root.model.message) editor.text = root.model.message;
                    }
                }
            }
        }

        Item {
            width: parent.width
            height: clearButton.height
            Text {
                textFormat: Text.PlainText
                objectName: "messageCounter"
                anchors.verticalCenter: parent.verticalCenter
                text: root.model ? root.model.counterText : ""
                color: Qt.rgba(0.92, 0.92, 0.96, 0.6)
                font: AppFont.styled(AppFont.Caption, 12)
            }
            C.AbstractButton {
                id: clearButton
                objectName: "messageClearButton"
                anchors.right: parent.right
                implicitWidth: clearLabel.implicitWidth + 24
                implicitHeight: 34
                onClicked: root.model.clear()
                background: Capsule { color: Qt.rgba(0.04, 0.52, 1, 0.15) }
                contentItem: Text {
                    id: clearLabel
                    text: "Clear"
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    color: "#0a84ff"
                    font.pixelSize: 15
                }
            }
        }
    }
}
