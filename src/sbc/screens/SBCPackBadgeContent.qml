import QtQuick
import Ostrel.Ui
import Ostrel.Packs

// A small pack picture beside a one-line label, as the SBC reward badges show a pack. The
// caller sets `spacing`.
Row {
    id: root

    // {name, imageURL} of the reward-pack catalogue.
    property var pack: ({})
    property string label
    property real textOpacity: 0.85
    property bool isPad: false
    readonly property real side: isPad ? 18 : 14
    readonly property real fontSize: isPad ? 13 : 10

    PackImageView {
        clip: true
        anchors.verticalCenter: parent.verticalCenter
        width: root.side
        height: root.side
        imagePath: root.pack.imageURL
        contentMode: Image.PreserveAspectFit
        placeholderSystemName: "shippingbox.fill"
        fallbackTitle: root.pack.name
        fallbackAccent: "orange"
    }
    Text {
        anchors.verticalCenter: parent.verticalCenter
        text: root.label
        textFormat: Text.PlainText
        color: Qt.rgba(1, 1, 1, root.textOpacity)
        font.pixelSize: root.fontSize
        font.weight: Font.DemiBold
        maximumLineCount: 1
        fontSizeMode: Text.HorizontalFit
        minimumPixelSize: root.fontSize * 0.72
    }
}
