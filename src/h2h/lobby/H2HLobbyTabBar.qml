import QtQuick
import Ostrel.Ui
import Ostrel.H2H

// The lobby's tab bar: Play and History, then the invites button.
Item {
    id: root

    property string selectedTab: "play"
    property string historyBadge
    property int inviteCount: 0
    property bool compact: true
    function pick(compactValue, regularValue) { return compact ? compactValue : regularValue }

    signal tabSelected(string tab)
    signal invitesClicked()

    readonly property real inner: pick(8, 10)
    implicitHeight: tabsRow.implicitHeight + 2 * inner

    ContinuousRectangle {
        anchors.fill: parent
        radius: root.pick(18, 22)
        fillGradient: UnitLinearGradient {
            startPoint: Qt.point(0, 0)
            endPoint: Qt.point(1, 1)
            GradientStop {
                position: 0
                color: Qt.rgba(H2HLobbyPalette.backdropTop.r, H2HLobbyPalette.backdropTop.g,
                               H2HLobbyPalette.backdropTop.b, 0.96)
            }
            GradientStop {
                position: 1
                color: Qt.rgba(H2HLobbyPalette.backdropBottom.r, H2HLobbyPalette.backdropBottom.g,
                               H2HLobbyPalette.backdropBottom.b, 0.96)
            }
        }
        strokeColor: Qt.rgba(1, 1, 1, 0.08)
        strokeWidth: 1
    }

    Row {
        id: tabsRow
        x: root.inner
        y: root.inner
        width: root.width - 2 * root.inner
        spacing: root.pick(6, 10)
        readonly property real tabWidth: (width - invitesButton.width - 2 * spacing) / 2

        Repeater {
            model: [
                { tab: "play", title: "Play", symbol: "play.fill", accent: H2HLobbyPalette.gold },
                { tab: "history", title: "History", symbol: "clock.arrow.circlepath",
                  accent: H2HLobbyPalette.green }
            ]
            delegate: Item {
                id: tabButton

                required property var modelData
                readonly property bool selected: root.selectedTab === modelData.tab
                readonly property color accent: modelData.accent
                readonly property string badge: modelData.tab === "history" ? root.historyBadge : ""

                objectName: "tab_" + modelData.tab
                width: tabsRow.tabWidth
                height: tabRow.implicitHeight + 2 * root.pick(10, 14)
                Accessible.role: Accessible.Button
                Accessible.name: modelData.title

                ContinuousRectangle {
                    anchors.fill: parent
                    radius: root.pick(14, 16)
                    fillGradient: tabButton.selected ? selectedFill : otherFill
                    strokeColor: tabButton.selected
                                 ? Qt.rgba(tabButton.accent.r, tabButton.accent.g,
                                           tabButton.accent.b, root.pick(0.22, 0.32))
                                 : Qt.rgba(1, 1, 1, 0.06)
                    strokeWidth: 1
                    UnitLinearGradient {
                        id: selectedFill
                        startPoint: Qt.point(0, 0.5)
                        endPoint: Qt.point(1, 0.5)
                        GradientStop {
                            position: 0
                            color: tabButton.modelData.tab === "play"
                                   ? Qt.rgba(H2HLobbyPalette.gold.r, H2HLobbyPalette.gold.g,
                                             H2HLobbyPalette.gold.b, 0.88)
                                   : Qt.rgba(H2HLobbyPalette.green.r, H2HLobbyPalette.green.g,
                                             H2HLobbyPalette.green.b, 0.86)
                        }
                        GradientStop {
                            position: 1
                            color: tabButton.modelData.tab === "play"
                                   ? Qt.rgba(H2HLobbyPalette.goldLight.r,
                                             H2HLobbyPalette.goldLight.g,
                                             H2HLobbyPalette.goldLight.b, 0.58)
                                   : Qt.rgba(H2HLobbyPalette.gold.r, H2HLobbyPalette.gold.g,
                                             H2HLobbyPalette.gold.b, 0.42)
                        }
                    }
                    UnitLinearGradient {
                        id: otherFill
                        GradientStop { position: 0; color: Qt.rgba(1, 1, 1, 0.05) }
                        GradientStop { position: 1; color: Qt.rgba(1, 1, 1, 0.02) }
                    }
                }
                Row {
                    id: tabRow
                    anchors.centerIn: parent
                    width: Math.min(implicitWidth, parent.width - 2 * root.pick(2, 0))
                    spacing: root.pick(5, 8)
                    SymbolIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        systemName: tabButton.modelData.symbol
                        size: root.pick(12, 14)
                        color: tabButton.selected
                               ? H2HLobbyPalette.ink
                               : Qt.rgba(tabButton.accent.r, tabButton.accent.g,
                                         tabButton.accent.b, 0.88)
                    }
                    H2HText {
                        anchors.verticalCenter: parent.verticalCenter
                        text: tabButton.modelData.title
                        minimumScale: 0.9
                        color: tabButton.selected ? H2HLobbyPalette.ink : Qt.rgba(1, 1, 1, 0.86)
                        font: AppFont.font(root.pick(12, 15), AppFont.Heavy)
                    }
                    Capsule {
                        objectName: "tabBadge"
                        anchors.verticalCenter: parent.verticalCenter
                        visible: tabButton.badge !== ""
                        width: badgeLabel.implicitWidth + 2 * root.pick(5, 6)
                        height: badgeLabel.implicitHeight + 6
                        color: tabButton.selected
                               ? Qt.rgba(0, 0, 0, 0.1)
                               : Qt.rgba(tabButton.accent.r, tabButton.accent.g,
                                         tabButton.accent.b, 0.14)
                        H2HText {
                            id: badgeLabel
                            objectName: "tabBadgeText"
                            anchors.centerIn: parent
                            text: tabButton.badge
                            color: tabButton.selected ? H2HLobbyPalette.ink : tabButton.accent
                            font: AppFont.styled(AppFont.Caption2, 11, AppFont.Black)
                        }
                    }
                }
                TapHandler {
                    gesturePolicy: TapHandler.ReleaseWithinBounds
                    onTapped: root.tabSelected(tabButton.modelData.tab)
                }
            }
        }

        Item {
            id: invitesButton
            objectName: "invitesButton"
            width: root.pick(48, 58)
            height: bell.implicitHeight
            Accessible.role: Accessible.Button
            Accessible.name: H2HLobbyFormat.invitesButtonName(root.inviteCount)
            H2HInvitesBell {
                id: bell
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                count: root.inviteCount
                compact: root.compact
            }
            TapHandler {
                gesturePolicy: TapHandler.ReleaseWithinBounds
                onTapped: root.invitesClicked()
            }
        }
    }
}
