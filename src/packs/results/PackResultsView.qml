import QtQuick
import QtQuick.Controls as C
import Ostrel.Ui
import Ostrel.Cards
import Ostrel.Packs

// The results of a pack opening over the animated backdrop: the swipe view, or the show-all
// grid with the best pull in a hero panel; a close button, and "SWIPE VIEW" in the grid. All
// state lives in the model (PackResultsViewModel); the presenter hides the page on close.
Item {
    id: root

    required property QtObject model

    readonly property bool regularWidth: WindowMetrics.window ? WindowMetrics.isRegularWidth
                                                              : width >= 700
    readonly property bool reducedEffects: model.reducedEffects
    readonly property color accent: model.accent
    // Portrait only: the height is never compact.
    readonly property bool compactHeight: false
    readonly property real padding: compactHeight ? 12 : 20

    function tinted(opacity) {
        return Qt.rgba(accent.r, accent.g, accent.b, opacity);
    }

    Binding {
        target: root.model
        property: "reduceMotion"
        value: Motion.reduceMotion
    }
    Component.onCompleted: root.model.appear()

    PackOpenerBackground {
        id: background
        objectName: "resultsBackground"
        anchors.fill: parent
        accent: root.accent
        minimalMode: false
        isAnimated: !root.reducedEffects
        includeNoise: !root.reducedEffects
        includeScanlines: !root.reducedEffects
    }
    // The page takes every touch, so nothing behind it reacts.
    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.AllButtons
        onWheel: (wheel) => wheel.accepted = true
    }

    Item {
        id: header
        x: root.padding
        y: WindowMetrics.safeAreaTop + 8 + root.padding
        width: root.width - 2 * root.padding
        height: 40

        C.AbstractButton {
            id: swipeViewButton
            objectName: "swipeViewButton"
            anchors.verticalCenter: parent.verticalCenter
            visible: root.model.showAll
            width: swipeViewRow.implicitWidth + 24
            height: swipeViewRow.implicitHeight + 16
            Accessible.name: "SWIPE VIEW"
            onClicked: root.model.showSwipeView()
            background: Capsule {
                color: Qt.rgba(0, 0, 0, 0.35)
                strokeColor: root.tinted(0.22)
                strokeWidth: 1
            }
            contentItem: Item {
                Row {
                    id: swipeViewRow
                    anchors.centerIn: parent
                    spacing: 8
                    SymbolIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        systemName: "rectangle.stack"
                        size: 13
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: "SWIPE VIEW"
                        color: "white"
                        font: {
                            const tracked = AppFont.font(13, AppFont.Heavy);
                            tracked.letterSpacing = 0.6;
                            return tracked;
                        }
                    }
                }
            }
        }

        C.AbstractButton {
            objectName: "resultsClose"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            width: 40
            height: 40
            Accessible.name: "Close"
            onClicked: root.model.close()
            background: ContinuousRectangle {
                radius: 20
                color: Qt.rgba(0, 0, 0, 0.52)
                strokeColor: root.tinted(0.18)
                strokeWidth: 1
                shadows: [{color: Qt.rgba(0, 0, 0, 0.45), radius: 16, x: 0, y: 10}]
            }
            contentItem: SymbolIcon {
                systemName: "xmark"
                size: 14
            }
        }
    }

    Item {
        id: content
        x: root.padding
        anchors.top: header.bottom
        anchors.topMargin: root.compactHeight ? 8 : 14
        anchors.bottom: parent.bottom
        anchors.bottomMargin: WindowMetrics.safeAreaBottom + root.padding
        width: root.width - 2 * root.padding

        Loader {
            anchors.fill: parent
            active: !root.model.showAll
            sourceComponent: PackResultsSwipeStack {
                objectName: "swipeStack"
                model: root.model
                accent: root.accent
                regularWidth: root.regularWidth
                backdrop: background
            }
        }
        Loader {
            anchors.fill: parent
            active: root.model.showAll
            sourceComponent: grid
        }
    }

    Component {
        id: grid
        GridView {
            id: cells
            objectName: "resultsGrid"

            // The container's width, which is known before the view is sized: the hero above the
            // cells is made first.
            readonly property real containerWidth: content.width
            readonly property var layout: root.model.gridLayout(containerWidth, root.regularWidth)
            readonly property int columns: layout.columns
            readonly property var best: root.model.bestPull

            function showTop() {
                contentY = originY - topMargin;
            }

            clip: true
            boundsBehavior: Flickable.StopAtBounds
            // No current cell, so the view never scrolls the hero away to show one.
            currentIndex: -1
            highlightFollowsCurrentItem: false
            // Each cell carries the column spacing on its right, so the last one reaches 14
            // points into the right margin.
            leftMargin: 16
            rightMargin: 2
            topMargin: 2
            bottomMargin: 24
            cellWidth: Math.max(10 + 14, Math.floor(Math.max(0, containerWidth - 32 + 14) / columns))
            cellHeight: (cellWidth - 14) * 1.35 + 14
            model: root.model.gridCards

            header: Item {
                width: Math.max(0, cells.containerWidth - 32)
                height: root.model.hasBestPull ? hero.implicitHeight + 16 : 0
                // The hero's height settles after the view placed its first cells; the view
                // would keep them in place and push the hero up out of sight.
                onHeightChanged: Qt.callLater(cells.showTop)
                PackResultsBestPullHero {
                    id: hero
                    objectName: "bestPullHero"
                    visible: root.model.hasBestPull
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: parent.width
                    card: cells.best
                    accent: root.accent
                    size: Qt.size(cells.layout.heroWidth, cells.layout.heroHeight)
                    totalCount: root.model.totalCount
                    newCount: root.model.newCount
                    reduceEffects: root.reducedEffects

                    readonly property bool entered: root.reducedEffects || root.model.animateIn
                    opacity: entered ? 1 : 0
                    transform: Translate {
                        y: hero.entered ? 0 : 18
                        Behavior on y {
                            enabled: !root.reducedEffects
                            Spring { response: 0.55; dampingFraction: 0.85; epsilon: 0.25 }
                        }
                    }
                    Behavior on opacity {
                        enabled: !root.reducedEffects
                        Spring { response: 0.55; dampingFraction: 0.85 }
                    }
                }
            }

            delegate: Item {
                id: cell
                required property var modelData
                width: cells.cellWidth
                height: cells.cellHeight

                readonly property bool entered: !cells.layout.animatedCells || root.model.animateIn
                PackOpenCardView {
                    objectName: "gridCell"
                    width: cells.cellWidth - 14
                    height: width * 1.35
                    y: cell.entered ? 0 : 20
                    opacity: cell.entered ? 1 : 0
                    card: cell.modelData
                    showNew: true
                    emphasizeOverlays: !cells.layout.simplifiedCells
                    simplified: cells.layout.simplifiedCells
                    Behavior on y {
                        enabled: cells.layout.animatedCells && root.model.animateInSprings
                        Spring { response: 0.5; dampingFraction: 0.85; epsilon: 0.25 }
                    }
                    Behavior on opacity {
                        enabled: cells.layout.animatedCells && root.model.animateInSprings
                        Spring { response: 0.5; dampingFraction: 0.85 }
                    }
                }
            }
        }
    }
}
