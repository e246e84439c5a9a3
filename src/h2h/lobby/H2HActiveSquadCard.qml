import QtQuick
import Ostrel.Ui
import Ostrel.Cards
import Ostrel.H2H
import Qt5Compat.GraphicalEffects as GE

// The Play tab's first card: the active squad's name and chooser, its pitch with one marker per
// slot, and formation, rating and chemistry; without a squad, what to do.
Item {
    id: root

    property QtObject lobby
    property bool compact: true
    function pick(compactValue, regularValue) { return compact ? compactValue : regularValue }

    readonly property var summary: lobby && lobby.activeSquadSummary ? lobby.activeSquadSummary
                                                                      : null
    readonly property var choices: lobby && lobby.teams ? lobby.teams : []
    readonly property var markers: lobby && lobby.pitchMarkers ? lobby.pitchMarkers : []
    readonly property bool hasSquads: !!(lobby && lobby.hasSavedTeams)

    implicitHeight: column.implicitHeight + 2 * pick(12, 16)

    H2HPanelBackground {
        anchors.fill: parent
        radius: root.pick(18, 22)
        strokeColor: Qt.rgba(1, 1, 1, 0.11)
        strokeWidth: 1
        shadows: [root.compact ? { color: Qt.rgba(0, 0, 0, 0.2), radius: 10, x: 0, y: 7 }
                               : { color: Qt.rgba(0, 0, 0, 0.26), radius: 14, x: 0, y: 10 }]
    }

    Column {
        id: column
        x: root.pick(12, 16)
        y: x
        width: root.width - 2 * x
        spacing: root.pick(12, 14)

        Item {
            width: parent.width
            height: Math.max(titles.implicitHeight, chooser.height)
            Column {
                id: titles
                anchors.left: parent.left
                anchors.right: chooser.left
                anchors.rightMargin: 12
                anchors.verticalCenter: parent.verticalCenter
                spacing: 4
                H2HText {
                    width: parent.width
                    text: "ACTIVE XI"
                    color: H2HLobbyPalette.gold
                    font: AppFont.tracked(AppFont.styled(AppFont.Caption, 12, AppFont.Heavy), 1.8)
                }
                H2HText {
                    objectName: "activeSquadName"
                    width: parent.width
                    text: root.summary ? root.summary.name : "No squad selected"
                    minimumScale: 0.74
                    font: AppFont.font(root.pick(20, 24), AppFont.Heavy)
                }
            }
            Capsule {
                id: chooser
                objectName: "squadChooser"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                enabled: root.hasSquads
                width: chooserRow.implicitWidth + 22
                height: chooserRow.implicitHeight + 16
                color: Qt.rgba(0, 0, 0, 0.24)
                strokeColor: Qt.rgba(H2HLobbyPalette.gold.r, H2HLobbyPalette.gold.g,
                                     H2HLobbyPalette.gold.b, root.hasSquads ? 0.28 : 0.1)
                strokeWidth: 1
                Accessible.role: Accessible.ButtonMenu
                Accessible.name: "CHANGE"
                Row {
                    id: chooserRow
                    anchors.centerIn: parent
                    spacing: 7
                    H2HText {
                        anchors.verticalCenter: parent.verticalCenter
                        text: "CHANGE"
                        color: Qt.rgba(1, 1, 1, root.hasSquads ? 0.88 : 0.42)
                        font: AppFont.tracked(AppFont.styled(AppFont.Caption2, 11, AppFont.Heavy),
                                              1.5)
                    }
                    SymbolIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        systemName: "chevron.down"
                        size: 10
                        color: Qt.rgba(1, 1, 1, root.hasSquads ? 0.88 : 0.42)
                    }
                }
                TapHandler {
                    gesturePolicy: TapHandler.ReleaseWithinBounds
                    onTapped: squadMenu.show(chooser)
                }
            }
        }

        Item {
            id: pitch
            objectName: "squadPitch"
            width: parent.width
            height: root.pick(196, 370)

            Item {
                id: pitchArt
                anchors.fill: parent
                layer.enabled: true
                layer.effect: GE.OpacityMask {
                    maskSource: ContinuousRectangle {
                        width: pitchArt.width
                        height: pitchArt.height
                        radius: root.pick(16, 18)
                        color: "black"
                    }
                }
                H2HAssetImage {
                    anchors.fill: parent
                    name: "h2hSquadPitchPhotoreal"
                    fillMode: DecodedImage.Fill
                    fallbackColors: [Qt.rgba(0.02, 0.10, 0.07, 1), Qt.rgba(0.02, 0.05, 0.04, 1)]
                }
                Rectangle {
                    anchors.fill: parent
                    gradient: Gradient {
                        GradientStop { position: 0; color: Qt.rgba(0, 0, 0, 0.06) }
                        GradientStop { position: 1; color: Qt.rgba(0, 0, 0, 0.66) }
                    }
                }
            }
            ContinuousRectangle {
                anchors.fill: parent
                radius: root.pick(16, 18)
                strokeColor: Qt.rgba(H2HLobbyPalette.gold.r, H2HLobbyPalette.gold.g,
                                     H2HLobbyPalette.gold.b, 0.22)
                strokeWidth: 1
            }
            Repeater {
                model: root.markers
                delegate: H2HPitchMarker {
                    required property var modelData
                    readonly property point centre: H2HLobbyFormat.markerCentre(
                        modelData.x, modelData.y, pitch.width, pitch.height, width, height,
                        root.pick(14, 28))
                    objectName: "marker_" + modelData.id
                    marker: modelData
                    compact: root.compact
                    x: centre.x - width / 2
                    y: centre.y - height / 2
                }
            }
        }

        Row {
            id: summaryRow
            x: 6
            width: parent.width - 12
            readonly property real share: (width - 2 * 21) / 3
            Repeater {
                model: [
                    { title: "Formation", color: H2HLobbyPalette.gold,
                      value: root.summary ? root.summary.formation : "-" },
                    { title: "OVR", color: H2HLobbyPalette.goldLight,
                      value: root.summary && root.summary.overall > 0
                             ? String(root.summary.overall) : "-" },
                    { title: "Chem", color: H2HLobbyPalette.green,
                      value: root.summary ? String(root.summary.chemistry) : "-" }
                ]
                delegate: Row {
                    id: cell
                    required property var modelData
                    required property int index
                    Item {
                        visible: cell.index > 0
                        width: 21
                        height: 32
                        Rectangle {
                            anchors.centerIn: parent
                            width: 1
                            height: 32
                            color: Qt.rgba(1, 1, 1, 0.1)
                        }
                    }
                    Column {
                        width: summaryRow.share
                        spacing: 4
                        H2HText {
                            width: parent.width
                            text: cell.modelData.title.toUpperCase()
                            color: cell.modelData.color
                            font: AppFont.tracked(AppFont.styled(AppFont.Caption2, 11,
                                                                 AppFont.Heavy), 1)
                        }
                        H2HText {
                            objectName: "summaryValue_" + cell.index
                            width: parent.width
                            text: cell.modelData.value
                            minimumScale: 0.72
                            font: AppFont.font(root.pick(17, 20), AppFont.Heavy)
                        }
                    }
                }
            }
        }

        H2HText {
            objectName: "squadCaption"
            visible: !root.summary
            width: parent.width
            wrapMode: Text.WordWrap
            text: root.hasSquads ? "Choose an active squad to unlock matchmaking and invites."
                                 : "Create a squad in My Team, then return here to launch matches."
            color: H2HLobbyPalette.mutedWhite
            font: AppFont.styled(AppFont.Caption, 12, AppFont.Semibold)
        }
    }

    ActionMenu {
        id: squadMenu
        objectName: "squadMenu"
        actions: root.choices.map(choice => ({ text: choice.name }))
        onTriggered: index => {
            if (root.lobby && index >= 0 && index < root.choices.length)
                root.lobby.selectSquad(root.choices[index].id);
        }
    }
}
