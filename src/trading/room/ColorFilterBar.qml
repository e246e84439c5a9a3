import QtQuick
import Ostrel.Ui
import Ostrel.Cards

// The colour chips on a dark capsule: one framed chip per option ({key, image}), the selected
// one outlined; a tap picks its key. Wider rows scroll within `maximumWidth`.
Item {
    id: root

    property var options: []
    property var selectedColor: undefined
    property real maximumWidth: 280
    signal picked(string key)

    implicitWidth: Math.min(maximumWidth, chips.implicitWidth + 16)
    implicitHeight: 52 + 16

    Capsule {
        anchors.fill: parent
        color: Qt.rgba(0, 0, 0, 0.65)
    }
    Flickable {
        anchors.fill: parent
        anchors.margins: 8
        contentWidth: chips.implicitWidth
        contentHeight: height
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        flickableDirection: Flickable.HorizontalFlick

        Row {
            id: chips
            spacing: 8
            Repeater {
                model: root.options
                MouseArea {
                    id: chip
                    required property var modelData
                    readonly property bool hasImage: modelData.image !== undefined
                    objectName: "colorChip_" + modelData.key
                    width: 36
                    height: 52
                    onClicked: root.picked(modelData.key)
                    ColorChipFrame {
                        anchors.fill: parent
                        selected: root.selectedColor !== undefined
                                  && root.selectedColor === chip.modelData.key
                        Rectangle {
                            anchors.fill: parent
                            color: Qt.rgba(1, 1, 1, 0.08)
                        }
                        DecodedImage {
                            anchors.fill: parent
                            visible: chip.hasImage
                            fillMode: DecodedImage.Fill
                            Binding on image {
                                when: chip.hasImage
                                value: chip.modelData.image
                            }
                        }
                        Text {
                            anchors.centerIn: parent
                            width: parent.width - 4
                            visible: !chip.hasImage
                            text: chip.modelData.key
                            color: "white"
                            font: AppFont.font(8, AppFont.Bold)
                            horizontalAlignment: Text.AlignHCenter
                            wrapMode: Text.Wrap
                            maximumLineCount: 3
                            textFormat: Text.PlainText
                        }
                    }
                }
            }
        }
    }
}
