import QtQuick
import Ostrel.Ui
import QtQuick.Shapes as S

// A linear gradient whose end points are unit points of the shape it fills: (0, 0) is the top
// leading corner, (1, 1) the bottom trailing one. The kit's shapes set `size` to their own.
S.LinearGradient {
    property size size: Qt.size(0, 0)
    property point startPoint: Qt.point(0.5, 0)
    property point endPoint: Qt.point(0.5, 1)

    x1: startPoint.x * size.width
    y1: startPoint.y * size.height
    x2: endPoint.x * size.width
    y2: endPoint.y * size.height
}
