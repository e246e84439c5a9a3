import QtQuick
import Ostrel.Ui
import Ostrel.Packs

// The tray of pack slots: side by side when few enough fit, else scrolling sideways from the
// leading end. Reports the tapped pack.
Item {
    id: root

    // Pack items, in display order.
    property var packs: []
    property var selectedPackId: null
    property color accent: "white"
    property var metrics: ({})
    signal select(var pack)

    readonly property bool pad: metrics.isPad === true
    readonly property real gap: pad ? 10 : 6
    readonly property var layout: PackOpenerViewRules.stripLayout(pad, packs.length, metrics.contentWidth || 0)
    readonly property bool fitted: layout.fitted

    implicitHeight: (fitted ? row.implicitHeight + 8 : row.implicitHeight) + 16

    ContinuousRectangle {
        anchors.fill: parent
        radius: 22
        color: Qt.rgba(0, 0, 0, 0.52)
        strokeColor: Qt.rgba(1, 1, 1, 0.1)
        strokeWidth: 1
    }

    Flickable {
        id: scroller
        objectName: "openerStripScroller"
        anchors.fill: parent
        anchors.margins: 8
        clip: true
        interactive: !root.fitted
        flickableDirection: Flickable.HorizontalFlick
        boundsBehavior: Flickable.StopAtBounds
        contentWidth: root.fitted ? width : row.implicitWidth
        contentHeight: height

        Row {
            id: row
            x: root.fitted ? Math.max((scroller.width - implicitWidth) / 2, 0) : 0
            y: root.fitted ? 4 : 0
            leftPadding: root.fitted ? 2 : 0
            rightPadding: root.fitted ? 2 : 0
            spacing: root.gap
            Repeater {
                model: root.packs
                PackOpenerRevealPackSlot {
                    required property var modelData
                    anchors.verticalCenter: parent.verticalCenter
                    pack: modelData
                    isSelected: root.selectedPackId !== null && root.selectedPackId !== undefined
                                && root.selectedPackId === modelData.id
                    accent: root.accent
                    metrics: root.metrics
                    slotWidth: root.fitted ? root.layout.slotWidth : 0
                    onClicked: root.select(modelData)
                }
            }
        }
    }
}
