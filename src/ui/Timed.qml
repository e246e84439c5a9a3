import QtQuick
import Ostrel.Ui

// A timing-curve animation: linear, ease-in, ease-out or ease-in-out over `seconds`, with the
// cubic curves of the design's timing functions. Animates numbers and colours.
PropertyAnimation {
    id: root

    enum Curve { Linear, EaseIn, EaseOut, EaseInOut }

    property int curve: Timed.EaseInOut
    property real seconds: 0.35

    duration: Math.round(seconds * 1000)
    easing.type: curve === Timed.Linear ? Easing.Linear : Easing.BezierSpline
    easing.bezierCurve: {
        switch (curve) {
        case Timed.EaseIn:
            return [0.42, 0, 1, 1, 1, 1];
        case Timed.EaseOut:
            return [0, 0, 0.58, 1, 1, 1];
        default:
            return [0.42, 0, 0.58, 1, 1, 1];
        }
    }
}
