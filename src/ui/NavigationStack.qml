import QtQuick
import Ostrel.Ui
import QtQuick.Controls as C

// A stack of NavigationPages with push and pop, sliding in from the trailing edge, under an
// inline navigation bar (title, back button, the page's leading and trailing items). The bar
// sits below the top safe area.
//   NavigationStack { initialItem: Component { SettingsPage {} } }
//   stack.push(detailComponent, { cardId: "123" }); stack.pop()
Item {
    id: root

    property alias initialItem: stack.initialItem
    readonly property alias depth: stack.depth
    // Pages are NavigationPages; the bar reads its title and items from the top one.
    readonly property NavigationPage currentPage: stack.currentItem
    readonly property real barHeight: 44
    readonly property bool barShown: currentPage !== null && !currentPage.navigationBarHidden
    // A stack presented over another screen: its first page also shows Back, which reports
    // `rootBack` for the presenter to close the stack.
    property bool rootShowsBack: false

    signal popped()
    signal rootBack()

    function push(page, properties) {
        return stack.push(page, properties || {});
    }
    function pop() {
        if (stack.depth <= 1)
            return null;
        const page = stack.pop();
        popped();
        return page;
    }
    function popToRoot() {
        if (stack.depth > 1) {
            stack.pop(null);
            popped();
        }
    }

    readonly property int transitionMilliseconds: Motion.reduceMotion ? 0 : 350

    C.StackView {
        id: stack

        anchors.fill: parent
        anchors.topMargin: root.barShown ? WindowMetrics.safeAreaTop + root.barHeight : 0

        pushEnter: Transition {
            Timed { property: "x"; from: stack.width; to: 0; curve: Timed.EaseOut
                seconds: root.transitionMilliseconds / 1000 }
        }
        pushExit: Transition {
            Timed { property: "x"; from: 0; to: -stack.width * 0.3; curve: Timed.EaseOut
                seconds: root.transitionMilliseconds / 1000 }
        }
        popEnter: Transition {
            Timed { property: "x"; from: -stack.width * 0.3; to: 0; curve: Timed.EaseOut
                seconds: root.transitionMilliseconds / 1000 }
        }
        popExit: Transition {
            Timed { property: "x"; from: 0; to: stack.width; curve: Timed.EaseOut
                seconds: root.transitionMilliseconds / 1000 }
        }
    }

    Rectangle {
        id: bar

        visible: root.barShown
        width: parent.width
        height: WindowMetrics.safeAreaTop + root.barHeight
        color: root.currentPage ? root.currentPage.barBackgroundColor : "transparent"

        Item {
            anchors.fill: parent
            anchors.topMargin: WindowMetrics.safeAreaTop

            Row {
                id: leading

                anchors.left: parent.left
                anchors.leftMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                spacing: 8

                C.AbstractButton {
                    id: back

                    objectName: "navigationBack"
                    visible: (stack.depth > 1 || root.rootShowsBack) && root.currentPage !== null
                             && !root.currentPage.backButtonHidden
                    implicitWidth: backRow.implicitWidth + 8
                    implicitHeight: 44
                    onClicked: stack.depth > 1 ? root.pop() : root.rootBack()

                    contentItem: Row {
                        id: backRow
                        spacing: 2
                        opacity: back.pressed ? 0.5 : 1
                        SymbolIcon {
                            anchors.verticalCenter: parent.verticalCenter
                            systemName: "chevron.left"
                            size: 26
                            color: "#0a84ff"
                        }
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: "Back"
                            color: "#0a84ff"
                            font.pixelSize: 17
                        }
                    }
                }
                Loader {
                    anchors.verticalCenter: parent.verticalCenter
                    sourceComponent: root.currentPage ? root.currentPage.leadingItem : null
                }
            }

            Text {
                textFormat: Text.PlainText
                anchors.centerIn: parent
                width: Math.min(implicitWidth, parent.width - 2 * Math.max(leading.width,
                                                                            trailing.width) - 24)
                text: root.currentPage ? root.currentPage.title : ""
                color: "white"
                font.pixelSize: 17
                font.weight: Font.DemiBold
                elide: Text.ElideRight
                horizontalAlignment: Text.AlignHCenter
            }

            Loader {
                id: trailing

                anchors.right: parent.right
                anchors.rightMargin: 16
                anchors.verticalCenter: parent.verticalCenter
                sourceComponent: root.currentPage ? root.currentPage.trailingItem : null
            }
        }
    }
}
