import QtQuick
import Ostrel.Cards

// One card of the swaps screens by its card id, at a fixed size, with a count badge from 2 up;
// an interactive one opens the card preview on tap. Its face loads as it appears.
LightCardTile {
    id: root

    // A SwapsViewModel: the lookup and the loaded faces.
    required property QtObject viewModel
    required property string cardId
    property int cardCount: 0

    item: viewModel.playerLookup[cardId] || null
    imageData: viewModel.imageData[cardId]
    count: cardCount >= 2 ? cardCount : undefined

    onCardIdChanged: viewModel.requestCardImage(cardId)
    Component.onCompleted: viewModel.requestCardImage(cardId)
}
