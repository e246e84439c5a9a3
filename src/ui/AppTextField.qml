import QtQuick
import Ostrel.Ui
import QtQuick.Controls as C

// A single-line text field on a dark rounded background whose outline lights up in `accent`
// while it has focus. Return submits: `submitted` carries the text. `secure` hides the input
// (for passwords).
C.TextField {
    id: root

    property bool secure: false
    property color accent: "#0a84ff"
    property real cornerRadius: 12

    signal submitted(string text)

    implicitHeight: 48
    leftPadding: 14
    rightPadding: 14
    color: "white"
    placeholderTextColor: Qt.rgba(1, 1, 1, 0.4)
    selectionColor: Qt.rgba(accent.r, accent.g, accent.b, 0.45)
    selectedTextColor: "white"
    font: AppFont.font(16, AppFont.Regular)
    echoMode: secure ? TextInput.Password : TextInput.Normal
    inputMethodHints: secure ? Qt.ImhSensitiveData | Qt.ImhNoPredictiveText : Qt.ImhNone
    verticalAlignment: TextInput.AlignVCenter
    onAccepted: submitted(text)

    background: ContinuousRectangle {
        radius: root.cornerRadius
        color: Qt.rgba(1, 1, 1, 0.08)
        strokeColor: root.activeFocus ? root.accent : Qt.rgba(1, 1, 1, 0.14)
        strokeWidth: root.activeFocus ? 1.5 : 1
    }
}
