import QtQuick
import Ostrel.Ui

// One card of the games hub as a button: the game-mode card of `mode` (a row of the hub's
// `gameModes`), its press effect (a slight shrink and a stronger accent shadow) and its entrance
// (fading in while rising 18 points, after the mode's delay; at once with Reduce Motion).
Item {
    id: root

    property var mode: ({})
    property QtObject hub: null
    // 0 before the entrance, 1 after it.
    property real appearance: 0
    readonly property bool pressed: touch.pressed && touch.containsMouse
    readonly property color accent: mode.accent !== undefined ? mode.accent : "white"

    signal tapped()

    function enter() {
        if (appearance === 1 || entrance.running)
            return;
        if (Motion.reduceMotion)
            appearance = 1;
        else
            entrance.start();
    }

    implicitHeight: card.implicitHeight
    height: implicitHeight
    opacity: appearance
    transform: Translate { y: Motion.reduceMotion ? 0 : 18 * (1 - root.appearance) }

    Accessible.role: Accessible.Button
    Accessible.name: mode.accessibilityLabel !== undefined ? mode.accessibilityLabel : ""

    Component.onCompleted: if (hub && hub.cardsVisible) enter()
    Connections {
        target: root.hub
        function onCardsVisibleChanged() { if (root.hub.cardsVisible) root.enter() }
    }

    SequentialAnimation {
        id: entrance
        PauseAnimation { duration: Math.round((root.mode.entranceDelay || 0) * 1000) }
        Timed {
            target: root
            property: "appearance"
            to: 1
            seconds: 0.45
            curve: Timed.EaseOut
        }
    }

    Item {
        id: pressable
        anchors.fill: parent
        scale: root.pressed ? 0.985 : 1
        Behavior on scale { Timed { seconds: 0.16; curve: Timed.EaseOut } }

        // The press shadow, outside the card's own.
        ContinuousRectangle {
            id: pressShadow
            anchors.fill: parent
            radius: 24
            property real shadowAlpha: root.pressed ? 0.12 : 0.06
            property real shadowRadius: root.pressed ? 16 : 10
            Behavior on shadowAlpha { Timed { seconds: 0.16; curve: Timed.EaseOut } }
            Behavior on shadowRadius { Timed { seconds: 0.16; curve: Timed.EaseOut } }
            color: "black"
            shadows: [{color: Qt.rgba(root.accent.r, root.accent.g, root.accent.b, shadowAlpha),
                       radius: shadowRadius, x: 0, y: 8}]
        }
        GameModeCard {
            id: card
            anchors.fill: parent
            accent: root.accent
            artworkName: root.mode.artworkName || ""
            symbol: root.mode.symbol || ""
            title: root.mode.title || ""
            subtitle: root.mode.subtitle || ""
            primaryLabel: root.mode.primaryLabel || ""
            chips: {
                const list = root.mode.chips || [];
                return list.map(chip => ({label: chip.label, value: chip.value, tint: root.accent}));
            }
            isLoading: false
            isError: false
            errorLabel: root.mode.errorLabel || ""
            errorTint: root.accent
            cornerRadius: 24
        }
    }

    MouseArea {
        id: touch
        anchors.fill: parent
        onClicked: root.tapped()
    }
}
