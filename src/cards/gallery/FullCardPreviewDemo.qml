import QtQuick
import Ostrel.Ui
import Ostrel.Cards

// The full card preview a tile opens, over a screen; made once the demo is in its window, as
// pop-ups need one.
Rectangle {
    id: root

    property bool withItem: true
    readonly property var preview: loader.item
    readonly property bool ready: loader.item !== null && loader.item.opened
                                  && (!withItem || (loader.item.card.model.hasBackgroundImage
                                                    && loader.item.card.model.hasFaceImage))

    color: "#0b1020"

    Binding { target: WindowMetrics; property: "window"; value: Window.window }
    Component.onCompleted: Motion.reduceMotion = true

    Loader {
        id: loader
        anchors.fill: parent
        active: Window.window !== null
        sourceComponent: FullCardPreview {
            item: root.withItem ? {id: "id1", cardId: "1", name: "Kelvan Marovi",
                                   color: "gold", position: "ST", rating: 91, pac: 97,
                                   sho: 90, pas: 80, dri: 92, def: 36, phy: 78,
                                   clubId: 1001, leagueId: 2, nationId: 1}
                                : null
        }
        onLoaded: item.open()
    }
}
