import QtQuick
import Ostrel.Ui
import QtQuick.Controls as C

// One screen of a NavigationStack. It describes its navigation bar: the inline `title`, the
// items at the bar's leading and trailing ends (components, for example a "Close" button), and
// whether the bar shows at all. `navigationStack` is the stack the page is on.
Item {
    id: root

    property string title
    property bool navigationBarHidden: false
    property bool backButtonHidden: false
    property color barBackgroundColor: "transparent"
    property Component leadingItem: null
    property Component trailingItem: null

    readonly property Item navigationStack: C.StackView.view ? C.StackView.view.parent : null
}
