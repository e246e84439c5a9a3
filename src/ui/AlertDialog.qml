import QtQuick
import Ostrel.Ui
import QtQuick.Controls as C

// An alert: title, optional message and one to several buttons in the middle of the dimmed
// screen. `actions` are {text, role} with role "cancel" (bold), "destructive" (red) or none;
// two actions sit side by side when both titles fit half the width, else they are stacked like
// more than two, with the "cancel" action last. A tap on any action closes the alert and reports
// its index in `actions` through `actionTriggered`.
C.Popup {
    id: root

    property string title
    property string message
    property var actions: [{ text: "OK", role: "cancel" }]

    signal actionTriggered(int index)

    readonly property bool sideBySide: actions.length === 2
                                       && actions.every(action => titleFitsHalf(action.text))
    // The actions as drawn: {action, index}, where index is the position in `actions`.
    readonly property var shownActions: {
        const shown = actions.map((action, index) => ({ action: action, index: index }));
        if (sideBySide)
            return shown;
        return shown.filter(entry => entry.action.role !== "cancel")
                .concat(shown.filter(entry => entry.action.role === "cancel"));
    }

    function titleFitsHalf(text) {
        return titleMetrics.advanceWidth(text || "") <= root.width / 2 - 16;
    }

    FontMetrics {
        id: titleMetrics
        font.pixelSize: 17
        font.weight: Font.DemiBold
    }

    parent: C.Overlay.overlay
    modal: true
    dim: true
    focus: true
    closePolicy: C.Popup.NoAutoClose
    anchors.centerIn: parent
    width: 270
    padding: 0

    C.Overlay.modal: Rectangle {
        color: Qt.rgba(0, 0, 0, 0.45)
    }

    // Pop-ups ignore a transition's `enabled`, so reduced motion takes the transitions away.
    enter: Motion.reduceMotion ? null : entering
    exit: Motion.reduceMotion ? null : leaving

    readonly property Transition entering: Transition {
        ParallelAnimation {
            Timed { property: "opacity"; from: 0; to: 1; seconds: 0.2; curve: Timed.EaseOut }
            Spring { property: "scale"; from: 1.15; to: 1; response: 0.3; dampingFraction: 1 }
        }
    }
    readonly property Transition leaving: Transition {
        Timed { property: "opacity"; to: 0; seconds: 0.15; curve: Timed.EaseIn }
    }

    background: ContinuousRectangle {
        radius: 14
        color: "#2c2c2e"
    }

    // A title and message too long for the screen scroll between the edges, so that the
    // actions always stay on it.
    readonly property real textsMaximumHeight: Math.max(0, (parent ? parent.height : 0) - 48
                                                        - buttons.height)

    contentItem: Column {
        Flickable {
            objectName: "alertTexts"
            width: parent.width
            height: Math.min(texts.implicitHeight, root.textsMaximumHeight)
            contentHeight: texts.implicitHeight
            clip: true
            interactive: contentHeight > height
            boundsBehavior: Flickable.StopAtBounds

            Column {
                id: texts
                width: root.width
                topPadding: 20
                bottomPadding: 20
                leftPadding: 16
                rightPadding: 16
                spacing: 4

                Text {
                    width: parent.width - 32
                    visible: text !== ""
                    text: root.title
                    color: "white"
                    font.pixelSize: 17
                    font.weight: Font.DemiBold
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.WordWrap
                    textFormat: Text.PlainText
                }
                Text {
                    width: parent.width - 32
                    visible: text !== ""
                    text: root.message
                    color: "white"
                    font.pixelSize: 13
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.WordWrap
                    textFormat: Text.PlainText
                }
            }
        }

        Flow {
            id: buttons
            objectName: "alertActions"
            width: parent.width

            Repeater {
                model: root.shownActions
                delegate: DialogButton {
                    required property var modelData
                    required property int index
                    width: root.sideBySide ? root.width / 2 : root.width
                    text: modelData.action.text
                    role: modelData.action.role || ""
                    separatorOnLeading: root.sideBySide && index === 1
                    onClicked: {
                        root.close();
                        root.actionTriggered(modelData.index);
                    }
                }
            }
        }
    }

    component DialogButton: C.AbstractButton {
        id: button

        property string role
        property bool separatorOnLeading: false

        implicitHeight: 44

        background: Rectangle {
            color: button.pressed ? Qt.rgba(1, 1, 1, 0.08) : "transparent"
            Rectangle {
                width: parent.width
                height: 1
                color: Qt.rgba(1, 1, 1, 0.12)
            }
            Rectangle {
                visible: button.separatorOnLeading
                width: 1
                height: parent.height
                color: Qt.rgba(1, 1, 1, 0.12)
            }
        }
        contentItem: Text {
            textFormat: Text.PlainText
            text: button.text
            color: button.role === "destructive" ? "#ff453a" : "#0a84ff"
            font.pixelSize: 17
            font.weight: button.role === "cancel" ? Font.DemiBold : Font.Normal
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            elide: Text.ElideRight
        }
    }
}
