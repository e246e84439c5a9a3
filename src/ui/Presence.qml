import QtQuick
import Ostrel.Ui

// Content that enters and leaves with a transition: while `shown` turns true it fades in,
// grows from `scaleFrom` about `scaleOrigin` and slides in from `edge` (and from `offset`),
// driven by a spring of `response` and `dampingFraction`; turning false plays the same
// backwards, or an ease-out of `hideSeconds` when that is above 0. Content shown from the start
// does not animate; with Motion.reduceMotion nothing animates. Hidden content takes no input.
Item {
    id: root

    property bool shown: false
    default property alias content: contentItem.data

    property bool fade: true
    property real scaleFrom: 1
    property int scaleOrigin: Item.Center
    property int edge: 0  // 0 or Qt.TopEdge, Qt.BottomEdge, Qt.LeftEdge, Qt.RightEdge
    property point offset: Qt.point(0, 0)

    property real response: 0.35
    property real dampingFraction: 0.9
    property real hideSeconds: 0

    // 0 hidden, 1 shown; springs may carry it past either end.
    property real progress: 0
    readonly property bool animating: showSpring.running || hideSpring.running
                                      || hideTimed.running

    implicitWidth: contentItem.childrenRect.x + contentItem.childrenRect.width
    implicitHeight: contentItem.childrenRect.y + contentItem.childrenRect.height

    readonly property point edgeDistance: {
        const container = parent;
        switch (edge) {
        case Qt.TopEdge:
            return Qt.point(0, -(y + height));
        case Qt.BottomEdge:
            return Qt.point(0, (container ? container.height - y : height));
        case Qt.LeftEdge:
            return Qt.point(-(x + width), 0);
        case Qt.RightEdge:
            return Qt.point((container ? container.width - x : width), 0);
        default:
            return Qt.point(0, 0);
        }
    }

    Component.onCompleted: progress = shown ? 1 : 0
    onShownChanged: {
        showSpring.stop();
        hideSpring.stop();
        hideTimed.stop();
        if (Motion.reduceMotion) {
            progress = shown ? 1 : 0;
            return;
        }
        if (shown)
            showSpring.start();
        else if (hideSeconds > 0)
            hideTimed.start();
        else
            hideSpring.start();
    }

    Spring {
        id: showSpring
        target: root
        property: "progress"
        to: 1
        response: root.response
        dampingFraction: root.dampingFraction
    }
    Spring {
        id: hideSpring
        target: root
        property: "progress"
        to: 0
        response: root.response
        dampingFraction: root.dampingFraction
    }
    Timed {
        id: hideTimed
        target: root
        property: "progress"
        to: 0
        curve: Timed.EaseOut
        seconds: root.hideSeconds
    }

    Item {
        id: contentItem

        readonly property real remaining: 1 - root.progress

        anchors.fill: parent
        visible: root.shown || root.animating
        enabled: root.shown
        opacity: root.fade ? Math.max(0, Math.min(1, root.progress)) : 1
        transformOrigin: root.scaleOrigin
        transform: Translate {
            x: (root.edgeDistance.x + root.offset.x) * contentItem.remaining
            y: (root.edgeDistance.y + root.offset.y) * contentItem.remaining
        }
        scale: root.scaleFrom + (1 - root.scaleFrom) * root.progress
    }
}
