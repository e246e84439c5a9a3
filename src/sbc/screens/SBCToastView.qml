import QtQuick
import QtQuick.Layouts
import Ostrel.Ui

// The SBC notice card: a style's badge and title over the message, on a dark rounded card with a
// border in the style's tint. It takes no touches; when it shows is the host's business.
Item {
    id: root

    property string message
    // "info", "success" or "error".
    property string style: "info"
    readonly property color baseColor: style === "success" ? "#34C759"
                                     : style === "error" ? "#FF3B30" : "#32ADE6"
    readonly property color tint: Qt.rgba(baseColor.r, baseColor.g, baseColor.b, 0.95)
    readonly property string symbol: style === "success" ? "checkmark.circle.fill"
                                   : style === "error" ? "xmark.octagon.fill" : "info.circle.fill"
    readonly property string title: style === "success" ? "Success"
                                  : style === "error" ? "Error" : "Info"

    implicitHeight: row.implicitHeight + 28
    enabled: false

    ContinuousRectangle {
        id: card
        anchors.fill: parent
        radius: 18
        color: Qt.rgba(0, 0, 0, 0.92)
        strokeColor: Qt.rgba(root.tint.r, root.tint.g, root.tint.b, root.tint.a * 0.55)
        strokeWidth: 1.2
        shadows: [{ color: Qt.rgba(0, 0, 0, 0.45), radius: 16, x: 0, y: 10 }]
    }

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        anchors.topMargin: 14
        anchors.bottomMargin: 14
        spacing: 12

        Rectangle {
            Layout.alignment: Qt.AlignTop
            Layout.preferredWidth: 34
            Layout.preferredHeight: 34
            radius: 17
            color: Qt.rgba(root.tint.r, root.tint.g, root.tint.b, root.tint.a * 0.3)
            SymbolIcon {
                anchors.centerIn: parent
                systemName: root.symbol
                size: 17
                color: "white"
            }
        }
        ColumnLayout {
            Layout.alignment: Qt.AlignTop
            Layout.fillWidth: true
            spacing: 4
            Text {
                textFormat: Text.PlainText
                objectName: "toastTitle"
                text: root.title.toUpperCase()
                color: root.tint
                font: AppFont.styled(AppFont.Caption, 12, AppFont.Bold)
            }
            Text {
                objectName: "toastMessage"
                Layout.fillWidth: true
                text: root.message
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                maximumLineCount: 4
                elide: Text.ElideRight
                color: "white"
                font: AppFont.styled(AppFont.Subheadline, 15, AppFont.Semibold)
            }
        }
    }
}
