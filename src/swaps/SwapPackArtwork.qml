import QtQuick
import Ostrel.Ui
import Qt5Compat.GraphicalEffects as GE

// A square pack picture (the shared gold pack art) with its title, upper-cased, at the bottom.
Item {
    id: root

    property real size: 88
    property string title

    width: size
    height: size
    // The caption too is cut by the 18-point corners, at every size.
    layer.enabled: true
    layer.effect: GE.OpacityMask {
        maskSource: ContinuousRectangle {
            width: root.width
            height: root.height
            radius: 18
            color: "black"
        }
    }

    SwapGeneratedArtwork {
        anchors.fill: parent
        name: "swapsPackGold"
        radius: 18
        fillMode: SwapGeneratedArtwork.Crop
    }

    Capsule {
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 7
        width: Math.min(caption.implicitWidth, root.width - 16) + 16
        height: caption.implicitHeight + 10
        color: Qt.rgba(0, 0, 0, 0.42)

        Text {
            id: caption
            objectName: "packCaption"
            anchors.centerIn: parent
            width: Math.min(implicitWidth, root.width - 16)
            text: root.title.toUpperCase()
            textFormat: Text.PlainText
            color: Qt.rgba(1, 1, 1, 0.9)
            font: AppFont.font(9, AppFont.Heavy)
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: Math.max(1, 9 * 0.7)
            elide: Text.ElideRight
            maximumLineCount: 1
        }
    }
}
