import QtQuick
import Ostrel.Ui
import Ostrel.Cards

// Light card tiles in a grid: phone-width zoom (cropped), an override of 1 (margin), a count
// badge, and a tile without a card.
Rectangle {
    id: root

    property var sizeClass: undefined
    readonly property var cards: [
        {id: "id1", cardId: "1", name: "Kelvan Marovi", color: "gold", position: "ST",
         rating: 91, clubId: 1001, leagueId: 2, nationId: 1},
        {id: "id2", cardId: "2f", name: "Aveline Pardosa", color: "rare_silver",
         position: "CM", rating: 74, nationId: 10},
        {id: "id4", cardId: "art4", name: "Eskil Halvorn", color: "toty", position: "ST",
         rating: 97, nationId: 1}
    ]
    readonly property bool ready: tiles.count === 4 && tiles.itemAt(0) !== null

    color: "#101018"

    Grid {
        anchors.centerIn: parent
        columns: 2
        spacing: 10
        Repeater {
            id: tiles
            model: 4
            delegate: LightCardTile {
                required property int index
                width: 150
                height: 200
                item: index < 3 ? root.cards[index] : null
                count: index === 1 ? 3 : (index === 0 ? 1 : undefined)
                isInteractive: true
                scaleMultiplierOverride: index === 2 ? 1.0 : undefined
                horizontalSizeClass: root.sizeClass
            }
        }
    }
}
