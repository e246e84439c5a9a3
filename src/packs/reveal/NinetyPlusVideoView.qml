import QtQuick
import QtMultimedia
import Ostrel.Ui
import Ostrel.Cards
import Ostrel.Packs
import Qt5Compat.GraphicalEffects as GE

// The walkout video of one card, full screen: the clip without sound; after its end the face,
// rating and stats blocks fade in over the last frame, placed by the tuning, with "Continue".
Item {
    id: root

    required property NinetyPlusVideoViewModel model

    Rectangle {
        anchors.fill: parent
        color: "black"
    }

    VideoOutput {
        id: videoOutput
        objectName: "videoOutput"
        anchors.fill: parent
        fillMode: VideoOutput.PreserveAspectFit
    }

    // Each block sits at its natural size in the centre, scaled about its own centre, then moved
    // by its offset as a fraction of the screen.
    component OverlayBlock: Item {
        property point offset
        property real factor: 1

        x: (root.width - width) / 2 + root.width * offset.x
        y: (root.height - height) / 2 + root.height * offset.y
        scale: factor
        opacity: root.model.showOverlays ? 1 : 0
        visible: opacity > 0
        Behavior on opacity {
            NumberAnimation {
                duration: 250
                easing.type: Easing.InOutQuad
            }
        }
    }

    OverlayBlock {
        objectName: "faceBlock"
        width: 140
        height: 140
        offset: root.model.faceOffset
        factor: root.model.faceScale

        Item {
            anchors.fill: parent
            layer.enabled: true
            // Drawn at its scaled size, so that a large face stays sharp.
            layer.textureSize: Qt.size(width * Math.max(1, root.model.faceScale),
                                       height * Math.max(1, root.model.faceScale))
            layer.effect: GE.OpacityMask {
                maskSource: Rectangle {
                    width: 140
                    height: 140
                    radius: 70
                }
            }
            Rectangle {
                anchors.fill: parent
                visible: !root.model.hasFaceImage
                radius: 70
                color: Qt.rgba(0, 0, 0, 0.35)
                border.color: Qt.rgba(1, 1, 1, 0.35)
                border.width: 2
            }
            DecodedImage {
                anchors.fill: parent
                visible: root.model.hasFaceImage
                image: root.model.faceImage
                fillMode: DecodedImage.Fill
                textureSize: Qt.size(width * Math.max(1, root.model.faceScale),
                                     height * Math.max(1, root.model.faceScale))
            }
        }
        Rectangle {
            anchors.fill: parent
            radius: 70
            color: "transparent"
            border.color: Qt.rgba(1, 1, 1, 0.2)
            border.width: 1
        }
    }

    OverlayBlock {
        objectName: "ratingBlock"
        width: ratingStyle.implicitWidth
        height: ratingStyle.implicitHeight
        offset: root.model.ratingOffset
        factor: root.model.ratingScale

        NinetyPlusTextStyle {
            id: ratingStyle
            shadowColor: root.model.shadow
            Column {
                spacing: 2
                Text {
                    objectName: "ratingText"
                    // A rating of many digits shrinks, then elides, within the face's width.
                    width: Math.min(implicitWidth, 140)
                    horizontalAlignment: Text.AlignHCenter
                    fontSizeMode: Text.HorizontalFit
                    minimumPixelSize: 14
                    elide: Text.ElideRight
                    text: root.model.ratingText
                    textFormat: Text.PlainText
                    color: root.model.foreground
                    font: AppFont.font(56, AppFont.Heavy)
                }
                Text {
                    objectName: "positionText"
                    text: root.model.positionText
                    textFormat: Text.PlainText
                    color: root.model.foreground
                    font: AppFont.font(22, AppFont.Heavy)
                }
            }
        }
    }

    OverlayBlock {
        objectName: "statsBlock"
        width: statsStyle.implicitWidth
        height: statsStyle.implicitHeight
        offset: root.model.statsOffset
        factor: root.model.statsScale

        NinetyPlusTextStyle {
            id: statsStyle
            shadowColor: root.model.shadow
            Column {
                spacing: 10
                padding: 10
                Text {
                    objectName: "nameText"
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: statsRow.width - 20
                    horizontalAlignment: Text.AlignHCenter
                    text: root.model.nameText
                    textFormat: Text.PlainText
                    color: root.model.foreground
                    font: AppFont.font(28, AppFont.Heavy)
                    fontSizeMode: Text.HorizontalFit
                    minimumPixelSize: 28 * 0.7
                    maximumLineCount: 1
                }
                Row {
                    id: statsRow
                    spacing: 10
                    Repeater {
                        model: root.model.stats
                        delegate: Column {
                            required property var modelData
                            width: 52
                            spacing: 4
                            Text {
                                width: parent.width
                                horizontalAlignment: Text.AlignHCenter
                                text: parent.modelData.label
                                textFormat: Text.PlainText
                                color: root.model.foreground
                                font: AppFont.font(16, AppFont.Heavy)
                                fontSizeMode: Text.HorizontalFit
                                minimumPixelSize: 16 * 0.7
                                maximumLineCount: 1
                            }
                            Text {
                                width: parent.width
                                horizontalAlignment: Text.AlignHCenter
                                text: parent.modelData.value
                                textFormat: Text.PlainText
                                color: root.model.foreground
                                font: AppFont.font(34, AppFont.Heavy)
                                fontSizeMode: Text.HorizontalFit
                                minimumPixelSize: 34 * 0.6
                                maximumLineCount: 1
                            }
                        }
                    }
                }
                Row {
                    anchors.horizontalCenter: parent.horizontalCenter
                    spacing: 16
                    Repeater {
                        model: root.model.badges
                        delegate: NinetyPlusVideoBadge {
                            required property var modelData
                            required property int index
                            badge: modelData
                            image: root.model.badges, root.model.badgeImage(index)
                        }
                    }
                }
            }
        }
    }

    Item {
        id: continueButton
        objectName: "continueButton"
        visible: root.model.didFinish
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 22
        width: continueLabel.implicitWidth + 36
        height: continueLabel.implicitHeight + 24

        Capsule {
            anchors.fill: parent
            color: Qt.rgba(0, 0, 0, 0.55)
            strokeColor: Qt.rgba(1, 1, 1, 0.16)
            strokeWidth: 1
        }
        Text {
            id: continueLabel
            anchors.centerIn: parent
            text: root.model.continueTitle
            textFormat: Text.PlainText
            color: "white"
            font: AppFont.font(18, AppFont.Heavy)
        }
        TapHandler {
            gesturePolicy: TapHandler.ReleaseWithinBounds
            onTapped: root.model.continueTapped()
        }
    }

    Component.onCompleted: {
        root.model.holder.attachVideoOutput(videoOutput);
        root.model.appeared();
    }
    Component.onDestruction: if (root.model) root.model.disappeared()
}
