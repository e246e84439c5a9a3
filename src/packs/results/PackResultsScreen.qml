import QtQuick
import Ostrel.Packs

// The results page of any pack opening, as the opener, the store and the lightning round show
// it: `PackResultsScreen { model: presenter.resultsViewModel }` in a full-screen cover.
Item {
    id: root

    // PackResultsViewModel; nothing is drawn without one.
    property QtObject model: null

    Loader {
        anchors.fill: parent
        active: root.model !== null
        sourceComponent: PackResultsView {
            model: root.model
        }
    }
}
