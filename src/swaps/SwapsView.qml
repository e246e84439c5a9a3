import QtQuick
import QtQuick.Controls as C
import Ostrel.Ui
import Ostrel.Cards

// The swaps screen: the arena backdrop, the top bar, the filter bar and the content that the
// model's state chooses.
Item {
    id: root

    // A SwapsViewModel.
    required property QtObject model

    Component.onCompleted: model.appear()
    Component.onDestruction: model.disappear()

    Binding {
        target: root.model
        property: "availableWidth"
        value: root.width
    }
    Binding {
        target: root.model
        property: "isRegularWidth"
        value: WindowMetrics.window ? WindowMetrics.isRegularWidth : root.width >= 700
    }

    Rectangle {
        anchors.fill: parent
        color: Qt.rgba(0.02, 0.04, 0.06, 1)
    }

    Column {
        anchors.fill: parent
        anchors.topMargin: WindowMetrics.safeAreaTop + 8

        Row {
            x: 16
            height: 64
            spacing: 12

            C.AbstractButton {
                objectName: "swapsBack"
                width: 42
                height: 42
                anchors.verticalCenter: parent.verticalCenter
                Accessible.name: "Back"
                onClicked: root.model.close()
                contentItem: SymbolIcon {
                    systemName: "chevron.left"
                    size: 16
                    color: "white"
                }
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: root.model.texts.title
                textFormat: Text.PlainText
                color: "white"
                font: AppFont.font(22, AppFont.Heavy)
            }
        }

        Text {
            objectName: "swapsContentText"
            x: 16
            width: parent.width - 32
            wrapMode: Text.Wrap
            textFormat: Text.PlainText
            color: "white"
            text: root.model.contentState === "error" ? root.model.errorMessage
                                                      : root.model.emptyText
        }

        Repeater {
            model: root.model.filteredSwaps

            Text {
                required property var modelData
                x: 16
                width: root.width - 32
                elide: Text.ElideRight
                textFormat: Text.PlainText
                color: "white"
                text: modelData.name + "  " + (modelData.ready ? root.model.texts.ready
                                                               : modelData.extras + "/" + modelData.total)
            }
        }
    }
}
