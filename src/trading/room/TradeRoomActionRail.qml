import QtQuick
import QtQuick.Controls as C
import Ostrel.Ui
import Ostrel.Cards

// The floating strip of the room's four actions: Emoji, Wishlist, Coins and Message, as a column
// or a row; compact: smaller circles and no captions. It only reports taps; Message is enabled
// only while the partner has a message, Wishlist and Coins only while the offer can be edited.
Item {
    id: root

    property bool vertical: true
    property bool isCompact: false
    property bool partnerHasMessage: false
    property bool canEditOffer: true

    signal emojiTapped()
    signal wishlistTapped()
    signal coinsTapped()
    signal messageTapped()

    readonly property real verticalInset: vertical ? (isCompact ? 10 : 14) : (isCompact ? 8 : 10)
    readonly property real horizontalInset: vertical ? (isCompact ? 8 : 10) : (isCompact ? 12 : 14)
    readonly property var actions: [
        { name: "emoji", caption: "Emoji", symbol: "face.smiling.fill", tint: Qt.rgba(1, 0.839, 0.039, 1) },
        { name: "wishlist", caption: "Wishlist", symbol: "heart.fill", tint: Qt.rgba(1, 0.216, 0.373, 1) },
        { name: "coins", caption: "Coins", symbol: "bitcoinsign.circle.fill", tint: Qt.rgba(0.188, 0.82, 0.345, 1) },
        { name: "message", caption: "Message",
          symbol: partnerHasMessage ? "envelope.fill" : "envelope", tint: Qt.rgba(0.392, 0.824, 1, 1) }
    ]

    implicitWidth: grid.implicitWidth + 2 * horizontalInset
    implicitHeight: grid.implicitHeight + 2 * verticalInset

    ContinuousRectangle {
        anchors.fill: parent
        radius: 22
        color: Qt.rgba(0.11, 0.11, 0.12, 0.5)
        strokeColor: Qt.rgba(1, 1, 1, 0.14)
        strokeWidth: 1
        shadows: [{ color: Qt.rgba(0, 0, 0, 0.35), radius: 22, x: 0, y: 14 }]
    }

    Grid {
        id: grid
        anchors.centerIn: parent
        columns: root.vertical ? 1 : 4
        rowSpacing: 12
        columnSpacing: 14
        horizontalItemAlignment: Grid.AlignHCenter
        verticalItemAlignment: Grid.AlignVCenter

        Repeater {
            model: root.actions
            delegate: C.AbstractButton {
                id: button
                required property var modelData
                readonly property bool isMessage: modelData.name === "message"
                readonly property bool editsOffer: modelData.name === "wishlist"
                                                   || modelData.name === "coins"
                readonly property bool available: isMessage ? root.partnerHasMessage
                                                            : !editsOffer || root.canEditOffer
                readonly property real circle: root.isCompact ? 38 : 44

                objectName: "rail_" + modelData.name
                enabled: available
                opacity: available ? 1.0 : 0.45
                implicitWidth: label.implicitWidth
                implicitHeight: label.implicitHeight
                background: null
                onClicked: {
                    switch (modelData.name) {
                    case "emoji": root.emojiTapped(); break;
                    case "wishlist": root.wishlistTapped(); break;
                    case "coins": root.coinsTapped(); break;
                    case "message": root.messageTapped(); break;
                    }
                }
                contentItem: Column {
                    id: label
                    spacing: 6
                    Item {
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: button.circle
                        height: button.circle
                        Rectangle {
                            anchors.fill: parent
                            radius: width / 2
                            color: Qt.rgba(button.modelData.tint.r, button.modelData.tint.g, button.modelData.tint.b, 0.22)
                            border.color: Qt.rgba(button.modelData.tint.r, button.modelData.tint.g, button.modelData.tint.b, 0.35)
                            border.width: 1
                        }
                        RewardAssetIcon {
                            anchors.centerIn: parent
                            objectName: "railIcon_" + button.modelData.symbol
                            systemName: button.modelData.symbol
                            size: root.isCompact ? 18 : 21
                            color: "white"
                        }
                    }
                    Text {
                        anchors.horizontalCenter: parent.horizontalCenter
                        visible: !root.isCompact
                        text: button.modelData.caption
                        color: Qt.rgba(1, 1, 1, 0.75)
                        font: AppFont.styled(AppFont.Caption2, 11, AppFont.Semibold)
                        textFormat: Text.PlainText
                    }
                }
            }
        }
    }
}
