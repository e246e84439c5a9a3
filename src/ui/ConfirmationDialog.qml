import QtQuick
import Ostrel.Ui
import QtQuick.Controls as C

// A confirmation dialog (action sheet) at the bottom of the screen: optional title and message
// over a group of actions, with the "cancel" action in its own block below. `actions` are
// {text, role} with role "cancel", "destructive" (red) or none. Tapping an action, or the dimmed
// area (which counts as the cancel action when there is one), closes it; `actionTriggered`
// reports the index of the tapped action.
C.Popup {
    id: root

    property string title
    property string message
    property var actions: []

    signal actionTriggered(int index)

    readonly property int cancelIndex: actions.findIndex(action => action.role === "cancel")
    readonly property bool hasHeader: title !== "" || message !== ""

    parent: C.Overlay.overlay
    modal: true
    dim: true
    focus: true
    closePolicy: C.Popup.CloseOnEscape | C.Popup.CloseOnPressOutside
    x: 8
    y: (parent ? parent.height : 0) - height - 8 - WindowMetrics.safeAreaBottom
    width: (parent ? parent.width : 0) - 16
    padding: 0

    // Whether the dialog closes because of a tapped action (else it was dismissed).
    property bool triggered: false

    onAboutToShow: triggered = false
    onClosed: if (!triggered && cancelIndex >= 0) actionTriggered(cancelIndex)

    function trigger(index) {
        triggered = true;
        close();
        actionTriggered(index);
    }

    C.Overlay.modal: Rectangle {
        color: Qt.rgba(0, 0, 0, 0.4)
    }

    // Pop-ups ignore a transition's `enabled`, so reduced motion takes the transitions away.
    enter: Motion.reduceMotion ? null : entering
    exit: Motion.reduceMotion ? null : leaving

    readonly property Transition entering: Transition {
        Timed {
            property: "y"
            from: root.parent ? root.parent.height : 0
            curve: Timed.EaseOut
            seconds: 0.3
        }
    }
    readonly property Transition leaving: Transition {
        Timed { property: "opacity"; to: 0; seconds: 0.2; curve: Timed.EaseIn }
    }

    background: Item {}

    contentItem: Column {
        spacing: 8

        ContinuousRectangle {
            width: parent.width
            height: group.implicitHeight
            radius: 14
            color: "#2c2c2e"

            Column {
                id: group
                width: parent.width

                Column {
                    visible: root.hasHeader
                    width: parent.width
                    padding: 14
                    spacing: 4

                    Text {
                        width: parent.width - 28
                        visible: text !== ""
                        text: root.title
                        color: Qt.rgba(1, 1, 1, 0.6)
                        font.pixelSize: 13
                        font.weight: Font.DemiBold
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.WordWrap
                        textFormat: Text.PlainText
                    }
                    Text {
                        width: parent.width - 28
                        visible: text !== ""
                        text: root.message
                        color: Qt.rgba(1, 1, 1, 0.6)
                        font.pixelSize: 13
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.WordWrap
                        textFormat: Text.PlainText
                    }
                }

                Repeater {
                    model: root.actions
                    delegate: SheetButton {
                        required property var modelData
                        required property int index
                        visible: index !== root.cancelIndex
                        width: group.width
                        text: modelData.text
                        role: modelData.role || ""
                        separator: root.hasHeader || index !== 0
                        onClicked: root.trigger(index)
                    }
                }
            }
        }

        ContinuousRectangle {
            visible: root.cancelIndex >= 0
            width: parent.width
            height: 56
            radius: 14
            color: "#2c2c2e"

            SheetButton {
                anchors.fill: parent
                text: root.cancelIndex >= 0 ? root.actions[root.cancelIndex].text : ""
                role: "cancel"
                onClicked: root.trigger(root.cancelIndex)
            }
        }
    }

    component SheetButton: C.AbstractButton {
        id: button

        property string role
        property bool separator: false

        implicitHeight: 56

        background: Rectangle {
            color: button.pressed ? Qt.rgba(1, 1, 1, 0.08) : "transparent"
            radius: 14
            Rectangle {
                visible: button.separator
                width: parent.width
                height: 1
                color: Qt.rgba(1, 1, 1, 0.12)
            }
        }
        contentItem: Text {
            textFormat: Text.PlainText
            text: button.text
            color: button.role === "destructive" ? "#ff453a" : "#0a84ff"
            font.pixelSize: 20
            font.weight: button.role === "cancel" ? Font.DemiBold : Font.Normal
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            elide: Text.ElideRight
        }
    }
}
