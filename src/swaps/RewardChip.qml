import QtQuick
import Ostrel.Ui

// A label and a plain integer on a dark capsule (the rewards sheet's summary and pack chips).
// The value is a real: sums of server counts pass the 32 bits of a QML int.
// A label too long for the chip's width is cut on its one line; a value too long for it is cut
// with an ellipsis, never clipped into another figure.
Capsule {
    id: root

    property string label
    property real value: 0

    implicitWidth: labelText.implicitWidth + 6 + valueText.implicitWidth + 16
    implicitHeight: Math.max(labelText.implicitHeight, valueText.implicitHeight) + 12
    color: Qt.rgba(0, 0, 0, 0.35)

    Text {
        id: labelText
        objectName: "chipLabel"
        x: 8
        anchors.verticalCenter: parent.verticalCenter
        width: Math.max(0, root.width - 16 - 6 - valueText.implicitWidth)
        text: root.label
        textFormat: Text.PlainText
        color: Qt.rgba(1, 1, 1, 0.7)
        font: AppFont.weighted(AppFont.font(10, AppFont.Regular), Font.DemiBold)
        maximumLineCount: 1
        elide: Text.ElideRight
    }
    Text {
        textFormat: Text.PlainText
        id: valueText
        objectName: "chipValue"
        x: labelText.x + labelText.width + 6
        anchors.verticalCenter: parent.verticalCenter
        width: Math.min(implicitWidth, Math.max(0, root.width - 8 - x))
        maximumLineCount: 1
        elide: Text.ElideRight
        text: String(root.value)
        color: "white"
        font: AppFont.weighted(AppFont.font(12, AppFont.Regular), Font.Bold)
    }
}
