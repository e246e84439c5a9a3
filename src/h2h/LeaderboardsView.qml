import QtQuick
import Ostrel.Ui
import Qt5Compat.GraphicalEffects as GE

// The leaderboards screen: a fixed header with the close and refresh buttons over a scrolling
// column of the hero card, the five tabs, the selected board's card and the "Your Rank" card.
// Everything shown comes from the LeaderboardsViewModel in `model`.
Item {
    id: root

    property QtObject model
    // The tablet idiom: a window at least 700 points wide.
    readonly property bool isTablet: width >= 700
    readonly property real sideSpace: isTablet ? 34 : 18
    readonly property color accent: model ? model.accentColor : "white"

    Component.onCompleted: if (model) model.appear()
    Component.onDestruction: if (model) model.disappear()

    LeaderboardsBackdrop {
        anchors.fill: parent
    }

    Item {
        id: header
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.topMargin: WindowMetrics.safeAreaTop
        height: 12 + 48 + 8

        Rectangle {
            anchors.fill: parent
            color: Qt.rgba(0, 0, 0, 0.001)
        }
        ContinuousRectangle {
            id: closeButton
            objectName: "leaderboardsClose"
            anchors.left: parent.left
            anchors.leftMargin: root.sideSpace
            y: 12
            width: 48
            height: 48
            radius: 24
            color: Qt.rgba(0, 0, 0, 0.46)
            strokeColor: Qt.rgba(1, 1, 1, 0.13)
            strokeWidth: 1
            SymbolIcon {
                anchors.centerIn: parent
                systemName: "xmark"
                size: 17
                color: "white"
            }
            TapHandler { gesturePolicy: TapHandler.ReleaseWithinBounds; onTapped: root.model.close() }
        }
        Column {
            anchors.left: closeButton.right
            anchors.leftMargin: 14
            anchors.right: refreshButton.left
            anchors.rightMargin: 14
            anchors.verticalCenter: closeButton.verticalCenter
            spacing: 3
            Text {
                width: parent.width
                text: (root.model ? root.model.texts.title : "")
                color: "white"
                font: AppFont.font(30, AppFont.Black)
                maximumLineCount: 1
                elide: Text.ElideRight
                textFormat: Text.PlainText
            }
            Text {
                text: (root.model ? root.model.texts.top100 : "")
                color: Qt.rgba(1, 1, 1, 0.62)
                font: {
                    const f = AppFont.font(12, AppFont.Black)
                    f.letterSpacing = 3
                    return f
                }
                textFormat: Text.PlainText
            }
        }
        ContinuousRectangle {
            id: refreshButton
            objectName: "leaderboardsRefresh"
            anchors.right: parent.right
            anchors.rightMargin: root.sideSpace
            anchors.verticalCenter: closeButton.verticalCenter
            width: 44
            height: 44
            radius: 22
            color: Qt.rgba(0, 0, 0, 0.38)
            strokeColor: Qt.rgba(1, 1, 1, 0.12)
            strokeWidth: 1
            SymbolIcon {
                anchors.centerIn: parent
                systemName: "arrow.clockwise"
                size: 16
                color: Qt.rgba(1, 1, 1, 0.9)
            }
            // Enabled during a load: a tap starts a new one.
            TapHandler { gesturePolicy: TapHandler.ReleaseWithinBounds; onTapped: root.model.reload() }
        }
    }

    Flickable {
        id: scroller
        objectName: "leaderboardsScroll"
        anchors.top: header.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        clip: true
        contentWidth: width
        contentHeight: content.height + 12 + 34
        boundsBehavior: Flickable.StopAtBounds

        Column {
            id: content
            y: 12
            x: (scroller.width - width) / 2
            width: Math.min(760, scroller.width - 2 * root.sideSpace)
            spacing: 16

            // Hero card.
            Item {
                objectName: "leaderboardsHero"
                width: parent.width
                height: root.isTablet ? 250 : 210

                ContinuousRectangle {
                    anchors.fill: parent
                    radius: 28
                    color: "black"
                    shadows: [{color: Qt.rgba(0, 0, 0, 0.38), radius: 24, x: 0, y: 14}]
                }
                Item {
                    id: heroClip
                    anchors.fill: parent
                    clip: true
                    layer.enabled: true
                    layer.effect: GE.OpacityMask {
                        maskSource: ContinuousRectangle {
                            width: heroClip.width
                            height: heroClip.height
                            radius: 28
                            color: "black"
                        }
                    }
                    LeaderboardsAssetImage {
                        anchors.fill: parent
                        imageName: "mainMenuLeaderboardsArt"
                    }
                    ContinuousRectangle {
                        anchors.fill: parent
                        fillGradient: UnitLinearGradient {
                            startPoint: Qt.point(0, 0)
                            endPoint: Qt.point(1, 1)
                            GradientStop { position: 0; color: Qt.rgba(0, 0, 0, 0.84) }
                            GradientStop { position: 0.5; color: Qt.rgba(0, 0, 0, 0.28) }
                            GradientStop { position: 1; color: Qt.rgba(0, 0, 0, 0.76) }
                        }
                    }
                }
                ContinuousRectangle {
                    anchors.fill: parent
                    radius: 28
                    strokeColor: Qt.rgba(1, 1, 1, 0.13)
                    strokeWidth: 1
                }
                Column {
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.bottom: parent.bottom
                    anchors.margins: 20
                    spacing: 8
                    Text {
                        text: (root.model ? root.model.texts.standings : "")
                        color: Qt.rgba(1, 1, 1, 0.62)
                        font: {
                            const f = AppFont.font(12, AppFont.Black)
                            f.letterSpacing = 4
                            return f
                        }
                        textFormat: Text.PlainText
                    }
                    Text {
                        objectName: "heroTitle"
                        width: parent.width
                        text: root.model ? root.model.heroTitle : ""
                        color: "white"
                        font: {
                            const f = AppFont.font(38, AppFont.Black)
                            f.italic = true
                            return f
                        }
                        fontSizeMode: Text.HorizontalFit
                        minimumPointSize: font.pointSize * 0.72
                        minimumPixelSize: font.pixelSize * 0.72
                        maximumLineCount: 1
                        elide: Text.ElideRight
                        textFormat: Text.PlainText
                    }
                    Text {
                        width: parent.width
                        text: root.model ? root.model.heroSubtitle : ""
                        color: Qt.rgba(1, 1, 1, 0.76)
                        font: AppFont.font(14, AppFont.Bold)
                        maximumLineCount: 1
                        elide: Text.ElideRight
                        textFormat: Text.PlainText
                    }
                }
            }

            // The five tabs.
            ContinuousRectangle {
                objectName: "leaderboardsTabs"
                width: parent.width
                height: tabRow.height + 12
                radius: 22
                color: Qt.rgba(0, 0, 0, 0.58)
                strokeColor: Qt.rgba(1, 1, 1, 0.09)
                strokeWidth: 1
                Row {
                    id: tabRow
                    x: 6
                    y: 6
                    width: parent.width - 12
                    spacing: 6
                    Repeater {
                        model: root.model ? root.model.scopes : []
                        LeaderboardScopeTabButton {
                            required property var modelData
                            objectName: "leaderboardTab_" + modelData.index
                            width: (tabRow.width - 4 * tabRow.spacing) / 5
                            height: 40
                            title: modelData.tabTitle
                            isTablet: root.isTablet
                            isSelected: root.model.selectedScope === modelData.index
                            onTapped: root.model.selectScope(modelData.index)
                        }
                    }
                }
            }

            // The board card.
            ContinuousRectangle {
                objectName: "leaderboardsBoard"
                width: parent.width
                height: board.height + 32
                radius: 24
                color: Qt.rgba(0, 0, 0, 0.54)
                strokeColor: Qt.rgba(1, 1, 1, 0.09)
                strokeWidth: 1
                Column {
                    id: board
                    x: 16
                    y: 16
                    width: parent.width - 32
                    spacing: 12
                    Item {
                        width: parent.width
                        height: titles.height
                        Column {
                            id: titles
                            spacing: 3
                            Text {
                                objectName: "boardTitle"
                                text: root.model ? root.model.boardTitle : ""
                                color: "white"
                                font: AppFont.font(22, AppFont.Black)
                                textFormat: Text.PlainText
                            }
                            Text {
                                objectName: "boardCount"
                                text: root.model ? root.model.countText : ""
                                color: Qt.rgba(1, 1, 1, 0.58)
                                font: AppFont.font(12, AppFont.Bold)
                                textFormat: Text.PlainText
                            }
                        }
                        ProgressSpinner {
                            objectName: "boardSpinner"
                            anchors.right: parent.right
                            anchors.verticalCenter: parent.verticalCenter
                            visible: root.model ? root.model.isLoading : false
                            color: "white"
                        }
                    }
                    Text {
                        objectName: "boardMessage"
                        width: parent.width
                        visible: root.model && root.model.contentState !== "list"
                        topPadding: 20
                        bottomPadding: 20
                        text: !root.model ? ""
                              : root.model.contentState === "error" ? root.model.activeErrorMessage
                              : (root.model ? root.model.texts.noScoresYet : "")
                        color: Qt.rgba(1, 1, 1, root.model && root.model.contentState === "error"
                                             ? 0.78 : 0.68)
                        font: AppFont.font(14, AppFont.Semibold)
                        wrapMode: Text.Wrap
                        textFormat: Text.PlainText
                    }
                    Column {
                        objectName: "boardRows"
                        width: parent.width
                        visible: root.model && root.model.contentState === "list"
                        Repeater {
                            id: rows
                            model: root.model ? root.model.listedRows : []
                            Column {
                                required property var modelData
                                required property int index
                                width: parent.width
                                LeaderboardRowView {
                                    width: parent.width
                                    row: modelData
                                    isCurrentUser: modelData.isCurrentUser
                                }
                                Rectangle {
                                    objectName: "rowDivider"
                                    width: parent.width
                                    height: 1
                                    visible: index < rows.count - 1
                                    color: Qt.rgba(1, 1, 1, 0.06)
                                }
                            }
                        }
                    }
                }
            }

            // "Your Rank".
            ContinuousRectangle {
                objectName: "leaderboardsYourRank"
                readonly property var row: root.model ? root.model.currentUserRow : undefined
                visible: row !== undefined && row !== null
                width: parent.width
                height: visible ? yourRank.height + 32 : 0
                radius: 22
                color: Qt.rgba(0, 0, 0, 0.5)
                strokeColor: Qt.rgba(root.accent.r, root.accent.g, root.accent.b, root.accent.a * 0.24)
                strokeWidth: 1
                Item {
                    id: yourRank
                    x: 16
                    y: 16
                    width: parent.width - 32
                    height: Math.max(yourBadge.implicitHeight, yourTexts.implicitHeight)
                    RankBadge {
                        id: yourBadge
                        anchors.verticalCenter: parent.verticalCenter
                        width: implicitWidth
                        height: implicitHeight
                        rank: parent.parent.row ? parent.parent.row.rank : 0
                        rankText: parent.parent.row && parent.parent.row.rankText !== undefined
                                  ? parent.parent.row.rankText : "-"
                    }
                    Column {
                        id: yourTexts
                        anchors.left: yourBadge.right
                        anchors.leftMargin: 14
                        anchors.right: yourScore.left
                        anchors.rightMargin: 8
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 4
                        Text {
                            text: (root.model ? root.model.texts.yourRank : "")
                            color: Qt.rgba(1, 1, 1, 0.62)
                            font: {
                                const f = AppFont.font(12, AppFont.Black)
                                f.letterSpacing = 3
                                return f
                            }
                            textFormat: Text.PlainText
                        }
                        Text {
                            objectName: "yourRankName"
                            width: parent.width
                            text: yourRank.parent.row ? yourRank.parent.row.name : ""
                            color: "white"
                            font: AppFont.font(22, AppFont.Black)
                            maximumLineCount: 1
                            elide: Text.ElideRight
                            textFormat: Text.PlainText
                        }
                    }
                    Text {
                        id: yourScore
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        text: yourRank.parent.row ? yourRank.parent.row.score : ""
                        color: "white"
                        font: AppFont.font(16, AppFont.Black)
                        textFormat: Text.PlainText
                    }
                }
            }
        }
    }
}
