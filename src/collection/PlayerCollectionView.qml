import QtQuick
import Ostrel.Ui

// The collection screen over its PlayerCollectionViewModel: the container, shown each time it
// comes on screen.
Item {
    id: root

    required property QtObject model

    PlayerCollectionContainer {
        anchors.fill: parent
        model: root.model
    }

    Component.onCompleted: root.model.appear()
}
