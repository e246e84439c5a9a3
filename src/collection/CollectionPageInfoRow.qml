import QtQuick

// "Showing 51-100 of 120" on the left and "Page 2/3" on the right of a paged card grid.
Item {
    id: root

    property string showingText
    property string pageText

    height: showing.implicitHeight

    Text {
        textFormat: Text.PlainText
        id: showing
        objectName: "showingText"
        x: 16
        text: root.showingText
        color: Qt.rgba(1, 1, 1, 0.75)
        font.pixelSize: 12
    }
    Text {
        textFormat: Text.PlainText
        objectName: "pageText"
        x: root.width - 16 - width
        text: root.pageText
        color: Qt.rgba(1, 1, 1, 0.9)
        font.pixelSize: 12
        font.weight: Font.DemiBold
    }
}
