import QtQuick

// One dot per dashboard page, the current one larger and teal. The row's frame is 4 points
// shorter at the top and 2 at the bottom than its dots, so its neighbours come that much closer.
Item {
    id: root

    property int currentPage: 0
    property int pageCount: 0

    implicitWidth: dots.implicitWidth
    implicitHeight: Math.max(0, dots.implicitHeight - 6)

    Row {
        id: dots
        objectName: "pageDotsRow"
        y: -4
        spacing: 10

        Repeater {
            model: Math.max(0, root.pageCount)

            Rectangle {
                required property int index
                readonly property bool current: index === root.currentPage
                anchors.verticalCenter: parent.verticalCenter
                width: current ? 9 : 8
                height: width
                radius: width / 2
                color: current ? Qt.rgba(0.16, 0.74, 0.78, 1) : Qt.rgba(1, 1, 1, 0.22)
            }
        }
    }
}
