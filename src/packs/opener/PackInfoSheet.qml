import QtQuick
import QtQuick.Controls as C
import Ostrel.Ui
import Ostrel.Packs

// The pack info sheet's content: the pack's description in large type and its price, under
// "Pack Info" with a "Done" button. The presenter puts it in a Sheet; "Done" only reports.
Item {
    id: root

    property string description
    property real price: 0
    signal close()

    NavigationStack {
        anchors.fill: parent
        initialItem: Component {
            NavigationPage {
                title: "Pack Info"
                trailingItem: Component {
                    C.AbstractButton {
                        objectName: "packInfoDoneButton"
                        implicitHeight: 44
                        implicitWidth: doneText.implicitWidth
                        contentItem: Text {
                            id: doneText
                            text: "Done"
                            color: "#0a84ff"
                            font.pixelSize: 17
                            font.weight: Font.DemiBold
                            verticalAlignment: Text.AlignVCenter
                        }
                        onClicked: root.close()
                    }
                }

                Column {
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.top: parent.top
                    anchors.topMargin: 32
                    spacing: 16
                    Text {
                        objectName: "packInfoDescription"
                        anchors.left: parent.left
                        anchors.right: parent.right
                        anchors.leftMargin: 24
                        anchors.rightMargin: 24
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.Wrap
                        text: root.description
                        textFormat: Text.PlainText
                        color: "white"
                        font: AppFont.styled(AppFont.Title2, 22, AppFont.Bold)
                    }
                    Item {
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: priceText.implicitWidth + 28
                        height: priceText.implicitHeight + 16
                        Capsule {
                            anchors.fill: parent
                            color: Qt.rgba(0, 0, 0, 0.1)
                        }
                        Text {
                            textFormat: Text.PlainText
                            id: priceText
                            objectName: "packInfoPrice"
                            anchors.centerIn: parent
                            text: PackOpenerViewRules.priceLabel(root.price)
                            color: "white"
                            font: AppFont.styled(AppFont.Headline, 17, AppFont.Semibold)
                        }
                    }
                }
            }
        }
    }
}
