import QtQuick
import QtQuick.Controls as C
import Ostrel.Ui

// The lightning round's open and save buttons: an icon (a spinner while busy) and a one-line
// title on a diagonal gradient with a glow, grey and without a tap while not `active`.
C.AbstractButton {
    id: root

    property string symbolName
    property string title
    property real titleSize: 15
    property bool busy: false
    property bool active: false
    property color topColor
    property color bottomColor
    property color shadowColor
    readonly property color contentColor: active ? "black" : Qt.rgba(1, 1, 1, 0.5)

    enabled: active
    implicitHeight: label.implicitHeight + 30

    background: ContinuousRectangle {
        radius: 14
        fillGradient: UnitLinearGradient {
            startPoint: Qt.point(0, 0)
            endPoint: Qt.point(1, 1)
            GradientStop { position: 0; color: root.active ? root.topColor : Qt.rgba(0.56, 0.56, 0.58, 0.4) }
            GradientStop { position: 1; color: root.active ? root.bottomColor : Qt.rgba(0.56, 0.56, 0.58, 0.3) }
        }
        shadows: root.active ? [{color: root.shadowColor, radius: 10, x: 0, y: 4}] : []
    }
    contentItem: Item {
        implicitHeight: label.implicitHeight

        Row {
            id: label
            anchors.centerIn: parent
            width: Math.min(implicitWidth, parent.width)
            spacing: 10

            ProgressSpinner {
                anchors.verticalCenter: parent.verticalCenter
                visible: root.busy
                size: 16
                color: "white"
            }
            SymbolIcon {
                anchors.verticalCenter: parent.verticalCenter
                visible: !root.busy
                systemName: root.symbolName
                size: 16
                color: root.contentColor
            }
            Text {
                textFormat: Text.PlainText
                objectName: "title"
                anchors.verticalCenter: parent.verticalCenter
                width: Math.min(implicitWidth, Math.max(0, root.availableWidth - 26))
                text: root.title
                color: root.contentColor
                font: AppFont.font(root.titleSize, AppFont.Heavy)
                fontSizeMode: Text.HorizontalFit
                minimumPixelSize: Math.round(root.titleSize * 0.72)
                maximumLineCount: 1
            }
        }
    }
}
