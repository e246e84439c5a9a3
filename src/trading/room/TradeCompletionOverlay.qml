import QtQuick
import Ostrel.Ui
import Ostrel.Cards
import Ostrel.Trading
import Qt5Compat.GraphicalEffects as GE

// The full-screen celebration of a completed trade: "YOU SENT" on the left, "YOU RECEIVED" on
// the right, staged on a fixed timeline from the moment it is shown. Entries are
// {kind ("card" or "pack"), id, count}; `packInfo(id)` answers {id, name, imageUrl} or null,
// `playerName(id)` a card's display name. It has no controls and takes every touch.
Item {
    id: root

    property var leftEntries: []
    property var rightEntries: []
    property real leftCoins: 0
    property real rightCoins: 0
    property var packInfo: null
    property var playerName: null

    readonly property var palette: ({
        red: "#ff453a", green: "#30d158", orange: "#ff9f0a", yellow: "#ffd60a",
        cyan: "#64d2ff", purple: "#bf5af2"
    })
    readonly property var layout: timeline.layoutFor(width)

    function entryName(entry) {
        if (!entry)
            return "";
        if (entry.kind === "pack") {
            const info = typeof root.packInfo === "function" ? root.packInfo(entry.id) : null;
            return info && info.name ? info.name : entry.id;
        }
        const name = typeof root.playerName === "function" ? root.playerName(entry.id) : "";
        return name ? name : entry.id;
    }

    TradeCompletionTimeline {
        id: timeline
        leftCount: root.leftEntries ? root.leftEntries.length : 0
        rightCount: root.rightEntries ? root.rightEntries.length : 0
        leftCoins: root.leftCoins
        rightCoins: root.rightCoins
    }

    // Nothing below the celebration can be reached while it plays.
    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.AllButtons
    }

    ContinuousRectangle {
        objectName: "completionBackdrop"
        anchors.fill: parent
        fillGradient: UnitLinearGradient {
            startPoint: Qt.point(0, 0)
            endPoint: Qt.point(1, 1)
            GradientStop { position: 0; color: Qt.rgba(0.02, 0.04, 0.12, 1) }
            GradientStop { position: 0.5; color: Qt.rgba(0.06, 0.02, 0.18, 1) }
            GradientStop { position: 1; color: Qt.rgba(0, 0, 0.08, 1) }
        }
    }

    ContinuousRectangle {
        objectName: "completionRing"
        readonly property real diameter: timeline.ringDiameterFraction * root.width
        visible: timeline.phase >= 1 && diameter > 0
        width: diameter
        height: diameter
        x: (root.width - diameter) / 2
        y: (root.height - diameter) / 2
        radius: diameter / 2
        opacity: timeline.ringOpacity
        strokeWidth: 2
        strokeGradient: UnitLinearGradient {
            GradientStop { position: 0; color: Qt.rgba(0.39, 0.82, 1, 0.4) }
            GradientStop { position: 0.5; color: Qt.rgba(0.75, 0.35, 0.95, 0.3) }
            GradientStop { position: 1; color: Qt.rgba(0.39, 0.82, 1, 0) }
        }
    }

    TradeParticleField {
        objectName: "completionParticles"
        anchors.fill: parent
        visible: timeline.phase >= 2
        opacity: timeline.contentOpacity
        phase: timeline.particlePhase
        bounds: Qt.size(root.width, root.height)
        particleCount: 30
    }

    Repeater {
        model: [
            { side: "left", label: "YOU SENT" },
            { side: "right", label: "YOU RECEIVED" }
        ]
        delegate: Column {
            id: column

            required property var modelData
            readonly property bool leftSide: modelData.side === "left"
            readonly property var entries: (leftSide ? root.leftEntries : root.rightEntries) || []
            readonly property real coins: leftSide ? root.leftCoins : root.rightCoins
            readonly property var reveal: leftSide ? timeline.leftReveal : timeline.rightReveal
            readonly property real maxWidth: root.layout.columnMaxWidthFraction * root.width

            objectName: leftSide ? "completionLeftColumn" : "completionRightColumn"
            visible: timeline.phase >= 2
            opacity: timeline.contentOpacity
            width: Math.min(maxWidth, Math.max(sideLabel.implicitWidth,
                                               pill.visible ? pill.width : 0,
                                               root.layout.tileWidth))
            x: (leftSide ? 0.25 : 0.75) * root.width - width / 2
            y: 0.55 * root.height - height / 2
            spacing: 0

            Text {
                textFormat: Text.PlainText
                id: sideLabel
                anchors.horizontalCenter: parent.horizontalCenter
                width: Math.min(implicitWidth, column.maxWidth)
                text: column.modelData.label
                color: column.leftSide ? root.palette.red : root.palette.green
                readonly property font labelFont: AppFont.font(13, AppFont.Heavy)
                font.family: labelFont.family
                font.pixelSize: labelFont.pixelSize
                font.weight: labelFont.weight
                font.letterSpacing: 2
                elide: Text.ElideRight
                horizontalAlignment: Text.AlignHCenter
            }
            Item { width: 1; height: 8 }
            Item {
                width: parent.width
                height: pill.visible ? pill.height + 8 : 0
                Rectangle {
                    id: pill
                    objectName: column.leftSide ? "completionLeftCoins" : "completionRightCoins"
                    visible: column.coins >= 1
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: Math.min(pillRow.implicitWidth + 20, column.maxWidth)
                    height: pillRow.implicitHeight + 10
                    radius: height / 2
                    color: Qt.rgba(0, 0, 0, 0.5)
                    Row {
                        id: pillRow
                        anchors.centerIn: parent
                        spacing: 4
                        CoinAssetImage {
                            anchors.verticalCenter: parent.verticalCenter
                            size: 18
                        }
                        Text {
                            textFormat: Text.PlainText
                            objectName: "coinTick"
                            anchors.verticalCenter: parent.verticalCenter
                            text: column.leftSide ? timeline.coinTextLeft : timeline.coinTextRight
                            color: column.leftSide ? root.palette.orange : root.palette.green
                            font: AppFont.font(16, AppFont.Bold)
                        }
                    }
                }
            }
            Column {
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 8
                Repeater {
                    model: column.entries
                    delegate: Column {
                        id: tile

                        required property var modelData
                        required property int index
                        readonly property real shown: index < column.reveal.length ? column.reveal[index] : 0

                        objectName: "completionTile"
                        anchors.horizontalCenter: parent.horizontalCenter
                        spacing: 4
                        opacity: Math.max(0, Math.min(1, shown))
                        scale: 0.5 + 0.5 * shown

                        Item {
                            anchors.horizontalCenter: parent.horizontalCenter
                            width: root.layout.tileWidth
                            height: root.layout.tileHeight

                            ContinuousRectangle {
                                anchors.fill: parent
                                radius: 8
                                color: "black"
                                shadows: [{ color: Qt.rgba(tile.modelData.kind === "pack" ? 0.75 : 0.39,
                                                           tile.modelData.kind === "pack" ? 0.35 : 0.82,
                                                           tile.modelData.kind === "pack" ? 0.95 : 1, 0.3),
                                            radius: 6, x: 0, y: 0 }]
                            }
                            CardThumbnail {
                                anchors.fill: parent
                                visible: tile.modelData.kind !== "pack"
                                cardId: tile.modelData.kind !== "pack" ? tile.modelData.id : ""
                                fill: true
                                radius: 8
                                showsRating: true
                            }
                            TradePackCardView {
                                visible: tile.modelData.kind === "pack"
                                packId: tile.modelData.kind === "pack" ? tile.modelData.id : ""
                                info: visible && typeof root.packInfo === "function"
                                      ? root.packInfo(tile.modelData.id) : null
                                size: Qt.size(root.layout.tileWidth, root.layout.tileHeight)
                                layer.enabled: true
                                layer.effect: GE.OpacityMask {
                                    maskSource: ContinuousRectangle {
                                        width: root.layout.tileWidth
                                        height: root.layout.tileHeight
                                        radius: 8
                                        color: "black"
                                    }
                                }
                            }
                        }
                        Row {
                            anchors.horizontalCenter: parent.horizontalCenter
                            spacing: 2
                            Text {
                                objectName: "tileName"
                                width: Math.min(implicitWidth, column.maxWidth
                                                - (countText.visible ? countText.implicitWidth + 2 : 0))
                                text: root.entryName(tile.modelData)
                                textFormat: Text.PlainText
                                maximumLineCount: 1
                                elide: Text.ElideRight
                                color: "white"
                                font: AppFont.font(11, AppFont.Semibold)
                            }
                            Text {
                                textFormat: Text.PlainText
                                id: countText
                                objectName: "tileCount"
                                visible: tile.modelData.count >= 2
                                text: "×" + tile.modelData.count
                                color: root.palette.yellow
                                font: AppFont.font(10, AppFont.Bold)
                            }
                        }
                    }
                }
            }
        }
    }

    Rectangle {
        objectName: "completionDivider"
        visible: timeline.phase >= 2
        opacity: timeline.contentOpacity
        width: 1
        height: 0.6 * root.height
        x: 0.5 * root.width - 0.5
        y: 0.55 * root.height - height / 2
        gradient: Gradient {
            GradientStop { position: 0; color: "transparent" }
            GradientStop { position: 0.5; color: Qt.rgba(1, 1, 1, 0.2) }
            GradientStop { position: 1; color: "transparent" }
        }
    }

    Item {
        objectName: "completionArrows"
        visible: timeline.phase >= 2
        opacity: timeline.contentOpacity
        width: arrows.implicitWidth + 24
        height: arrows.implicitHeight + 12
        x: 0.5 * root.width - width / 2
        y: 0.35 * root.height - height / 2
        MaterialBackground {
            anchors.fill: parent
            radius: height / 2
        }
        Row {
            id: arrows
            anchors.centerIn: parent
            spacing: 8
            SymbolIcon { systemName: "arrow.left"; size: 18; color: root.palette.green }
            SymbolIcon { systemName: "arrow.right"; size: 18; color: root.palette.red }
        }
    }

    Shadowed {
        objectName: "completionTitle"
        visible: timeline.phase >= 1
        opacity: timeline.titleOpacity
        x: 0.5 * root.width - width / 2
        y: 0.13 * root.height - height / 2
        shadows: [{ color: Qt.rgba(0.39, 0.82, 1, 0.5), radius: 20, x: 0, y: 0 },
                  { color: "black", radius: 4, x: 0, y: 0 }]
        Column {
            spacing: 4
            GradientText {
                anchors.horizontalCenter: parent.horizontalCenter
                text: "TRADE"
                font: AppFont.font(root.layout.tradeTitleSize, AppFont.Black)
                gradient: UnitLinearGradient {
                    startPoint: Qt.point(0, 0.5)
                    endPoint: Qt.point(1, 0.5)
                    GradientStop { position: 0; color: "#ffd60a" }
                    GradientStop { position: 1; color: Qt.rgba(1, 0.85, 0.3, 1) }
                }
            }
            GradientText {
                anchors.horizontalCenter: parent.horizontalCenter
                text: "COMPLETE"
                font: AppFont.font(root.layout.completeTitleSize, AppFont.Heavy)
                gradient: UnitLinearGradient {
                    startPoint: Qt.point(0, 0.5)
                    endPoint: Qt.point(1, 0.5)
                    GradientStop { position: 0; color: "white" }
                    GradientStop { position: 1; color: Qt.rgba(0.75, 0.85, 1, 1) }
                }
            }
        }
    }

    Shadowed {
        objectName: "completionCheck"
        visible: timeline.showCheck
        opacity: timeline.checkOpacity
        x: 0.5 * root.width - width / 2
        y: 0.9 * root.height - height / 2
        shadows: [{ color: Qt.rgba(0.19, 0.82, 0.35, 0.6), radius: 16, x: 0, y: 0 }]
        Item {
            width: root.layout.checkSize
            height: root.layout.checkSize
            // The seal's cut-out check shows the white below it.
            Rectangle {
                anchors.centerIn: parent
                width: parent.width * 0.5
                height: width
                radius: width / 2
                color: "white"
            }
            SymbolIcon {
                anchors.centerIn: parent
                systemName: "checkmark.seal.fill"
                size: root.layout.checkSize
                color: root.palette.green
            }
        }
    }
}
