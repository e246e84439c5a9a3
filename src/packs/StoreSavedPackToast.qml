import QtQuick
import Ostrel.Ui

// The "PACK SAVED" card over the store after a pack was saved for later.
Item {
    id: root

    property string title
    property var imageUrl

    implicitHeight: 64 + 20

    ContinuousRectangle {
        anchors.fill: parent
        radius: 24
        color: Qt.rgba(0.02, 0.07, 0.1, 0.94)
        shadows: [{color: Qt.rgba(0, 1, 1, 0.25), radius: 18, x: 0, y: 8},
                  {color: Qt.rgba(0, 0, 0, 0.45), radius: 22, x: 0, y: 14}]
    }
    ContinuousRectangle {
        anchors.fill: parent
        radius: 24
        fillGradient: UnitLinearGradient {
            startPoint: Qt.point(0, 0)
            endPoint: Qt.point(1, 1)
            GradientStop { position: 0; color: Qt.rgba(0, 1, 1, 0.28) }
            GradientStop { position: 0.5; color: Qt.rgba(0, 0, 1, 0.1) }
            GradientStop { position: 1; color: Qt.rgba(0, 0, 0, 0.18) }
        }
        strokeGradient: UnitLinearGradient {
            startPoint: Qt.point(0, 0)
            endPoint: Qt.point(1, 1)
            GradientStop { position: 0; color: Qt.rgba(1, 1, 1, 0.38) }
            GradientStop { position: 0.5; color: Qt.rgba(0, 1, 1, 0.42) }
            GradientStop { position: 1; color: Qt.rgba(1, 1, 1, 0.1) }
        }
        strokeWidth: 1.2
    }
    Row {
        x: 12
        anchors.verticalCenter: parent.verticalCenter
        spacing: 12
        Item {
            width: 58
            height: 64
            ContinuousRectangle {
                anchors.fill: parent
                radius: 18
                fillGradient: UnitLinearGradient {
                    startPoint: Qt.point(0, 0)
                    endPoint: Qt.point(1, 1)
                    GradientStop { position: 0; color: Qt.rgba(1, 1, 1, 0.2) }
                    GradientStop { position: 0.5; color: Qt.rgba(0, 1, 1, 0.1) }
                    GradientStop { position: 1; color: Qt.rgba(0, 0, 0, 0.18) }
                }
                strokeColor: Qt.rgba(1, 1, 1, 0.2)
                strokeWidth: 1
            }
            StorePackImage {
                anchors.centerIn: parent
                width: 42
                height: 52
                imageUrl: root.imageUrl
            }
        }
        Column {
            anchors.verticalCenter: parent.verticalCenter
            spacing: 3
            Row {
                spacing: 6
                SymbolIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    systemName: "checkmark.seal.fill"
                    size: 12
                    color: "green"
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: "PACK SAVED"
                    color: Qt.rgba(1, 1, 1, 0.74)
                    font: AppFont.font(11, AppFont.Heavy)
                }
            }
            Text {
                textFormat: Text.PlainText
                width: root.width - 12 - 58 - 12 - 12
                text: root.title
                color: "white"
                font: AppFont.font(16, AppFont.Heavy)
                elide: Text.ElideRight
            }
            Text {
                text: "Added to My Packs"
                color: Qt.rgba(1, 1, 1, 0.62)
                font: AppFont.font(12, AppFont.Bold)
            }
        }
    }
}
