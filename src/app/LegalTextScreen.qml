import QtQuick
import QtQuick.Controls as C
import Ostrel.Ui
import Ostrel.App

// The layout both legal screens share: an inline title with "Done", the date line and the
// sections, scrolling as one.
Item {
    id: root

    property string title
    property var sections: []

    signal dismissRequested()

    Rectangle {
        anchors.fill: parent
        color: "black"  // the grouped background of the dark appearance
    }

    NavigationStack {
        anchors.fill: parent
        initialItem: Component {
            NavigationPage {
                title: root.title
                trailingItem: Component {
                    C.AbstractButton {
                        objectName: "legalDoneButton"
                        implicitWidth: doneText.implicitWidth
                        implicitHeight: 44
                        onClicked: root.dismissRequested()
                        contentItem: Text {
                            textFormat: Text.PlainText
                            id: doneText
                            text: LegalTexts.doneTitle
                            color: "#0a84ff"
                            font: AppFont.styled(AppFont.Body, 17, AppFont.Semibold)
                            verticalAlignment: Text.AlignVCenter
                        }
                    }
                }

                Flickable {
                    id: scroller

                    objectName: "legalScroll"
                    anchors.fill: parent
                    contentWidth: width
                    contentHeight: sectionsColumn.implicitHeight + 40
                    clip: true
                    C.ScrollBar.vertical: C.ScrollBar { policy: C.ScrollBar.AsNeeded }

                    Column {
                        id: sectionsColumn

                        x: 16
                        y: 16
                        width: scroller.width - 32
                        spacing: 20

                        Text {
                            textFormat: Text.PlainText
                            objectName: "legalDateLine"
                            text: LegalTexts.dateLine
                            color: Qt.rgba(235 / 255, 235 / 255, 245 / 255, 0.6)
                            font: AppFont.styled(AppFont.Caption, 12)
                        }
                        Repeater {
                            model: root.sections
                            delegate: LegalSection {
                                required property var modelData
                                width: sectionsColumn.width
                                heading: modelData.heading
                                body: modelData.body
                            }
                        }
                    }
                }
            }
        }
    }
}
