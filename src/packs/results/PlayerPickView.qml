import QtQuick
import QtQuick.Controls as C
import Ostrel.Ui
import Ostrel.Packs

// The player pick screen: pack name and title, the candidates in rows of two, one and the rest,
// and the choose or continue button; once the pick is confirmed, the chosen card enlarged over
// everything. It has no close control: the presenter closes it when "CONTINUE" completes.
Item {
    id: root

    required property PlayerPickViewModel model

    readonly property real geometryWidth: Math.max(0, width - WindowMetrics.safeAreaLeft
                                                   - WindowMetrics.safeAreaRight)
    readonly property real geometryHeight: Math.max(0, height - WindowMetrics.safeAreaTop
                                                    - WindowMetrics.safeAreaBottom)
    readonly property var metrics: model.cardMetrics(geometryWidth)
    readonly property bool animated: !model.reduceEffects

    Component.onCompleted: model.appear()

    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0; color: Qt.rgba(0.04, 0.04, 0.08, 1) }
            GradientStop { position: 0.5; color: Qt.rgba(0.08, 0.06, 0.14, 1) }
            GradientStop { position: 1; color: Qt.rgba(0.04, 0.04, 0.08, 1) }
        }
    }
    ContinuousRectangle {
        anchors.fill: parent
        fillGradient: UnitRadialGradient {
            startRadius: 40
            endRadius: 400
            GradientStop { position: 0; color: Qt.rgba(0, 1, 1, 0.08) }
            GradientStop { position: 1; color: Qt.rgba(0, 1, 1, 0) }
        }
    }

    Item {
        id: area
        x: WindowMetrics.safeAreaLeft
        y: WindowMetrics.safeAreaTop
        width: root.geometryWidth
        height: root.geometryHeight

        Column {
            id: header
            x: 16
            width: parent.width - 32
            topPadding: area.height < 600 ? 6 : 14
            spacing: 6

            Text {
                textFormat: Text.PlainText
                objectName: "pickPackName"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: root.model.packName.toUpperCase()
                color: Qt.rgba(1, 1, 1, 0.5)
                font.pixelSize: 13
                font.bold: true
                font.letterSpacing: 2.5
                elide: Text.ElideRight
            }
            Item {
                width: parent.width
                height: titleMetrics.height

                TextMetrics {
                    id: titleMetrics
                    font.pixelSize: 24
                    font.weight: Font.Black
                    text: root.model.title
                }
                Repeater {
                    model: root.model.titles
                    Text {
                        textFormat: Text.PlainText
                        required property string modelData
                        objectName: modelData === root.model.title ? "pickTitle" : ""
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        text: modelData
                        color: "white"
                        font.pixelSize: 24
                        font.weight: Font.Black
                        opacity: modelData === root.model.title ? 1 : 0
                        Behavior on opacity {
                            enabled: root.animated
                            NumberAnimation { duration: 300; easing.type: Easing.InOutQuad }
                        }
                    }
                }
            }
        }

        Item {
            id: gridSpace
            x: 16
            y: header.y + header.height + 4
            width: parent.width - 32
            height: Math.max(0, bottomArea.y - 4 - y)

            Item {
                objectName: "pickGrid"
                anchors.centerIn: parent
                width: parent.width
                height: root.metrics.gridHeight

                Column {
                    anchors.centerIn: parent
                    spacing: 14

                    Repeater {
                        model: root.model.rows
                        Row {
                            id: gridRow
                            required property var modelData
                            required property int index
                            anchors.horizontalCenter: parent.horizontalCenter
                            spacing: index === 1 ? 8 : 14
                            z: modelData.indexOf(root.model.selectedIndex) >= 0 ? 1 : 0

                            Repeater {
                                model: gridRow.modelData
                                PlayerPickCandidateCard {
                                    required property int modelData
                                    model: root.model
                                    index: modelData
                                    candidate: root.model.candidates[modelData]
                                    cardWidth: root.metrics.width
                                    cardHeight: root.metrics.height
                                }
                            }
                        }
                    }
                }
            }
        }

        Column {
            id: bottomArea
            width: Math.min(360, Math.max(0, parent.width - 32))
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.bottom: parent.bottom
            leftPadding: 8
            rightPadding: 8
            bottomPadding: WindowMetrics.safeAreaBottom > 0 ? 8 : 24
            spacing: 12

            Text {
                textFormat: Text.PlainText
                objectName: "pickConfirmError"
                visible: root.model.hasConfirmError
                width: parent.width - 16
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: root.model.confirmError
                color: "red"
                font.pixelSize: 13
                font.weight: Font.Medium
            }

            C.AbstractButton {
                id: chooseButton
                objectName: "pickChooseButton"
                visible: root.model.showsChooseButton
                width: parent.width - 16
                height: 50
                enabled: root.model.canConfirm
                readonly property bool hasSelection: root.model.selectedIndex >= 0
                Accessible.name: root.model.chooseButtonText
                onClicked: root.model.confirmSelection()

                background: Item {
                    Capsule {
                        anchors.fill: parent
                        color: Qt.rgba(1, 1, 1, 0.1)
                    }
                    Capsule {
                        anchors.fill: parent
                        opacity: chooseButton.hasSelection ? 1 : 0
                        shadows: [{color: Qt.rgba(0, 1, 1, 0.4), radius: 12, x: 0, y: 4}]
                        fillGradient: UnitLinearGradient {
                            startPoint: Qt.point(0, 0.5)
                            endPoint: Qt.point(1, 0.5)
                            GradientStop { position: 0; color: "cyan" }
                            GradientStop { position: 1; color: Qt.rgba(0, 1, 1, 0.8) }
                        }
                        Behavior on opacity {
                            enabled: root.animated
                            NumberAnimation { duration: 200; easing.type: Easing.InOutQuad }
                        }
                    }
                }
                contentItem: Item {
                    Row {
                        anchors.centerIn: parent
                        spacing: 8

                        ProgressSpinner {
                            anchors.verticalCenter: parent.verticalCenter
                            visible: root.model.isConfirming
                            size: 18
                            color: chooseButton.hasSelection ? "black" : Qt.rgba(1, 1, 1, 0.35)
                        }
                        Text {
                            textFormat: Text.PlainText
                            anchors.verticalCenter: parent.verticalCenter
                            text: root.model.chooseButtonText
                            color: chooseButton.hasSelection ? "black" : Qt.rgba(1, 1, 1, 0.35)
                            font.pixelSize: 15
                            font.weight: Font.Black
                            font.letterSpacing: 1
                        }
                    }
                }
            }

            Presence {
                width: parent.width - 16
                height: 50
                visible: root.model.showsContinueButton
                shown: root.model.showsContinueButton
                edge: Qt.BottomEdge

                C.AbstractButton {
                    objectName: "pickContinueButton"
                    width: parent.width
                    height: 50
                    Accessible.name: root.model.texts.continueTitle
                    onClicked: root.model.complete()

                    background: Capsule {
                        fillGradient: UnitLinearGradient {
                            startPoint: Qt.point(0, 0.5)
                            endPoint: Qt.point(1, 0.5)
                            GradientStop { position: 0; color: "cyan" }
                            GradientStop { position: 1; color: Qt.rgba(0, 1, 1, 0.8) }
                        }
                        shadows: [{color: Qt.rgba(0, 1, 1, 0.4), radius: 12, x: 0, y: 4}]
                    }
                    contentItem: Text {
                        textFormat: Text.PlainText
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                        text: root.model.texts.continueTitle
                        color: "black"
                        font.pixelSize: 15
                        font.weight: Font.Black
                        font.letterSpacing: 1
                    }
                }
            }
        }

        Presence {
            anchors.centerIn: parent
            width: root.metrics.width
            height: root.metrics.height
            shown: root.model.confirmedIndex >= 0
            scaleFrom: 0.5
            response: 0.55
            dampingFraction: 0.78

            Loader {
                objectName: "pickConfirmedCard"
                active: root.model.confirmedIndex >= 0
                sourceComponent: PlayerPickConfirmedCard {
                    candidate: root.model.candidates[root.model.confirmedIndex]
                    image: root.model.cardImages[candidate.id]
                    reviewPlaceholderMode: root.model.reviewPlaceholderMode
                    cardWidth: root.metrics.width
                    cardHeight: root.metrics.height
                    enlargement: root.metrics.confirmedScale
                    newBadgeText: root.model.texts.newBadge
                }
            }
        }
    }
}
