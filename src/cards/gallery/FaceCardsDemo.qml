import QtQuick
import Ostrel.Ui
import Ostrel.Cards

// Face cards in each rarity colour: cut-out faces, full art, missing stats and badges, and a
// card without a colour (the dark placeholder card). `ready` turns true once every card drew
// what it loads.
Rectangle {
    id: root

    property bool expectFaces: true
    property bool showStats: false
    readonly property var cards: [
        {id: "id1", cardId: "1", name: "Kelvan Marovi", color: "gold", position: "ST",
         rating: 91, pac: 97, sho: 90, pas: 80, dri: 92, def: 36, phy: 78,
         clubId: 1001, leagueId: 2, nationId: 1},
        {id: "id2", cardId: "2f", name: "Aveline Pardosa", color: "rare_silver",
         position: "CM", rating: 74, clubId: 1002, nationId: 10},
        {id: "id3", cardId: "3", name: "Jory Varne", color: " Rare_Bronze ", position: "ST",
         rating: 64, nationId: 100},
        {id: "id4", cardId: "art4", name: "Eskil Halvorn", color: "toty", position: "ST",
         rating: 97, clubId: 1003, leagueId: 10, nationId: 1},
        {id: "id5", cardId: "5", name: "Zoravan Zerano", color: "toty_icon", position: "CAM",
         rating: 96},
        {id: "id6", cardId: "6", name: "Sol Kell", color: "Winter Wildcard", position: "ST",
         rating: 88, nationId: 10},
        {id: "id7", cardId: "7", name: "Bekani Sovu", color: "totw_gold", position: "RW",
         rating: 86},
        {id: "id8", cardId: "8", name: "Rovandelo", color: "Icons", position: "",
         clubId: 1004},
        {id: "id9", cardId: "9", name: "No Colour", color: "", position: "GK"}
    ]
    readonly property bool ready: {
        for (let i = 0; i < views.count; ++i) {
            const view = views.itemAt(i);
            if (!view) return false;
            if (root.cards[i].color.trim() !== "" && !view.model.hasBackgroundImage) return false;
            if (root.expectFaces && !view.model.hasFaceImage) return false;
        }
        return views.count === root.cards.length;
    }

    color: "#101018"

    Grid {
        anchors.centerIn: parent
        columns: 3
        spacing: 8
        Repeater {
            id: views
            model: root.cards
            delegate: PlayerFaceCardView {
                required property var modelData
                width: 124
                height: 180
                item: modelData
                showStats: root.showStats
            }
        }
    }
}
