import QtQuick
import Ostrel.Ui
import Ostrel.Packs

// A pack tile of exactly `size`: its artwork when the record has an address, else the box
// symbol over the pack's name (the id without a record).
Item {
    id: root

    property string packId
    // {id, name, imageUrl} or null.
    property var info: null
    property size size: Qt.size(90, 120)

    readonly property bool hasArtwork: !!(info && info.imageUrl && String(info.imageUrl).length > 0)

    width: size.width
    height: size.height

    ContinuousRectangle {
        anchors.fill: parent
        radius: 10
        color: Qt.rgba(0, 0, 0, 0.35)
        strokeColor: Qt.rgba(0, 1, 1, 0.4)
        strokeWidth: 1
    }
    PackImageView {
        anchors.fill: parent
        anchors.margins: 6
        visible: root.hasArtwork
        imagePath: root.hasArtwork ? root.info.imageUrl : undefined
        contentMode: Image.PreserveAspectFit
        showsPlaceholder: true
        placeholderSystemName: "shippingbox.fill"
    }
    Column {
        anchors.centerIn: parent
        width: parent.width - 12
        visible: !root.hasArtwork
        spacing: 6
        SymbolIcon {
            anchors.horizontalCenter: parent.horizontalCenter
            systemName: "shippingbox.fill"
            size: 28
            color: Qt.rgba(1, 1, 1, 0.7)
        }
        Text {
            objectName: "packTileName"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: root.info && root.info.name !== undefined ? String(root.info.name) : root.packId
            color: Qt.rgba(1, 1, 1, 0.8)
            font: AppFont.styled(AppFont.Caption2, 11, AppFont.Bold)
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: 8
            maximumLineCount: 1
            elide: Text.ElideRight
            textFormat: Text.PlainText
        }
    }
}
