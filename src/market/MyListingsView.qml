import QtQuick
import Ostrel.Ui
import Ostrel.Cards

// The seller's listings screen: the header with the listing count, the three tabs (create,
// current, sold), the "Market Error" alert and the full duplicate picker. Everything it shows
// comes from its MyListingsViewModel; it starts the screen's work when it appears.
Rectangle {
    id: root

    // The screen's MyListingsViewModel.
    property QtObject model
    readonly property color mint: "#63e6be"
    readonly property color green: "#30d158"
    readonly property color red: "#ff453a"

    gradient: Gradient {
        orientation: Gradient.Vertical
        GradientStop { position: 0; color: "black" }
        GradientStop { position: 1; color: Qt.rgba(0.08, 0.04, 0.14, 1) }
    }

    Component.onCompleted: if (model) model.appear()
    Component.onDestruction: if (model) model.disappear()

    component Caption: Text {
        color: "white"
        textFormat: Text.PlainText
        elide: Text.ElideRight
        font: AppFont.styled(AppFont.Caption, 12)
    }

    Column {
        id: frame
        anchors.fill: parent
        anchors.topMargin: WindowMetrics.safeAreaTop
        spacing: 12

        Item {
            width: parent.width
            height: 56
            Rectangle {
                objectName: "backButton"
                x: 16; y: 12
                width: 40; height: 40; radius: 20
                color: Qt.rgba(1, 1, 1, 0.12)
                SymbolIcon { anchors.centerIn: parent; systemName: "chevron.left"; size: 18; color: "white" }
                MouseArea { anchors.fill: parent; onClicked: root.model.close() }
            }
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                y: 20
                text: root.model ? root.model.texts.title : ""
                color: "white"
                textFormat: Text.PlainText
                font: AppFont.font(22, AppFont.Heavy)
            }
            Rectangle {
                objectName: "listingCountBadge"
                anchors.right: parent.right
                anchors.rightMargin: 16
                y: 22
                width: badgeText.implicitWidth + 20
                height: badgeText.implicitHeight + 12
                radius: height / 2
                color: Qt.rgba(1, 1, 1, 0.14)
                Text {
                    id: badgeText
                    anchors.centerIn: parent
                    text: root.model ? root.model.headerBadge : ""
                    color: "white"
                    textFormat: Text.PlainText
                    font: AppFont.styled(AppFont.Caption, 12, AppFont.Bold)
                }
            }
        }

        SegmentedPicker {
            objectName: "tabPicker"
            x: 16
            width: parent.width - 32
            segments: root.model ? root.model.tabs : []
            currentIndex: root.model ? root.model.selectedTab : 0
            onActivated: index => root.model.selectedTab = index
        }

        Item {
            width: parent.width
            height: frame.height - y

            ProgressSpinner {
                anchors.centerIn: parent
                visible: !!(root.model && root.model.showsSpinner)
                size: 28
            }

            Flickable {
                anchors.fill: parent
                visible: !(root.model && root.model.showsSpinner)
                contentHeight: panel.height + 20
                clip: true
                boundsBehavior: Flickable.StopAtBounds

                Rectangle {
                    id: panel
                    x: 16
                    width: parent.width - 32
                    height: content.implicitHeight + 24
                    radius: 12
                    color: Qt.rgba(1, 1, 1, 0.1)

                    Loader {
                        id: content
                        x: 12; y: 12
                        width: parent.width - 24
                        sourceComponent: !root.model ? null
                                         : root.model.selectedTab === 0 ? createTab
                                         : root.model.selectedTab === 1 ? currentTab : soldTab
                    }
                }
            }
        }
    }

    Component {
        id: createTab
        MyListingsCreateForm { model: root.model }
    }

    Component {
        id: currentTab
        Column {
            spacing: 10
            Text {
                text: "Current Listings"
                color: "white"
                textFormat: Text.PlainText
                font: AppFont.styled(AppFont.Headline, 17, AppFont.Semibold)
            }
            Caption {
                visible: root.model.activeRows.length === 0
                text: root.model.texts.noActiveListings
                opacity: 0.75
            }
            Repeater {
                // Keyed, so that the times left changing each second update the rows in place.
                model: KeyedListModel {
                    keyName: "listingID"
                    rows: root.model.activeRows
                }
                MyListingsActiveRow {
                    required property var modelData
                    width: parent ? parent.width : 0
                    row: modelData
                    onCancelRequested: root.model.cancelListing(modelData.listingID)
                }
            }
        }
    }

    Component {
        id: soldTab
        Column {
            spacing: 10
            Item {
                width: parent.width
                height: 24
                Text {
                    text: "Sold"
                    color: "white"
                    textFormat: Text.PlainText
                    font: AppFont.styled(AppFont.Headline, 17, AppFont.Semibold)
                }
                Text {
                    objectName: "clearSoldButton"
                    anchors.right: parent.right
                    visible: root.model.showsClearSold
                    text: "Clear Sold"
                    color: Qt.rgba(1, 0.27, 0.23, 0.92)
                    textFormat: Text.PlainText
                    font: AppFont.styled(AppFont.Caption, 12, AppFont.Semibold)
                    MouseArea { anchors.fill: parent; onClicked: root.model.clearSoldListings() }
                }
            }
            Caption {
                visible: root.model.soldSections.length === 0
                text: root.model.texts.noSoldListings
                opacity: 0.75
            }
            Repeater {
                model: root.model.soldSections
                Column {
                    required property var modelData
                    width: parent ? parent.width : 0
                    spacing: 8
                    Text {
                        text: modelData.title
                        color: Qt.rgba(1, 1, 1, 0.9)
                        textFormat: Text.PlainText
                        font: AppFont.styled(AppFont.Subheadline, 15, AppFont.Semibold)
                    }
                    Repeater {
                        model: modelData.rows
                        MyListingsSoldRow {
                            required property var modelData
                            width: parent ? parent.width : 0
                            row: modelData
                        }
                    }
                }
            }
        }
    }

    AlertDialog {
        objectName: "marketErrorAlert"
        title: root.model ? root.model.texts.alertTitle : ""
        message: root.model ? root.model.alertMessage : ""
        visible: !!(root.model && root.model.hasError)
        onActionTriggered: root.model.dismissError()
    }

    FullScreenCover {
        objectName: "duplicatePickerCover"
        visible: !!(root.model && root.model.duplicatePickerViewModel)
        ScreenLoader {
            id: duplicatePickerLoader
            anchors.fill: parent
            screenModel: root.model ? root.model.duplicatePickerViewModel : null
            sourceComponent: DuplicateCardsFullView { model: duplicatePickerLoader.held }
        }
    }
}
