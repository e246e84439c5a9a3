import QtQuick
import QtQuick.Controls as C
import Ostrel.Ui
import Ostrel.Cards

// The "Latest Cards" screen: a back button and the title over a grid of the newest cards, a
// spinner while there is nothing to show yet, or the failure text.
Item {
    id: root

    // A LatestCardsViewModel.
    required property QtObject model
    readonly property bool regularWidth: WindowMetrics.window ? WindowMetrics.isRegularWidth
                                                              : width >= 700
    readonly property var background: backgroundSource.image

    BundlePicture {
        id: backgroundSource
        name: "latestCardsBackground"
        extension: "jpg"
        folder: "appImages"
        fallbacks: [{ folder: "" }]
    }

    Component.onCompleted: model.appear()

    // Backdrop: the bundle picture, else the static gradient.
    DecodedImage {
        objectName: "latestCardsBackdrop"
        anchors.fill: parent
        visible: root.background !== undefined
        fillMode: DecodedImage.Fill
        clip: true
        Binding on image {
            when: root.background !== undefined
            value: root.background
        }
    }
    ContinuousRectangle {
        objectName: "staticGradientBackground"
        anchors.fill: parent
        visible: backgroundSource.missing
        radius: 0
        fillGradient: UnitLinearGradient {
            startPoint: Qt.point(0, 0)
            endPoint: Qt.point(1, 1)
            GradientStop { position: 0; color: Qt.rgba(0.15, 0.7, 0.48, 1) }
            GradientStop { position: 1; color: Qt.rgba(0.1, 0.55, 0.78, 1) }
        }
    }

    Column {
        id: page
        anchors.fill: parent
        anchors.topMargin: WindowMetrics.safeAreaTop + 8
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        anchors.bottomMargin: WindowMetrics.safeAreaBottom + 8
        spacing: 16

        Item {
            id: header
            width: parent.width
            height: Math.max(44, titleBlock.implicitHeight)

            MouseArea {
                objectName: "backButton"
                width: 44
                height: 44
                anchors.verticalCenter: parent.verticalCenter
                onClicked: root.model.close()

                Rectangle {
                    anchors.fill: parent
                    radius: width / 2
                    color: Qt.rgba(0, 0, 0, 0.25)
                }
                SymbolIcon {
                    anchors.centerIn: parent
                    systemName: "chevron.left"
                    size: 20
                    color: "white"
                }
            }
            Column {
                id: titleBlock
                anchors.centerIn: parent
                spacing: 4

                Text {
                    textFormat: Text.PlainText
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: root.model.texts.title
                    color: "white"
                    font: AppFont.font(22, AppFont.Heavy)
                }
                Text {
                    textFormat: Text.PlainText
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: root.model.texts.subtitle
                    color: Qt.rgba(1, 1, 1, 0.75)
                    font.pixelSize: 13
                }
            }
        }

        Item {
            width: parent.width
            height: page.height - header.height - page.spacing

            ProgressSpinner {
                objectName: "spinner"
                anchors.centerIn: parent
                visible: root.model.isLoading
                color: "white"
            }
            Text {
                textFormat: Text.PlainText
                objectName: "failureText"
                anchors.centerIn: parent
                width: parent.width
                visible: !root.model.isLoading && root.model.hasError
                text: root.model.errorMessage
                color: Qt.rgba(1, 1, 1, 0.85)
                font.pixelSize: 13
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
            }
            ContinuousRectangle {
                anchors.fill: parent
                visible: !root.model.isLoading && !root.model.hasError
                radius: 18
                color: Qt.rgba(0, 0, 0, 0.45)

                GridView {
                    id: grid
                    objectName: "cardGrid"
                    readonly property int columns: root.model.gridColumns(root.regularWidth)
                    anchors.fill: parent
                    anchors.margins: 12
                    clip: true
                    cellWidth: width / columns
                    cellHeight: (cellWidth - 12) * 27 / 20 + 12
                    model: root.model.cards
                    C.ScrollBar.vertical: C.ScrollBar { policy: C.ScrollBar.AsNeeded }

                    delegate: Item {
                        required property var modelData
                        width: grid.cellWidth
                        height: grid.cellHeight

                        LightCardTile {
                            x: 6
                            y: 6
                            width: parent.width - 12
                            height: width * 27 / 20
                            item: modelData.item
                            imageData: root.model.imageData[modelData.imageKey]
                            isInteractive: true
                        }
                        Rectangle {
                            visible: modelData.isSbc
                            x: 6
                            y: 6
                            width: sbcLabel.implicitWidth + 10
                            height: sbcLabel.implicitHeight + 4
                            radius: height / 2
                            gradient: Gradient {
                                orientation: Gradient.Horizontal
                                GradientStop { position: 0; color: "#ff9500" }
                                GradientStop { position: 1; color: "#ff5e00" }
                            }
                            Text {
                                id: sbcLabel
                                anchors.centerIn: parent
                                text: "SBCs"
                                color: "white"
                                font.pixelSize: 9
                                font.weight: Font.Black
                            }
                        }
                    }
                }
            }
        }
    }
}
