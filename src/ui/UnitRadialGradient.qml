import QtQuick
import Ostrel.Ui
import QtQuick.Shapes as S

// A radial gradient around a unit point of the shape it fills. The first stop lies on the circle
// of `startRadius` points, the last on the circle of `endRadius`; the end colours continue
// inside and outside. The kit's shapes set `size` to their own.
S.RadialGradient {
    property size size: Qt.size(0, 0)
    property point center: Qt.point(0.5, 0.5)
    property real startRadius: 0
    property real endRadius: 100

    centerX: center.x * size.width
    centerY: center.y * size.height
    centerRadius: endRadius
    focalX: centerX
    focalY: centerY
    focalRadius: startRadius
}
