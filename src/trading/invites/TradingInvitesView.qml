import QtQuick
import QtQuick.Controls as C
import Ostrel.Ui
import Ostrel.Trading

// Friends & Invites, a page of the hub's navigation stack over TradingInvitesViewModel: the
// invite field, the recent partners, the two tabs of invites with their rows, the error bar, the
// waiting overlay and the toast. The sender's wishlist is pushed on the same stack; a room shows
// in a full-screen cover while `activeRoomId` is set.
NavigationPage {
    id: root

    property TradingInvitesViewModel model: null
    readonly property color green: "#30d158"
    readonly property color gray: "#8e8e93"

    title: "Friends & Invites"
    barBackgroundColor: "black"
    trailingItem: Component {
        C.AbstractButton {
            objectName: "invitesRefreshButton"
            implicitWidth: 30
            implicitHeight: 30
            onClicked: if (root.model) root.model.refresh()
            contentItem: SymbolIcon {
                systemName: "arrow.clockwise"
                size: 14
                color: "white"
            }
        }
    }

    Component.onCompleted: if (model) model.appear()
    Component.onDestruction: if (model) model.disappear()

    Connections {
        target: root.model
        function onWishlistDetailViewModelChanged() {
            if (root.model.wishlistDetailViewModel && root.navigationStack)
                root.navigationStack.push(wishlistPage, { model: root.model.wishlistDetailViewModel });
        }
    }
    Connections {
        target: root.navigationStack
        ignoreUnknownSignals: true
        function onPopped() {
            if (root.model && root.model.wishlistDetailViewModel) root.model.closeWishlist();
        }
    }

    Component {
        id: wishlistPage
        TradingWishlistDetailView {}
    }

    Rectangle {
        anchors.fill: parent
        color: "black"
    }

    Column {
        id: content
        anchors.fill: parent
        spacing: 0

        // The invite bar.
        Item {
            width: parent.width
            height: 8 + 44 + 12

            Row {
                x: 16
                y: 8
                width: parent.width - 32
                spacing: 10

                ContinuousRectangle {
                    width: parent.width - (sendButton.visible ? sendButton.width + 10 : 0)
                    height: 44
                    radius: 12
                    color: Qt.rgba(1, 1, 1, 0.08)

                    Behavior on width {
                        enabled: !Motion.reduceMotion
                        NumberAnimation { duration: 200; easing.type: Easing.InOutQuad }
                    }

                    Row {
                        x: 12
                        width: parent.width - 24
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 8
                        SymbolIcon {
                            anchors.verticalCenter: parent.verticalCenter
                            systemName: "magnifyingglass"
                            size: 15
                            color: root.gray
                        }
                        C.TextField {
                            id: inviteField
                            objectName: "inviteField"
                            anchors.verticalCenter: parent.verticalCenter
                            width: parent.width - 23 - (clearButton.visible ? clearButton.width + 8 : 0)
                            placeholderText: "Send invite by username..."
                            placeholderTextColor: Qt.rgba(1, 1, 1, 0.35)
                            color: "white"
                            font.pixelSize: 15
                            background: null
                            padding: 0
                            inputMethodHints: Qt.ImhNoAutoUppercase | Qt.ImhNoPredictiveText
                            text: root.model ? root.model.inviteUserId : ""
                            onTextEdited: if (root.model) root.model.inviteUserId = text
                            onAccepted: if (root.model) root.model.sendInviteFromField()
                            onActiveFocusChanged: if (root.model) root.model.searchFocused = activeFocus
                            Connections {
                                target: root.model
                                function onSearchFocusedChanged() {
                                    if (!root.model.searchFocused) inviteField.focus = false;
                                }
                            }
                        }
                        C.AbstractButton {
                            id: clearButton
                            objectName: "inviteClearButton"
                            anchors.verticalCenter: parent.verticalCenter
                            visible: root.model && root.model.showsClearButton
                            implicitWidth: 18
                            implicitHeight: 18
                            onClicked: root.model.clearInviteField()
                            contentItem: SymbolIcon {
                                systemName: "xmark.circle.fill"
                                size: 15
                                color: root.gray
                            }
                        }
                    }
                }

                C.AbstractButton {
                    id: sendButton
                    objectName: "inviteSendButton"
                    visible: root.model && root.model.showsSendButton
                    width: 38
                    height: 38
                    anchors.verticalCenter: parent.verticalCenter
                    onClicked: root.model.sendInviteFromField()
                    background: Rectangle { radius: 19; color: root.green }
                    contentItem: Item {
                        SymbolIcon {
                            anchors.centerIn: parent
                            systemName: "paperplane.fill"
                            size: 14
                            color: "black"
                        }
                    }
                }
            }
        }

        // The recent partners.
        Column {
            objectName: "recentPartners"
            visible: root.model && root.model.recentPartners.length > 0
            width: parent.width
            spacing: 8
            bottomPadding: 14

            Text {
                x: 16
                text: "RECENTS"
                color: root.gray
                font.pixelSize: 11
                font.weight: Font.Bold
                font.letterSpacing: 1.2
            }
            Flickable {
                width: parent.width
                height: 48 + 6 + 16
                contentWidth: chips.implicitWidth + 32
                flickableDirection: Flickable.HorizontalFlick
                clip: true
                Row {
                    id: chips
                    x: 16
                    spacing: 12
                    Repeater {
                        model: root.model ? root.model.recentPartners : []
                        delegate: C.AbstractButton {
                            required property var modelData
                            objectName: "recentChip_" + modelData.userId
                            implicitWidth: Math.max(48, Math.min(60, chipName.implicitWidth))
                            implicitHeight: 48 + 6 + chipName.implicitHeight
                            onClicked: root.model.inviteRecentPartner(modelData.userId)
                            contentItem: Column {
                                spacing: 6
                                Rectangle {
                                    anchors.horizontalCenter: parent.horizontalCenter
                                    width: 48
                                    height: 48
                                    radius: 24
                                    color: Qt.rgba(modelData.avatarColor.r, modelData.avatarColor.g,
                                                   modelData.avatarColor.b, 0.25)
                                    Text {
                                        anchors.centerIn: parent
                                        text: modelData.initials
                                        textFormat: Text.PlainText
                                        color: modelData.avatarColor
                                        font.pixelSize: 16
                                        font.weight: Font.Bold
                                    }
                                }
                                Text {
                                    id: chipName
                                    anchors.horizontalCenter: parent.horizontalCenter
                                    width: Math.min(implicitWidth, 60)
                                    text: modelData.name
                                    textFormat: Text.PlainText
                                    color: Qt.rgba(1, 1, 1, 0.8)
                                    font.pixelSize: 11
                                    font.weight: Font.Medium
                                    elide: Text.ElideRight
                                    maximumLineCount: 1
                                }
                            }
                        }
                    }
                }
            }
        }

        // The tab bar.
        Row {
            x: 16
            width: parent.width - 32
            Repeater {
                model: root.model ? root.model.tabs : []
                delegate: C.AbstractButton {
                    required property var modelData
                    objectName: "inviteTab_" + modelData.tab
                    width: (content.width - 32) / 2
                    height: 40
                    onClicked: root.model.selectedTab = modelData.tab
                    contentItem: Column {
                        spacing: 6
                        topPadding: 8
                        Row {
                            anchors.horizontalCenter: parent.horizontalCenter
                            spacing: 6
                            Text {
                                textFormat: Text.PlainText
                                anchors.verticalCenter: parent.verticalCenter
                                text: modelData.label
                                color: modelData.selected ? "white" : root.gray
                                font.pixelSize: 14
                                font.weight: modelData.selected ? Font.Bold : Font.Medium
                            }
                            Capsule {
                                visible: modelData.badge !== ""
                                anchors.verticalCenter: parent.verticalCenter
                                readonly property bool incoming: modelData.tab === "incoming"
                                width: countText.implicitWidth + 12
                                height: countText.implicitHeight + 4
                                color: incoming ? root.green : Qt.rgba(1, 1, 1, 0.15)
                                Text {
                                    textFormat: Text.PlainText
                                    id: countText
                                    anchors.centerIn: parent
                                    text: modelData.badge
                                    color: parent.incoming ? "black" : Qt.rgba(1, 1, 1, 0.7)
                                    font.pixelSize: 11
                                    font.weight: Font.Bold
                                }
                            }
                        }
                        Rectangle {
                            width: parent.width
                            height: 2
                            color: modelData.selected ? root.green : "transparent"
                        }
                    }
                }
            }
        }

        Rectangle {
            width: parent.width
            height: 0.5
            color: Qt.rgba(1, 1, 1, 0.1)
        }

        // The error bar.
        Rectangle {
            objectName: "invitesErrorBar"
            visible: root.model && root.model.errorMessage !== undefined
            width: parent.width
            height: visible ? errorText.implicitHeight + 20 : 0
            color: Qt.rgba(1, 0.27, 0.23, 0.15)
            Row {
                x: 16
                width: parent.width - 32
                anchors.verticalCenter: parent.verticalCenter
                spacing: 8
                SymbolIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    systemName: "exclamationmark.triangle.fill"
                    size: 12
                    color: "#ff9f0a"
                }
                Text {
                    id: errorText
                    objectName: "invitesErrorText"
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width - 12 - 16 - 16
                    text: root.model && root.model.errorMessage !== undefined ? root.model.errorMessage : ""
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    color: Qt.rgba(1, 1, 1, 0.85)
                    font.pixelSize: 13
                }
                C.AbstractButton {
                    objectName: "invitesErrorClose"
                    anchors.verticalCenter: parent.verticalCenter
                    implicitWidth: 16
                    implicitHeight: 16
                    onClicked: root.model.dismissError()
                    contentItem: SymbolIcon { systemName: "xmark"; size: 11; color: root.gray }
                }
            }
        }

        // The rows, or the empty state.
        ListView {
            id: list
            objectName: "inviteList"
            width: parent.width
            height: content.height - y
            clip: true
            model: root.model ? root.model.shownInviteRows : null
            C.ScrollBar.vertical: C.ScrollBar {}
            delegate: InviteRow {
                required property var modelData
                width: list.width
                row: modelData
                onJoin: roomId => root.model.joinRoom(roomId)
                onRespond: (inviteId, action) => root.model.respond(inviteId, action)
                onOpenWishlist: inviteId => root.model.openWishlist(inviteId)
            }

            Column {
                objectName: "invitesEmptyState"
                visible: list.count === 0
                y: 60
                width: list.width
                spacing: 12
                SymbolIcon {
                    anchors.horizontalCenter: parent.horizontalCenter
                    systemName: root.model ? root.model.emptySymbol : "tray"
                    size: 32
                    color: Qt.rgba(0.56, 0.56, 0.58, 0.5)
                }
                Text {
                    textFormat: Text.PlainText
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: root.model ? root.model.emptyText : ""
                    color: root.gray
                    font.pixelSize: 15
                    font.weight: Font.Medium
                }
            }
        }
    }

    TradingInviteWaitingView {
        objectName: "invitesWaitingOverlay"
        anchors.fill: parent
        visible: root.model && root.model.waitingInviteId !== undefined
        onCancel: root.model.cancelWaitingFromOverlay()
    }

    TradingWarningToast {
        id: toast
        objectName: "invitesToast"
        readonly property bool shown: !!(root.model && root.model.inviteToastMessage !== undefined)
        // The last text stays while the toast leaves.
        function keepText() { if (shown) message = root.model.inviteToastMessage; }
        Component.onCompleted: keepText()
        Connections {
            target: root.model
            function onInviteToastChanged() { toast.keepText(); }
        }
        width: parent.width
        y: shown ? 12 : -height - 12
        opacity: shown ? 1 : 0
        Behavior on y {
            enabled: !Motion.reduceMotion
            Spring { response: 0.3; dampingFraction: 0.9 }
        }
        Behavior on opacity {
            enabled: !Motion.reduceMotion
            NumberAnimation { duration: 200 }
        }
    }

    FullScreenCover {
        id: roomCover
        visible: !!(root.model && root.model.activeRoomId !== undefined)
        onClosed: if (root.model) root.model.closeRoom()
        Loader {
            anchors.fill: parent
            active: roomCover.visible
            sourceComponent: TradingRoomView {
                model: root.model ? root.model.roomViewModel : null
                // Undefined once the room closed, while the cover leaves.
                roomId: root.model && root.model.activeRoomId !== undefined
                        ? root.model.activeRoomId : ""
                // The model closes the room: the cover follows `activeRoomId`, so that it opens
                // again for the next room (setting `visible` here would end that binding).
                onClose: if (root.model) root.model.closeRoom()
            }
        }
    }
}
