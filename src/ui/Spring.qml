import QtQuick
import Ostrel.Ui

// A spring animation given the way the designs give it: `response` is the period of the
// undamped oscillation in seconds, `dampingFraction` the share of critical damping. Usable
// wherever a SpringAnimation is (Behavior, Transition, on its own). Set `epsilon` to the
// precision of the animated property (0.25 for positions in points).
SpringAnimation {
    property real response: 0.55
    property real dampingFraction: 0.825

    spring: Motion.qtSpring(response, dampingFraction)
    damping: Motion.qtDamping(response, dampingFraction)
    mass: Motion.qtMass(response, dampingFraction)
    epsilon: 0.001
}
