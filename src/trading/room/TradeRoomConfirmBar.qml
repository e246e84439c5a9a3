import QtQuick
import QtQuick.Controls as C
import Ostrel.Ui

// The wide call-to-action bar: the next step's label between the two thumbs-up marks (left
// the user, right the partner). A tap anywhere is `clicked`; the owner decides what it does and
// gives it the offered width up to 720 points. Disabled, it shows only its label, dimmed.
C.AbstractButton {
    id: root

    property string label
    property bool youConfirmed: false
    property bool partnerConfirmed: false

    readonly property color green: "#30d158"

    implicitWidth: 720
    implicitHeight: card.height + 20
    leftPadding: 14
    rightPadding: 14
    topPadding: 10
    bottomPadding: 10

    background: null
    contentItem: Item {
        implicitHeight: card.height
        ContinuousRectangle {
            id: card
            width: parent.width
            height: row.implicitHeight + 28
            radius: 18
            color: Qt.rgba(0.11, 0.11, 0.12, 0.55)
            strokeWidth: 1
            strokeGradient: UnitLinearGradient {
                startPoint: Qt.point(0, 0)
                endPoint: Qt.point(1, 1)
                GradientStop { position: 0; color: Qt.rgba(0.19, 0.82, 0.35, 0.55) }
                GradientStop { position: 0.5; color: Qt.rgba(1, 1, 1, 0.06) }
                GradientStop { position: 1; color: Qt.rgba(0.39, 0.82, 1, 0.2) }
            }
            shadows: [{ color: Qt.rgba(0.19, 0.82, 0.35, 0.12), radius: 22, x: 0, y: 14 }]

            Item {
                id: row
                anchors.fill: parent
                anchors.margins: 14
                implicitHeight: Math.max(labelText.implicitHeight, 20)

                SymbolIcon {
                    objectName: "youConfirmedMark"
                    visible: root.enabled
                    anchors.left: parent.left
                    anchors.verticalCenter: parent.verticalCenter
                    systemName: root.youConfirmed ? "hand.thumbsup.fill" : "hand.thumbsup"
                    size: 20
                    color: root.youConfirmed ? root.green : Qt.rgba(1, 1, 1, 0.35)
                }
                Text {
                    id: labelText
                    objectName: "confirmBarLabel"
                    anchors.centerIn: parent
                    width: Math.min(implicitWidth, parent.width - 2 * (20 + 12))
                    text: root.label
                    color: root.enabled ? "white" : Qt.rgba(1, 1, 1, 0.7)
                    font: AppFont.styled(AppFont.Headline, 17, AppFont.Semibold)
                    elide: Text.ElideRight
                    textFormat: Text.PlainText
                }
                SymbolIcon {
                    objectName: "partnerConfirmedMark"
                    visible: root.enabled
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    systemName: root.partnerConfirmed ? "hand.thumbsup.fill" : "hand.thumbsup"
                    size: 20
                    color: root.partnerConfirmed ? root.green : Qt.rgba(1, 1, 1, 0.35)
                }
            }
        }
    }
}
