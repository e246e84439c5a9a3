import QtQuick
import QtQuick.Controls as C
import Ostrel.Ui
import Ostrel.Packs

// One pack of the strip: its artwork and name; tapping it selects the pack, except the
// placeholder of an empty tab, which is drawn faint and takes no taps.
C.AbstractButton {
    id: root

    property var pack: ({})
    property bool isSelected: false
    property color accent: "white"
    property var metrics: ({})
    // 0: the slot's own width.
    property real slotWidth: 0

    readonly property bool pad: metrics.isPad === true
    readonly property real s: metrics.scale !== undefined ? metrics.scale : 1
    readonly property real w: slotWidth > 0 ? slotWidth : s * (pad ? 110 : 86)
    readonly property real artworkSide: Math.min(s * (pad ? 84 : 58), 0.7 * w)
    readonly property bool isPlaceholder: pack && pack.isPlaceholder === true

    objectName: "openerPackSlot_" + (pack ? pack.id : "")
    enabled: !isPlaceholder
    opacity: isPlaceholder ? 0.45 : 1
    width: w
    implicitHeight: column.implicitHeight + 2 * (pad ? 10 : 7)
    Accessible.name: nameText.text

    background: ContinuousRectangle {
        radius: 18
        color: root.isSelected ? Qt.rgba(root.accent.r, root.accent.g, root.accent.b, 0.13)
                               : Qt.rgba(1, 1, 1, 0.04)
        strokeColor: root.isSelected ? Qt.rgba(root.accent.r, root.accent.g, root.accent.b, 0.78)
                                     : Qt.rgba(1, 1, 1, 0.08)
        strokeWidth: root.isSelected ? 1.5 : 1
    }
    contentItem: Item {
        Column {
            id: column
            anchors.centerIn: parent
            spacing: root.pad ? 7 : 5
            // The artwork is made over the frames after the slot shows: a strip's worth of
            // artwork cards made at once held the main thread for about 50 ms.
            Loader {
                anchors.horizontalCenter: parent.horizontalCenter
                width: root.artworkSide
                height: 1.24 * root.artworkSide
                asynchronous: true
                sourceComponent: PackArtworkCard {
                    pack: root.pack
                    accent: root.accent
                    cornerRadius: 16
                    showsPlayerPickLabels: false
                }
            }
            Text {
                id: nameText
                readonly property real baseSize: root.pad ? Math.max(root.s * 11, 12) : Math.max(root.s * 9, 9)
                anchors.horizontalCenter: parent.horizontalCenter
                width: Math.max(root.w - 8, 42)
                horizontalAlignment: Text.AlignHCenter
                text: root.pack ? root.pack.displayName || root.pack.id || "" : ""
                textFormat: Text.PlainText
                color: Qt.rgba(1, 1, 1, root.isSelected ? 0.96 : 0.62)
                font: AppFont.font(baseSize, AppFont.Heavy)
                fontSizeMode: Text.HorizontalFit
                minimumPixelSize: baseSize * 0.5
                maximumLineCount: 1
                elide: Text.ElideRight
            }
        }
    }
}
