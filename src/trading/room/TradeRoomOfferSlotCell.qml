import QtQuick
import QtQuick.Controls as C
import Ostrel.Ui
import Ostrel.Trading

// One slot of an offer column: an offered card or pack (a tile, or in the phone column a row
// with a small thumbnail), an empty place or the add control. Taps leave as signals.
Item {
    id: root

    // {type: "entry"|"empty"|"addCard"|"addPack", entry: {kind, id, count, key}}
    property var slot: ({ type: "empty" })
    property bool phone: false
    property bool isEditable: false
    property color tint: "#30d158"
    property var packInfo: function(id) { return { id: id, name: id }; }

    signal previewRequested(var entry)
    signal removeRequested(string id)
    signal addRequested()

    readonly property string type: slot && slot.type ? slot.type : "empty"
    readonly property var entry: type === "entry" ? slot.entry : null
    readonly property bool isPack: !!(entry && entry.kind === "pack")
    readonly property string countText: entry ? TradeRoomLayout.countBadge(entry, phone) : ""
    readonly property var packImageUrl: {
        if (!isPack)
            return undefined;
        const info = packInfo(entry.id);
        return info && info.imageUrl ? info.imageUrl : undefined;
    }

    function tinted(alpha) { return Qt.rgba(tint.r, tint.g, tint.b, alpha); }

    implicitHeight: phone ? 78 : 150
    clip: true

    ContinuousRectangle {
        anchors.fill: parent
        radius: 18
        color: Qt.rgba(0, 0, 0, 0.22)
        strokeColor: Qt.rgba(1, 1, 1, 0.08)
        strokeWidth: 1
    }

    // An empty place.
    Column {
        anchors.centerIn: parent
        visible: root.type === "empty"
        spacing: root.phone ? 6 : 8
        SymbolIcon {
            anchors.horizontalCenter: parent.horizontalCenter
            systemName: "sparkles"
            size: root.phone ? 12 : 14
            color: Qt.rgba(1, 1, 1, root.phone ? 0.16 : 0.18)
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: qsTr("Empty")
            color: Qt.rgba(1, 1, 1, root.phone ? 0.2 : 0.22)
            font: AppFont.styled(AppFont.Caption2, 11, AppFont.Semibold)
        }
    }

    // The add control.
    C.AbstractButton {
        objectName: root.type === "addCard" ? "addCardSlot" : "addPackSlot"
        anchors.fill: parent
        visible: root.type === "addCard" || root.type === "addPack"
        enabled: visible
        background: null
        onClicked: root.addRequested()
        contentItem: Item {
            Grid {
                anchors.centerIn: root.phone ? undefined : parent
                anchors.verticalCenter: root.phone ? parent.verticalCenter : undefined
                x: root.phone ? 12 : 0
                columns: root.phone ? 2 : 1
                spacing: 10
                horizontalItemAlignment: Grid.AlignHCenter
                verticalItemAlignment: Grid.AlignVCenter
                Item {
                    width: root.phone ? 34 : 44
                    height: width
                    Rectangle {
                        anchors.fill: parent
                        radius: width / 2
                        color: root.tinted(0.2)
                        border.color: root.tinted(0.35)
                        border.width: 1
                    }
                    SymbolIcon {
                        anchors.centerIn: parent
                        systemName: "plus"
                        size: root.phone ? 14 : 18
                        color: "white"
                    }
                }
                Text {
                    width: root.phone ? Math.min(implicitWidth, root.width - 12 - 34 - 10 - 6) : implicitWidth
                    text: root.type === "addPack" ? "Add Pack" : "Add Card"
                    color: Qt.rgba(1, 1, 1, root.phone ? 0.8 : 0.75)
                    font: AppFont.styled(AppFont.Caption, 12, AppFont.Semibold)
                    fontSizeMode: root.phone ? Text.HorizontalFit : Text.FixedSize
                    minimumPixelSize: 9
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    textFormat: Text.PlainText
                }
            }
        }
    }

    // An offered entry: the regular column's tile.
    Item {
        anchors.fill: parent
        anchors.margins: 10
        visible: !root.phone && root.entry !== null

        C.AbstractButton {
            objectName: "entryTile_" + (root.entry ? root.entry.key : "")
            anchors.fill: parent
            enabled: parent.visible
            background: null
            onClicked: root.previewRequested(root.entry)
            contentItem: Item {
                Loader {
                    anchors.fill: parent
                    active: !root.phone && root.entry !== null
                    sourceComponent: root.isPack ? packTile : cardTile
                }
            }
        }
        Capsule {
            anchors.left: parent.left
            anchors.bottom: parent.bottom
            anchors.margins: 8
            visible: root.countText !== ""
            width: tileCount.implicitWidth + 16
            height: tileCount.implicitHeight + 10
            color: Qt.rgba(0, 0, 0, 0.28)
            strokeColor: Qt.rgba(1, 1, 1, 0.1)
            strokeWidth: 1
            Text {
                id: tileCount
                anchors.centerIn: parent
                text: root.countText
                color: "white"
                font: AppFont.styled(AppFont.Caption, 12, AppFont.Bold)
                textFormat: Text.PlainText
            }
        }
        C.AbstractButton {
            objectName: "remove_" + (root.entry ? root.entry.key : "")
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.margins: 8
            visible: root.isEditable
            enabled: parent.visible && root.isEditable
            width: 30
            height: 30
            onClicked: root.removeRequested(root.entry.id)
            background: Rectangle {
                radius: 15
                color: Qt.rgba(1, 0.271, 0.227, 0.28)
                border.color: Qt.rgba(1, 1, 1, 0.1)
                border.width: 1
            }
            contentItem: Item {
                SymbolIcon {
                    anchors.centerIn: parent
                    systemName: "xmark"
                    size: 12
                    color: Qt.rgba(1, 1, 1, 0.95)
                }
            }
        }
    }

    // An offered entry: the phone column's row.
    Row {
        x: 10
        anchors.verticalCenter: parent.verticalCenter
        visible: root.phone && root.entry !== null
        spacing: 10

        C.AbstractButton {
            objectName: "entryTile_" + (root.entry ? root.entry.key : "")
            anchors.verticalCenter: parent.verticalCenter
            enabled: parent.visible
            width: root.isPack ? 52 : 44
            height: root.isPack ? 52 : 62
            background: null
            onClicked: root.previewRequested(root.entry)
            contentItem: Item {
                Loader {
                    anchors.fill: parent
                    active: root.phone && root.entry !== null
                    sourceComponent: root.isPack ? packTile : cardTile
                }
                Capsule {
                    anchors.right: parent.right
                    anchors.bottom: parent.bottom
                    anchors.margins: 6
                    visible: root.countText !== ""
                    width: rowCount.implicitWidth + 14
                    height: rowCount.implicitHeight + 10
                    color: Qt.rgba(0, 0, 0, 0.35)
                    strokeColor: Qt.rgba(1, 1, 1, 0.1)
                    strokeWidth: 1
                    Text {
                        id: rowCount
                        anchors.centerIn: parent
                        text: root.countText
                        color: "white"
                        font: AppFont.styled(AppFont.Caption2, 11, AppFont.Bold)
                        textFormat: Text.PlainText
                    }
                }
            }
        }
        C.AbstractButton {
            objectName: "remove_" + (root.entry ? root.entry.key : "")
            anchors.verticalCenter: parent.verticalCenter
            visible: root.isEditable
            enabled: parent.visible && root.isEditable
            width: 30
            height: 30
            onClicked: root.removeRequested(root.entry.id)
            background: Rectangle {
                radius: 15
                color: Qt.rgba(1, 0.271, 0.227, 0.22)
            }
            contentItem: Item {
                SymbolIcon {
                    anchors.centerIn: parent
                    systemName: "xmark"
                    size: 11
                    color: Qt.rgba(1, 1, 1, 0.92)
                }
            }
        }
        Rectangle {
            anchors.verticalCenter: parent.verticalCenter
            visible: !root.isEditable
            width: 30
            height: 30
            radius: 15
            opacity: 0.35
            color: Qt.rgba(1, 1, 1, 0.06)
            border.color: Qt.rgba(1, 1, 1, 0.08)
            border.width: 1
        }
    }

    Component {
        id: cardTile
        Item {
            CardThumbnail {
                anchors.fill: parent
                cardId: root.entry ? root.entry.id : ""
                fill: true
                radius: 14
                showsRating: true
            }
            ContinuousRectangle {
                anchors.fill: parent
                radius: 14
                strokeColor: Qt.rgba(1, 1, 1, 0.1)
                strokeWidth: 1
            }
        }
    }
    Component {
        id: packTile
        Item {
            PackThumbnail {
                anchors.fill: parent
                imageUrl: root.packImageUrl
            }
            ContinuousRectangle {
                anchors.fill: parent
                radius: 14
                strokeColor: Qt.rgba(1, 1, 1, 0.1)
                strokeWidth: 1
            }
        }
    }
}
