import QtQuick
import Ostrel.Ui

// A label and a figure on a dark capsule (the rewards sheet's summary and pack chips).
// A label too long for the chip's width is cut on its one line; the figure, shortened whole by
// the view model, is never cut.
Capsule {
    id: root

    property string label
    property string valueText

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
        maximumLineCount: 1
        text: root.valueText
        color: "white"
        font: AppFont.weighted(AppFont.font(12, AppFont.Regular), Font.Bold)
    }
}
