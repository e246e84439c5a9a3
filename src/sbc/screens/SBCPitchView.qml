import QtQuick

// The eleven slots drawn at their places on a pitch.
Item {
    id: root

    required property var slots
    property color accent: "white"
    signal tapSlot(int index)

    Rectangle {
        anchors.fill: parent
        radius: 24
        gradient: Gradient {
            GradientStop { position: 0; color: "#1f5f32" }
            GradientStop { position: 1; color: "#123d20" }
        }
        border.color: Qt.rgba(1, 1, 1, 0.12)
        Rectangle {
            anchors.centerIn: parent
            width: parent.width * 0.3
            height: width
            radius: width / 2
            color: "transparent"
            border.color: Qt.rgba(1, 1, 1, 0.18)
            border.width: 2
        }
        Rectangle {
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width
            height: 2
            color: Qt.rgba(1, 1, 1, 0.18)
        }
    }

    Repeater {
        model: root.slots
        delegate: SBCSlotTile {
            required property var modelData
            slot: modelData
            accent: root.accent
            width: Math.min(root.width / 5.2, 96)
            height: width * 1.38
            x: modelData.x * root.width - width / 2
            y: modelData.y * root.height - height / 2
            onTapped: index => root.tapSlot(index)
        }
    }
}
