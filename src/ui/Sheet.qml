import QtQuick
import Ostrel.Ui
import QtQuick.Controls as C

// A sheet that rises from the bottom and rests at one of its `detents`: "medium" (half the
// screen), "large" (the full height below the top safe area) or a number of points. It starts
// at the smallest. The user drags it between detents and swipes it down to dismiss, unless
// `interactiveDismissDisabled`; tapping the dimmed area above also dismisses it then. Present
// it with open() or by binding `visible`; `closed` tells when it went away.
C.Popup {
    id: root

    property var detents: ["large"]
    property bool showsDragIndicator: false
    property bool interactiveDismissDisabled: false
    property color backgroundColor: "#1c1c1e"
    property real cornerRadius: 12

    // Index into `detentHeights` of the detent the sheet rests at.
    property int detentIndex: 0
    readonly property var detentHeights: SheetRules.detentHeights(
                                             detents, parent ? parent.height : 0,
                                             WindowMetrics.safeAreaTop)
    readonly property real restingHeight: detentHeights[Math.min(detentIndex,
                                                                 detentHeights.length - 1)]
    // How far the sheet is pulled down from its resting place (negative: up).
    property real dragOffset: 0

    parent: C.Overlay.overlay
    modal: true
    dim: true
    focus: true
    closePolicy: interactiveDismissDisabled ? C.Popup.NoAutoClose
                                            : C.Popup.CloseOnEscape | C.Popup.CloseOnPressOutside
    x: 0
    y: (parent ? parent.height : 0) - restingHeight + dragOffset
    width: parent ? parent.width : 0
    height: restingHeight + Math.max(0, -dragOffset)
    padding: 0
    topPadding: showsDragIndicator ? 20 : 0

    onAboutToShow: detentIndex = 0

    C.Overlay.modal: Rectangle {
        color: Qt.rgba(0, 0, 0, 0.4)
    }

    // Pop-ups ignore a transition's `enabled`, so reduced motion takes the transitions away.
    enter: Motion.reduceMotion ? null : entering
    exit: Motion.reduceMotion ? null : leaving

    readonly property Transition entering: Transition {
        Timed {
            property: "dragOffset"
            from: root.restingHeight
            to: 0
            curve: Timed.EaseOut
            seconds: 0.35
        }
    }
    readonly property Transition leaving: Transition {
        Timed {
            property: "dragOffset"
            to: root.restingHeight
            curve: Timed.EaseIn
            seconds: 0.25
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

    background: Item {
        // The corners at the bottom lie below the screen's edge.
        ContinuousRectangle {
            width: parent.width
            height: parent.height + root.cornerRadius
            radius: root.cornerRadius
            color: root.backgroundColor
        }

        DragIndicator {
            anchors.horizontalCenter: parent.horizontalCenter
            y: 6
            visible: root.showsDragIndicator
        }

        DragHandler {
            id: drag

            target: null
            xAxis.enabled: false
            onActiveChanged: {
                if (active) {
                    settle.stop();
                    return;
                }
                root.release(centroid.velocity.y);
            }
            onTranslationChanged: {
                if (!active)
                    return;
                const pulled = translation.y;
                // Past the largest detent the sheet only follows a third of the way.
                root.dragOffset = pulled >= 0 || root.detentIndex < root.detentHeights.length - 1
                        ? pulled : pulled / 3;
            }
        }
    }

    function release(velocity) {
        const index = SheetRules.detentAfterDrag(detentHeights, detentIndex, dragOffset,
                                                 velocity, !interactiveDismissDisabled);
        if (index < 0) {
            close();
            return;
        }
        // Keep the sheet's top where the finger left it, then settle at the new detent.
        const top = restingHeight - dragOffset;
        detentIndex = index;
        dragOffset = restingHeight - top;
        if (Motion.reduceMotion)
            dragOffset = 0;
        else
            settle.start();
    }
}
