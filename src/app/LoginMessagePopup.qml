import QtQuick
import Ostrel.Ui

// The pop-up of the signed-out screens: a red triangle for an error or a green check for
// information, the message, and a close button that emits `dismiss`. Give it the screen's
// background as `backdrop` for its material.
Item {
    id: root

    property string message
    property bool isError: false
    property Item backdrop: null
    signal dismiss()

    readonly property color accent: isError ? Qt.rgba(1, 0.271, 0.227, 1) : Qt.rgba(0.188, 0.82, 0.345, 1)

    implicitWidth: 358
    implicitHeight: row.implicitHeight + 24

    ContinuousRectangle {
        anchors.fill: parent
        radius: 14
        shadows: [{color: Qt.rgba(0, 0, 0, 0.25), radius: 8, x: 0, y: 4}]
        color: "black"
    }
    MaterialBackground {
        anchors.fill: parent
        radius: 14
        thickness: MaterialBackground.UltraThin
        backdrop: root.backdrop
    }
    ContinuousRectangle {
        anchors.fill: parent
        radius: 14
        strokeWidth: 1
        strokeColor: Qt.rgba(root.accent.r, root.accent.g, root.accent.b, 0.55)
    }

    // Presses on the panel stay on it, off the sign-in form beneath.
    MouseArea {
        anchors.fill: parent
    }

    Row {
        id: row

        x: 14
        y: 12
        width: root.width - 28
        spacing: 10

        SymbolIcon {
            objectName: "popupIcon"
            anchors.verticalCenter: parent.verticalCenter
            systemName: root.isError ? "exclamationmark.triangle.fill" : "checkmark.circle.fill"
            color: root.accent
            size: 16
        }
        Text {
            objectName: "popupMessage"
            anchors.verticalCenter: parent.verticalCenter
            width: row.width - 16 - closeButton.width - 2 * row.spacing - 8
            text: root.message
            textFormat: Text.PlainText
            color: "white"
            font: AppFont.styled(AppFont.Footnote, 13, AppFont.Semibold)
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignLeft
        }
        Item {
            width: 8
            height: 1
        }
        Item {
            id: closeButton

            objectName: "popupClose"
            anchors.verticalCenter: parent.verticalCenter
            width: cross.width + 12
            height: width

            Rectangle {
                anchors.fill: parent
                radius: width / 2
                color: Qt.rgba(1, 1, 1, 0.12)
            }
            SymbolIcon {
                id: cross
                anchors.centerIn: parent
                systemName: "xmark"
                size: 12
                font.bold: true
                color: Qt.rgba(1, 1, 1, 0.8)
            }
            TapHandler {
                gesturePolicy: TapHandler.ReleaseWithinBounds
                onTapped: root.dismiss()
            }
        }
    }
}
