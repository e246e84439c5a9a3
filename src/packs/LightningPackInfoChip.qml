import QtQuick
import Ostrel.Ui
import Ostrel.Cards

// A small capsule of an icon, a value and its label under a lightning pack.
Item {
    id: root

    property string icon
    property string value
    property string label
    readonly property bool isCoin: icon.indexOf("bitcoin") >= 0

    implicitWidth: row.implicitWidth + 22
    implicitHeight: row.implicitHeight + 16

    Capsule {
        anchors.fill: parent
        color: Qt.rgba(0, 0, 0, 0.38)
        strokeColor: Qt.rgba(1, 1, 1, 0.08)
        strokeWidth: 1
    }
    Row {
        id: row
        anchors.centerIn: parent
        spacing: 7

        RewardAssetIcon {
            anchors.verticalCenter: parent.verticalCenter
            visible: root.isCoin
            systemName: root.icon
            size: 14
        }
        SymbolIcon {
            anchors.verticalCenter: parent.verticalCenter
            visible: !root.isCoin
            systemName: root.icon
            size: 14
            color: Qt.rgba(0.20, 0.78, 0.35, 1)
        }
        Column {
            anchors.verticalCenter: parent.verticalCenter
            spacing: 1

            Text {
                textFormat: Text.PlainText
                objectName: "chipValue"
                text: root.value
                color: "white"
                font: AppFont.font(13, AppFont.Heavy)
                fontSizeMode: Text.HorizontalFit
                minimumPixelSize: 10
            }
            Text {
                textFormat: Text.PlainText
                text: root.label
                color: Qt.rgba(1, 1, 1, 0.48)
                readonly property font baseFont: AppFont.font(9, AppFont.Heavy)
                font.family: baseFont.family
                font.pixelSize: baseFont.pixelSize
                font.weight: baseFont.weight
                font.letterSpacing: 0.8
            }
        }
    }
}
