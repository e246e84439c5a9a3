import QtQuick
import Ostrel.Ui

// "Set a trading username": a field prefilled with the suggestion, Continue and Not now.
Item {
    id: root

    property string suggestedName
    property string errorMessage
    property bool hasError: false
    signal save(string draft)
    signal close()

    function prefillDraft() {
        if (field.text.length === 0) field.text = root.suggestedName
    }

    Component.onCompleted: prefillDraft()
    onVisibleChanged: if (visible) prefillDraft()

    Column {
        anchors.centerIn: parent
        width: parent.width
        spacing: 20

        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: qsTr("Set a trading username")
            color: "white"
            font: AppFont.font(26, AppFont.Bold)
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: qsTr("Pick a name other traders will see.")
            color: Qt.rgba(1, 1, 1, 0.7)
            font: AppFont.styled(AppFont.Footnote, 13)
        }
        AppTextField {
            id: field
            objectName: "usernameField"
            anchors.horizontalCenter: parent.horizontalCenter
            width: parent.width - 40
            placeholderText: qsTr("Trading username")
            inputMethodHints: Qt.ImhNoAutoUppercase | Qt.ImhNoPredictiveText
            onSubmitted: root.save(text)
        }
        Text {
            objectName: "gateError"
            anchors.horizontalCenter: parent.horizontalCenter
            width: parent.width - 48
            visible: root.hasError
            text: root.errorMessage
            color: "#ff453a"
            font: AppFont.styled(AppFont.Footnote, 13)
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            textFormat: Text.PlainText
        }
        MouseArea {
            objectName: "continueButton"
            anchors.horizontalCenter: parent.horizontalCenter
            width: parent.width - 40
            height: 50
            onClicked: root.save(field.text)
            ContinuousRectangle {
                anchors.fill: parent
                radius: 14
                color: Qt.rgba(0.2, 0.78, 0.35, 0.85)
            }
            Text {
                anchors.centerIn: parent
                text: qsTr("Continue to Trading")
                color: "white"
                font: AppFont.font(17, AppFont.Semibold)
            }
        }
        MouseArea {
            objectName: "notNowButton"
            anchors.horizontalCenter: parent.horizontalCenter
            width: notNow.implicitWidth + 24
            height: 36
            onClicked: root.close()
            Text {
                id: notNow
                anchors.centerIn: parent
                text: qsTr("Not now")
                color: Qt.rgba(1, 1, 1, 0.8)
                font: AppFont.font(17, AppFont.Semibold)
            }
        }
    }
}
