import QtQuick
import Ostrel.Ui
import Ostrel.Cards
import Qt5Compat.GraphicalEffects as GE

// The large card with which the games hub advertises a game mode: its artwork (or a dark
// gradient) under scrims, an icon badge with title and subtitle, the stat chips (or a loading or
// an error row) and a call-to-action pill. Passive: the hub wraps it in a button.
Item {
    id: root

    property color accent: "white"
    property string artworkName
    property string symbol
    property string title
    property string subtitle
    property string primaryLabel
    // [{label, value, tint}]
    property var chips: []
    property bool isLoading: false
    property bool isError: false
    property string errorLabel
    property color errorTint: "white"
    property real cornerRadius: 24

    readonly property var artwork: artworkSource.image
    readonly property bool hasArtwork: artwork !== undefined
    readonly property real innerWidth: width - 32

    BundlePicture {
        id: artworkSource
        name: root.artworkName
        folder: "appImages"
    }

    implicitHeight: Math.max(184, content.implicitHeight + 12 + footer.implicitHeight + 32)

    ContinuousRectangle {
        anchors.fill: parent
        radius: root.cornerRadius
        shadows: [{color: Qt.rgba(0, 0, 0, 0.34), radius: 18, x: 0, y: 12}]
        color: "black"
    }

    Item {
        id: artworkLayer
        anchors.fill: parent
        clip: true
        layer.enabled: true
        layer.effect: GE.OpacityMask {
            maskSource: ContinuousRectangle {
                width: artworkLayer.width
                height: artworkLayer.height
                radius: root.cornerRadius
                color: "black"
            }
        }

        DecodedImage {
            anchors.fill: parent
            visible: root.hasArtwork
            fillMode: DecodedImage.Fill
            Binding on image {
                when: root.hasArtwork
                value: root.artwork
            }
        }
        ContinuousRectangle {
            objectName: "gameModeFallbackArtwork"
            anchors.fill: parent
            visible: artworkSource.missing
            radius: root.cornerRadius
            fillGradient: UnitLinearGradient {
                startPoint: Qt.point(0, 0)
                endPoint: Qt.point(1, 1)
                GradientStop { position: 0; color: Qt.rgba(0.075, 0.09, 0.095, 0.96) }
                GradientStop { position: 1; color: Qt.rgba(0.035, 0.048, 0.05, 0.98) }
            }
        }
        Rectangle {
            anchors.fill: parent
            gradient: Gradient {
                orientation: Gradient.Horizontal
                GradientStop { position: 0; color: Qt.rgba(0, 0, 0, 0.82) }
                GradientStop { position: 0.5; color: Qt.rgba(0, 0, 0, 0.45) }
                GradientStop { position: 1; color: Qt.rgba(0, 0, 0, 0.16) }
            }
        }
        Rectangle {
            anchors.fill: parent
            gradient: Gradient {
                GradientStop { position: 0; color: Qt.rgba(0, 0, 0, 0.10) }
                GradientStop { position: 1; color: Qt.rgba(0, 0, 0, 0.72) }
            }
        }
    }
    // The card's rounded corners over the artwork.
    ContinuousRectangle {
        anchors.fill: parent
        radius: root.cornerRadius
        strokeColor: Qt.rgba(1, 1, 1, 0.16)
        strokeWidth: 1
    }

    Column {
        id: content

        x: 16
        y: 16
        width: root.innerWidth
        spacing: 12

        // Title row.
        Item {
            width: parent.width
            height: Math.max(42, texts.implicitHeight)

            ContinuousRectangle {
                id: badge
                width: 42
                height: 42
                radius: 14
                color: Qt.rgba(0, 0, 0, 0.36)
                strokeColor: Qt.rgba(1, 1, 1, 0.20)
                strokeWidth: 1

                SymbolIcon {
                    anchors.centerIn: parent
                    systemName: root.symbol
                    size: 15
                    color: Qt.rgba(1, 1, 1, 0.92)
                }
            }
            Column {
                id: texts
                x: badge.width + 12
                width: parent.width - x - 8 - 12 - chevron.width
                spacing: 4

                Text {
                    width: parent.width
                    text: root.title
                    textFormat: Text.PlainText
                    color: "white"
                    font: AppFont.font(24, AppFont.Black)
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
                Text {
                    width: parent.width
                    text: root.subtitle
                    textFormat: Text.PlainText
                    color: Qt.rgba(1, 1, 1, 0.78)
                    font.pixelSize: 16
                    font.weight: Font.DemiBold
                    wrapMode: Text.WordWrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                }
            }
            SymbolIcon {
                id: chevron
                anchors.right: parent.right
                systemName: "chevron.right"
                size: 15
                color: Qt.rgba(1, 1, 1, 0.55)
            }
        }
    }

    // The state row and the pill, at the foot of a card taller than its content. Placed apart
    // from the title's column: a spacer sized from that column's own height laid it out forever.
    Column {
        id: footer
        objectName: "gameModeFooter"

        x: 16
        y: Math.max(content.y + content.implicitHeight + 12, root.height - 16 - implicitHeight)
        width: root.innerWidth
        spacing: 12

        // State row.
        Loader {
            width: parent.width
            sourceComponent: root.isLoading ? loadingRow : (root.isError ? errorRow : chipRow)
        }

        // Call-to-action pill.
        Item {
            width: parent.width
            height: pill.height

            Item {
                id: pill
                width: pillRow.implicitWidth + 28
                height: pillRow.implicitHeight + 20
                opacity: root.isError ? 0.72 : 1
                enabled: false

                ContinuousRectangle {
                    anchors.fill: parent
                    radius: 18
                    color: Qt.rgba(0, 0, 0, 0.34)
                    strokeColor: Qt.rgba(1, 1, 1, 0.18)
                    strokeWidth: 1
                }
                Row {
                    id: pillRow
                    anchors.centerIn: parent
                    spacing: 8

                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: root.primaryLabel
                        textFormat: Text.PlainText
                        color: "white"
                        font: AppFont.font(15, AppFont.Heavy)
                    }
                    SymbolIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        systemName: "arrow.right"
                        size: 15
                        color: Qt.rgba(1, 1, 1, 0.95)
                    }
                }
            }
        }
    }

    Component {
        id: chipRow

        Item {
            id: chipsBox
            readonly property real rowWidth: {
                let total = 0;
                for (let i = 0; i < chipRepeater.count; ++i)
                    total += chipRepeater.itemAt(i) ? chipRepeater.itemAt(i).naturalWidth : 0;
                return total + Math.max(0, chipRepeater.count - 1) * 10;
            }
            readonly property bool fitsOneRow: rowWidth <= width

            implicitHeight: chipFlow.implicitHeight

            Grid {
                id: chipFlow
                columns: chipsBox.fitsOneRow ? Math.max(1, chipRepeater.count) : 1
                spacing: 10
                verticalItemAlignment: Grid.AlignVCenter

                Repeater {
                    id: chipRepeater
                    model: root.chips
                    delegate: StatChipView {
                        required property var modelData
                        width: Math.min(naturalWidth, chipsBox.width)
                        label: modelData.label
                        value: modelData.value
                        tint: modelData.tint !== undefined ? modelData.tint : root.accent
                    }
                }
            }
        }
    }

    Component {
        id: loadingRow

        Item {
            id: loadingBox
            readonly property bool fitsOneRow: 150 + 10 + 170 + 10 + 20 <= width
            implicitHeight: fitsOneRow ? 30 : 70

            Row {
                visible: loadingBox.fitsOneRow
                spacing: 10
                Repeater {
                    model: [150, 170]
                    delegate: Capsule {
                        required property int modelData
                        width: modelData
                        height: 30
                        color: Qt.rgba(1, 1, 1, 0.08)
                        strokeColor: Qt.rgba(1, 1, 1, 0.10)
                        strokeWidth: 1
                    }
                }
                ProgressSpinner {
                    anchors.verticalCenter: parent.verticalCenter
                    color: root.accent
                }
            }
            Column {
                visible: !loadingBox.fitsOneRow
                spacing: 10
                Row {
                    spacing: 10
                    Capsule {
                        width: 180
                        height: 30
                        color: Qt.rgba(1, 1, 1, 0.08)
                        strokeColor: Qt.rgba(1, 1, 1, 0.10)
                        strokeWidth: 1
                    }
                    ProgressSpinner {
                        anchors.verticalCenter: parent.verticalCenter
                        color: root.accent
                    }
                }
                Capsule {
                    width: 210
                    height: 30
                    color: Qt.rgba(1, 1, 1, 0.08)
                    strokeColor: Qt.rgba(1, 1, 1, 0.10)
                    strokeWidth: 1
                }
            }
        }
    }

    Component {
        id: errorRow

        Column {
            spacing: 8
            StatChipView {
                label: "Status"
                value: root.errorLabel
                tint: root.errorTint
            }
            Text {
                text: qsTr("Open cached tables, tap again to retry")
                textFormat: Text.PlainText
                color: Qt.rgba(1, 1, 1, 0.70)
                font.pixelSize: 12
            }
        }
    }
}
