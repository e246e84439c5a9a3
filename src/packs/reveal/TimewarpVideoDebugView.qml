import QtQuick
import QtQuick.Controls as C
import QtMultimedia
import Ostrel.Ui
import Ostrel.Cards
import Ostrel.Packs
import Qt5Compat.GraphicalEffects as GE

// The developer screen that places the walkout overlays over a playing clip: pick a block with
// the picker or a touch, drag it, pinch it or set its values with the sliders. A tap on the video
// shows or hides the controls.
Item {
    id: root

    required property TimewarpVideoDebugViewModel model

    Rectangle {
        anchors.fill: parent
        color: "black"
    }

    VideoOutput {
        id: videoOutput
        objectName: "videoOutput"
        anchors.fill: parent
        fillMode: VideoOutput.PreserveAspectFit
        TapHandler {
            gesturePolicy: TapHandler.ReleaseWithinBounds
            onTapped: root.model.toggleShowControls()
        }
    }

    // A block at its home (the centre), drawn scaled and moved; its frame and touch area keep the
    // unscaled bounds at home.
    component TunedBlock: Item {
        id: block

        required property string element
        property real offsetX: 0
        property real offsetY: 0
        property real factor: 1
        default property alias content: drawn.data
        property point pressPoint

        x: (root.width - width) / 2
        y: (root.height - height) / 2

        Item {
            id: drawn
            anchors.fill: parent
            transform: [
                Scale {
                    origin.x: block.width / 2
                    origin.y: block.height / 2
                    xScale: block.factor
                    yScale: block.factor
                },
                Translate {
                    x: block.offsetX
                    y: block.offsetY
                }
            ]
        }
        ContinuousRectangle {
            anchors.fill: parent
            visible: root.model.showControls
            opacity: 0.9
            radius: 10
            strokeColor: root.model.selected === block.element ? Qt.rgba(0, 1, 0, 0.9)
                                                                : Qt.rgba(1, 1, 1, 0.18)
            strokeWidth: root.model.selected === block.element ? 2 : 1
        }
        MouseArea {
            anchors.fill: parent
            preventStealing: true
            onPressed: mouse => block.pressPoint = mapToItem(root, mouse.x, mouse.y)
            onPositionChanged: mouse => {
                const point = mapToItem(root, mouse.x, mouse.y);
                root.model.dragChanged(block.element, point.x - block.pressPoint.x,
                                       point.y - block.pressPoint.y);
            }
            onReleased: root.model.dragEnded(block.element)
            onCanceled: root.model.dragEnded(block.element)
        }
        PinchHandler {
            target: null
            onActiveScaleChanged: if (active) root.model.pinchChanged(block.element, activeScale)
            onActiveChanged: if (!active) root.model.pinchEnded(block.element)
        }
    }

    TunedBlock {
        objectName: "faceBlock"
        element: "Face"
        width: 140
        height: 140
        offsetX: root.model.faceOffsetX
        offsetY: root.model.faceOffsetY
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
            Text {
                anchors.centerIn: parent
                visible: !root.model.hasFaceImage
                text: root.model.facePlaceholderText
                textFormat: Text.PlainText
                color: Qt.rgba(1, 1, 1, 0.85)
                font: AppFont.font(14, AppFont.Heavy)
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

    TunedBlock {
        objectName: "ratingBlock"
        element: "Rating"
        width: ratingStyle.implicitWidth
        height: ratingStyle.implicitHeight
        offsetX: root.model.ratingOffsetX
        offsetY: root.model.ratingOffsetY
        factor: root.model.ratingScale

        NinetyPlusTextStyle {
            id: ratingStyle
            shadowColor: root.model.shadow
            Column {
                spacing: 2
                Text {
                    text: root.model.ratingText
                    textFormat: Text.PlainText
                    color: root.model.foreground
                    font: AppFont.font(56, AppFont.Heavy)
                }
                Text {
                    text: root.model.positionText
                    textFormat: Text.PlainText
                    color: root.model.foreground
                    font: AppFont.font(22, AppFont.Heavy)
                }
            }
        }
    }

    TunedBlock {
        id: statsBlock
        objectName: "statsBlock"
        element: "Stats"
        width: root.width
        height: statsStyle.implicitHeight
        offsetX: root.model.statsOffsetX
        offsetY: root.model.statsOffsetY
        factor: root.model.statsScale

        ContinuousRectangle {
            anchors.fill: parent
            radius: 18
            color: Qt.rgba(0, 0, 0, 0.12)
        }
        NinetyPlusTextStyle {
            id: statsStyle
            width: parent.width
            shadowColor: root.model.shadow
            Column {
                width: statsBlock.width
                spacing: 10
                padding: 10
                Text {
                    visible: root.model.nameText.length > 0
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: parent.width - 40
                    horizontalAlignment: Text.AlignHCenter
                    text: root.model.nameText
                    textFormat: Text.PlainText
                    color: root.model.foreground
                    font: AppFont.font(28, AppFont.Heavy)
                    fontSizeMode: Text.HorizontalFit
                    minimumPixelSize: 28 * 0.7
                    maximumLineCount: 1
                }
                Item {
                    id: statArea
                    width: parent.width - 20
                    height: 70
                    readonly property real columnWidth:
                        root.model.statColumnWidth(width - 28)
                    Row {
                        anchors.centerIn: parent
                        spacing: 10
                        Repeater {
                            model: root.model.stats
                            delegate: Column {
                                required property var modelData
                                width: statArea.columnWidth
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

    component PanelButton: Item {
        id: button
        property alias text: label.text
        property color fill: "transparent"
        property color textColor: "white"
        signal clicked

        implicitWidth: label.implicitWidth + 24
        implicitHeight: label.implicitHeight + 16
        Capsule {
            anchors.fill: parent
            color: button.fill
        }
        Text {
            id: label
            anchors.centerIn: parent
            textFormat: Text.PlainText
            color: button.textColor
            font: AppFont.font(14, AppFont.Bold)
        }
        TapHandler {
            gesturePolicy: TapHandler.ReleaseWithinBounds
            onTapped: button.clicked()
        }
    }

    component SliderRow: Row {
        id: sliderRow
        property string label
        property real value
        property real from
        property real to
        signal moved(real value)

        spacing: 10
        Text {
            width: 50
            anchors.verticalCenter: parent.verticalCenter
            text: sliderRow.label
            textFormat: Text.PlainText
            color: Qt.rgba(1, 1, 1, 0.85)
            font.family: "monospace"
            font.pixelSize: 12
            font.bold: true
        }
        C.Slider {
            width: sliderRow.width - 50 - 76 - 20
            anchors.verticalCenter: parent.verticalCenter
            from: sliderRow.from
            to: sliderRow.to
            value: sliderRow.value
            onMoved: sliderRow.moved(value)
        }
        Text {
            width: 76
            anchors.verticalCenter: parent.verticalCenter
            horizontalAlignment: Text.AlignRight
            text: root.model.formatValue(sliderRow.value)
            textFormat: Text.PlainText
            color: Qt.rgba(1, 1, 1, 0.8)
            font.family: "monospace"
            font.pixelSize: 12
            font.bold: true
        }
    }

    Item {
        id: panel
        objectName: "controlsPanel"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: root.model.showControls ? 14 : -height
        width: Math.min(root.width - 28, 720)
        height: panelColumn.implicitHeight + 28
        opacity: root.model.showControls ? 1 : 0
        visible: opacity > 0
        Behavior on opacity {
            NumberAnimation {
                duration: 150
                easing.type: Easing.InOutQuad
            }
        }
        Behavior on anchors.bottomMargin {
            NumberAnimation {
                duration: 150
                easing.type: Easing.InOutQuad
            }
        }

        ContinuousRectangle {
            anchors.fill: parent
            radius: 18
            color: Qt.rgba(0, 0, 0, 0.65)
            strokeColor: Qt.rgba(1, 1, 1, 0.16)
            strokeWidth: 1
        }
        Column {
            id: panelColumn
            x: 14
            y: 14
            width: parent.width - 28
            spacing: 10

            Row {
                width: parent.width
                spacing: 10
                SegmentedPicker {
                    objectName: "elementPicker"
                    Accessible.name: "Element"
                    width: parent.width - playButton.width - 10
                    anchors.verticalCenter: parent.verticalCenter
                    segments: root.model.elements
                    currentIndex: root.model.elements.indexOf(root.model.selected)
                    onActivated: index => root.model.selected = root.model.elements[index]
                }
                PanelButton {
                    id: playButton
                    objectName: "playButton"
                    anchors.verticalCenter: parent.verticalCenter
                    text: root.model.playTitle
                    fill: Qt.rgba(1, 1, 1, 0.12)
                    onClicked: root.model.togglePlayback()
                }
            }
            Column {
                width: parent.width
                spacing: 8
                SliderRow {
                    width: parent.width
                    label: "X"
                    from: -500
                    to: 500
                    value: root.model.selectedOffsetX
                    onMoved: v => root.model.setSelectedTuning(v, root.model.selectedOffsetY,
                                                               root.model.selectedScale)
                }
                SliderRow {
                    width: parent.width
                    label: "Y"
                    from: -500
                    to: 500
                    value: root.model.selectedOffsetY
                    onMoved: v => root.model.setSelectedTuning(root.model.selectedOffsetX, v,
                                                               root.model.selectedScale)
                }
                SliderRow {
                    width: parent.width
                    label: "Scale"
                    from: 0.25
                    to: 4
                    value: root.model.selectedScale
                    onMoved: v => root.model.setSelectedTuning(root.model.selectedOffsetX,
                                                               root.model.selectedOffsetY, v)
                }
            }
            Item {
                width: parent.width
                height: resetElement.implicitHeight
                Row {
                    spacing: 10
                    PanelButton {
                        id: resetElement
                        text: "Reset Element"
                        fill: Qt.rgba(1, 0, 0, 0.25)
                        onClicked: root.model.resetSelectedTuning()
                    }
                    PanelButton {
                        text: "Reset All"
                        fill: Qt.rgba(1, 1, 1, 0.12)
                        onClicked: root.model.resetAllTuning()
                    }
                }
                PanelButton {
                    anchors.right: parent.right
                    text: "Hide UI"
                    textColor: Qt.rgba(1, 1, 1, 0.85)
                    onClicked: root.model.showControls = false
                }
            }
        }
    }

    Item {
        objectName: "showControlsButton"
        visible: !root.model.showControls
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 16
        width: chevron.implicitWidth + 28
        height: chevron.implicitHeight + 20
        Accessible.name: "Show controls"
        Capsule {
            anchors.fill: parent
            color: Qt.rgba(0, 0, 0, 0.55)
            strokeColor: Qt.rgba(1, 1, 1, 0.14)
            strokeWidth: 1
        }
        SymbolIcon {
            id: chevron
            anchors.centerIn: parent
            systemName: "chevron.up"
            size: 16
            color: "white"
        }
        TapHandler {
            gesturePolicy: TapHandler.ReleaseWithinBounds
            onTapped: root.model.showControls = true
        }
    }

    Component.onCompleted: {
        root.model.holder.attachVideoOutput(videoOutput);
        root.model.startPlayback();
    }
    Component.onDestruction: if (root.model) root.model.stopPlayback()
}
