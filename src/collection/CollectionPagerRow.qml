import QtQuick
import Ostrel.Ui

// "Previous" and "Next" of a paged card grid, each on a capsule that is brighter while enabled.
Item {
    id: root

    property string previousText
    property string nextText
    property bool hasPrevious: false
    property bool hasNext: false

    signal previous()
    signal next()

    height: previousButton.height + 10

    component PagerButton: Capsule {
        id: button
        property string label
        property bool enabled_: false
        signal tapped()

        width: buttonText.implicitWidth + 28
        height: buttonText.implicitHeight + 16
        color: Qt.rgba(1, 1, 1, enabled_ ? 0.18 : 0.08)

        Text {
            textFormat: Text.PlainText
            id: buttonText
            anchors.centerIn: parent
            text: button.label
            color: "white"
            font.pixelSize: 12
            font.weight: Font.DemiBold
        }
        MouseArea {
            anchors.fill: parent
            enabled: button.enabled_
            onClicked: button.tapped()
        }
    }

    PagerButton {
        id: previousButton
        objectName: "previousButton"
        x: 16
        label: root.previousText
        enabled_: root.hasPrevious
        onTapped: root.previous()
    }
    PagerButton {
        objectName: "nextButton"
        x: root.width - 16 - width
        label: root.nextText
        enabled_: root.hasNext
        onTapped: root.next()
    }
}
