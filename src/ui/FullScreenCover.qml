import QtQuick
import Ostrel.Ui
import QtQuick.Controls as C

// A screen presented over everything, rising from the bottom. It cannot be swiped away unless
// `interactiveDismiss` is set; then dragging it down far enough, or flicking it down, dismisses
// it. Present it with open() or by binding `visible`; `closed` tells when it went away.
C.Popup {
    id: root

    property bool interactiveDismiss: false
    property color backgroundColor: "black"
    // How far the cover is pulled down.
    property real dragOffset: 0

    parent: C.Overlay.overlay
    modal: true
    dim: false
    focus: true
    closePolicy: C.Popup.NoAutoClose
    x: 0
    y: dragOffset
    width: parent ? parent.width : 0
    height: parent ? parent.height : 0
    padding: 0

    // Pop-ups ignore a transition's `enabled`, so reduced motion takes the transitions away.
    enter: Motion.reduceMotion ? null : entering
    exit: Motion.reduceMotion ? null : leaving

    readonly property Transition entering: Transition {
        Timed {
            property: "dragOffset"
            from: root.height
            to: 0
            curve: Timed.EaseOut
            seconds: 0.4
        }
    }
    readonly property Transition leaving: Transition {
        Timed {
            property: "dragOffset"
            to: root.height
            curve: Timed.EaseIn
            seconds: 0.3
        }
    }

    Spring {
        id: settle
        target: root
        property: "dragOffset"
        to: 0
        response: 0.35
        dampingFraction: 1
        epsilon: 0.25
    }

    background: Rectangle {
        color: root.backgroundColor

        DragHandler {
            target: null
            enabled: root.interactiveDismiss
            xAxis.enabled: false
            onActiveChanged: {
                if (active) {
                    settle.stop();
                    return;
                }
                const index = SheetRules.detentAfterDrag([root.height], 0, root.dragOffset,
                                                         centroid.velocity.y, true);
                if (index < 0)
                    root.close();
                else if (Motion.reduceMotion)
                    root.dragOffset = 0;
                else
                    settle.start();
            }
            onTranslationChanged: if (active) root.dragOffset = Math.max(0, translation.y)
        }
    }
}
