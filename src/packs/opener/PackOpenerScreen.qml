import QtQuick
import Ostrel.Ui
import Ostrel.Packs

// The main menu's presentation of the pack opener: full screen over the menu, with the root
// view's coin balance. The screen is made while a model is given, over the frames as the cover
// rises, and goes with it.
FullScreenCover {
    id: root

    // A PackOpenerViewModel, or null.
    property QtObject model: null
    property real coins: 0

    ScreenLoader {
        id: openerLoader
        anchors.fill: parent
        asynchronous: true
        screenModel: root.model
        sourceComponent: PackOpenerView {
            model: openerLoader.held
        }
    }
    Binding {
        target: root.model
        when: root.model !== null
        property: "coins"
        value: root.coins
    }
}
