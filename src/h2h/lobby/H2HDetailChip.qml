import QtQuick
import Ostrel.Ui
import Ostrel.H2H

// A capsule chip of a match card: the label upper-cased and its value in the accent.
Capsule {
    id: root

    property string label
    property string value
    property color accent: "white"
    property bool compact: true

    implicitWidth: row.implicitWidth + 2 * (compact ? 9 : 10)
    implicitHeight: row.implicitHeight + 2 * (compact ? 7 : 8)
    color: Qt.rgba(1, 1, 1, 0.06)
    strokeColor: Qt.rgba(accent.r, accent.g, accent.b, 0.22)
    strokeWidth: 1

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 6
        H2HText {
            anchors.verticalCenter: parent.verticalCenter
            text: root.label.toUpperCase()
            color: Qt.rgba(1, 1, 1, 0.52)
            font: AppFont.tracked(AppFont.styled(AppFont.Caption2, 11, AppFont.Heavy),
                                  root.compact ? 0.8 : 1.2)
        }
        H2HText {
            anchors.verticalCenter: parent.verticalCenter
            text: root.value
            color: root.accent
            font: root.compact ? AppFont.styled(AppFont.Caption2, 11, AppFont.Bold)
                               : AppFont.styled(AppFont.Caption, 12, AppFont.Bold)
        }
    }
}
