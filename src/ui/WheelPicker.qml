import QtQuick
import Ostrel.Ui
import QtQuick.Controls as C

// A wheel of text rows (`model`, a list of strings) that turns to choose one; the row in the
// middle band is `value`. Setting `value` from outside turns the wheel to that row; an unknown
// value leaves it where it is.
C.Tumbler {
    id: root

    property string value
    property color textColor: "white"

    visibleItemCount: 5
    wrap: false
    currentIndex: Math.max(0, model.indexOf(value))
    onCurrentIndexChanged: {
        if (currentIndex >= 0 && currentIndex < model.length && model[currentIndex] !== value)
            value = model[currentIndex]
    }

    background: Rectangle {
        anchors.centerIn: parent
        width: parent.width
        height: root.height / root.visibleItemCount
        radius: 8
        color: Qt.rgba(1, 1, 1, 0.1)
    }

    delegate: Text {
        required property var modelData
        required property int index
        text: modelData
        color: root.textColor
        opacity: 1.0 - Math.min(0.7, Math.abs(C.Tumbler.displacement) * 0.35)
        font: AppFont.font(20, AppFont.Regular)
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        textFormat: Text.PlainText
    }
}
