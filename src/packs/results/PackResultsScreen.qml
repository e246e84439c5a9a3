import QtQuick
import Ostrel.Packs
import Ostrel.Ui

// The results page of any pack opening, as the opener, the store and the lightning round show
// it: `PackResultsScreen { model: presenter.resultsViewModel }` in a full-screen cover.
Item {
    id: root

    // PackResultsViewModel; nothing is drawn without one.
    property QtObject model: null

    ScreenLoader {
        id: resultsLoader
        anchors.fill: parent
        screenModel: root.model
        sourceComponent: PackResultsView {
            model: resultsLoader.held
        }
    }
}
