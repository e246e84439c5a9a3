import QtQuick
import Ostrel.Collection
import QtQuick.Controls as C
import Ostrel.Ui

// The page of one collection group over its CollectionDetailViewModel: the title with the
// collected count, then the loading, error, paged grid or empty state. Loads each time it is
// shown.
Item {
    id: root

    required property QtObject model
    readonly property bool regularWidth: WindowMetrics.window ? WindowMetrics.isRegularWidth
                                                              : width >= 700
    readonly property var backgroundPicture: CollectionRules.cardViewBackground()

    // The page takes every touch, so none reaches the collection screen below it.
    MouseArea {
        anchors.fill: parent
    }

    Item {
        anchors.fill: parent
        clip: true

        DecodedImage {
            objectName: "cardViewBackground"
            anchors.fill: parent
            visible: root.backgroundPicture !== undefined
            fillMode: DecodedImage.Fill
            Binding on image {
                when: root.backgroundPicture !== undefined
                value: root.backgroundPicture
            }
        }
        SharedAnimatedBackground {
            objectName: "animatedBackground"
            anchors.fill: parent
            visible: root.backgroundPicture === undefined
            palettes: [
                [Qt.rgba(0.15, 0.7, 0.48, 1), Qt.rgba(0.1, 0.55, 0.78, 1)],
                [Qt.rgba(0.08, 0.45, 0.32, 1), Qt.rgba(0.05, 0.3, 0.58, 1)],
                [Qt.rgba(0.18, 0.64, 0.62, 1), Qt.rgba(0.16, 0.5, 0.82, 1)]
            ]
        }
    }

    Column {
        anchors.fill: parent
        spacing: 16

        Item {
            id: header
            width: parent.width
            height: 12 + Math.max(44, titleBlock.height)

            Rectangle {
                objectName: "detailBackButton"
                x: 16
                y: 12 + (header.height - 12 - height) / 2
                width: 44
                height: 44
                radius: 22
                color: Qt.rgba(0, 0, 0, 0.25)

                SymbolIcon {
                    anchors.centerIn: parent
                    systemName: "chevron.left"
                    size: 20
                }
                MouseArea {
                    anchors.fill: parent
                    onClicked: root.model.close()
                }
            }
            Column {
                id: titleBlock
                y: 12
                anchors.horizontalCenter: parent.horizontalCenter
                width: Math.min(implicitWidth, parent.width - 2 * (16 + 44 + 8))
                spacing: 4

                Text {
                    textFormat: Text.PlainText
                    objectName: "detailTitle"
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: Math.min(implicitWidth, titleBlock.width)
                    text: root.model.title
                    color: "white"
                    font: AppFont.font(22, AppFont.Heavy)
                    elide: Text.ElideRight
                }
                Text {
                    textFormat: Text.PlainText
                    objectName: "collectedText"
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: root.model.texts.collectedPrefix + root.model.collectedText
                    color: Qt.rgba(1, 1, 1, 0.75)
                    font.pixelSize: 13
                }
            }
        }

        Item {
            id: content
            width: parent.width
            height: parent.height - header.height - parent.spacing

            ProgressSpinner {
                objectName: "detailSpinner"
                anchors.centerIn: parent
                visible: root.model.contentState === "loading"
                color: "white"
            }
            Text {
                textFormat: Text.PlainText
                objectName: "detailMessage"
                anchors.centerIn: parent
                width: parent.width - 32
                visible: root.model.contentState === "error" || root.model.contentState === "empty"
                text: root.model.contentState === "error" ? root.model.errorMessage
                                                          : root.model.texts.empty
                color: Qt.rgba(1, 1, 1, root.model.contentState === "error" ? 0.85 : 0.8)
                font.pixelSize: 13
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
            }
            Column {
                anchors.fill: parent
                visible: root.model.contentState === "cards"
                spacing: 10

                CollectionPageInfoRow {
                    id: info
                    width: parent.width
                    showingText: root.model.texts.showingPrefix + root.model.rangeText
                    pageText: root.model.texts.pagePrefix + root.model.pageText
                }
                Flickable {
                    objectName: "detailScroll"
                    width: parent.width
                    height: parent.height - info.height - pager.height - 2 * parent.spacing
                    contentHeight: grid.height + 12
                    clip: true
                    C.ScrollBar.vertical: C.ScrollBar {}

                    Grid {
                        id: grid
                        // 5 flexible columns of 110 to 170 points, 14 apart, at regular width;
                        // else 3, 12 apart.
                        readonly property real available: Math.max(0, parent.width - 32)
                        readonly property real cellWidth: root.regularWidth
                            ? Math.max(0, Math.min(170, (available - 4 * 14) / 5))
                            : Math.max(0, (available - 2 * 12) / 3)
                        x: (parent.width - width) / 2
                        columns: root.regularWidth ? 5 : 3
                        columnSpacing: root.regularWidth ? 14 : 12
                        rowSpacing: 12

                        Repeater {
                            model: root.model.pageCards

                            CollectionOwnedCardView {
                                required property var modelData
                                objectName: "ownedCard_" + modelData.id
                                width: grid.cellWidth
                                height: grid.cellWidth * 29 / 20
                                card: modelData
                                notOwnedText: root.model.texts.notOwned
                            }
                        }
                    }
                }
                CollectionPagerRow {
                    id: pager
                    width: parent.width
                    previousText: root.model.texts.previous
                    nextText: root.model.texts.next
                    hasPrevious: root.model.hasPreviousPage
                    hasNext: root.model.hasNextPage
                    onPrevious: root.model.goToPreviousPage()
                    onNext: root.model.goToNextPage()
                }
            }
        }
    }

    Component.onCompleted: root.model.appear()
}
