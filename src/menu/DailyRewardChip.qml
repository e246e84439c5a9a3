import QtQuick
import Ostrel.Ui

// The icon-and-text pill under the daily reward picture: `icon` tinted green and a one-line
// label that shrinks to fit. As wide as it is made; the sheet shares its row among its chips.
Item {
    id: root

    property bool isPad: false
    property Component icon: null
    property string text: ""
    property real minimumScale: 1
    readonly property color tint: Qt.rgba(0.72, 0.86, 0.66, 1)

    height: isPad ? 46 : 38

    ContinuousRectangle {
        anchors.fill: parent
        radius: 14
        color: Qt.rgba(0, 0, 0, 0.44)
        strokeColor: Qt.rgba(1, 1, 1, 0.09)
        strokeWidth: 1
    }
    Row {
        id: row
        anchors.centerIn: parent
        spacing: 7

        Loader {
            id: iconLoader
            anchors.verticalCenter: parent.verticalCenter
            sourceComponent: root.icon
        }
        Text {
            textFormat: Text.PlainText
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(implicitWidth,
                            Math.max(0, root.width - 2 * (root.isPad ? 14 : 11)
                                     - iconLoader.width - row.spacing))
            text: root.text
            color: Qt.rgba(1, 1, 1, 0.9)
            font: AppFont.font(root.isPad ? 15 : 12, AppFont.Heavy)
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: Math.max(1, (root.isPad ? 15 : 12) * root.minimumScale)
            maximumLineCount: 1
            elide: Text.ElideRight
        }
    }
}
