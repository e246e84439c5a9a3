import QtQuick
import QtQuick.Controls as C
import Ostrel.Ui

// The dark panel at the bottom of the opener: the pack's name and description, odds and info
// buttons, quantity chips, odds lines, the open button, the "Reward" button with the progress
// of a running opening, and the last error. Every tap goes to the caller.
Item {
    id: root

    // A pack item, or null for none.
    property var pack: null
    property color accent: "white"
    property var metrics: ({})
    // Carried; the stage's chip shows the price.
    property real price: 0
    property int selectedQuantity: 1
    property bool isLoading: false
    property bool isDisabled: false
    property real loadProgress: 0
    property string loadLabel
    property var errorMessage: null
    property bool hideQuantity: false
    // {mode, line1, line2} of the odds summary, or null.
    property var oddsLines: null
    signal reward()
    signal odds()
    signal info()
    signal quantityChange(int quantity)
    signal open()

    readonly property bool pad: metrics.isPad === true
    readonly property real s: metrics.scale !== undefined ? metrics.scale : 1
    readonly property real padding: pad ? 16 : 12
    readonly property bool hasDescription: !!pack && !!pack.description
    readonly property bool hasError: errorMessage !== null && errorMessage !== undefined && String(errorMessage) !== ""
    readonly property real progressValue: isNaN(loadProgress) ? 0 : Math.max(0, Math.min(1, loadProgress))

    implicitHeight: column.implicitHeight + 2 * padding

    ContinuousRectangle {
        anchors.fill: parent
        radius: 24
        color: Qt.rgba(0, 0, 0, 0.68)
        strokeColor: Qt.rgba(1, 1, 1, 0.11)
        strokeWidth: 1
    }

    Column {
        id: column
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: root.padding
        spacing: root.pad ? 12 : 9

        Item {
            width: parent.width
            height: Math.max(titles.implicitHeight, buttons.height)
            Column {
                id: titles
                anchors.left: parent.left
                anchors.right: buttons.left
                anchors.rightMargin: 12
                spacing: root.pad ? 5 : 3
                Text {
                    id: titleText
                    objectName: "panelTitle"
                    readonly property real baseSize: root.pad ? Math.max(root.s * 20, 24) : Math.max(root.s * 18, 18)
                    width: parent.width
                    text: !root.pack ? "Select pack" : (root.pack.displayName || root.pack.id || "")
                    textFormat: Text.PlainText
                    color: "white"
                    font: AppFont.font(baseSize, AppFont.Heavy)
                    fontSizeMode: Text.HorizontalFit
                    minimumPixelSize: baseSize * 0.66
                    maximumLineCount: 1
                    elide: Text.ElideRight
                }
                Text {
                    objectName: "panelDescription"
                    readonly property real baseSize: root.pad ? Math.max(root.s * 12, 14) : Math.max(root.s * 11, 11)
                    visible: root.hasDescription
                    width: parent.width
                    text: root.hasDescription ? root.pack.description : ""
                    textFormat: Text.PlainText
                    color: Qt.rgba(1, 1, 1, 0.62)
                    font: AppFont.font(baseSize, AppFont.Semibold)
                    wrapMode: Text.Wrap
                    maximumLineCount: root.pad ? 2 : 1
                    elide: Text.ElideRight
                }
            }
            Row {
                id: buttons
                anchors.right: parent.right
                anchors.top: parent.top
                spacing: 8
                PackOpenerCircleButton {
                    objectName: "openerOddsButton"
                    systemName: "chart.bar.fill"
                    onClicked: root.odds()
                }
                PackOpenerCircleButton {
                    objectName: "openerInfoButton"
                    systemName: "info"
                    onClicked: root.info()
                }
            }
        }

        PackOpenerRevealQuantitySelector {
            objectName: "openerQuantitySelector"
            visible: !root.hideQuantity
            width: parent.width
            selected: root.selectedQuantity
            accent: root.accent
            options: [1, 5, 10, 15]
            onSelect: (option) => root.quantityChange(option)
        }

        PackOpenerOddsSummary {
            width: parent.width
            height: implicitHeight > 0 ? implicitHeight + 4 : 0
            lines: root.oddsLines
            scale: root.s
        }

        PackOpenerRevealCTA {
            objectName: "openerOpenButton"
            width: parent.width
            title: root.isLoading ? "Opening..." : root.hideQuantity ? "Open pick" : "Open"
            accent: root.accent
            isLoading: root.isLoading
            isDisabled: root.isDisabled || root.isLoading
            onClicked: root.open()
        }

        Item {
            width: parent.width
            height: Math.max(rewardButton.height, progress.implicitHeight)
            C.AbstractButton {
                id: rewardButton
                objectName: "openerRewardButton"
                anchors.left: parent.left
                anchors.verticalCenter: parent.verticalCenter
                width: rewardRow.implicitWidth + 2 * (root.pad ? 12 : 10)
                height: rewardRow.implicitHeight + 2 * (root.pad ? 9 : 7)
                Accessible.name: "Reward"
                onClicked: root.reward()
                background: Capsule { color: Qt.rgba(1, 1, 1, 0.07) }
                contentItem: Item {
                    Row {
                        id: rewardRow
                        anchors.centerIn: parent
                        spacing: 7
                        SymbolIcon {
                            anchors.verticalCenter: parent.verticalCenter
                            systemName: "play.rectangle.fill"
                            size: root.pad ? 13 : 11
                            color: Qt.rgba(1, 1, 1, 0.76)
                        }
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: "Reward"
                            color: Qt.rgba(1, 1, 1, 0.76)
                            font: AppFont.font(root.pad ? 13 : 11, AppFont.Heavy)
                        }
                    }
                }
            }
            Column {
                id: progress
                objectName: "openerProgress"
                visible: root.isLoading
                anchors.left: rewardButton.right
                anchors.leftMargin: 10
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                spacing: 5
                LinearProgress {
                    width: parent.width
                    height: 4
                    value: root.progressValue
                    tint: root.accent
                }
                Text {
                    width: parent.width
                    text: root.loadLabel
                    textFormat: Text.PlainText
                    color: Qt.rgba(1, 1, 1, 0.62)
                    font: AppFont.font(11, AppFont.Semibold)
                    elide: Text.ElideRight
                }
            }
        }

        Text {
            objectName: "openerErrorLine"
            visible: root.hasError
            width: parent.width
            text: root.hasError ? String(root.errorMessage) : ""
            textFormat: Text.PlainText
            color: Qt.rgba(1, 1, 1, 0.7)
            font: AppFont.font(root.pad ? 12 : 10, AppFont.Semibold)
            wrapMode: Text.Wrap
        }
    }
}
