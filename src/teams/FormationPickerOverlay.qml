import QtQuick
import Ostrel.Ui

// The formation chooser laid over the dimmed builder: the five formations with the current one
// marked. It reports a choice or a dismissal and changes nothing itself.
Item {
    id: root

    property string current
    property var formationNames: []

    signal selected(string name)
    signal closeRequested()

    readonly property color systemGreen: "#30d158"

    Rectangle {
        objectName: "formationDimmer"
        anchors.fill: parent
        color: Qt.rgba(0, 0, 0, 0.56)
        MouseArea { anchors.fill: parent; onClicked: root.closeRequested() }
    }

    ContinuousRectangle {
        id: card
        anchors.centerIn: parent
        width: Math.min(360, root.width - 44)
        height: column.implicitHeight + 36
        radius: 24
        color: Qt.rgba(0.035, 0.045, 0.045, 0.96)
        strokeColor: Qt.rgba(1, 1, 1, 0.12)
        strokeWidth: 1
        shadows: [{color: Qt.rgba(0, 0, 0, 0.45), radius: 30, x: 0, y: 18}]

        // Taps inside the card but outside its buttons do nothing.
        MouseArea { anchors.fill: parent }

        Column {
            id: column
            anchors.fill: parent
            anchors.margins: 18
            spacing: 14

            Item {
                width: parent.width
                height: 34
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: "Formation"
                    color: "white"
                    font: AppFont.font(18, AppFont.Bold)
                    textFormat: Text.PlainText
                }
                Rectangle {
                    objectName: "formationClose"
                    anchors.right: parent.right
                    width: 34
                    height: 34
                    radius: 17
                    color: Qt.rgba(1, 1, 1, 0.10)
                    SymbolIcon {
                        anchors.centerIn: parent
                        systemName: "xmark"
                        size: 14
                        color: "white"
                    }
                    MouseArea { anchors.fill: parent; onClicked: root.closeRequested() }
                }
            }
            Column {
                width: parent.width
                spacing: 8
                Repeater {
                    model: root.formationNames
                    ContinuousRectangle {
                        required property string modelData
                        readonly property bool isCurrent: modelData === root.current
                        objectName: "formationRow_" + modelData
                        width: column.width
                        height: 48
                        radius: 14
                        color: Qt.rgba(1, 1, 1, isCurrent ? 0.12 : 0.06)
                        strokeColor: isCurrent ? Qt.rgba(0.188, 0.82, 0.345, 0.45)
                                               : Qt.rgba(1, 1, 1, 0.08)
                        strokeWidth: 1
                        Text {
                            anchors.left: parent.left
                            anchors.leftMargin: 14
                            anchors.verticalCenter: parent.verticalCenter
                            text: parent.modelData
                            color: "white"
                            font: AppFont.font(18, AppFont.Semibold)
                            textFormat: Text.PlainText
                        }
                        SymbolIcon {
                            anchors.right: parent.right
                            anchors.rightMargin: 14
                            anchors.verticalCenter: parent.verticalCenter
                            visible: parent.isCurrent
                            systemName: "checkmark.circle.fill"
                            size: 20
                            color: root.systemGreen
                        }
                        MouseArea { anchors.fill: parent; onClicked: root.selected(parent.modelData) }
                    }
                }
            }
        }
    }
}
