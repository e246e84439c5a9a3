import QtQuick
import QtQuick.Controls.Basic as C
import Ostrel.Ui
import Ostrel.App
import Ostrel.H2H

// The full-screen step in which a signed-in player chooses the public name: a card over the
// stadium backdrop with the name field, the last error and the save button. All rules live in
// `viewModel`; `complete` follows a successful save.
Item {
    id: root

    property UsernameSetupViewModel viewModel: null

    signal complete()

    function appeared() {
        if (visible && viewModel)
            viewModel.prefillDraft();
    }

    // Going away ends the presentation, so the next one (another account's) starts afresh.
    onVisibleChanged: {
        if (!visible && viewModel)
            viewModel.endPresentation();
        appeared();
    }
    Component.onCompleted: appeared()

    Connections {
        target: root.viewModel
        function onComplete() { root.complete() }
    }

    GamesBackgroundView {
        id: backdrop
        anchors.fill: parent
    }

    ContinuousRectangle {
        id: card

        readonly property real padding: 20

        anchors.centerIn: parent
        width: Math.min(420, root.width - 32)
        height: rows.implicitHeight + 2 * padding
        radius: 18
        color: Qt.rgba(0, 0, 0, 0.35)

        Column {
            id: rows

            x: card.padding
            y: card.padding
            width: card.width - 2 * card.padding
            spacing: 16

            Text {
                textFormat: Text.PlainText
                objectName: "usernameSetupTitle"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                text: root.viewModel ? root.viewModel.title : ""
                color: "white"
                font: AppFont.styled(AppFont.Title2, 22, AppFont.Bold)
            }
            Text {
                textFormat: Text.PlainText
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                text: root.viewModel ? root.viewModel.subtitle : ""
                color: Qt.rgba(1, 1, 1, 0.7)
                font: AppFont.styled(AppFont.Footnote, 13)
            }
            AppTextField {
                id: field

                objectName: "usernameField"
                width: parent.width
                placeholderText: root.viewModel ? root.viewModel.placeholder : ""
                inputMethodHints: Qt.ImhNoAutoUppercase | Qt.ImhNoPredictiveText
                text: root.viewModel ? root.viewModel.draft : ""
                onTextEdited: if (root.viewModel) root.viewModel.draft = text
                background: MaterialBackground {
                    thickness: MaterialBackground.UltraThin
                    radius: 12
                    backdrop: backdrop
                }
            }
            Text {
                objectName: "usernameError"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                visible: root.viewModel ? root.viewModel.hasError : false
                textFormat: Text.PlainText
                text: root.viewModel ? root.viewModel.errorMessage : ""
                color: "#ff453a"
                font: AppFont.styled(AppFont.Footnote, 13)
            }
            C.Button {
                id: save

                readonly property bool saving: root.viewModel ? root.viewModel.isSaving : false

                objectName: "saveUsernameButton"
                width: parent.width
                implicitHeight: 50
                padding: 0
                enabled: !saving
                onClicked: if (root.viewModel) root.viewModel.saveUsername()

                contentItem: Item {
                    Row {
                        anchors.centerIn: parent
                        spacing: 8

                        ProgressSpinner {
                            anchors.verticalCenter: parent.verticalCenter
                            visible: save.saving
                            color: "white"
                            size: 18
                        }
                        Text {
                            textFormat: Text.PlainText
                            anchors.verticalCenter: parent.verticalCenter
                            text: !root.viewModel ? "" : save.saving ? root.viewModel.savingTitle
                                                                     : root.viewModel.saveTitle
                            color: "black"
                            font: AppFont.styled(AppFont.Body, 17, AppFont.Semibold)
                        }
                    }
                }
                background: ContinuousRectangle {
                    radius: 14
                    color: "#30d158"
                }
            }
        }
    }
}
