import QtQuick
import Ostrel.Ui
import Ostrel.Cards
import Qt5Compat.GraphicalEffects as GE

// The banner that announces a new player list: a dark card with a backdrop, the "NEW DROP" and
// count badges, a fanned row of up to three card images and two lines of text. It has no
// buttons and no timers; the root view shows and removes it.
Item {
    id: root

    // PlayerRecord-like maps {id, name, cardImage}; only the first three are shown.
    property var players: []
    property var horizontalSizeClass: WindowMetrics.window ? WindowMetrics.horizontalSizeClass
                                                           : undefined
    readonly property alias model: toast
    readonly property var m: toast.metrics(width)
    readonly property real w: m.cardWidth
    readonly property real h: m.cardHeight
    readonly property color cyan: Qt.rgba(0.196, 0.678, 0.902, 1)

    function gold(r, g, b, a) { return Qt.rgba(r, g, b, a); }

    implicitHeight: toast.frameHeight(horizontalSizeClass)

    PlayersUpdateToastModel {
        id: toast
        players: root.players
    }

    Shadowed {
        id: card
        anchors.horizontalCenter: parent.horizontalCenter
        width: root.w
        height: root.h
        shadows: [
            {color: Qt.rgba(root.cyan.r, root.cyan.g, root.cyan.b, 0.2), radius: 22, x: 0, y: 2},
            {color: root.gold(0.95, 0.72, 0.28, 0.13), radius: 18, x: 0, y: -2},
            {color: Qt.rgba(0, 0, 0, 0.58), radius: 20, x: 0, y: 14}
        ]

        Item {
            id: clipped
            width: root.w
            height: root.h
            layer.enabled: true
            layer.effect: GE.OpacityMask {
                maskSource: ContinuousRectangle {
                    width: root.w
                    height: root.h
                    radius: root.h * 0.09
                    color: "black"
                }
            }

            // 1. Backdrop.
            Rectangle { anchors.fill: parent; color: "black" }
            DecodedImage {
                anchors.fill: parent
                visible: toast.hasBackdropImage
                image: toast.backdropImage
                fillMode: DecodedImage.Fill
            }
            Rectangle {
                anchors.fill: parent
                gradient: Gradient {
                    GradientStop { position: 0; color: Qt.rgba(0, 0, 0, 0.06) }
                    GradientStop { position: 0.5; color: Qt.rgba(0, 0, 0, 0.26) }
                    GradientStop { position: 1; color: Qt.rgba(0, 0, 0, 0.62) }
                }
            }
            ContinuousRectangle {
                anchors.fill: parent
                fillGradient: UnitLinearGradient {
                    startPoint: Qt.point(0, 0)
                    endPoint: Qt.point(1, 1)
                    GradientStop { position: 0; color: Qt.rgba(root.cyan.r, root.cyan.g, root.cyan.b, 0.12) }
                    GradientStop { position: 0.5; color: Qt.rgba(0, 0, 0, 0) }
                    GradientStop { position: 1; color: root.gold(0.95, 0.72, 0.28, 0.10) }
                }
            }
            SparkleField {
                anchors.fill: parent
                cyan: root.cyan
            }

            // 2. Content.
            Column {
                width: root.w
                topPadding: root.h * 0.065
                spacing: root.h * 0.02

                Item {
                    x: root.m.horizontalPadding
                    width: root.w - 2 * root.m.horizontalPadding
                    height: Math.max(dropBadge.height, countBadge.height)
                    ToastBadge {
                        id: dropBadge
                        title: "NEW DROP"
                        tint: root.cyan
                        fontSize: root.m.badgeFontSize
                        horizontalPadding: root.w * 0.026
                        verticalPadding: root.h * 0.017
                    }
                    ToastBadge {
                        id: countBadge
                        anchors.right: parent.right
                        title: toast.countText
                        tint: root.gold(0.96, 0.72, 0.28, 1)
                        fontSize: root.m.badgeFontSize
                        horizontalPadding: root.w * 0.026
                        verticalPadding: root.h * 0.017
                    }
                }

                Item {
                    width: root.w
                    height: root.h * 0.55
                    Blur {
                        anchors.centerIn: parent
                        width: root.w * 0.82
                        height: root.h * 0.34
                        radius: 12
                        Capsule {
                            anchors.fill: parent
                            color: "black"
                            fillGradient: UnitRadialGradient {
                                startRadius: 8
                                endRadius: root.w * 0.42
                                GradientStop { position: 0; color: Qt.rgba(root.cyan.r, root.cyan.g, root.cyan.b, 0.26) }
                                GradientStop { position: 0.5; color: root.gold(0.94, 0.70, 0.25, 0.14) }
                                GradientStop { position: 1; color: Qt.rgba(0, 0, 0, 0) }
                            }
                        }
                    }
                    Row {
                        anchors.centerIn: parent
                        spacing: root.m.tileSpacing
                        Repeater {
                            model: toast.tiles
                            delegate: PlayerUpdateImageView {
                                required property var modelData
                                required property int index
                                z: index === 1 ? 3 : index
                                rotation: index === 0 ? -4 : (index === 2 ? 4 : 0)
                                transform: Translate {
                                    y: index === 1 ? -root.h * 0.02 : root.h * 0.015
                                }
                                size: root.h * (root.m.wide ? 0.40 : 0.44)
                                isCenter: index === 1
                                hasImage: modelData.hasImage
                                image: modelData.image
                                fallbackText: modelData.initials
                                cyan: root.cyan
                            }
                        }
                    }
                }

                Column {
                    x: root.m.horizontalPadding
                    width: root.w - 2 * root.m.horizontalPadding
                    bottomPadding: root.h * 0.052
                    spacing: root.h * 0.006
                    GradientText {
                        width: parent.width
                        height: implicitHeight
                        text: "NEW PLAYERS ADDED"
                        horizontalAlignment: Text.AlignHCenter
                        font.pixelSize: Math.max(1, root.m.titleFontSize)
                        font.weight: Font.Black
                        fontSizeMode: Text.HorizontalFit
                        minimumPixelSize: Math.max(1, root.m.titleFontSize * 0.7)
                        gradient: UnitLinearGradient {
                            GradientStop { position: 0; color: "white" }
                            GradientStop { position: 1; color: Qt.rgba(1, 1, 1, 0.76) }
                        }
                        shadows: [{color: Qt.rgba(0, 0, 0, 0.62), radius: 2, x: 0, y: 2}]
                    }
                    Text {
                        width: parent.width
                        text: "Fresh cards are live in Collection"
                        horizontalAlignment: Text.AlignHCenter
                        color: Qt.rgba(1, 1, 1, 0.68)
                        font.pixelSize: Math.max(1, root.m.subtitleFontSize)
                        font.weight: Font.DemiBold
                        fontSizeMode: Text.HorizontalFit
                        minimumPixelSize: Math.max(1, root.m.subtitleFontSize * 0.72)
                        maximumLineCount: 1
                    }
                }
            }

            // 3. Accent line at the top.
            Blur {
                x: root.h * 0.09
                y: 1
                width: root.w - 2 * root.h * 0.09
                height: Math.max(root.h * 0.011, 2)
                radius: 0.25
                Capsule {
                    anchors.fill: parent
                    color: "black"
                    fillGradient: UnitLinearGradient {
                        startPoint: Qt.point(0, 0.5)
                        endPoint: Qt.point(1, 0.5)
                        GradientStop { position: 0; color: Qt.rgba(root.cyan.r, root.cyan.g, root.cyan.b, 0) }
                        GradientStop { position: 0.33; color: Qt.rgba(root.cyan.r, root.cyan.g, root.cyan.b, 0.96) }
                        GradientStop { position: 0.67; color: root.gold(0.95, 0.71, 0.25, 0.72) }
                        GradientStop { position: 1; color: Qt.rgba(root.cyan.r, root.cyan.g, root.cyan.b, 0) }
                    }
                }
            }

            // 4. Border.
            ContinuousRectangle {
                anchors.fill: parent
                radius: root.h * 0.09
                strokeWidth: root.m.borderWidth
                strokeGradient: UnitLinearGradient {
                    startPoint: Qt.point(0, 0)
                    endPoint: Qt.point(1, 1)
                    GradientStop { position: 0; color: Qt.rgba(1, 1, 1, 0.5) }
                    GradientStop { position: 0.33; color: Qt.rgba(root.cyan.r, root.cyan.g, root.cyan.b, 0.22) }
                    GradientStop { position: 0.67; color: root.gold(0.98, 0.74, 0.25, 0.3) }
                    GradientStop { position: 1; color: Qt.rgba(1, 1, 1, 0.1) }
                }
            }
        }
    }
}
