import QtQuick
import Ostrel.Ui
import Ostrel.Cards

// A coin amount with the coin icon in a dark capsule ("FREE" for nothing).
Item {
    id: root

    property string text
    // From 1000 coins the pill is wider.
    property bool wide: false
    // The icon (18) and spacing (6) beside the amount, and 12 on each side.
    readonly property real chrome: 18 + 6 + 24

    // The pill grows with its amount: a figure is never cut.
    implicitWidth: Math.max(amount.implicitWidth + chrome, wide ? 88 : 74)
    implicitHeight: content.implicitHeight + 16

    Capsule {
        anchors.fill: parent
        fillGradient: UnitLinearGradient {
            startPoint: Qt.point(0, 0)
            endPoint: Qt.point(1, 1)
            GradientStop { position: 0; color: Qt.rgba(0, 0, 0, 0.7) }
            GradientStop { position: 0.5; color: Qt.rgba(0.07, 0.1, 0.12, 0.96) }
            GradientStop { position: 1; color: Qt.rgba(0, 0, 0, 0.72) }
        }
        strokeGradient: UnitLinearGradient {
            startPoint: Qt.point(0, 0)
            endPoint: Qt.point(1, 1)
            GradientStop { position: 0; color: Qt.rgba(1, 1, 1, 0.22) }
            GradientStop { position: 0.5; color: Qt.rgba(1, 1, 0, 0.34) }
            GradientStop { position: 1; color: Qt.rgba(0, 0, 0, 0.25) }
        }
        strokeWidth: 1.1
        shadows: [{color: Qt.rgba(0, 0, 0, 0.35), radius: 7, x: 0, y: 4}]
    }
    Row {
        id: content
        anchors.centerIn: parent
        spacing: 6
        CoinAssetImage {
            anchors.verticalCenter: parent.verticalCenter
            width: 18
            height: 18
        }
        Text {
            textFormat: Text.PlainText
            id: amount
            objectName: "priceText"
            anchors.verticalCenter: parent.verticalCenter
            text: root.text
            color: "white"
            font: AppFont.font(13, AppFont.Heavy)
        }
    }
}
