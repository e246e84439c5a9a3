import QtQuick
import Ostrel.Ui
import Ostrel.Trading
import Qt5Compat.GraphicalEffects as GE

// The hub's hero card: the art, the trader's name, the badge button and the "Ready" pill.
Item {
    id: root

    property string displayName
    property string badgeEmoji
    signal editBadge()

    Shadowed {
        anchors.fill: parent
        shadows: [{ color: Qt.rgba(0, 0, 0, 0.36), radius: 22, x: 0, y: 12 }]

        Item {
            id: card
            anchors.fill: parent
            layer.enabled: true
            layer.effect: GE.OpacityMask {
                maskSource: ContinuousRectangle {
                    width: card.width
                    height: card.height
                    radius: 26
                    color: "black"
                }
            }

            TradingHubHeroImage {
                anchors.fill: parent
            }
            ContinuousRectangle {
                anchors.fill: parent
                fillGradient: UnitLinearGradient {
                    startPoint: Qt.point(0, 0.5)
                    endPoint: Qt.point(1, 0.5)
                    GradientStop { position: 0; color: Qt.rgba(0, 0, 0, 0.72) }
                    GradientStop { position: 0.5; color: Qt.rgba(0, 0, 0, 0.1) }
                    GradientStop { position: 1; color: Qt.rgba(0, 0, 0, 0.54) }
                }
            }
        }
    }
    ContinuousRectangle {
        anchors.fill: parent
        radius: 26
        strokeColor: Qt.rgba(1, 1, 1, 0.13)
        strokeWidth: 1
    }
    Column {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 18
        spacing: 9

        Row {
            width: parent.width
            spacing: 8
            Text {
                objectName: "heroName"
                anchors.verticalCenter: parent.verticalCenter
                width: Math.min(implicitWidth, parent.width - 40)
                text: TradingHubFormat.heroName(root.displayName)
                color: "white"
                font: AppFont.font(22, AppFont.Black)
                fontSizeMode: Text.HorizontalFit
                minimumPixelSize: 15
                elide: Text.ElideMiddle
                textFormat: Text.PlainText
            }
            MouseArea {
                objectName: "heroBadge"
                width: 32
                height: 28
                anchors.verticalCenter: parent.verticalCenter
                onClicked: root.editBadge()
                Capsule {
                    anchors.fill: parent
                    color: Qt.rgba(0, 0, 0, 0.48)
                    strokeColor: Qt.rgba(1, 1, 1, 0.12)
                    strokeWidth: 1
                }
                Text {
                    anchors.centerIn: parent
                    visible: TradingHubFormat.heroShowsBadgeText(root.badgeEmoji)
                    text: root.badgeEmoji
                    color: "white"
                    font: AppFont.font(14, AppFont.Bold)
                    textFormat: Text.PlainText
                }
                SymbolIcon {
                    anchors.centerIn: parent
                    visible: !TradingHubFormat.heroShowsBadgeText(root.badgeEmoji)
                    systemName: "flag.fill"
                    size: 11
                    color: "white"
                }
            }
        }
        Item {
            width: ready.implicitWidth + 20
            height: ready.implicitHeight + 12
            Capsule {
                anchors.fill: parent
                color: Qt.rgba(0, 0, 0, 0.46)
                strokeColor: Qt.rgba(1, 1, 1, 0.1)
                strokeWidth: 1
            }
            Text {
                id: ready
                anchors.centerIn: parent
                text: qsTr("Ready")
                color: Qt.rgba(0.72, 0.86, 0.66, 1)
                font: AppFont.font(12, AppFont.Heavy)
            }
        }
    }
}
