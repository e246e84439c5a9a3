import QtQuick
import QtQuick.Layouts
import Ostrel.Ui

// One of the builder's stat chips: an accent symbol, the upper-cased title over the value. The
// value is a figure: it shrinks to fit, never cut.
Item {
    id: root

    property string title
    property string value
    property string icon
    property color accent: "cyan"
    property bool isPad: false

    implicitHeight: Math.max(isPad ? 64 : 58, row.implicitHeight + 2 * (isPad ? 9 : 8))

    SBCBuilderPanelFinish {
        anchors.fill: parent
        accent: root.accent
        radius: root.isPad ? 21 : 17
    }
    RowLayout {
        id: row
        anchors.fill: parent
        anchors.leftMargin: root.isPad ? 13 : 10
        anchors.rightMargin: root.isPad ? 13 : 10
        anchors.topMargin: root.isPad ? 9 : 8
        anchors.bottomMargin: root.isPad ? 9 : 8
        spacing: root.isPad ? 10 : 8

        SymbolIcon {
            Layout.preferredWidth: root.isPad ? 24 : 18
            Layout.alignment: Qt.AlignVCenter
            systemName: root.icon
            size: root.isPad ? 16 : 13
            color: root.accent
        }
        ColumnLayout {
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignVCenter
            spacing: root.isPad ? 3 : 1
            Text {
                Layout.fillWidth: true
                text: root.title.toUpperCase()
                textFormat: Text.PlainText
                color: Qt.rgba(1, 1, 1, 0.56)
                font: AppFont.font(root.isPad ? 10 : 9, AppFont.Heavy)
                maximumLineCount: 1
                elide: Text.ElideRight
            }
            Text {
                Layout.fillWidth: true
                text: root.value
                textFormat: Text.PlainText
                color: "white"
                font: AppFont.font(root.isPad ? 22 : 17, AppFont.Heavy)
                maximumLineCount: 1
                fontSizeMode: Text.HorizontalFit
                minimumPixelSize: (root.isPad ? 22 : 17) * 0.72
            }
        }
    }
}
