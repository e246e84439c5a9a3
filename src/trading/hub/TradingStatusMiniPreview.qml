import QtQuick
import Ostrel.Ui
import Ostrel.Trading

// The status panel's body: the status text (or "Add message") over two placeholder bars.
Column {
    id: root

    property string message
    readonly property bool isPlaceholder: TradingHubFormat.statusPreviewIsPlaceholder(message)

    spacing: 9

    Text {
        objectName: "statusPreview"
        width: parent.width
        text: TradingHubFormat.statusPreviewText(root.message)
        color: Qt.rgba(1, 1, 1, root.isPlaceholder ? 0.62 : 0.86)
        font: AppFont.font(12, AppFont.Bold)
        wrapMode: Text.Wrap
        maximumLineCount: 2
        elide: Text.ElideRight
        textFormat: Text.PlainText
    }
    Column {
        width: parent.width
        spacing: 7
        ContinuousRectangle {
            width: parent.width
            height: 8
            radius: 4
            color: Qt.rgba(1, 1, 1, 0.07)
        }
        ContinuousRectangle {
            width: Math.min(92, parent.width)
            height: 8
            radius: 4
            color: Qt.rgba(1, 1, 1, 0.055)
        }
    }
}
