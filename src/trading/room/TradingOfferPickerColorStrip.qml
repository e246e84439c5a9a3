import QtQuick
import Ostrel.Ui
import Ostrel.Cards

// The offer picker's colour strip: the "All" chip, then one chip per colour option ({key,
// image}), the selected one outlined; a chip without a picture is a faint tile.
Item {
    id: root

    property var options: []
    property var selectedColor: undefined
    signal picked(string key)
    signal pickedAll()

    implicitWidth: Math.min(280, chips.implicitWidth + 16)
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

            MouseArea {
                objectName: "colorChipAll"
                width: 36
                height: 52
                onClicked: root.pickedAll()
                ColorChipFrame {
                    anchors.fill: parent
                    selected: root.selectedColor === undefined
                    ContinuousRectangle {
                        anchors.fill: parent
                        radius: 8
                        color: Qt.rgba(1, 1, 1, 0.1)
                    }
                    Text {
                        anchors.centerIn: parent
                        text: "All"
                        color: "white"
                        font: AppFont.styled(AppFont.Caption2, 11, AppFont.Bold)
                    }
                }
            }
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
                        ContinuousRectangle {
                            anchors.fill: parent
                            visible: !chip.hasImage
                            radius: 8
                            color: Qt.rgba(1, 1, 1, 0.1)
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
                    }
                }
            }
        }
    }
}
