import QtQuick
import Ostrel.Ui

// A capsule: a rectangle whose shorter sides are half circles. Same fills, strokes and shadows
// as ContinuousRectangle.
ContinuousRectangle {
    radius: Math.min(width, height) / 2
}
