import QtQuick
import Ostrel.Ui

// Pull to refresh for a Flickable: lay it over the flickable and give it as `flickable`. A drag
// that pulls the content `threshold` points past its top and lets go emits `triggered`; the
// spinner shows while pulling and while `refreshing`.
Item {
    id: root

    property Flickable flickable: null
    property bool refreshing: false
    property real threshold: 64
    property color color: "white"
    readonly property real pulled: flickable ? Math.max(0, -flickable.verticalOvershoot) : 0
    property bool armed: false

    signal triggered()

    enabled: false
    height: 44

    Connections {
        target: root.flickable
        function onVerticalOvershootChanged() {
            if (root.flickable.dragging && root.pulled >= root.threshold)
                root.armed = true;
        }
        function onDraggingChanged() {
            if (root.flickable.dragging || !root.armed)
                return;
            root.armed = false;
            root.triggered();
        }
    }

    ProgressSpinner {
        objectName: "pullSpinner"
        anchors.horizontalCenter: parent.horizontalCenter
        y: 12
        visible: root.refreshing || root.pulled > 0
        opacity: root.refreshing ? 1 : Math.min(1, root.pulled / root.threshold)
        color: root.color
    }
}
