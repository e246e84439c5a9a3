import QtQuick
import Ostrel.Ui
import Ostrel.Cards

// The players-update toast with three players (one without a card image shows initials).
Rectangle {
    id: root

    property var sizeClass: undefined
    readonly property bool ready: toastView.model.tiles.length === 3
                                  && toastView.model.tiles[0].hasImage
                                  && toastView.model.tiles[1].hasImage

    color: "#202030"

    PlayersUpdateToastView {
        id: toastView
        y: 40
        width: parent.width
        height: implicitHeight
        horizontalSizeClass: root.sizeClass
        players: [
            {id: "id1", name: "Kelvan Marovi", cardImage: "1"},
            {id: "id2", name: "Aveline Pardosa", cardImage: " 2 "},
            {id: "", name: "  "}
        ]
    }
}
