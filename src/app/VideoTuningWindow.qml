import QtQuick
import Ostrel.Ui
import Ostrel.Packs

// The window of the developer launch with the video overlay tuning screen.
Window {
    id: window

    property QtObject tuningModel: null

    width: 390
    height: 844
    visible: true
    title: "Ostrel video tuning"
    color: "black"
    Component.onCompleted: WindowMetrics.window = window

    TimewarpVideoDebugView {
        anchors.fill: parent
        model: window.tuningModel
    }
}
