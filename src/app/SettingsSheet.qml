import QtQuick
import QtQuick.Controls as C
import Ostrel.Ui
import Ostrel.App

// The signed-in player's settings and account sheet: the gameplay switches, the legal texts and
// log out and account deletion behind their confirmations. The presenter puts it in a Sheet bound
// to `viewModel.isPresented`; `logout` and `accountDeleted` run after the sheet has closed.
Item {
    id: root

    property SettingsSheetViewModel viewModel: null

    signal logout()
    signal accountDeleted()

    readonly property var texts: viewModel ? viewModel.texts : ({})
    readonly property color cardBg: Qt.rgba(1, 1, 1, 0.07)
    readonly property real cardRadius: 16

    // The platform's named colours in the dark appearance.
    readonly property color purple: "#bf5af2"
    readonly property color orange: "#ff9f0a"
    readonly property color blue: "#0a84ff"
    readonly property color red: "#ff453a"
    readonly property color cyan: "#64d2ff"

    Connections {
        target: root.viewModel
        function onLogoutConfirmed() { root.logout(); }
        function onAccountDeleted() { root.accountDeleted(); }
    }

    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0; color: Qt.rgba(0.04, 0.05, 0.10, 1) }
            GradientStop { position: 0.5; color: Qt.rgba(0.06, 0.08, 0.14, 1) }
            GradientStop { position: 1; color: Qt.rgba(0.04, 0.06, 0.12, 1) }
        }
    }

    NavigationStack {
        anchors.fill: parent
        initialItem: Component {
            NavigationPage {
                title: root.texts.title || ""
                trailingItem: Component {
                    C.AbstractButton {
                        objectName: "settingsCloseButton"
                        implicitWidth: 30
                        implicitHeight: 30
                        onClicked: if (root.viewModel) root.viewModel.dismiss()
                        contentItem: SymbolIcon {
                            objectName: "settingsCloseSymbol"
                            systemName: "xmark.circle.fill"
                            size: 20  // the title 3 size
                            color: Qt.rgba(1, 1, 1, 0.5)
                        }
                    }
                }

                Flickable {
                    anchors.fill: parent
                    contentWidth: width
                    contentHeight: content.implicitHeight + 40
                    boundsBehavior: Flickable.DragOverBounds
                    clip: true

                    Column {
                        id: content

                        x: 16
                        y: 12
                        width: parent.width - 32
                        spacing: 24

                        SettingsSection {
                            title: root.texts.gameplaySection || ""

                            ToggleRow {
                                objectName: "walkoutVideosRow"
                                symbol: "play.rectangle.fill"
                                tint: root.purple
                                title: root.texts.walkoutVideosTitle || ""
                                subtitle: root.texts.walkoutVideosSubtitle || ""
                                checked: root.viewModel ? root.viewModel.enable90PlusVideos : true
                                onToggled: value => root.viewModel.enable90PlusVideos = value
                            }
                            Divider {}
                            ToggleRow {
                                objectName: "performanceModeRow"
                                symbol: "bolt.circle.fill"
                                tint: root.orange
                                title: root.texts.performanceModeTitle || ""
                                subtitle: root.texts.performanceModeSubtitle || ""
                                checked: root.viewModel ? root.viewModel.forceReduceEffects : false
                                onToggled: value => root.viewModel.forceReduceEffects = value
                            }
                            Row {
                                objectName: "autoOptimizationNote"
                                visible: root.viewModel ? root.viewModel.showsAutoOptimizationNote
                                                        : false
                                width: parent.width
                                spacing: 8

                                SymbolIcon {
                                    anchors.verticalCenter: parent.verticalCenter
                                    systemName: "info.circle.fill"
                                    size: 12
                                    color: Qt.rgba(0x64 / 255, 0xd2 / 255, 1, 0.8)
                                }
                                Text {
                                    anchors.verticalCenter: parent.verticalCenter
                                    width: parent.width - 20
                                    text: root.texts.autoOptimizationNote || ""
                                    color: Qt.rgba(1, 1, 1, 0.6)
                                    font: AppFont.styled(AppFont.Caption2, 11)
                                    wrapMode: Text.WordWrap
                                    textFormat: Text.PlainText
                                }
                            }
                        }

                        SettingsSection {
                            title: root.texts.legalSection || ""

                            LinkRow {
                                objectName: "termsRow"
                                symbol: "doc.text.fill"
                                title: root.texts.termsOfService || ""
                                onClicked: root.viewModel.showTermsOfService = true
                            }
                            Divider {}
                            LinkRow {
                                objectName: "privacyRow"
                                symbol: "lock.shield.fill"
                                title: root.texts.privacyPolicy || ""
                                onClicked: root.viewModel.showPrivacyPolicy = true
                            }
                        }

                        SettingsSection {
                            title: root.texts.accountSection || ""

                            C.AbstractButton {
                                objectName: "logOutRow"
                                width: parent.width
                                implicitHeight: 32
                                // Off while the account's deletion runs.
                                enabled: !root.viewModel || root.viewModel.canLogOut
                                onClicked: root.viewModel.showLogoutConfirm = true
                                contentItem: Row {
                                    spacing: 12
                                    opacity: parent.pressed || !parent.enabled ? 0.6 : 1
                                    IconBadge {
                                        symbol: "rectangle.portrait.and.arrow.right"
                                        tint: root.red
                                    }
                                    Text {
                                        textFormat: Text.PlainText
                                        anchors.verticalCenter: parent.verticalCenter
                                        text: root.texts.logOut || ""
                                        color: root.red
                                        font: AppFont.styled(AppFont.Subheadline, 15,
                                                             AppFont.Semibold)
                                    }
                                }
                            }
                            Divider {}
                            C.AbstractButton {
                                id: deleteRow

                                readonly property bool deleting: root.viewModel
                                                                 && root.viewModel.isDeletingAccount

                                objectName: "deleteAccountRow"
                                width: parent.width
                                implicitHeight: deleteContent.implicitHeight
                                enabled: !deleting
                                onClicked: root.viewModel.showDeleteAccountConfirm = true
                                contentItem: Item {
                                    id: deleteContent

                                    implicitHeight: Math.max(32, deleteTexts.implicitHeight)
                                    opacity: deleteRow.pressed ? 0.6 : 1

                                    IconBadge {
                                        id: deleteBadge
                                        anchors.verticalCenter: parent.verticalCenter
                                        symbol: "trash.fill"
                                        tint: root.red
                                    }
                                    Column {
                                        id: deleteTexts

                                        anchors.left: deleteBadge.right
                                        anchors.leftMargin: 12
                                        anchors.right: deleteSpinner.left
                                        anchors.rightMargin: 12
                                        anchors.verticalCenter: parent.verticalCenter
                                        spacing: 3

                                        Text {
                                            textFormat: Text.PlainText
                                            objectName: "deleteAccountTitle"
                                            text: root.viewModel ? root.viewModel.deleteRowTitle
                                                                 : ""
                                            color: root.red
                                            font: AppFont.styled(AppFont.Subheadline, 15,
                                                                 AppFont.Semibold)
                                        }
                                        Text {
                                            width: parent.width
                                            text: root.texts.deleteAccountSubtitle || ""
                                            color: Qt.rgba(1, 0x45 / 255, 0x3a / 255, 0.78)
                                            font: AppFont.styled(AppFont.Caption, 12)
                                            wrapMode: Text.WordWrap
                                            textFormat: Text.PlainText
                                        }
                                    }
                                    ProgressSpinner {
                                        id: deleteSpinner
                                        anchors.right: parent.right
                                        anchors.verticalCenter: parent.verticalCenter
                                        visible: deleteRow.deleting
                                        width: visible ? size : 0
                                        color: root.red
                                        scale: 0.82
                                    }
                                }
                            }
                        }

                        Text {
                            textFormat: Text.PlainText
                            objectName: "settingsFooter"
                            anchors.horizontalCenter: parent.horizontalCenter
                            text: root.texts.footer || ""
                            color: Qt.rgba(1, 1, 1, 0.25)
                            font: AppFont.styled(AppFont.Caption2, 11)
                        }
                    }
                }
            }
        }
    }

    // The presentations, in the order they stack.
    Sheet {
        id: termsSheet
        objectName: "termsSheet"
        visible: root.viewModel ? root.viewModel.showTermsOfService : false
        onClosed: if (root.viewModel) root.viewModel.showTermsOfService = false
        TermsOfServiceView {
            anchors.fill: parent
            onDismissRequested: termsSheet.close()
        }
    }
    Sheet {
        id: privacySheet
        objectName: "privacySheet"
        visible: root.viewModel ? root.viewModel.showPrivacyPolicy : false
        onClosed: if (root.viewModel) root.viewModel.showPrivacyPolicy = false
        PrivacyPolicyView {
            anchors.fill: parent
            onDismissRequested: privacySheet.close()
        }
    }
    AlertDialog {
        objectName: "logOutAlert"
        visible: root.viewModel ? root.viewModel.showLogoutConfirm : false
        title: root.texts.logOutConfirmTitle || ""
        message: root.texts.logOutConfirmMessage || ""
        actions: [{ text: root.texts.cancel || "", role: "cancel" },
                  { text: root.texts.logOut || "", role: "destructive" }]
        onClosed: if (root.viewModel) root.viewModel.showLogoutConfirm = false
        onActionTriggered: index => {
            root.viewModel.showLogoutConfirm = false;
            if (index === 1)
                root.viewModel.confirmLogout();
        }
    }
    AlertDialog {
        objectName: "deleteAccountAlert"
        visible: root.viewModel ? root.viewModel.showDeleteAccountConfirm : false
        title: root.texts.deleteConfirmTitle || ""
        message: root.texts.deleteConfirmMessage || ""
        actions: [{ text: root.texts.cancel || "", role: "cancel" },
                  { text: root.texts.deleteEverything || "", role: "destructive" }]
        onClosed: if (root.viewModel) root.viewModel.showDeleteAccountConfirm = false
        onActionTriggered: index => {
            root.viewModel.showDeleteAccountConfirm = false;
            if (index === 1)
                root.viewModel.deleteAccount();
        }
    }
    AlertDialog {
        objectName: "deleteAccountFailedAlert"
        visible: root.viewModel ? root.viewModel.showDeleteAccountFailed : false
        title: root.texts.deleteFailedTitle || ""
        message: root.viewModel ? root.viewModel.deleteAccountFailedMessage : ""
        // The one acknowledging action, which only closes the alert.
        actions: [{ text: root.texts.ok || "", role: "cancel" }]
        onClosed: if (root.viewModel) root.viewModel.showDeleteAccountFailed = false
    }

    // A titled card: the upper-case header over the rows on the card.
    component SettingsSection: Column {
        property string title
        default property alias rows: card.data

        readonly property font headerFont: AppFont.styled(AppFont.Caption, 12, AppFont.Bold)

        width: parent ? parent.width : 0
        spacing: 0

        Text {
            textFormat: Text.PlainText
            leftPadding: 4
            bottomPadding: 8
            text: parent.title.toUpperCase()
            color: Qt.rgba(1, 1, 1, 0.35)
            font.family: parent.headerFont.family
            font.pixelSize: parent.headerFont.pixelSize
            font.weight: parent.headerFont.weight
            font.letterSpacing: 0.8
        }
        ContinuousRectangle {
            width: parent.width
            height: card.implicitHeight + 32
            radius: root.cardRadius
            color: root.cardBg

            Column {
                id: card
                x: 16
                y: 16
                width: parent.width - 32
                spacing: 12
            }
        }
    }

    component Divider: Rectangle {
        width: parent ? parent.width : 0
        height: 1
        color: Qt.rgba(1, 1, 1, 0.15)
    }

    component IconBadge: ContinuousRectangle {
        property string symbol
        property color tint

        width: 32
        height: 32
        radius: 8
        color: Qt.rgba(tint.r, tint.g, tint.b, 0.15)

        SymbolIcon {
            objectName: "settingsBadgeSymbol"
            anchors.centerIn: parent
            systemName: parent.symbol
            size: 15
            color: parent.tint
        }
    }

    component RowTexts: Column {
        property string title
        property string subtitle

        spacing: 2

        Text {
            textFormat: Text.PlainText
            width: parent.width
            text: parent.title
            color: "white"
            font: AppFont.styled(AppFont.Subheadline, 15, AppFont.Semibold)
            wrapMode: Text.WordWrap
        }
        Text {
            width: parent.width
            visible: text !== ""
            text: parent.subtitle
            color: Qt.rgba(1, 1, 1, 0.55)
            font: AppFont.styled(AppFont.Caption, 12)
            wrapMode: Text.WordWrap
            textFormat: Text.PlainText
        }
    }

    component ToggleRow: Item {
        id: toggleRow

        property string symbol
        property color tint
        property string title
        property string subtitle
        property bool checked

        signal toggled(bool value)

        width: parent ? parent.width : 0
        implicitHeight: Math.max(32, texts.implicitHeight, toggle.implicitHeight)

        IconBadge {
            id: badge
            anchors.verticalCenter: parent.verticalCenter
            symbol: toggleRow.symbol
            tint: toggleRow.tint
        }
        RowTexts {
            id: texts
            anchors.left: badge.right
            anchors.leftMargin: 12
            anchors.right: toggle.left
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            title: toggleRow.title
            subtitle: toggleRow.subtitle
        }
        C.AbstractButton {
            id: toggle

            objectName: toggleRow.objectName + "Switch"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            implicitWidth: 51
            implicitHeight: 31
            checkable: true
            checked: toggleRow.checked
            onToggled: toggleRow.toggled(checked)

            contentItem: Item {}
            background: Rectangle {
                radius: height / 2
                color: toggle.checked ? root.cyan : Qt.rgba(120 / 255, 120 / 255, 128 / 255, 0.32)
                Behavior on color { ColorAnimation { duration: Motion.reduceMotion ? 0 : 150 } }

                Rectangle {
                    x: toggle.checked ? parent.width - width - 2 : 2
                    y: 2
                    width: parent.height - 4
                    height: width
                    radius: width / 2
                    color: "white"
                    Behavior on x { NumberAnimation { duration: Motion.reduceMotion ? 0 : 150 } }
                }
            }
        }
    }

    component LinkRow: C.AbstractButton {
        id: linkRow

        property string symbol
        property string title

        width: parent ? parent.width : 0
        implicitHeight: 32
        contentItem: Item {
            opacity: linkRow.pressed ? 0.6 : 1

            IconBadge {
                id: linkBadge
                anchors.verticalCenter: parent.verticalCenter
                symbol: linkRow.symbol
                tint: root.blue
            }
            Text {
                textFormat: Text.PlainText
                anchors.left: linkBadge.right
                anchors.leftMargin: 12
                anchors.verticalCenter: parent.verticalCenter
                text: linkRow.title
                color: "white"
                font: AppFont.styled(AppFont.Subheadline, 15, AppFont.Semibold)
            }
            SymbolIcon {
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                systemName: "chevron.right"
                size: 12
                color: Qt.rgba(1, 1, 1, 0.3)
            }
        }
    }
}
