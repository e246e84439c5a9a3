import QtQuick
import Ostrel.Ui

// The segmented filter of the swap list. `filters` are the model's [{value, label}] in case
// order, `selection` the current value; a tap reports the new value with `picked`.
SegmentedPicker {
    id: root

    property var filters: []
    property string selection
    property string label

    signal picked(string filter)

    Accessible.name: label
    segments: filters.map(filter => filter.label)
    // A Binding, not a plain one: the picker's own tap assigns its index.
    Binding on currentIndex {
        value: Math.max(0, root.filters.findIndex(filter => filter.value === root.selection))
    }
    onActivated: index => root.picked(root.filters[index].value)
}
