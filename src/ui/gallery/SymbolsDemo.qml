import QtQuick
import Ostrel.Ui

// Every system symbol name the screens use, as drawn from the icon font, and an unknown name
// with its fallback glyph (last, in orange).
Rectangle {
    color: "black"

    readonly property var names: Symbols.knownNames().concat(["no.such.symbol"])

    Flow {
        anchors.fill: parent
        anchors.margins: 8
        spacing: 2

        Repeater {
            model: parent.parent.names
            delegate: Column {
                required property string modelData
                width: 46
                SymbolIcon {
                    anchors.horizontalCenter: parent.horizontalCenter
                    systemName: modelData
                    size: 24
                    color: Symbols.isKnown(modelData) ? "white" : "#ff9f0a"
                }
                Text {
                    textFormat: Text.PlainText
                    width: parent.width
                    text: modelData
                    color: Qt.rgba(1, 1, 1, 0.55)
                    font.pixelSize: 6
                    horizontalAlignment: Text.AlignHCenter
                    elide: Text.ElideMiddle
                }
            }
        }
    }
}
