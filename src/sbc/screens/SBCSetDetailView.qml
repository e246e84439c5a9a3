import QtQuick
import QtQuick.Layouts
import Ostrel.Ui
import Ostrel.Cards
import Ostrel.Sbc

// One SBC set: the hero card (tag, counts, name, subtitle, reward, progress, banner and reward
// stack) and the squads under "Challenges". An open squad of a running set opens its builder in
// a cover; the back button hands the screen back.
Item {
    id: root

    required property QtObject model
    // Tablet: the pad layout; wide: a regular-width window that is not a tablet.
    readonly property bool tablet: width >= 700
    readonly property bool wide: !tablet && WindowMetrics.window !== null && WindowMetrics.isRegularWidth
    readonly property bool phone: !tablet && !wide
    readonly property real artSide: tablet ? 230 : wide ? 142 : 130
    readonly property color green: "#34C759"

    function pick(pad, other) { return tablet ? pad : other }

    SBCMySquadBackdrop {
        anchors.fill: parent
        accent: root.model.accent
    }

    ColumnLayout {
        objectName: "sbcSetContent"
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.topMargin: WindowMetrics.safeAreaTop + (root.tablet ? 24 : 36)
        anchors.bottomMargin: WindowMetrics.safeAreaBottom + 12
        width: Math.min(parent.width, 1220)
        spacing: root.pick(12, 10)

        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 16
            Layout.rightMargin: 16
            Layout.topMargin: 4
            spacing: 12
            Item {
                objectName: "sbcSetBackButton"
                implicitWidth: backIcon.width + 20
                implicitHeight: backIcon.height + 20
                MaterialBackground {
                    anchors.fill: parent
                    radius: width / 2
                }
                Rectangle {
                    anchors.fill: parent
                    radius: width / 2
                    color: "transparent"
                    border.color: Qt.rgba(1, 1, 1, 0.12)
                }
                SymbolIcon {
                    id: backIcon
                    anchors.centerIn: parent
                    systemName: "chevron.left"
                    size: 16
                    color: "white"
                }
                MouseArea {
                    anchors.fill: parent
                    onClicked: root.model.dismiss()
                }
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2
                Text {
                    Layout.fillWidth: true
                    text: root.model.name
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    color: "white"
                    font: AppFont.font(18, AppFont.Heavy)
                }
                Text {
                    Layout.fillWidth: true
                    visible: root.model.subtitle !== ""
                    text: root.model.subtitle
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    color: Qt.rgba(1, 1, 1, 0.55)
                    font: AppFont.font(11, AppFont.Regular)
                }
            }
        }

        Flickable {
            Layout.fillWidth: true
            Layout.fillHeight: true
            contentHeight: column.implicitHeight + root.pick(4, 2) + root.pick(34, 24)
            clip: true
            boundsBehavior: Flickable.StopAtBounds

            ColumnLayout {
                id: column
                x: root.pick(20, 16)
                y: root.pick(4, 2)
                width: parent.width - 2 * root.pick(20, 16)
                spacing: root.pick(18, 12)

                // The hero card.
                Item {
                    objectName: "sbcSetHero"
                    Layout.fillWidth: true
                    implicitHeight: Math.max(heroRow.implicitHeight,
                                             root.tablet ? 360 : root.wide ? 232 : 220)
                    SBCChallengeCardBackground {
                        anchors.fill: parent
                        accent: root.model.accent
                        completed: root.model.isSetComplete
                        isPad: root.tablet
                    }
                    RowLayout {
                        id: heroRow
                        anchors.fill: parent
                        spacing: root.pick(22, 9)

                        ColumnLayout {
                            Layout.fillWidth: true
                            Layout.fillHeight: true
                            Layout.topMargin: root.pick(34, 18)
                            Layout.bottomMargin: root.pick(34, 18)
                            Layout.leftMargin: root.pick(34, 18)
                            spacing: root.pick(15, 9)
                            RowLayout {
                                Layout.fillWidth: true
                                spacing: 7
                                Text {
                                    objectName: "sbcSetTag"
                                    textFormat: Text.PlainText
                                    text: root.model.tagText
                                    color: root.model.isSetComplete ? root.green : root.model.accent
                                    font.family: AppFont.font(root.pick(15, 10), AppFont.Heavy).family
                                    font.pixelSize: root.pick(15, 10)
                                    font.weight: Font.Black
                                    font.letterSpacing: 1.1
                                }
                                Item { Layout.fillWidth: true }
                                Text {
                                    objectName: "sbcSetCount"
                                    textFormat: Text.PlainText
                                    text: root.model.countText
                                    color: "white"
                                    font: AppFont.font(root.pick(22, 13), AppFont.Heavy)
                                }
                            }
                            Text {
                                Layout.fillWidth: true
                                text: root.model.name
                                textFormat: Text.PlainText
                                wrapMode: Text.Wrap
                                maximumLineCount: 2
                                elide: Text.ElideRight
                                fontSizeMode: Text.Fit
                                minimumPixelSize: Math.round(font.pixelSize * 0.62)
                                color: "white"
                                font: AppFont.font(root.tablet ? 44 : root.wide ? 29 : 25, AppFont.Heavy)
                            }
                            Text {
                                Layout.fillWidth: true
                                text: root.model.heroSubtitle
                                textFormat: Text.PlainText
                                wrapMode: Text.Wrap
                                maximumLineCount: 3
                                elide: Text.ElideRight
                                fontSizeMode: Text.HorizontalFit
                                minimumPixelSize: Math.round(font.pixelSize * 0.72)
                                color: Qt.rgba(1, 1, 1, 0.72)
                                font: AppFont.font(root.pick(21, 14), AppFont.Semibold)
                            }
                            Item { Layout.fillHeight: true }
                            ColumnLayout {
                                Layout.fillWidth: true
                                spacing: 8
                                SBCRewardBadges {
                                    visible: !root.phone
                                    rewards: root.model.setReward
                                    accent: root.model.accent
                                    isPad: root.tablet
                                }
                                SBCProgressBar {
                                    objectName: "sbcSetProgress"
                                    Layout.fillWidth: true
                                    Layout.preferredHeight: root.pick(10, 7)
                                    progress: root.model.progress
                                    tint: root.model.isSetComplete ? root.green : root.model.accent
                                }
                                Text {
                                    objectName: "sbcSetProgressText"
                                    textFormat: Text.PlainText
                                    text: root.model.progressText
                                    color: Qt.rgba(1, 1, 1, 0.58)
                                    font: AppFont.font(root.pick(15, 11), AppFont.Semibold)
                                }
                            }
                        }

                        Item {
                            Layout.preferredWidth: root.artSide + 20
                            Layout.preferredHeight: root.artSide + 20
                            ContinuousRectangle {
                                anchors.fill: parent
                                radius: width / 2
                                color: Qt.rgba(0, 0, 0, 0.58)
                                strokeColor: Qt.rgba(1, 1, 1, 0.08)
                                strokeWidth: 1
                                shadows: [{color: Qt.rgba(root.model.accent.r, root.model.accent.g,
                                                          root.model.accent.b, 0.26),
                                           radius: 18, x: 0, y: 0}]
                            }
                            Shadowed {
                                anchors.centerIn: parent
                                width: root.artSide * 0.72
                                height: root.artSide
                                shadows: [{color: Qt.rgba(0, 0, 0, 0.52), radius: 10, x: 0, y: 8}]
                                SBCBannerImage {
                                    width: root.artSide * 0.72
                                    height: root.artSide
                                    url: root.model.bannerUrl
                                    fallbackCardId: root.model.rewardCardId
                                }
                            }
                        }

                        SBCRewardStack {
                            Layout.preferredWidth: root.pick(84, 58)
                            Layout.rightMargin: root.pick(24, 12)
                            rewards: root.model.setReward
                            fallbackCardId: root.model.rewardCardId
                            accent: root.model.accent
                            compact: root.phone
                            isPad: root.tablet
                        }
                    }
                }

                // The squads.
                ColumnLayout {
                    objectName: "sbcSetSquads"
                    Layout.fillWidth: true
                    spacing: root.pick(14, 10)
                    RowLayout {
                        Layout.fillWidth: true
                        Text {
                            text: root.model.texts.challenges
                            textFormat: Text.PlainText
                            color: Qt.rgba(1, 1, 1, 0.84)
                            font: AppFont.font(root.pick(18, 13), AppFont.Heavy)
                        }
                        Item { Layout.fillWidth: true }
                        Text {
                            objectName: "sbcSetHeadingCount"
                            text: root.model.headingCountText
                            textFormat: Text.PlainText
                            color: root.model.accent
                            font: AppFont.font(root.pick(17, 12), AppFont.Heavy)
                        }
                    }
                    GridLayout {
                        Layout.fillWidth: true
                        columns: root.tablet ? 2 : 1
                        columnSpacing: 16
                        rowSpacing: root.pick(16, 10)
                        Repeater {
                            model: root.model.squadRowModel
                            delegate: SBCSquadTile {
                                required property var modelData
                                objectName: "sbcSquad_" + modelData.id
                                Layout.fillWidth: true
                                Layout.minimumWidth: 10
                                squad: modelData
                                accent: root.model.accent
                                tablet: root.tablet
                                MouseArea {
                                    anchors.fill: parent
                                    enabled: !parent.squad.disabled
                                    onClicked: root.model.openSquad(parent.squad.id)
                                }
                            }
                        }
                    }
                }
            }
        }
    }

    FullScreenCover {
        objectName: "sbcBuilderCover"
        visible: !!(root.model && root.model.builder)
        ScreenLoader {
            id: builderLoader
            anchors.fill: parent
            screenModel: root.model ? root.model.builder : null
            sourceComponent: SBCSquadBuilderView {
                model: builderLoader.held
            }
        }
    }
}
