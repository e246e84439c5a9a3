import QtQuick
import Ostrel.Ui

// A slot's position label on a dark capsule, in gold.
Item {
    id: root

    property string text
    property bool compact: false
    readonly property real fontSize: compact ? 8 : 10
    readonly property real horizontalPadding: compact ? 7 : 9
    readonly property real verticalPadding: compact ? 3 : 4
    property real maximumWidth: 200

    implicitWidth: Math.min(label.implicitWidth, maximumWidth) + 2 * horizontalPadding
    implicitHeight: fontSize * 1.2 + 2 * verticalPadding

    Capsule {
        anchors.fill: parent
        color: Qt.rgba(0, 0, 0, 0.70)
        strokeColor: Qt.rgba(1, 1, 1, 0.14)
        strokeWidth: 1
    }
    Text {
        id: label
        anchors.fill: parent
        anchors.leftMargin: root.horizontalPadding
        anchors.rightMargin: root.horizontalPadding
        text: root.text
        color: Qt.rgba(1, 0.84, 0.13, 1)
        font: AppFont.font(root.fontSize, AppFont.Heavy)
        fontSizeMode: Text.HorizontalFit
        minimumPixelSize: root.fontSize * 0.7
        elide: Text.ElideRight
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        textFormat: Text.PlainText
    }
}
