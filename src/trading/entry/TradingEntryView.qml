import QtQuick
import Ostrel.Ui
import Ostrel.Trading

// The trading screen: the connecting indicator, the username gate or the hub, on black.
Item {
    id: root

    required property QtObject model

    Component.onCompleted: model.appear()
    Component.onDestruction: if (model) model.disappear()

    Rectangle {
        anchors.fill: parent
        color: "black"
    }
    Column {
        objectName: "connecting"
        anchors.centerIn: parent
        visible: root.model.screen === "connecting"
        spacing: 10
        ProgressSpinner {
            anchors.horizontalCenter: parent.horizontalCenter
            color: "white"
        }
        Text {
            text: qsTr("Connecting to trading...")
            color: "white"
            font: AppFont.styled(AppFont.Body, 17)
        }
    }
    TradingUsernameGateView {
        objectName: "usernameGate"
        anchors.fill: parent
        visible: root.model.screen === "gate"
        suggestedName: root.model.suggestedUsername
        errorMessage: root.model.errorMessage
        hasError: root.model.hasError
        onSave: draft => root.model.submitDraft(draft)
        onClose: root.model.close()
    }
    // The hub is made over the frames after the name is known: made at once, its panels held the
    // main thread for 60-170 ms.
    ScreenLoader {
        id: hubLoader
        anchors.fill: parent
        asynchronous: true
        screenModel: root.model.screen === "hub" ? root.model.hubViewModel : null
        sourceComponent: TradingMainMenuView {
            model: hubLoader.held
        }
    }
}
