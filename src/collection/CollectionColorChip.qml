import QtQuick
import Ostrel.Collection
import Ostrel.Ui

// One chip of the colour picker: the colour's picture from the bundle, else its name (`label`
// for the chip that stands for every colour), on a capsule that turns green while selected.
Item {
    id: root

    property string colorKey
    property string label
    property bool selected: false
    readonly property var picture: colorKey !== "" ? CollectionRules.colorChipImage(colorKey)
                                                   : undefined

    signal tapped()

    width: 100 + 24
    height: 100 + 24

    Capsule {
        anchors.fill: parent
        color: root.selected ? Qt.rgba(0.2, 0.78, 0.35, 0.7) : Qt.rgba(0, 0, 0, 0.6)
        strokeColor: root.selected ? Qt.rgba(0.2, 0.78, 0.35, 0.9) : Qt.rgba(1, 1, 1, 0.15)
        strokeWidth: 1
    }
    DecodedImage {
        objectName: "chipPicture"
        anchors.centerIn: parent
        width: 100
        height: 100
        visible: root.picture !== undefined
        fillMode: DecodedImage.Fit
        Binding on image {
            when: root.picture !== undefined
            value: root.picture
        }
    }
    Text {
        objectName: "chipLabel"
        textFormat: Text.PlainText
        anchors.centerIn: parent
        width: 100
        visible: root.picture === undefined
        text: root.label !== "" ? root.label : CollectionRules.colorChipLabel(root.colorKey)
        color: "white"
        font.pixelSize: 12
        font.weight: Font.DemiBold
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        maximumLineCount: 3
        elide: Text.ElideRight
    }
    MouseArea {
        anchors.fill: parent
        onClicked: root.tapped()
    }
}
