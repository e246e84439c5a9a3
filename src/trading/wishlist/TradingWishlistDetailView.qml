import QtQuick
import QtQuick.Controls as C
import Ostrel.Ui
import Ostrel.Trading

// Another trader's wishlist over TradingWishlistDetailViewModel, a page of the invites screen's
// navigation stack: who the trader is, the cards by player name and id, and the last error.
NavigationPage {
    id: root

    property TradingWishlistDetailViewModel model: null
    readonly property color rowBackground: "#1c1c1e"
    readonly property color secondary: Qt.rgba(0.92, 0.92, 0.96, 0.6)

    title: "Wishlist"
    barBackgroundColor: "black"

    Component.onCompleted: if (model) model.appear()
    Component.onDestruction: if (model) model.disappear()

    Rectangle {
        anchors.fill: parent
        color: "black"
    }

    Flickable {
        anchors.fill: parent
        contentHeight: sections.implicitHeight + 40
        clip: true

        Column {
            id: sections
            x: 16
            y: 20
            width: parent.width - 32
            spacing: 24

            ContinuousRectangle {
                width: parent.width
                height: who.implicitHeight + 24
                radius: 10
                color: root.rowBackground
                Column {
                    id: who
                    x: 16
                    y: 12
                    width: parent.width - 32
                    spacing: 10
                    Text {
                        objectName: "wishlistTraderName"
                        width: parent.width
                        text: root.model ? root.model.shownName : ""
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        color: "white"
                        font: AppFont.styled(AppFont.Headline, 17, AppFont.Semibold)
                    }
                    Text {
                        objectName: "wishlistTraderUserId"
                        width: parent.width
                        text: "Username: " + (root.model ? root.model.shownUserId : "")
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        color: root.secondary
                        font: AppFont.styled(AppFont.Caption, 12)
                    }
                }
            }

            Column {
                width: parent.width
                spacing: 8
                Text {
                    x: 16
                    text: "WISHLIST"
                    color: root.secondary
                    font.pixelSize: 13
                }
                ContinuousRectangle {
                    width: parent.width
                    height: items.implicitHeight
                    radius: 10
                    color: root.rowBackground
                    Column {
                        id: items
                        width: parent.width
                        Text {
                            objectName: "wishlistNoItems"
                            visible: !root.model || root.model.items.length === 0
                            x: 16
                            height: 44
                            verticalAlignment: Text.AlignVCenter
                            text: "No wishlist items shared."
                            color: root.secondary
                            font.pixelSize: 17
                        }
                        Repeater {
                            model: KeyedListModel {
                                keyName: "cardId"
                                rows: root.model ? root.model.items : []
                            }
                            delegate: Column {
                                required property var modelData
                                required property int index
                                width: items.width
                                Rectangle {
                                    visible: index > 0
                                    x: 16
                                    width: parent.width - 16
                                    height: 0.5
                                    color: Qt.rgba(1, 1, 1, 0.12)
                                }
                                Column {
                                    x: 16
                                    width: parent.width - 32
                                    topPadding: 10
                                    bottomPadding: 10
                                    spacing: 4
                                    Text {
                                        width: parent.width
                                        text: modelData.name
                                        textFormat: Text.PlainText
                                        elide: Text.ElideRight
                                        color: "white"
                                        font: AppFont.styled(AppFont.Subheadline, 15)
                                    }
                                    Text {
                                        width: parent.width
                                        text: "ID: " + modelData.cardId
                                        textFormat: Text.PlainText
                                        elide: Text.ElideRight
                                        color: root.secondary
                                        font: AppFont.styled(AppFont.Caption2, 11)
                                    }
                                }
                            }
                        }
                    }
                }
            }

            ContinuousRectangle {
                objectName: "wishlistDetailError"
                visible: root.model && root.model.errorMessage !== undefined
                width: parent.width
                height: errorText.implicitHeight + 24
                radius: 10
                color: root.rowBackground
                Text {
                    id: errorText
                    x: 16
                    y: 12
                    width: parent.width - 32
                    text: root.model && root.model.errorMessage !== undefined ? root.model.errorMessage : ""
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    color: "#ff453a"
                    font: AppFont.styled(AppFont.Footnote, 13)
                }
            }
        }
    }

    Column {
        anchors.centerIn: parent
        visible: root.model && root.model.isLoading
        spacing: 8
        ProgressSpinner { anchors.horizontalCenter: parent.horizontalCenter }
        Text {
            text: "Loading wishlist..."
            color: Qt.rgba(1, 1, 1, 0.7)
            font.pixelSize: 15
        }
    }
}
