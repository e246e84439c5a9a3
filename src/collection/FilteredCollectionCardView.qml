import QtQuick
import Ostrel.Cards

// One owned card of the filtered grid: the interactive card tile with its copies badge.
LightCardTile {
    // {id, count, item, imageData}
    property var card: ({})

    item: card.item || null
    imageData: card.imageData
    count: card.count
    isInteractive: true
}
