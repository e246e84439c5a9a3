import QtQuick
import Ostrel.Ui

// One board's tab: its title on a capsule, brighter when selected.
Item {
    id: root

    property string title
    property bool isSelected
    property bool isTablet
    signal tapped()

    implicitHeight: 40

    ContinuousRectangle {
        anchors.fill: parent
        radius: height / 2
        color: Qt.rgba(1, 1, 1, root.isSelected ? 0.15 : 0.065)
        strokeColor: Qt.rgba(1, 1, 1, root.isSelected ? 0.24 : 0.10)
        strokeWidth: 1
        // The tab change's 0.16 s ease-out.
        Behavior on color { ColorAnimation { duration: Motion.reduceMotion ? 0 : 160; easing.type: Easing.OutQuad } }
    }
    Text {
        id: label
        anchors.fill: parent
        anchors.leftMargin: root.isTablet ? 8 : 2
        anchors.rightMargin: root.isTablet ? 8 : 2
        text: root.title
        color: root.isSelected ? "white" : Qt.rgba(1, 1, 1, 0.76)
        font: AppFont.font(root.isTablet ? 13 : 12, AppFont.Black)
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        fontSizeMode: Text.HorizontalFit
        minimumPointSize: font.pointSize * 0.58
        minimumPixelSize: font.pixelSize * 0.58
        maximumLineCount: 1
        elide: Text.ElideNone
        textFormat: Text.PlainText
    }
    TapHandler {
        gesturePolicy: TapHandler.ReleaseWithinBounds
        onTapped: root.tapped()
    }
}
