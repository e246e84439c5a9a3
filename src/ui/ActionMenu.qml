import QtQuick
import Ostrel.Ui
import QtQuick.Controls as C

// A pop-up menu of actions, opened under an item with show(item). `actions` are
// {text, systemName, role, enabled} (role "destructive" draws it red; enabled defaults to true).
// A tap on an action closes the menu and reports its index through `triggered`.
C.Popup {
    id: root

    property var actions: []

    signal triggered(int index)

    function show(anchorItem) {
        const overlay = parent;
        const below = anchorItem.mapToItem(overlay, 0, anchorItem.height + 6);
        x = Math.max(8, Math.min(below.x, overlay.width - width - 8));
        y = Math.min(below.y, overlay.height - height - 8);
        open();
    }

    parent: C.Overlay.overlay
    width: 250
    padding: 0
    // Modal without dimming: the press outside that closes the menu goes no further.
    modal: true
    dim: false
    focus: true
    closePolicy: C.Popup.CloseOnEscape | C.Popup.CloseOnPressOutside

    // Pop-ups ignore a transition's `enabled`, so reduced motion takes the transitions away.
    enter: Motion.reduceMotion ? null : entering
    exit: Motion.reduceMotion ? null : leaving

    readonly property Transition entering: Transition {
        ParallelAnimation {
            Timed { property: "opacity"; from: 0; to: 1; seconds: 0.15; curve: Timed.EaseOut }
            Spring { property: "scale"; from: 0.85; to: 1; response: 0.3; dampingFraction: 0.85 }
        }
    }
    readonly property Transition leaving: Transition {
        Timed { property: "opacity"; to: 0; seconds: 0.15; curve: Timed.EaseIn }
    }

    background: ContinuousRectangle {
        radius: 13
        color: Qt.rgba(0.16, 0.16, 0.17, 0.97)
        shadows: [{ color: Qt.rgba(0, 0, 0, 0.35), radius: 20, x: 0, y: 8 }]
    }

    contentItem: Column {
        Repeater {
            model: root.actions
            delegate: C.AbstractButton {
                id: item

                required property var modelData
                required property int index
                readonly property color tint: modelData.role === "destructive" ? "#ff453a"
                                                                                : "white"

                width: root.width
                implicitHeight: 44
                enabled: modelData.enabled !== false
                opacity: enabled ? 1 : 0.4
                onClicked: {
                    root.close();
                    root.triggered(index);
                }

                background: Rectangle {
                    color: item.pressed ? Qt.rgba(1, 1, 1, 0.1) : "transparent"
                    Rectangle {
                        visible: item.index > 0
                        width: parent.width
                        height: 1
                        color: Qt.rgba(1, 1, 1, 0.1)
                    }
                }
                contentItem: Item {
                    Text {
                        anchors.left: parent.left
                        anchors.leftMargin: 16
                        anchors.right: icon.left
                        anchors.rightMargin: 8
                        anchors.verticalCenter: parent.verticalCenter
                        text: item.modelData.text
                        color: item.tint
                        font.pixelSize: 17
                        elide: Text.ElideRight
                        textFormat: Text.PlainText
                    }
                    SymbolIcon {
                        id: icon
                        anchors.right: parent.right
                        anchors.rightMargin: 16
                        anchors.verticalCenter: parent.verticalCenter
                        visible: (item.modelData.systemName || "") !== ""
                        systemName: item.modelData.systemName || ""
                        size: 18
                        color: item.tint
                    }
                }
            }
        }
    }
}
