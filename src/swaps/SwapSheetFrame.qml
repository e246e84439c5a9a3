import QtQuick
import QtQuick.Controls as C
import Ostrel.Ui
import Ostrel.Cards

// What both swap sheets share: the large-detent sheet over the swaps backdrop, an inline title
// with "Done", a scrolling `body` and an optional fixed `bottomBar` (components, built in the
// sheet's navigation page).
Sheet {
    id: root

    property string title
    property string doneText
    property Component body: null
    property Component bottomBar: null

    detents: ["large"]
    backgroundColor: "black"

    contentItem: Item {
        clip: true

        ArenaBackdrop {
            anchors.fill: parent
            accent: "cyan"
            baseImageName: "SwapsDarkBackground"
            baseImageExtensions: ["png"]
        }
        NavigationStack {
            anchors.fill: parent
            initialItem: Component {
                NavigationPage {
                    title: root.title
                    trailingItem: Component {
                        C.AbstractButton {
                            objectName: "doneButton"
                            implicitHeight: 44
                            implicitWidth: doneText.implicitWidth
                            contentItem: Text {
                                textFormat: Text.PlainText
                                id: doneText
                                text: root.doneText
                                color: "#0a84ff"
                                font.pixelSize: 17
                                font.weight: Font.DemiBold
                                verticalAlignment: Text.AlignVCenter
                            }
                            onClicked: root.close()
                        }
                    }

                    Flickable {
                        id: scroller
                        anchors.top: parent.top
                        anchors.left: parent.left
                        anchors.right: parent.right
                        anchors.bottom: bar.top
                        contentWidth: width
                        contentHeight: bodyLoader.height
                        boundsBehavior: Flickable.StopAtBounds
                        clip: true
                        C.ScrollBar.vertical: C.ScrollBar { policy: C.ScrollBar.AsNeeded }

                        Loader {
                            id: bodyLoader
                            width: scroller.width
                            height: item ? item.implicitHeight : 0
                            sourceComponent: root.body
                        }
                    }
                    Loader {
                        id: bar
                        anchors.left: parent.left
                        anchors.right: parent.right
                        anchors.bottom: parent.bottom
                        anchors.bottomMargin: WindowMetrics.safeAreaBottom
                        height: item ? item.implicitHeight : 0
                        sourceComponent: root.bottomBar
                    }
                }
            }
        }
    }
}
