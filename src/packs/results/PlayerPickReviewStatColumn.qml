import QtQuick

// One stat of the review overlay: its label over its value.
Column {
    id: root

    required property var stat
    property real labelSize: 8
    property real valueSize: 12
    property real minimumWidth: 0
    property real spacingSize: 0
    property color textColor: "white"

    width: Math.max(minimumWidth, label.implicitWidth, value.implicitWidth)
    spacing: spacingSize

    Text {
        textFormat: Text.PlainText
        id: label
        anchors.horizontalCenter: parent.horizontalCenter
        text: root.stat.label
        color: root.textColor
        font.pixelSize: Math.max(1, root.labelSize)
        font.weight: Font.Black
    }
    Text {
        textFormat: Text.PlainText
        id: value
        anchors.horizontalCenter: parent.horizontalCenter
        text: root.stat.valueText
        color: root.textColor
        font.pixelSize: Math.max(1, root.valueSize)
        font.weight: Font.Black
    }
}
