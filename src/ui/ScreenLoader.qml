import QtQuick

// Makes a presented screen while `screenModel` is set. The screen reads `held`, the model shown
// last: when `screenModel` goes null the screen goes first, so none of its bindings reads a model
// that has gone.
Loader {
    id: root

    property QtObject screenModel: null
    property QtObject held: null

    active: !!screenModel && held === screenModel

    Binding on held {
        when: !!root.screenModel
        value: root.screenModel
        restoreMode: Binding.RestoreNone
    }
}
