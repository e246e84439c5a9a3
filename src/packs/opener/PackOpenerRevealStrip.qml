import QtQuick
import Ostrel.Ui
import Ostrel.Packs

// The tray of pack slots: side by side when few enough fit, else scrolling sideways from the
// leading end. Reports the tapped pack.
Item {
    id: root

    // Pack items, in display order: a keyed model's rows (`packModel`, read row by row), else
    // `packs`.
    property QtObject packModel: null
    property var packs: []
    // While the list has not come: a spinner over `loadingText` in place of the slots.
    property bool isLoading: false
    property string loadingText
    property var selectedPackId: null
    property color accent: "white"
    property var metrics: ({})
    signal select(var pack)

    readonly property int packCount: packModel ? packModel.count : packs.length
    readonly property bool pad: metrics.isPad === true
    readonly property real gap: pad ? 10 : 6
    readonly property var layout: PackOpenerViewRules.stripLayout(pad, packCount, metrics.contentWidth || 0)
    readonly property bool fitted: layout.fitted

    implicitHeight: (fitted ? measure.implicitHeight + 8 : measure.implicitHeight) + 16

    // The slots' height, from one slot that is never drawn.
    PackOpenerRevealPackSlot {
        id: measure
        visible: false
        enabled: false
        pack: ({})
        metrics: root.metrics
        slotWidth: root.fitted ? root.layout.slotWidth : 0
        objectName: ""
    }

    ContinuousRectangle {
        anchors.fill: parent
        radius: 22
        color: Qt.rgba(0, 0, 0, 0.52)
        strokeColor: Qt.rgba(1, 1, 1, 0.1)
        strokeWidth: 1
    }

    Column {
        objectName: "openerStripLoading"
        visible: root.isLoading
        anchors.centerIn: parent
        spacing: 8
        ProgressSpinner {
            anchors.horizontalCenter: parent.horizontalCenter
            color: "white"
        }
        Text {
            textFormat: Text.PlainText
            anchors.horizontalCenter: parent.horizontalCenter
            text: root.loadingText
            color: Qt.rgba(1, 1, 1, 0.7)
            font: AppFont.font(13, AppFont.Semibold)
        }
    }

    KeyedListModel {
        id: ownRows
        keyName: "id"
        rows: root.packModel ? [] : root.packs
    }

    // Only the slots in view (and a width's worth either side) are made.
    ListView {
        id: scroller
        objectName: "openerStripScroller"
        anchors.fill: parent
        anchors.margins: 8
        clip: true
        orientation: ListView.Horizontal
        interactive: !root.fitted
        boundsBehavior: Flickable.StopAtBounds
        spacing: root.gap
        cacheBuffer: Math.max(width, 0)
        readonly property real fittedWidth: root.packCount * root.layout.slotWidth
                                            + Math.max(root.packCount - 1, 0) * root.gap
        leftMargin: root.fitted ? Math.max((width - fittedWidth) / 2, 0) : 0
        model: root.packModel ? root.packModel : ownRows
        delegate: PackOpenerRevealPackSlot {
            required property var modelData
            y: (scroller.height - height) / 2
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
